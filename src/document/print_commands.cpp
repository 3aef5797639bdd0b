#include "document/print_commands.h"

#include "document/document.h"
#include "document/document_host.h"
#include "document/document_window.h"
#include "platform/printer.h"
#include "print/page_model.h"
#include "print/page_setup_dialog.h"
#include "print/print_engine.h"
#include "print/print_preview.h"

#include <QAction>
#include <QPrinter>

namespace {

// The job carries the document's name, as the printer's queue shows it.
Printer &printerFor(DocumentWindow &window)
{
    Printer &printer = window.host().printer();
    printer.printer().setDocName(pagemodel::fileNameOf(window.document()->caption()));
    return printer;
}

PrintPreviewDialog::Source previewSource(DocumentWindow &window)
{
    return {window.textBox(), window.scratchBox(), window.document()->caption(),
            [&window] { printcommands::printText(window); }};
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
    PrintPreviewDialog::open(previewSource(window), host.printer(), host.pageSettings(), window.window(), fromMenu);
}

void showPageSetup(DocumentWindow &window)
{
    PageSetupDialog::open(window.host().printer(), window.host().pageSettings(), window.window());
}

} // namespace printcommands

void installPrintCommands(DocumentWindow &window)
{
    auto on = [&window](const char *name, auto fn) {
        QAction *action = window.action(QString::fromLatin1(name));
        action->setEnabled(true);
        QObject::connect(action, &QAction::triggered, &window, fn);
    };
    on("mnupagesetup", [&window] { printcommands::showPageSetup(window); });
    on("mnuprintpreview", [&window] { printcommands::showPreview(window, true); });
    on("mnuprint", [&window] {
        printing::printFromMenu(*window.textBox(), printerFor(window), window.host().pageSettings(), window.window());
    });
}
