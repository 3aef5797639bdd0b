// Find and replace in the running main window: the commands that open the dialog, finding on a
// table of cases (case, whole words, wrapping and what the status line says), the keyboard
// panel typing Bengali into the search field, Replace and Replace All as one undo step.

#include "codepage/cp1252.h"
#include "document/undo_manager.h"
#include "find/find_dialog.h"
#include "fonts/display_font.h"
#include "keyboard/keyboard_panel.h"
#include "shell/toolbars.h"
#include "support/main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

using namespace testsupport;

namespace {

// findChild gives null when no button has that object name.
QPushButton *button(FindDialog *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
}

QCheckBox *check(FindDialog *dialog, const char *name)
{
    return dialog->findChild<QCheckBox *>(QString::fromLatin1(name));
}

// Clicks the panel's key that types `byte`, as the user does.
void clickKey(DocumentWindow *window, unsigned char byte)
{
    QPushButton *key = window->keyboardPanel()->keyForCode(byte);
    // On failure this prints the byte in hex and returns from this helper only. Test code after
    // the call still runs.
    QVERIFY2(key, qPrintable(QString::number(byte, 16)));
    QTest::mouseClick(key, Qt::LeftButton);
    // The key's character must reach the focused widget before the caller checks text.
    deliverKeys();
}

QString bytes(const QByteArray &b)
{
    // Decodes bytes through cp1252 into the text the box holds. Test data can then be written as
    // the bytes the user types.
    return cp1252::decode(b);
}

} // namespace

class TestFind : public QObject
{
    Q_OBJECT

private slots:
    void commandsOpenTheDialog_data();
    void commandsOpenTheDialog();
    void find_data();
    void find();
    void panelTypesIntoTheSearchField();
    void replaceOneThenNext();
    void replaceAllIsOneUndoStep();
    void findAgainFromTheDocument();
};

void TestFind::commandsOpenTheDialog_data()
{
    // "toolbar" clicks the Find button. Any other value names the document window action to
    // trigger.
    QTest::addColumn<QString>("command"); // an action of the document window, or "toolbar"
    QTest::addColumn<QString>("title");
    // Whether the replace field and Replace All are shown.
    QTest::addColumn<bool>("replacing");
    QTest::newRow("Edit > Find") << "mnufind"
                                 << "Find" << false;
    QTest::newRow("Edit > Replace") << "mnureplace"
                                    << "Replace" << true;
    QTest::newRow("the Standard toolbar's Find button") << "toolbar"
                                                        << "Find" << false;
}

void TestFind::commandsOpenTheDialog()
{
    QFETCH(QString, command);
    QFETCH(QString, title);
    QFETCH(bool, replacing);
    MainWindowFixture f;
    FindDialog *dialog = f.main->findDialog();
    QVERIFY(!dialog->isVisible());
    if (command == QLatin1String("toolbar")) {
        QAction *find = f.main->toolbarButtons()->button(QStringLiteral("Find"));
        QVERIFY(find->isEnabled());
        // Clicks the widget toolbar 1 shows for the action, as a user does, instead of triggering
        // the action directly.
        QTest::mouseClick(f.main->toolbar(1)->widgetForAction(find), Qt::LeftButton);
    } else {
        f.active()->action(command)->trigger();
    }
    QVERIFY(dialog->isVisible());
    // The dialog is modeless, so the document stays usable while it is open.
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->windowTitle(), title);
    QCOMPARE(dialog->replaceField()->isVisible(), replacing);
    QCOMPARE(button(dialog, "replaceAll")->isVisible(), replacing);
    // Both fields use the display font, so legacy text typed into them looks as it does in the
    // document.
    QCOMPARE(dialog->findField()->font().family(), QString::fromLatin1(DisplayFont::Family));
    QCOMPARE(dialog->replaceField()->font().family(), QString::fromLatin1(DisplayFont::Family));
}

