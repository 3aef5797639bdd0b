#pragma once

#include <QRectF>

class QPainter;
class QPaintDevice;
class QTextDocument;

// One page of a document: the text from a position laid out for a device (a printer, a picture)
// into a rectangle, as many whole lines as fit, and drawn when a painter is given.
//
// Only the text the page can reach is copied and laid out, never the document before it or far
// behind it, so a page costs the same at the end of a long document as at its start.
namespace pagelayout {

struct Page
{
    int next = 0; // the first position (document space) that did not fit
    qreal height = 0; // of the lines that fit, in device pixels
};

// `rect` is in device pixels of `target`, relative to the painter's origin. A page on which not
// even the first line fits (a picture taller than the rectangle) holds nothing: next == start.
Page layoutPage(const QTextDocument &document, int start, const QPaintDevice &target, const QRectF &rect,
                QPainter *painter);

} // namespace pagelayout
