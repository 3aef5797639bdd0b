// The page setup dialog driven as a user would, against the test printer (A4).

#include "support/modal_answer.h"

#include "platform/printer.h"
#include "print/page_settings.h"
#include "print/page_setup_dialog.h"
#include "print/up_down.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using testsupport::ModalAnswer;

namespace {

// Expected tail of the box shown when a left or right margin passes 35% of the page width or the
// two overlap; the test puts the side's name in front, as in "Left" + WidthMessage.
const QString WidthMessage = QStringLiteral(
    " margin bigger than 35% of page width or overlapping! Adjusting.");
// The same tail for a top or bottom margin, measured against the page height.
const QString HeightMessage = QStringLiteral(
    " margin bigger than 35% of page height or overlapping! Adjusting.");

// Finds a named child of the dialog and stops the whole run with qFatal when it is absent, so each
// later dereference in the tests never sees null.
template<typename T>
T *child(QWidget &dialog, const char *name)
{
    T *w = dialog.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

} // namespace

class TestPageSetup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void loadShowsPrinterPaperAndMargins();
    void typingTheLeftMargin();
    void boxesTakeOnlyDigits_data();
    void boxesTakeOnlyDigits();
    void upDownSteps();
    void landscapeCorrectsWhatNoLongerFits();
    void cancelKeepsMarginsNotHeader();
    void okStoresHeaderAndFooter();
    void printerButtonTakesQtsChoice();

private:
    // Rebuilt in init() for every test, so paper and orientation changes made by one test cannot
    // reach the next.
    std::unique_ptr<Printer> m_printer;
    PageSettings m_settings;
};

void TestPageSetup::initTestCase()
{
    // A local run without the test printer skips every test, while a run with CI set counts the
    // missing printer as a failure.
    if (!Printer().isAvailable()) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("no CUPS printer: scripts/start-printer should have started one");
        QSKIP("no CUPS printer here; start one with scripts/start-printer (as root)");
    }
}

void TestPageSetup::init()
{
    m_printer = std::make_unique<Printer>();
    // A4 portrait is the starting point that every expected size and percentage in the tests below
    // assumes.
    m_printer->printer().setPageSize(QPageSize(QPageSize::A4));
    m_printer->setOrientation(Printer::Portrait);
    // Fresh default settings; the tests rely on default margins of 25 mm, as read back in
    // loadShowsPrinterPaperAndMargins.
    m_settings = PageSettings();
}

void TestPageSetup::loadShowsPrinterPaperAndMargins()
{
    m_settings.leftMargin = 30;
    PageSetupDialog dialog(*m_printer, m_settings);
    dialog.load();
    QCOMPARE(dialog.windowTitle(), m_printer->deviceName());
    QCOMPARE(child<QLabel>(dialog, "lblSize")->text(), QStringLiteral("A4, 210 x 297 mm"));
    // The dialog reports the page as 209 x 295 mm, one and two millimetres under the label's 210 x
    // 297, and the margin limits below are worked from these figures.
    QCOMPARE(dialog.pageWidth(), 209);
    QCOMPARE(dialog.pageHeight(), 295);
    QCOMPARE(child<QLineEdit>(dialog, "txtLeftMargin")->text(), QStringLiteral("30"));
    QCOMPARE(child<QLineEdit>(dialog, "txtTopMargin")->text(), QStringLiteral("25"));
    QVERIFY(child<QRadioButton>(dialog, "optPortrait")->isChecked());
    // 89 x 129 pixels; 30 mm of 209 is 14%, 25 of 209 12%, 25 of 295 8%.
    const QWidget *thumb = child<QWidget>(dialog, "picThumb");
    QCOMPARE(thumb->size(), QSize(89, 129));
    // The margin frame is placed from percentages of the 89 x 129 thumbnail: x 12 is 14% of 89
    // (12.46 rounded), y 10 is 8% of 129 (10.32 rounded), and width 66 is 89 - 12 - 11, where 11
    // is 12% of 89 for the 25 mm right margin.
    QCOMPARE(child<QWidget>(dialog, "shpMarg")->geometry(), QRect(12, 10, 66, 108));
    // The text image covers exactly the same rectangle as the margin frame.
    QCOMPARE(child<QWidget>(dialog, "imgText")->geometry(), QRect(12, 10, 66, 108));
    const QWidget *shadow = child<QWidget>(dialog, "picShadow");
    // The shadow is offset down and to the right of the thumbnail by a fixed 7 x 8 pixels.
    QCOMPARE(shadow->pos() - thumb->pos(), QPoint(7, 8));
    // centred under the paper's name
    const QLabel *size = child<QLabel>(dialog, "lblSize");
    // One pixel of slack allows for integer rounding when the two centres are worked out.
    QVERIFY(std::abs(thumb->geometry().center().x() - size->geometry().center().x()) <= 1);
}

