#pragma once

#include <QtGlobal>

// One undo snapshot: the caret position right after a change and the length of the text then.
// The text itself is not copied: `Version` names the state of the text in the window's edit
// log (UndoHistory), from which any stretch of it can be read back.
struct UndoElement
{
    int SelStart = 0;
    int TextLen = 0;
    qsizetype Version = 0;
};
