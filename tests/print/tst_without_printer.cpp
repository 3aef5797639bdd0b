// With no print server to ask (this test runs with CUPS_SERVER pointing nowhere): what each
// printing command says, and that the page setup dialog still edits margins safely. Also the
// paper codes, which need no printer.

#include "support/main_window_fixture.h"
#include "support/modal_answer.h"

#include "editor/rich_text_box.h"
#include "platform/printer.h"
#include "print/page_settings.h"
#include "print/page_setup_dialog.h"
#include "print/print_engine.h"
#include "print/print_preview.h"
#include "shell/toolbars.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using testsupport::ModalAnswer;

// The whole class expects CUPS_SERVER to point at a server that does not exist, so no queue can be
// found.
class TestWithoutPrinter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printerIsNotAvailable();
    void paperCodes_data();
    void paperCodes();
    void menuCommandsSaySo();
    void toolbarPrintDoesNothingVisible();
    void pageSetupStillEditsMargins();
    void previewLoadFailureLeavesTheWindow();
    void commandsOfAWindow();
};

void TestWithoutPrinter::initTestCase()
{
    // Without CUPS_SERVER set, a real queue could be found, so the run fails instead of testing
    // the wrong case.
    QVERIFY2(qEnvironmentVariableIsSet("CUPS_SERVER"),
             "run with CUPS_SERVER set to a socket that does not exist");
}

void TestWithoutPrinter::printerIsNotAvailable()
{
    Printer printer;
    QVERIFY(!printer.isAvailable());
    // With no printer, paperSize reports 0.
    QCOMPARE(printer.paperSize(), 0);
}

// Each standard size has a fixed code. A0 and custom sizes have none and fall back to 256.
void TestWithoutPrinter::paperCodes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("code");
    QTest::newRow("Letter") << int(QPageSize::Letter) << 1;
    QTest::newRow("Tabloid") << int(QPageSize::Tabloid) << 3;
    QTest::newRow("Ledger") << int(QPageSize::Ledger) << 4;
    QTest::newRow("Legal") << int(QPageSize::Legal) << 5;
    QTest::newRow("A3") << int(QPageSize::A3) << 8;
    QTest::newRow("A4") << int(QPageSize::A4) << 9;
    QTest::newRow("A5") << int(QPageSize::A5) << 11;
    QTest::newRow("JIS B4") << int(QPageSize::JisB4) << 12;
    QTest::newRow("JIS B5") << int(QPageSize::JisB5) << 13;
    QTest::newRow("Envelope DL") << int(QPageSize::EnvelopeDL) << 27;
    QTest::newRow("A0, no platform code") << int(QPageSize::A0) << 256;
}

void TestWithoutPrinter::paperCodes()
{
    QFETCH(int, size);
    QFETCH(int, code);
    // A PDF-format QPrinter needs no print server, so paperCode can be tested here.
    QPrinter pdf;
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setPageSize(QPageSize(QPageSize::PageSizeId(size)));
    QCOMPARE(Printer::paperCode(pdf), code);
    // ExactMatch keeps Qt from snapping 100 × 123 mm to a standard size, so the custom size
    // reaches the 256 fallback.
    pdf.setPageSize(
        QPageSize(QSizeF(100, 123), QPageSize::Millimeter, QStringLiteral("Mine"), QPageSize::ExactMatch));
    QCOMPARE(Printer::paperCode(pdf), 256);
}

void TestWithoutPrinter::menuCommandsSaySo()
{
    RichTextBox box;
    box.setCrlfText(QStringLiteral("Nothing to print"));
    Printer printer;
    PageSettings settings;
    QWidget parent;
    {
        ModalAnswer answer(QMessageBox::Ok);
        // Printing from the menu shows a critical message box and returns false.
        QVERIFY(!printing::printFromMenu(box, printer, settings, &parent));
        QVERIFY(answer.answered());
        QCOMPARE(answer.seen().text, QStringLiteral("No printer found! Printing not possible."));
        QCOMPARE(answer.seen().title, QStringLiteral("Quillora"));
        QCOMPARE(answer.seen().icon, QMessageBox::Critical);
    }
    {
        RichTextBox scratch;
        ModalAnswer answer(QMessageBox::Ok);
        PrintPreviewDialog::open({&box, &scratch, QStringLiteral("Untitled:1"), {}}, printer, settings,
                                 &parent);
        QVERIFY(answer.answered());
        QCOMPARE(answer.seen().text, QStringLiteral("No printer found! Preview not possible."));
        QCOMPARE(answer.seen().icon, QMessageBox::Critical);
        // The scratch box stays empty, unlike a failed load, which still fills it. So the preview
        // stopped before load.
        QVERIFY(scratch.crlfText().isEmpty()); // the preview never loaded
    }
}