void TestPageSetup::typingTheLeftMargin()
{
    PageSetupDialog dialog(*m_printer, m_settings);
    dialog.load();
    QLineEdit *left = child<QLineEdit>(dialog, "txtLeftMargin");
    left->selectAll();
    QTest::keyClick(left, Qt::Key_Backspace);
    // An emptied box reads as a margin of 0 at once, and the frame moves flush to the thumbnail's
    // left edge.
    QCOMPARE(left->text(), QString());
    QCOMPARE(m_settings.leftMargin, 0);
    QCOMPARE(child<QWidget>(dialog, "shpMarg")->x(), 0);

    QTest::keyClicks(left, QStringLiteral("8"));
    QCOMPARE(m_settings.leftMargin, 8);
    QCOMPARE(child<QWidget>(dialog, "shpMarg")->x(), 4); // 4% of 1335 twips

    // The box is modal and would block keyClicks, so its answer is armed before the key that
    // raises it.
    ModalAnswer answer(QMessageBox::Ok);
    // Appending "0" makes the text 80; 35% of 209 mm is 73.15, so the dialog says so and cuts the
    // value to 73 in both the box and the settings.
    QTest::keyClicks(left, QStringLiteral("0"));
    QVERIFY(answer.answered());
    QCOMPARE(answer.seen().text, "Left" + WidthMessage);
    QCOMPARE(answer.seen().title, QStringLiteral("Quillora"));
    QCOMPARE(answer.seen().icon, QMessageBox::Information);
    QCOMPARE(left->text(), QStringLiteral("73"));
    QCOMPARE(m_settings.leftMargin, 73);
}

void TestPageSetup::boxesTakeOnlyDigits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Each row gives the keys typed and the text that must remain; any key that is not a digit is
    // dropped and the digits around it are kept.
    QTest::newRow("digits") << "12"
                            << "12";
    QTest::newRow("letters") << "ab"
                             << "";
    QTest::newRow("letter between digits") << "1x2"
                                           << "12";
    QTest::newRow("minus") << "-5"
                           << "5";
    QTest::newRow("decimal point") << "4.5"
                                   << "45";
    QTest::newRow("space") << " 7"
                           << "7";
}

void TestPageSetup::boxesTakeOnlyDigits()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    PageSetupDialog dialog(*m_printer, m_settings);
    dialog.load();
    QLineEdit *bottom = child<QLineEdit>(dialog, "txtBottomMargin");
    // Cleared first, so the row's keys are the box's whole text.
    bottom->clear();
    QTest::keyClicks(bottom, typed);
    QCOMPARE(bottom->text(), shown);
    // Every key that is accepted also updates the stored bottom margin right away.
    QCOMPARE(m_settings.bottomMargin, shown.toInt());
}

void TestPageSetup::upDownSteps()
{
    PageSetupDialog dialog(*m_printer, m_settings);
    dialog.load();
    // The third up-down control works on the top margin; each click moves it by 1 mm.
    auto *upDown = child<UpDown>(dialog, "UpDown3");
    QLineEdit *top = child<QLineEdit>(dialog, "txtTopMargin");
    upDown->upButton()->click();
    QCOMPARE(top->text(), QStringLiteral("26"));
    QCOMPARE(m_settings.topMargin, 26);
    upDown->downButton()->click();
    upDown->downButton()->click();
    QCOMPARE(m_settings.topMargin, 24);
    // Text set directly also reaches the settings, so the down click below starts from 0.
    top->setText(QStringLiteral("0"));
    upDown->downButton()->click();
    // Stepping down from 0 leaves 0, so a margin never goes negative.
    QCOMPARE(top->text(), QStringLiteral("0"));
    // The left margin still shows the 25 mm default, so the steps reached only the top margin.
    QCOMPARE(m_settings.leftMargin, 25); // the others untouched
}

void TestPageSetup::landscapeCorrectsWhatNoLongerFits()
{
    PageSetupDialog dialog(*m_printer, m_settings);
    dialog.load();
    QLineEdit *top = child<QLineEdit>(dialog, "txtTopMargin");
    top->setText(QStringLiteral("80")); // fits 295 mm (limit 103)
    QCOMPARE(m_settings.topMargin, 80);

    ModalAnswer answer(QMessageBox::Ok);
    // Landscape turns the 209 mm width into the height, and 35% of 209 is 73.15, so the 80 mm top
    // margin no longer fits and is cut to 73 while the answer is armed.
    child<QRadioButton>(dialog, "optLandscape")->click();
    QVERIFY(answer.answered());
    QCOMPARE(answer.seen().text, "Top" + HeightMessage);
    QCOMPARE(top->text(), QStringLiteral("73"));
    QCOMPARE(m_settings.topMargin, 73);
    // Clicking the radio button changes the printer's own orientation at once, not only the
    // dialog.
    QCOMPARE(m_printer->orientation(), int(Printer::Landscape));
    QCOMPARE(dialog.pageWidth(), 295);
    QCOMPARE(dialog.pageHeight(), 209);
    // The thumbnail and its shadow swap sides in landscape: 89 x 129 becomes 129 x 89.
    QCOMPARE(child<QWidget>(dialog, "picThumb")->size(), QSize(129, 89));
    QCOMPARE(child<QWidget>(dialog, "picShadow")->size(), QSize(129, 89));

    child<QRadioButton>(dialog, "optPortrait")->click();
    QCOMPARE(m_printer->orientation(), int(Printer::Portrait));
    QCOMPARE(child<QWidget>(dialog, "picThumb")->size(), QSize(89, 129));
}

