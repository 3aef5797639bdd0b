#pragma once

class FileDialog;
class QColor;
class Printer;
class QFont;
struct PageSettings;
class QLineEdit;

// What a document window asks of the window that holds it: the things the program keeps once
// for all its documents. The main window implements it; tests can give a small one of their own.
// Everything else a document window has to say it says with signals.
class DocumentHost
{
public:
    virtual ~DocumentHost() = default;

    // The program's one open/save dialog; its folder, name and filter stay between uses.
    virtual FileDialog &fileDialog() = 0;
    // What Format > Font showed last, for the next time it opens.
    virtual QFont &fontDialogFont() = 0;
    // And the colour it showed last (black at first).
    virtual QColor &fontDialogColour() = 0;
    // The printer and the page settings (margins, header, footer) all documents print with.
    virtual Printer &printer() = 0;
    virtual PageSettings &pageSettings() = 0;
    // A field outside the window that the keyboard panel types into instead of the text (the
    // search field of the Find dialog while the user works in it); null for the text.
    virtual QLineEdit *keyboardTarget() { return nullptr; }
};
