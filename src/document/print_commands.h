#pragma once

class DocumentWindow;

// Wires File > Page setup, Print Preview and Print of a document window to the program's
// printer and page settings, which the window's holder keeps.
void installPrintCommands(DocumentWindow &window);

namespace printcommands {

// The print dialog, then the window's document on paper inside the page settings' margins.
// Without a printer nothing happens and nothing is said (the toolbar and the preview's way).
void printText(DocumentWindow &window);
// The preview of the window's document. `fromMenu`: says "No printer found! Preview not
// possible." instead of opening it when there is no printer.
void showPreview(DocumentWindow &window, bool fromMenu);
void showPageSetup(DocumentWindow &window);

} // namespace printcommands