void TestWithoutPrinter::toolbarPrintDoesNothingVisible()
{
    RichTextBox box;
    Printer printer;
    ModalAnswer answer([](QWidget *w) { w->close(); }, 300);
    // The toolbar path returns false without any message box. The wait of 400 outlasts the 300
    // given to the answer, so a late box would still be seen.
    QVERIFY(!printing::printText(box, printer, PageSettings(), nullptr));
    QTest::qWait(400);
    QVERIFY(!answer.answered());
}

void TestWithoutPrinter::pageSetupStillEditsMargins()
{
    Printer printer;
    PageSettings settings;
    PageSetupDialog dialog(printer, settings);
    {
        ModalAnswer answer(QMessageBox::Ok);
        // load reports the missing printer with a critical box, then leaves the dialog with its
        // paper controls disabled and a page width of 0.
        dialog.load();
        QVERIFY(answer.answered());
        QCOMPARE(answer.seen().text, QStringLiteral("No printer found!"));
        QCOMPARE(answer.seen().icon, QMessageBox::Critical);
    }
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Page Setup"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblSize"))->text(),
             QStringLiteral("No printer found..."));
    QVERIFY(dialog.findChild<QWidget *>(QStringLiteral("imgText"))->isHidden());
    QVERIFY(!dialog.findChild<QRadioButton *>(QStringLiteral("optPortrait"))->isEnabled());
    QVERIFY(!dialog.findChild<QRadioButton *>(QStringLiteral("optLandscape"))->isEnabled());
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("cmdPrinter"))->isEnabled());
    QCOMPARE(dialog.pageWidth(), 0);

    // No page to measure against: values are kept as typed, without a message.
    ModalAnswer none(QMessageBox::Ok, 300);
    auto *left = dialog.findChild<QLineEdit *>(QStringLiteral("txtLeftMargin"));
    left->clear();
    QTest::keyClicks(left, QStringLiteral("500"));
    QCOMPARE(settings.leftMargin, 500);
    QTest::qWait(400);
    QVERIFY(!none.answered());
}

void TestWithoutPrinter::previewLoadFailureLeavesTheWindow()
{
    RichTextBox box;
    RichTextBox scratch;
    box.setCrlfText(QStringLiteral("abc"));
    Printer printer;
    PageSettings settings;
    PrintPreviewDialog dialog({&box, &scratch, QStringLiteral("Untitled:3"), {}}, printer, settings);
    ModalAnswer answer(QMessageBox::Ok);
    // load fails but still fills scratch with an empty header, a blank line, the body, a blank
    // line and an empty footer. The override cursor is cleared, and the page count stays 0.
    QVERIFY(!dialog.load());
    QVERIFY(answer.answered());
    QCOMPARE(answer.seen().text, QStringLiteral("No printer found!"));
    QCOMPARE(QApplication::overrideCursor(), nullptr); // the pointer is back to normal
    QCOMPARE(scratch.crlfText(), QStringLiteral("\r\n\r\nabc\r\n\r\n"));
    QCOMPARE(dialog.pageCount(), 0);
}

void TestWithoutPrinter::commandsOfAWindow()
{
    testsupport::MainWindowFixture fx;
    DocumentWindow *w = fx.active();
    struct Said
    {
        const char *action;
        const char *text;
    };
    // The window's print and preview menu actions each show their own critical message.
    for (const Said &said : {Said{"mnuprint", "No printer found! Printing not possible."},
                             Said{"mnuprintpreview", "No printer found! Preview not possible."}}) {
        ModalAnswer answer(QMessageBox::Ok);
        w->action(QString::fromLatin1(said.action))->trigger();
        QVERIFY(answer.answered());
        QCOMPARE(answer.seen().text, QString::fromLatin1(said.text));
        QCOMPARE(answer.seen().icon, QMessageBox::Critical);
    }

    // The toolbar's Print says nothing at all.
    {
        ModalAnswer none([](QWidget *m) { m->close(); }, 300);
        fx.main->toolbarButtons()->button(QStringLiteral("Print"))->trigger();
        QTest::qWait(400);
        QVERIFY(!none.answered());
    }

    // The toolbar's preview opens, says its load failed, and stays open until closed.
    std::unique_ptr<ModalAnswer> closeIt;
    // The callback clicks Ok on the failure box, then arms a second answer that rejects the next
    // modal. That modal must be the preview dialog, still open after its failed load.
    ModalAnswer failed([&](QWidget *box) {
        static_cast<QMessageBox *>(box)->button(QMessageBox::Ok)->click();
        closeIt = std::make_unique<ModalAnswer>([](QWidget *d) { static_cast<QDialog *>(d)->reject(); });
    });
    fx.main->toolbarButtons()->button(QStringLiteral("PrintPreview"))->trigger();
    QVERIFY(failed.answered());
    QCOMPARE(failed.seen().text, QStringLiteral("No printer found!"));
    QVERIFY(closeIt && closeIt->answered());
    QCOMPARE(closeIt->seen().className, QStringLiteral("PrintPreviewDialog"));
}

QTEST_MAIN(TestWithoutPrinter)
#include "tst_without_printer.moc"
