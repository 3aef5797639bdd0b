/*
 * Connects the print commands of a document window's File menu to the printer, page settings and
 * file dialog kept by the window's DocumentHost. Printing, preview, page setup and PDF export each
 * take what they need from the window: the text box, the scratch box and the document's caption.
 * The helpers in the anonymous namespace set the print job's name and leave the shared file dialog
 * unchanged around the PDF prompt.
 */
#include "document/print_commands.h"

#include "document/document.h"
#include "document/document_host.h"
#include "document/document_window.h"
#include "editor/rich_text_box.h"
#include "platform/file_dialog.h"
#include "platform/printer.h"
#include "print/page_model.h"
#include "print/page_setup_dialog.h"
#include "print/pdf_export.h"
#include "print/print_engine.h"
#include "print/print_preview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinter>

namespace {

// The job carries the document's name, as the printer's queue shows it.
Printer &printerFor(DocumentWindow &window)
{
    Printer &printer = window.host().printer();
    // The name is set on the shared printer at each call, so it names the window being printed.
    printer.printer().setDocName(pagemodel::fileNameOf(window.document()->caption()));
    return printer;
}

PrintPreviewDialog::Source previewSource(DocumentWindow &window)
{
    // The preview's print action prints this same window through printText.
    return {window.textBox(), window.scratchBox(), window.document()->caption(),
            [&window] { printcommands::printText(window); }};
}

// The file name for the PDF, from the program's file dialog. The dialog's memory of documents
// (name, filter) is left as it was, so the next Save As does not offer the PDF's name.
QString askPdfPath(DocumentWindow &window)
{
    FileDialog &dialog = window.host().fileDialog();
    // A copy of the dialog's state, put back after the prompt.
    const FileDialog kept = dialog;
    const Document &document = *window.document();
    // The PDF is proposed in the folder of the last file the dialog held, or in the current folder
    // when it held none.
    const QString folder = dialog.fileName.isEmpty() ? QDir::currentPath()
                                                     : QFileInfo(dialog.fileName).absolutePath();
    dialog.title = QStringLiteral("Export as PDF");
    dialog.filter = QStringLiteral("PDF Files (*.pdf)|*.pdf");
    dialog.filterIndex = 1;
    dialog.fileName = pdfexport::proposedPath(document.filePath(), document.number(), folder);
    dialog.defaultExtension = QStringLiteral("pdf");
    const bool chosen = dialog.showSave(window.window());
    const QString path = dialog.fileName;
    dialog = kept;
    // An empty path means the prompt was cancelled.
    return chosen ? path : QString();
}

} // namespace

namespace printcommands {

void printText(DocumentWindow &window)
{
    printing::printText(*window.textBox(), printerFor(window), window.host().pageSettings(), window.window());
}

void showPreview(DocumentWindow &window, bool fromMenu)
{
    DocumentHost &host = window.host();
    PrintPreviewDialog::open(previewSource(window), host.printer(), host.pageSettings(), window.window(),
                             fromMenu);
}

void showPageSetup(DocumentWindow &window)
{
    PageSetupDialog::open(window.host().printer(), window.host().pageSettings(), window.window());
}

bool exportPdf(DocumentWindow &window)
{
    const QString path = askPdfPath(window);
    if (path.isEmpty())
        return false;
    DocumentHost &host = window.host();
    // The scratch box's default font goes to the export along with the text box and caption.
    const pdfexport::Source source{window.textBox(), window.document()->caption(),
                                   window.scratchBox()->document()->defaultFont()};
    // The wait cursor covers only the export and is restored before any message box.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const pdfexport::Result result = pdfexport::exportPdf(source, pdfexport::paperOf(host.printer()),
                                                          host.pageSettings(), path);
    QApplication::restoreOverrideCursor();
    if (!result.written) {
        QMessageBox::warning(
            window.window(), QStringLiteral("Quillora"),
            QStringLiteral("The document could not be exported as \"%1\".\n%2").arg(path, result.why));
        return false;
    }
    // A partial file still counts as written: the warning is shown and true is returned.
    if (!result.complete)
        QMessageBox::warning(
            window.window(), QStringLiteral("Quillora"),
            QStringLiteral("\"%1\" holds the document only up to a picture or a line taller than "
                           "the page: it does not fit on the paper, and what follows it is left out.")
                .arg(path));
    return true;
}

} // namespace printcommands

void installPrintCommands(DocumentWindow &window)
{
    auto on = [&window](const char *name, auto fn) {
        QObject::connect(window.action(QString::fromLatin1(name)), &QAction::triggered, &window, fn);
    };
    on("mnupagesetup", [&window] { printcommands::showPageSetup(window); });
    // From the menu, the preview reports a missing printer instead of opening.
    on("mnuprintpreview", [&window] { printcommands::showPreview(window, true); });
    // The menu's Print goes through printFromMenu rather than printText, which the preview uses.
    on("mnuprint", [&window] {
        printing::printFromMenu(*window.textBox(), printerFor(window), window.host().pageSettings(),
                                window.window());
    });
    on("mnuexportpdf", [&window] { printcommands::exportPdf(window); });
}
