#pragma once

class DocumentWindow;

// Wires File > Page setup, Print Preview, Print and Export as PDF of a document window to the
// program's printer and page settings, which the window's holder keeps.
void installPrintCommands(DocumentWindow &window);

namespace printcommands {

// The print dialog, then the window's document on paper inside the page settings' margins.
// Without a printer nothing happens and nothing is said (the toolbar and the preview's way).
void printText(DocumentWindow &window);
// The preview of the window's document. `fromMenu`: says "No printer found! Preview not
// possible." instead of opening it when there is no printer.
void showPreview(DocumentWindow &window, bool fromMenu);
void showPageSetup(DocumentWindow &window);
// Asks for a file name and writes the document there as a PDF, laid out as printing lays it out.
// Says so, naming the file, when it cannot be written. True when the file was written.
bool exportPdf(DocumentWindow &window);

} // namespace printcommands