void TestFind::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("caret"); // Text position
    QTest::addColumn<QString>("presses"); // n: Find Next, p: Find Previous, one letter each
    QTest::addColumn<int>("selStart"); // of the last press; -1: nothing selected
    QTest::addColumn<QString>("status");

    const QString cats = QStringLiteral("Cat concat\r\ncat cat.");
    //                                   0   4      10  12  16
    QTest::newRow("next") << cats << "cat" << true << false << true << 0 << "n" << 7 << "";
    // Match case skips "Cat" at 0. The first press selects "cat" inside "concat" at 7, and the
    // second press selects 12, because "\r\n" counts as two positions.
    QTest::newRow("next, next") << cats << "cat" << true << false << true << 0 << "nn" << 12 << "";
    // Ignoring case, "Cat" at the caret itself is found, so a search starts at the caret, not
    // after it.
    QTest::newRow("ignoring case") << cats << "cat" << false << false << true << 0 << "n" << 0 << "";
    // Whole words rule out 7, because "n" comes before it.
    QTest::newRow("whole words") << cats << "cat" << true << true << true << 0 << "n" << 12 << "";
    // From 13 the first press finds 16. The second press passes the end, skips "Cat" (case) and 7
    // (not whole), lands on 12 and reports the wrap.
    QTest::newRow("wraps at the end") << cats << "cat" << true << true << true << 13 << "nn" << 12
                                      << "Reached the end of the document; continued from the start.";
    // A match that starts at the caret is not before it, so Previous from 16 gives 12.
    QTest::newRow("previous") << cats << "cat" << true << false << true << 16 << "p" << 12 << "";
    // Before 2 the only candidate is "Cat" at 0, which fails on case. The search wraps to the last
    // match, at 16.
    QTest::newRow("previous wraps at the start")
        << cats << "cat" << true << false << true << 2 << "p" << 16
        << "Reached the start of the document; continued from the end.";
    // From 17 no whole-word match follows and wrapping is off. The caret stays at 17 with nothing
    // selected.
    QTest::newRow("no wrapping") << cats << "cat" << true << true << false << 17 << "n" << -1
                                 << "Cannot find \"cat\"";
    QTest::newRow("nowhere") << cats << "dog" << true << false << true << 0 << "n" << -1
                             << "Cannot find \"dog\"";
    // The needle is the second word. The first word is three characters plus a space, so the match
    // starts at 4.
    QTest::newRow("legacy text as typed")
        << bytes("\xC8\xA1L \xE8\xA1L") << bytes("\xE8\xA1L") << true << true << true << 0 << "n" << 4 << "";
}

void TestFind::find()
{
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(bool, wrap);
    QFETCH(int, caret);
    QFETCH(QString, presses);
    QFETCH(int, selStart);
    QFETCH(QString, status);
    MainWindowFixture f;
    RichTextBox *box = f.active()->textBox();
    box->setCrlfText(text);
    // The caret is placed before the dialog opens, and the first press searches from there.
    box->setSelectionStart(caret);
    f.active()->action(QStringLiteral("mnufind"))->trigger();
    FindDialog *dialog = f.main->findDialog();
    dialog->findField()->setText(needle);
    check(dialog, "matchCase")->setChecked(matchCase);
    check(dialog, "wholeWord")->setChecked(wholeWord);
    check(dialog, "wrapAround")->setChecked(wrap);
    for (QChar press : presses)
        QTest::mouseClick(button(dialog, press == u'n' ? "findNext" : "findPrevious"), Qt::LeftButton);
    if (selStart < 0) {
        // A miss leaves the caret where it was and selects nothing.
        QCOMPARE(box->selectionStart(), caret);
        QCOMPARE(box->selectionLength(), 0);
    } else {
        QCOMPARE(box->selectionStart(), selStart);
        QCOMPARE(box->selectionLength(), needle.size());
    }
    QCOMPARE(dialog->statusLine()->text(), status);
}

void TestFind::panelTypesIntoTheSearchField()
{
    MainWindowFixture f;
    DocumentWindow *window = f.active();
    RichTextBox *box = window->textBox();
    // Bengali typed with the panel into the document: 0xE8 0xA1, a space, 0xE8 0xA1 0xAD.
    for (unsigned char b : {0xE8, 0xA1, 0x20, 0xE8, 0xA1, 0xAD}) {
        // The space is clicked by its key name. The other bytes go through their code keys.
        if (b == 0x20)
            QTest::mouseClick(window->keyboardPanel()->key(QStringLiteral("Space")), Qt::LeftButton),
                deliverKeys();
        else
            clickKey(window, b);
    }
    const QString typed = bytes("\xE8\xA1 \xE8\xA1\xAD");
    QCOMPARE(box->crlfText(), typed);

    window->action(QStringLiteral("mnufind"))->trigger();
    FindDialog *dialog = f.main->findDialog();
    dialog->activateWindow();
    // Focus moves through events, so QTRY_COMPARE polls until the find field has it.
    QTRY_COMPARE(QApplication::focusWidget(), dialog->findField());
    // While the user works in the dialog the panel types into its field, not into the text.
    clickKey(window, 0xE8);
    clickKey(window, 0xA1);
    clickKey(window, 0xAD);
    QCOMPARE(dialog->findField()->text(), bytes("\xE8\xA1\xAD"));
    QCOMPARE(box->crlfText(), typed);
    // The panel's Delete takes back the last character of the field.
    QTest::mouseClick(window->keyboardPanel()->key(QStringLiteral("Delete")), Qt::LeftButton);
    QCOMPARE(dialog->findField()->text(), bytes("\xE8\xA1"));
    QCOMPARE(box->crlfText(), typed);

    QTest::mouseClick(button(dialog, "findNext"), Qt::LeftButton);
    // Find Next selects the first occurrence, at 0.
    QCOMPARE(box->selectedText(), bytes("\xE8\xA1"));
    QCOMPARE(box->selectionStart(), 0);
    check(dialog, "wholeWord")->setChecked(true);
    QTest::mouseClick(button(dialog, "findNext"), Qt::LeftButton);
    // The second is followed by 0xAD, a letter in the display font: not a whole word, so the
    // search goes round to the first again.
    QCOMPARE(box->selectionStart(), 0);

    // Back in the text, the panel types into the document again.
    window->activateWindow();
    box->setFocus();
    // Waits for focus to come back to the text box before the panel is used again.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
    // Moves the caret to the end, so the next key appends.
    box->setSelectionStart(box->textLength());
    clickKey(window, 0xE8);
    QCOMPARE(box->crlfText(), typed + bytes("\xE8"));
    // The search field keeps what it had.
    QCOMPARE(dialog->findField()->text(), bytes("\xE8\xA1"));
}

