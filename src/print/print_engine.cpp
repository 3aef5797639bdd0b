/*
 * Prints the rich-text control's document page by page on a QPrinter, either a real printer or a
 * PDF file, and can draw a header and footer in each page's margins. printRichText drives the
 * loop: the control lays out one page from a start character and returns where the next page
 * begins. The printer advances until the text ends or a page makes no progress. printText and
 * printFromMenu wrap the loop with the availability check, the print dialog and a warning for a
 * job that stopped early.
 */
#include "print/print_engine.h"

#include "codepage/units.h"
#include "editor/rich_text_box.h"
#include "platform/printer.h"
#include "print/page_model.h"
#include "print/page_settings.h"

#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace printing {

namespace {

// Header centred in the band above the text area, footer in the band below it, each cut off at
// its band so a tall header never runs into the text.
void drawFrame(QPainter &painter, const QPrinter &printer, const RichTextBox::PageRange &range,
               const PageFrame &frame)
{
    // The range is in twips; dividing by TwipsPerInch and multiplying by the printer's logical
    // dots per inch gives painter coordinates.
    const qreal scaleX = printer.logicalDpiX() / qreal(units::TwipsPerInch);
    const qreal scaleY = printer.logicalDpiY() / qreal(units::TwipsPerInch);
    const QPoint offset = Printer::physicalOffset(printer);
    const qreal left = range.left * scaleX;
    const qreal right = range.right * scaleX;
    // The painter's origin is the printable area's corner, so the paper's top edge sits at minus
    // the physical offset; the band runs from there down to the text's top.
    const QRectF above(QPointF(left, -offset.y() * scaleY), QPointF(right, range.top * scaleY));
    const QRectF below(QPointF(left, range.bottom * scaleY),
                       QPointF(right, (Printer::paperHeight(printer) - offset.y()) * scaleY));
    painter.save();
    // The font is rebuilt for the printer, so its size follows the printer's resolution rather
    // than the screen's.
    painter.setFont(QFont(frame.font, &printer));
    painter.setPen(Qt::black);
    for (const auto &[band, text] : {std::pair{above, frame.header}, std::pair{below, frame.footer}}) {
        // An empty text, or a margin band with no height, draws nothing.
        if (text.isEmpty() || band.height() <= 0)
            continue;
        painter.setClipRect(band);
        painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
    }
    // Restoring drops the clip and the font, so the next page's layout is not cut to a band.
    painter.restore();
}

} // namespace

Margins marginsOf(const PageSettings &settings)
{
    // The page settings hold millimetres; the range needs twips.
    return {pagemodel::twipsFromMillimetres(settings.leftMargin),
            pagemodel::twipsFromMillimetres(settings.topMargin),
            pagemodel::twipsFromMillimetres(settings.rightMargin),
            pagemodel::twipsFromMillimetres(settings.bottomMargin)};
}

PrintResult printRichText(const RichTextBox &box, QPrinter &printer, const Margins &margins,
                          const PageFrame *frame)
{
    PrintResult result;
    QPainter painter;
    // A job that cannot start returns started false and zero pages.
    if (!painter.begin(&printer))
        return result;
    result.started = true;
    result.pages = 1;

    // The painter's origin is the printable area's corner; the margins count from the paper's.
    const QPoint offset = Printer::physicalOffset(printer);
    RichTextBox::PageRange range;
    range.painter = &painter;
    range.target = &printer;
    // Subtracting the offset turns paper-edge margins into painter coordinates: a left margin of
    // 1440 with an offset of 100 starts the text at 1340.
    range.left = margins.left - offset.x();
    range.top = margins.top - offset.y();
    range.right = Printer::paperWidth(printer) - margins.right - offset.x();
    range.bottom = Printer::paperHeight(printer) - margins.bottom - offset.y();

    const int length = box.textLength();
    for (;;) {
        // Lays out one page from range.start and returns the first character of the next page.
        const int next = box.formatRange(range);
        if (frame)
            drawFrame(painter, printer, range, *frame);
        if (next >= length) {
            result.complete = true;
            break;
        }
        // No progress means the next piece is taller than the text area; a failed newPage also
        // ends the job. In both cases complete stays false.
        if (next <= range.start || !printer.newPage())
            break;
        range.start = next;
        ++result.pages;
    }
    // A failed end means the job was not sent, so it is not reported complete.
    if (!painter.end())
        result.complete = false;
    return result;
}

PrintResult printDocument(const RichTextBox &box, QPrinter &printer, const PageSettings &settings)
{
    return printRichText(box, printer, marginsOf(settings));
}

bool printText(const RichTextBox &box, Printer &printer, const PageSettings &settings, QWidget *parent)
{
    if (!printer.isAvailable())
        return false;
    QPrintDialog dialog(&printer.printer(), parent);
    // The dialog offers no page range, selection or current page, since the loop always prints
    // from the first character.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog may have left a page range from elsewhere: the whole document is printed.
    printer.printer().setPrintRange(QPrinter::AllPages);
    // Returns true for a sent job even when it stopped early; the warning gives the page count
    // reached, for example 2 when page 2 could take nothing.
    const PrintResult result = printDocument(box, printer.printer(), settings);
    if (result.started && !result.complete) // said, so nobody takes the pages for the whole text
        QMessageBox::warning(parent, QStringLiteral("Quillora"),
                             QStringLiteral("Printing stopped at page %1: what follows is taller than a page "
                                            "and cannot be printed.")
                                 .arg(result.pages));
    return result.started;
}

bool printFromMenu(const RichTextBox &box, Printer &printer, const PageSettings &settings, QWidget *parent)
{
    // printText would also return false here, but without a word; the menu command tells the user.
    if (!printer.isAvailable()) {
        QMessageBox::critical(parent, QStringLiteral("Quillora"),
                              QStringLiteral("No printer found! Printing not possible."));
        return false;
    }
    return printText(box, printer, settings, parent);
}

} // namespace printing
