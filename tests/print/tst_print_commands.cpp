// Printing as the program offers it: the document window's menu items and the main toolbar's
// buttons, in a real main window, on the test CUPS printer.

#include "print_check.h"
#include "support/main_window_fixture.h"
#include "support/modal_answer.h"

#include "document/document.h"
#include "document/document_window.h"
#include "editor/rich_text_box.h"
#include "print/page_settings.h"
#include "print/print_preview.h"
#include "shell/toolbars.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

using namespace printcheck;
using testsupport::MainWindowFixture;
using testsupport::ModalAnswer;

namespace {

// Gives the active document a file name no other test uses, so its job can be found.
QString nameDocument(MainWindowFixture &fx, const char *what)
{
    // The stem is also the name under which waitForPdf looks for the printer's output, so a stem
    // used by no other test keeps jobs from being mixed up.
    const QString stem = uniqueTitle(what);
    fx.active()->document()->setFilePath(fx.path(stem + QStringLiteral(".rtf")));
    return stem;
}

// Accepts whatever dialog it is handed, used for print dialogs that should simply go ahead.
auto accept = [](QWidget *w) { static_cast<QDialog *>(w)->accept(); };

} // namespace

class TestPrintCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commandsAreThere();
    void printMenuPrintsTheActiveDocument();
    void pageSetupFromTheToolbar();
    void previewShowsTheFrameAndPrints();
    void exportTakesThePrintersPaper();
};

void TestPrintCommands::initTestCase()
{
    // Missing printer: skipped locally, counted as a failure when CI is set.
    if (!Printer().isAvailable()) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("no CUPS printer: scripts/start-printer should have started one");
        QSKIP("no CUPS printer here; start one with scripts/start-printer (as root)");
    }
}

void TestPrintCommands::commandsAreThere()
{
    MainWindowFixture fx;
    DocumentWindow *w = fx.active();
    QVERIFY(w);
    for (const char *name : {"mnupagesetup", "mnuprintpreview", "mnuprint"})
        QVERIFY2(w->action(QString::fromLatin1(name))->isEnabled(), name);
    QCOMPARE(w->action(QStringLiteral("mnuprint"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    // The toolbar buttons are looked up by key in the main window, not in the document window.
    for (const char *key : {"Print", "PrintPreview", "PageSetup"})
        QVERIFY2(fx.main->toolbarButtons()->button(QString::fromLatin1(key))->isEnabled(), key);
}

void TestPrintCommands::printMenuPrintsTheActiveDocument()
{
    MainWindowFixture fx;
    fx.active()->textBox()->setCrlfText(QStringLiteral("First document"));
    // The second window becomes the active one, and only its text may be printed.
    fx.main->newDocument();
    fx.active()->textBox()->setCrlfText(QStringLiteral("Second document"));
    const QString stem = nameDocument(fx, "menu");

    ModalAnswer answer(accept);
    fx.active()->action(QStringLiteral("mnuprint"))->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(answer.seen().className, QStringLiteral("QPrintDialog"));
    // An empty string means no output for this stem appeared from the printer.
    const QString pdf = waitForPdf(stem);
    QVERIFY2(!pdf.isEmpty(), "no PDF from the printer");
    const QString text = pageTexts(pdf).join(QString());
    QVERIFY(text.contains(QLatin1String("Second document")));
    QVERIFY(!text.contains(QLatin1String("First document")));
}

void TestPrintCommands::pageSetupFromTheToolbar()
{
    MainWindowFixture fx;
    ModalAnswer answer([](QWidget *w) {
        w->findChild<QLineEdit *>(QStringLiteral("txtLeftMargin"))->setText(QStringLiteral("10"));
        w->findChild<QPlainTextEdit *>(QStringLiteral("txtHeader"))->setPlainText(QStringLiteral("Head ^N"));
        w->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    fx.main->toolbarButtons()->button(QStringLiteral("PageSetup"))->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(answer.seen().className, QStringLiteral("PageSetupDialog"));
    QCOMPARE(fx.main->pageSettings().leftMargin, 10);
    QCOMPARE(fx.main->pageSettings().pageHeader, QStringLiteral("Head ^N"));

    // Every new document window puts the margins back; the header stays.
    fx.main->newDocument();
    // A new document window resets the margins to the 25 mm default but keeps the header text.
    QCOMPARE(fx.main->pageSettings().leftMargin, 25);
    QCOMPARE(fx.main->pageSettings().pageHeader, QStringLiteral("Head ^N"));
}

void TestPrintCommands::previewShowsTheFrameAndPrints()
{
    MainWindowFixture fx;
    fx.main->pageSettings().pageHeader = QStringLiteral("Head ^N");
    DocumentWindow *w = fx.active();
    w->textBox()->setCrlfText(QStringLiteral("Previewed body"));
    const QString stem = nameDocument(fx, "preview");

    std::unique_ptr<ModalAnswer> printDialog;
    int pages = 0;
    ModalAnswer preview([&](QWidget *dialog) {
        // The page count is read while the preview is still open, before its Print button closes
        // it.
        pages = static_cast<PrintPreviewDialog *>(dialog)->pageCount();
        // The print dialog opens from inside the preview's callback, so its answer has to be armed
        // before the Print button is clicked.
        printDialog = std::make_unique<ModalAnswer>(accept);
        dialog->findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
    });
    w->action(QStringLiteral("mnuprintpreview"))->trigger();
    QVERIFY(preview.answered());
    QCOMPARE(preview.seen().className, QStringLiteral("PrintPreviewDialog"));
    QCOMPARE(pages, 1);
    // The preview laid out the header, the body and the footer as plain text.
    QCOMPARE(w->scratchBox()->crlfText(),
             QStringLiteral("Head %1.rtf\r\n\r\nPreviewed body\r\n\r\n").arg(stem));
    QVERIFY(printDialog && printDialog->answered());
    QCOMPARE(printDialog->seen().className, QStringLiteral("QPrintDialog"));

    const QString pdf = waitForPdf(stem);
    QVERIFY2(!pdf.isEmpty(), "no PDF from the printer");
    const QString text = pageTexts(pdf).join(QString());
    QVERIFY(text.contains(QLatin1String("Previewed body")));
    // The header shows only in the preview; the printed job has just the body.
    QVERIFY(!text.contains(QLatin1String("Head"))); // the header is the preview's only
}

void TestPrintCommands::exportTakesThePrintersPaper()
{
    MainWindowFixture fx;
    QPrinter &printer = fx.main->printer().printer();
    // The layout belongs to the main window's printer, so it is put back right after the export,
    // before any check that could end the test early.
    const QPageLayout saved = printer.pageLayout();
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    fx.active()->textBox()->setCrlfText(QStringLiteral("On letter paper"));
    const QString pdf = fx.path(QStringLiteral("letter.pdf"));
    ModalAnswer answer(testsupport::chooseFile(pdf));
    fx.active()->action(QStringLiteral("mnuexportpdf"))->trigger();
    printer.setPageLayout(saved);
    QVERIFY(answer.answered());
    QVERIFY(QFileInfo::exists(pdf));
    // 8.5 x 11 inches
    QVERIFY2(run(QStringLiteral("pdfinfo"), {pdf})
                 .contains(QRegularExpression(QStringLiteral("Page size:\\s+612 x 792"))),
             qPrintable(run(QStringLiteral("pdfinfo"), {pdf})));
    QVERIFY(pageTexts(pdf).join(QString()).contains(QLatin1String("On letter paper")));
}

QTEST_MAIN(TestPrintCommands)
#include "tst_print_commands.moc"