void TestFind::replaceOneThenNext()
{
    MainWindowFixture f;
    RichTextBox *box = f.active()->textBox();
    box->setCrlfText(QStringLiteral("cat dog cat"));
    box->setSelectionStart(0);
    f.active()->action(QStringLiteral("mnureplace"))->trigger();
    FindDialog *dialog = f.main->findDialog();
    dialog->findField()->setText(QStringLiteral("cat"));
    dialog->replaceField()->setText(QStringLiteral("cow"));
    // The first press finds, the second replaces what it found and finds the next.
    QTest::mouseClick(button(dialog, "replace"), Qt::LeftButton);
    // The first press only selects, so the text is unchanged.
    QCOMPARE(box->crlfText(), QStringLiteral("cat dog cat"));
    QCOMPARE(box->selectionStart(), 0);
    QTest::mouseClick(button(dialog, "replace"), Qt::LeftButton);
    QCOMPARE(box->crlfText(), QStringLiteral("cow dog cat"));
    // "cow" is as long as "cat", so the next "cat" is still at 8.
    QCOMPARE(box->selectionStart(), 8);
    QCOMPARE(box->selectionLength(), 3);
}

void TestFind::replaceAllIsOneUndoStep()
{
    MainWindowFixture f;
    DocumentWindow *window = f.active();
    RichTextBox *box = window->textBox();
    const QString text = QStringLiteral("cat dog cat\r\nconcat cat");
    box->setCrlfText(text);
    // Records the undo stack size beforehand. A difference of one then proves the three
    // replacements form one step.
    const qsizetype steps = window->document()->undoManager().undoStack().size();
    window->action(QStringLiteral("mnureplace"))->trigger();
    FindDialog *dialog = f.main->findDialog();
    dialog->findField()->setText(QStringLiteral("cat"));
    dialog->replaceField()->setText(QStringLiteral("tiger"));
    check(dialog, "wholeWord")->setChecked(true);
    QTest::mouseClick(button(dialog, "replaceAll"), Qt::LeftButton);
    // Whole words replace at 0, 8 and 20 but leave the "cat" inside "concat" at 13, giving "3
    // replaced".
    QCOMPARE(box->crlfText(), QStringLiteral("tiger dog tiger\r\nconcat tiger"));
    QCOMPARE(dialog->statusLine()->text(), QStringLiteral("3 replaced"));
    QCOMPARE(window->document()->undoManager().undoStack().size(), steps + 1);
    QVERIFY(window->document()->isModified());

    dialog->findField()->setText(QStringLiteral("lion"));
    QTest::mouseClick(button(dialog, "replaceAll"), Qt::LeftButton);
    // When nothing matches, Replace All reports it as Find does.
    QCOMPARE(dialog->statusLine()->text(), QStringLiteral("Cannot find \"lion\""));
}

void TestFind::findAgainFromTheDocument()
{
    MainWindowFixture f;
    DocumentWindow *window = f.active();
    RichTextBox *box = window->textBox();
    box->setCrlfText(QStringLiteral("one two one"));
    box->setSelectionStart(0);
    FindDialog *dialog = f.main->findDialog();
    // Nothing to look for yet: Find Next opens the dialog.
    window->action(QStringLiteral("mnufindnext"))->trigger();
    QVERIFY(dialog->isVisible());
    dialog->findField()->setText(QStringLiteral("one"));
    // The find-next commands below run with the dialog hidden, and they must leave it hidden.
    dialog->hide();

    window->action(QStringLiteral("mnufindnext"))->trigger();
    // A match at the caret counts, so the first find selects 0, and the next one selects 8.
    QCOMPARE(box->selectionStart(), 0);
    window->action(QStringLiteral("mnufindnext"))->trigger();
    QCOMPARE(box->selectionStart(), 8);
    window->action(QStringLiteral("mnufindprevious"))->trigger();
    QCOMPARE(box->selectionStart(), 0);
    QVERIFY(!dialog->isVisible());
    // Find Next is also bound to F3.
    QCOMPARE(window->action(QStringLiteral("mnufindnext"))->shortcut(), QKeySequence(Qt::Key_F3));

    // A miss shows the dialog, which says so.
    dialog->findField()->setText(QStringLiteral("three"));
    window->action(QStringLiteral("mnufindnext"))->trigger();
    QVERIFY(dialog->isVisible());
    // The miss is reported on the dialog's status line.
    QCOMPARE(dialog->statusLine()->text(), QStringLiteral("Cannot find \"three\""));
}

QTEST_MAIN(TestFind)
#include "tst_find.moc"
