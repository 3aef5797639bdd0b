#pragma once

class DocumentWindow;

// Wires the writing tools that work on this window alone: the four encryption commands of the
// Format menu and View > File Properties.
void installDocumentToolCommands(DocumentWindow &window);
