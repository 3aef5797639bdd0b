#pragma once

#include <QFont>
#include <QString>

class Printer;
class QPrinter;
class QWidget;
class RichTextBox;
struct PageSettings;

// Putting a document on paper: the text control lays the text out page by page on the printer,
// inside margins measured from the paper's edges, with all its formatting and fonts. Header and
// footer are not printed; they belong to the preview and to an exported PDF.
namespace printing {

// Twips from the paper's edges.
struct Margins
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
Margins marginsOf(const PageSettings &settings);

// Text drawn in the top and bottom margins of every page, outside the text area, so the pages
// break exactly where they do on paper.
struct PageFrame
{
    QString header; // as shown, placeholders already expanded
    QString footer;
    QFont font;
};

struct PrintResult
{
    bool started = false; // the job could be opened
    bool complete = false; // every character was laid out and the job was sent
    int pages = 0;
};

// Prints the whole document of `box` on `printer` (a printer, or a PDF file): one job, one page
// after the other. A page that cannot take even the next line (a picture taller than the text
// area) ends the job there, with what came before it.
PrintResult printRichText(const RichTextBox &box, QPrinter &printer, const Margins &margins,
                          const PageFrame *frame = nullptr);
// The same inside the page settings' margins: what printing and exporting to a file share.
PrintResult printDocument(const RichTextBox &box, QPrinter &printer, const PageSettings &settings);

// Lets the user pick the printer in the print dialog (the whole document, no page range) and
// prints. Without a printer, or when the dialog is cancelled, nothing happens and nothing is
// said. A job that stopped early (a picture taller than the page) says where. True when a job
// was sent.
bool printText(const RichTextBox &box, Printer &printer, const PageSettings &settings, QWidget *parent);

// The menu command: says "No printer found! Printing not possible." when there is no printer.
bool printFromMenu(const RichTextBox &box, Printer &printer, const PageSettings &settings, QWidget *parent);

} // namespace printing
