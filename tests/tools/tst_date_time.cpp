// The date and time forms of one moment, and the dialog that types one into a document.

#include "editor/rich_text_box.h"
#include "tools/date_time_dialog.h"
#include "tools/date_time_forms.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// 5 March 2004, 9:07:09 in the evening.
const QDateTime Evening(QDate(2004, 3, 5), QTime(21, 7, 9));
// Just after midnight: the 12-hour clock says 12, the 24-hour one 00.
const QDateTime AfterMidnight(QDate(1999, 12, 31), QTime(0, 5, 3));

// The fifteen forms of Evening under en_US, in the order forms() returns them. Both forms() and
// the dialog's list are checked against it. Indices 6 to 14 are fixed patterns; the first six
// follow the locale.
const QStringList EveningUs = {
    "9:07:09 PM",     "21:07",    "09:07 PM", "3/5/04 9:07:09 PM", "3/5/04", "3/5/04",
    "05 - 03 - 2004", "05-03-04", "05/03/04", "05/03/2004",        "05/03",  "05",
    "21-07-09",       "21.07.09", "21-07",
};

// Sets the default locale for the life of a test, as the user's locale would be.
struct DefaultLocale
{
    // The destructor restores the system locale, not whatever default was set before the test.
    explicit DefaultLocale(const QString &name) { QLocale::setDefault(QLocale(name)); }
    ~DefaultLocale() { QLocale::setDefault(QLocale::system()); }
};

// Matches the button's text exactly, including the "&" of its mnemonic. Returns the first match,
// or nullptr when no button carries that text.
QPushButton *button(QWidget *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace

class TestDateTime : public QObject
{
    Q_OBJECT
private slots:
    void forms_data();
    void forms();
    void numericFormsUseLatinDigits();

    void listsTheMomentOfOpening();
    void okTypesTheChosenFormOverTheSelection_data();
    void okTypesTheChosenFormOverTheSelection();
    void closingWithoutChoosingTypesNothing_data();
    void closingWithoutChoosingTypesNothing();
};

void TestDateTime::forms_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("en_US evening") << "en_US" << Evening << EveningUs;
    // At 00:05 the 12-hour forms read 12 with AM, while the 24-hour and numeric patterns read 00.
    QTest::newRow("en_US after midnight")
        << "en_US" << AfterMidnight
        << QStringList{"12:05:03 AM", "00:05",      "12:05 AM",       "12/31/99 12:05:03 AM",
                       "12/31/99",    "12/31/99",   "31 - 12 - 1999", "31-12-99",
                       "31/12/99",    "31/12/1999", "31/12",          "31",
                       "00-05-03",    "00.05.03",   "00-05"};
    // The date separator of the locale replaces "/"; "-" and "." stay as they are.
    QTest::newRow("de_DE evening") << "de_DE" << Evening
                                   << QStringList{"21:07:09",          "21:07",    "09:07 PM",
                                                  "05.03.04 21:07:09", "05.03.04", "05.03.04",
                                                  "05 - 03 - 2004",    "05-03-04", "05.03.04",
                                                  "05.03.2004",        "05.03",    "05",
                                                  "21-07-09",          "21.07.09", "21-07"};
    // A short date with the month's name has no separator to lend: "/" it is.
    QTest::newRow("C evening") << "C" << Evening
                               << QStringList{
                                      "21:07:09",   "21:07",      "09:07 PM",       "5 Mar 2004 21:07:09",
                                      "5 Mar 2004", "5 Mar 2004", "05 - 03 - 2004", "05-03-04",
                                      "05/03/04",   "05/03/2004", "05/03",          "05",
                                      "21-07-09",   "21.07.09",   "21-07"};
}

void TestDateTime::forms()
{
    QFETCH(QString, locale);
    QFETCH(QDateTime, moment);
    QFETCH(QStringList, expected);
    // The locale is passed explicitly, so these rows do not depend on the default locale.
    QCOMPARE(datetimeforms::forms(moment, QLocale(locale)), expected);
}

