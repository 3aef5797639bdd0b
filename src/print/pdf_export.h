#pragma once

#include <QFont>
#include <QPageLayout>
#include <QString>

class Printer;
class RichTextBox;
struct PageSettings;

// A document written to a PDF file through the page layout of printing: the same paper, margins
// and page breaks, with the page setup's header and footer in the margins. Needs no print server.
namespace pdfexport {

// The name the save dialog proposes: the document's own file with ".pdf" for its extension, or,
// for a document without a file, "Untitled<number>.pdf" in `folder`.
QString proposedPath(const QString &documentPath, int number, const QString &folder);

// The printer's paper in its orientation; A4 when no printer exists. No printable-area margins:
// a file can be drawn on to its edges.
QPageLayout paperOf(Printer &printer);

struct Result
{
    bool written = false; // the file is there
    bool complete = false; // and holds the whole document
    QString why; // when not written: the reason, in words for the user
};

struct Source
{
    const RichTextBox *text = nullptr;
    QString caption; // for the placeholders of header and footer, and the PDF's title
    QFont frameFont; // header and footer are drawn in it
};

// Writes the PDF through a temporary file, so a failure leaves an older file at `path` as it was.
Result exportPdf(const Source &source, const QPageLayout &paper, const PageSettings &settings,
                 const QString &path);

} // namespace pdfexport