void TestPageSetup::cancelKeepsMarginsNotHeader()
{
    m_settings.pageHeader = QStringLiteral("Old header");
    // The callback runs while open() is inside the modal loop; it edits a margin and the header
    // and then leaves with Escape.
    ModalAnswer answer([](QWidget *w) {
        auto *d = qobject_cast<PageSetupDialog *>(w);
        QVERIFY(d);
        QCOMPARE(d->findChild<QPlainTextEdit *>(QStringLiteral("txtHeader"))->toPlainText(),
                 QStringLiteral("Old header"));
        d->findChild<QLineEdit *>(QStringLiteral("txtLeftMargin"))->setText(QStringLiteral("10"));
        d->findChild<QPlainTextEdit *>(QStringLiteral("txtHeader"))
            ->setPlainText(QStringLiteral("New header"));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QCOMPARE(PageSetupDialog::open(*m_printer, m_settings, nullptr), int(QDialog::Rejected));
    QVERIFY(answer.answered());
    // Margins are written to the settings as they are typed, so cancelling does not undo them,
    // while the header is stored only when the dialog is accepted.
    QCOMPARE(m_settings.leftMargin, 10);
    QCOMPARE(m_settings.pageHeader, QStringLiteral("Old header"));
}

void TestPageSetup::okStoresHeaderAndFooter()
{
    ModalAnswer answer([](QWidget *w) {
        // The "^N" and "^D" codes are stored exactly as typed; no expansion happens when they are
        // stored.
        w->findChild<QPlainTextEdit *>(QStringLiteral("txtHeader"))->setPlainText(QStringLiteral("^N page"));
        w->findChild<QPlainTextEdit *>(QStringLiteral("txtFooter"))->setPlainText(QStringLiteral("^D"));
        w->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    // open() returns the dialog's result, and the texts reach the settings only through the OK
    // button.
    QCOMPARE(PageSetupDialog::open(*m_printer, m_settings, nullptr), int(QDialog::Accepted));
    QCOMPARE(m_settings.pageHeader, QStringLiteral("^N page"));
    QCOMPARE(m_settings.pageFooter, QStringLiteral("^D"));
}

void TestPageSetup::printerButtonTakesQtsChoice()
{
    PageSetupDialog dialog(*m_printer, m_settings);
    dialog.load();
    auto *printerButton = child<QPushButton>(dialog, "cmdPrinter");

    {
        // Rejecting the Qt page setup dialog must leave the dialog's own choice untouched, as the
        // portrait check after this block shows.
        ModalAnswer cancel([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
        printerButton->click();
        QVERIFY(cancel.answered());
        QCOMPARE(cancel.seen().className, QStringLiteral("QPageSetupDialog"));
    }
    QVERIFY(child<QRadioButton>(dialog, "optPortrait")->isChecked());

    // In Qt's dialog: Letter, landscape.
    bool choseLetter = false;
    ModalAnswer choose([&](QWidget *w) {
        if (auto *sizes = w->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"))) {
            // The entry name differs between Qt builds, so both spellings are tried, and the flag
            // makes sure only the first match is chosen.
            for (const char *name : {"Letter", "US Letter"}) {
                if (const int letter = sizes->findText(QLatin1String(name)); letter >= 0 && !choseLetter) {
                    sizes->setCurrentIndex(letter);
                    choseLetter = true;
                }
            }
        }
        for (QRadioButton *r : w->findChildren<QRadioButton *>()) {
            // Radio button labels may carry an '&' mnemonic, so it is removed before comparing.
            if (r->text().remove(QLatin1Char('&')) == QLatin1String("Landscape"))
                r->click();
        }
        static_cast<QDialog *>(w)->accept();
    });
    printerButton->click();
    QVERIFY(choose.answered());
    QVERIFY(choseLetter);
    QVERIFY(child<QRadioButton>(dialog, "optLandscape")->isChecked());
    QCOMPARE(child<QWidget>(dialog, "picThumb")->size(), QSize(129, 89));
    QCOMPARE(child<QLabel>(dialog, "lblSize")->text(), QStringLiteral("Letter, 8 1/2 x 11 in."));
    // After Qt's dialog is accepted, the page size, orientation, label and thumbnail all follow
    // the new paper, given in millimetres as the dialog reports them, while the margins keep their
    // 25 mm.
    QCOMPARE(dialog.pageWidth(), 278); // 11 in
    QCOMPARE(dialog.pageHeight(), 215); // 8 1/2 in
    QCOMPARE(child<QLineEdit>(dialog, "txtLeftMargin")->text(), QStringLiteral("25"));
}

QTEST_MAIN(TestPageSetup)
#include "tst_page_setup.moc"