void TestDateTime::numericFormsUseLatinDigits()
{
    // A Bengali locale writes its own digits, which the document's 8-bit fonts cannot show;
    // the patterns keep 0-9 whatever the locale.
    const QStringList all = datetimeforms::forms(Evening, QLocale(QLocale::Bengali, QLocale::Bangladesh));
    QCOMPARE(all.size(), 15);
    // Keeps the nine fixed-pattern forms from index 6 on; the first six follow the locale's own
    // formats.
    const QStringList numeric = all.mid(6);
    for (const QString &form : numeric) {
        for (const QChar c : form)
            QVERIFY2(c.unicode() < 0x80, qPrintable(form));
    }
    // The first and last of the nine fixed forms must still read as they do under en_US.
    QCOMPARE(numeric.at(0), QStringLiteral("05 - 03 - 2004"));
    QCOMPARE(numeric.at(8), QStringLiteral("21-07"));
}

void TestDateTime::listsTheMomentOfOpening()
{
    // The dialog takes its forms from the default locale, so pinning en_US makes its list match
    // EveningUs.
    const DefaultLocale us(QStringLiteral("en_US"));
    RichTextBox box;
    // Passing the moment in keeps the list independent of the clock.
    DateTimeDialog dialog(&box, nullptr, Evening);
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("Lsttime"));
    QVERIFY(list);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    QCOMPARE(shown, EveningUs);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Insert Date - Time"));
}

void TestDateTime::okTypesTheChosenFormOverTheSelection_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");

    // Row 6 is "05 - 03 - 2004". It replaces the selected "cd" of "abcdef", giving "ab05 - 03 -
    // 2004ef". Row 14, "21-07", gives "ab21-07ef".
    QTest::newRow("OK, dd - mm - yyyy") << false << 6 << "ab05 - 03 - 2004ef";
    QTest::newRow("double click, hh-mm") << true << 14 << "ab21-07ef";
    // Nothing chosen: the selection goes and nothing comes in its place.
    QTest::newRow("OK, nothing chosen") << false << -1 << "abef";
}

void TestDateTime::okTypesTheChosenFormOverTheSelection()
{
    QFETCH(bool, doubleClick);
    QFETCH(int, row);
    QFETCH(QString, expected);

    const DefaultLocale us(QStringLiteral("en_US"));
    RichTextBox box;
    box.setCrlfText(QStringLiteral("abcdef"));
    box.select(2, 2);
    QPointer<DateTimeDialog> dialog = new DateTimeDialog(&box, nullptr, Evening);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("Lsttime"));
    // Row -1 leaves the list with no current row.
    if (row >= 0)
        list->setCurrentRow(row);
    if (doubleClick) {
        // Row 14 is the last item and may lie below the visible area. Scrolling first makes
        // visualItemRect point inside the viewport.
        list->scrollToItem(list->item(row));
        const QRect r = list->visualItemRect(list->item(row));
        // A double click arrives after the press and release of its first click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    } else {
        button(dialog, QStringLiteral("&OK"))->click();
    }
    // The text is checked straight after the click, so the typing must already have happened. Only
    // the dialog's deletion is deferred, hence the polling that follows.
    QCOMPARE(box.crlfText(), expected);
    QTRY_VERIFY(dialog.isNull());
}

void TestDateTime::closingWithoutChoosingTypesNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Esc") << true;
}

void TestDateTime::closingWithoutChoosingTypesNothing()
{
    QFETCH(bool, escape);
    RichTextBox box;
    box.setCrlfText(QStringLiteral("abcdef"));
    box.select(2, 2);
    QPointer<DateTimeDialog> dialog = new DateTimeDialog(&box, nullptr, Evening);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // A row is chosen before closing. This shows that nothing is typed because the dialog was
    // closed, not because no form was chosen.
    dialog->findChild<QListWidget *>()->setCurrentRow(3);
    if (escape) {
        // Esc goes to the list, the focused child, and must still close the dialog.
        QTest::keyClick(dialog->findChild<QListWidget *>(), Qt::Key_Escape);
    } else {
        button(dialog, QStringLiteral("&Cancel"))->click();
    }
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(box.crlfText(), QStringLiteral("abcdef"));
    // Both the text and the selection of "cd" survive.
    QCOMPARE(box.selectedText(), QStringLiteral("cd"));
}

QTEST_MAIN(TestDateTime)
#include "tst_date_time.moc"
