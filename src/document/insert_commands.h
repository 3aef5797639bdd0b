#pragma once

class DocumentWindow;
class QColor;

// Wires Insert ▸ Time & Date (modal), Symbols (modal) and Picture (modeless) of a document
// window's own menus.
void installInsertCommands(DocumentWindow &window);

// The dialogs that put something into the active document, for the menus and the toolbars.
// A modeless one stays single: opening it again brings the open one forward. It types into the
// document window that is active when it acts, starting with `window`.
namespace insertcommands {

void showDateTime(DocumentWindow &window, bool modal);
void showSymbols(DocumentWindow &window);
void showInsertPicture(DocumentWindow &window);
// The colour palette; `otherColour` is where the colour dialog behind it started and what it
// chose last, kept by the caller for the whole program.
void showColourPalette(DocumentWindow &window, QColor &otherColour);

} // namespace insertcommands
