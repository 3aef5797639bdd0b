#include "editor/page_layout.h"

#include "codepage/units.h"
#include "editor/rich_text_box.h"

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>
#include <algorithm>

namespace pagelayout {

namespace {

// Characters copied for a page at first; doubled while the page is not full.
constexpr qint64 FirstWindow = 2048;
constexpr qreal Tolerance = 0.01;

// Copies [start, end) of `from` into the empty `to`, one position for one position. A paragraph
// that began on an earlier page continues without its first-line indent, space before and bullet.
void copyRange(const QTextDocument &from, int start, int end, QTextDocument &to)
{
    QTextCursor out(&to);
    QHash<const QTextList *, QTextList *> lists;
    bool first = true;
    for (QTextBlock b = from.findBlock(start); b.isValid(); b = b.next()) {
        const int separator = b.position() + b.length() - 1;
        const bool continued = first && start > b.position();
        QTextBlockFormat bf = b.blockFormat();
        bf.setObjectIndex(-1); // list membership is rebuilt below
        const QTextList *list = b.textList();
        if (continued) {
            bf.setTopMargin(0);
            bf.setTextIndent(0);
            if (list)
                bf.setIndent(bf.indent() + list->format().indent());
        }
        if (first) {
            out.setBlockFormat(bf);
            out.setBlockCharFormat(b.charFormat());
        } else {
            out.insertBlock(bf, b.charFormat());
        }
        if (list && !continued) {
            if (QTextList *mine = lists.value(list))
                mine->add(out.block());
            else
                lists.insert(list, out.createList(list->format()));
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int s = std::max(start, fragment.position());
            const int e = std::min(end, fragment.position() + fragment.length());
            if (e <= s)
                continue;
            const QTextCharFormat cf = fragment.charFormat();
            if (cf.isImageFormat()) {
                const QTextImageFormat image = cf.toImageFormat();
                const QUrl name(image.name());
                to.addResource(QTextDocument::ImageResource, name,
                               from.resource(QTextDocument::ImageResource, name));
                for (int i = s; i < e; ++i)
                    out.insertImage(image);
            } else {
                out.insertText(fragment.text().mid(s - fragment.position(), e - s), cf);
            }
        }
        first = false;
        if (separator >= end)
            break;
    }
}

void prepare(const QTextDocument &from, QTextDocument &to)
{
    to.setUndoRedoEnabled(false);
    to.setDefaultFont(from.defaultFont());
    QTextOption option = from.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere); // a page always wraps
    to.setDefaultTextOption(option);
    to.setIndentWidth(from.indentWidth());
    to.setUseDesignMetrics(from.useDesignMetrics());
    to.setDocumentMargin(0);
}

// Only now does the window get its layout: copying into it costs no layout work.
void layOut(QTextDocument &window, const QPaintDevice &target, qreal width)
{
    window.documentLayout()->setPaintDevice(const_cast<QPaintDevice *>(&target));
    window.setTextWidth(width);
}

struct Fit
{
    int next = 0;
    qreal height = 0;
    bool needsMore = false;
};

// The whole lines that fit into `height`. With `cutAtEnd` the window's last line may be
// incomplete; a page that reaches it needs a larger window.
Fit fit(const QTextDocument &window, qreal height, bool cutAtEnd)
{
    QAbstractTextDocumentLayout *layout = window.documentLayout();
    const QTextBlock last = window.lastBlock();
    Fit f;
    for (QTextBlock b = window.begin(); b.isValid(); b = b.next()) {
        layout->blockBoundingRect(b); // lays the block out
        const QTextLayout *tl = b.layout();
        const int lines = tl->lineCount();
        for (int i = 0; i < lines; ++i) {
            if (cutAtEnd && b == last && i == lines - 1) {
                f.needsMore = true;
                return f;
            }
            const QTextLine line = tl->lineAt(i);
            const qreal bottom = tl->position().y() + line.y() + line.height();
            if (bottom > height + Tolerance) {
                f.next = b.position() + line.textStart();
                return f;
            }
            f.height = bottom;
        }
    }
    f.next = window.characterCount() - 1;
    return f;
}

void draw(const QTextDocument &window, QPainter &painter, const QRectF &rect, qreal height)
{
    painter.save();
    painter.translate(rect.topLeft());
    // Cut below the last whole line only; what leans out sideways stays, as on screen.
    const QRectF clip(-rect.left(), 0, rect.left() + rect.width() * 2, height);
    painter.setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    // A hair shorter than the painter's clip: the next page's first line, which starts exactly
    // at `height`, is left out of the page's drawing instead of being drawn and clipped, where a
    // PDF would still hold its text.
    context.clip = clip.adjusted(0, 0, 0, -Tolerance);
    context.palette.setColor(QPalette::Text, Qt::black);
    window.documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace

Page layoutPage(const QTextDocument &document, int start, const QPaintDevice &target, const QRectF &rect,
                QPainter *painter)
{
    const int end = document.characterCount() - 1;
    start = std::clamp(start, 0, end);
    if (start == end)
        return {end, 0};
    if (rect.width() <= 0 || rect.height() <= 0)
        return {start, 0};
    for (qint64 budget = FirstWindow;; budget *= 2) {
        const int windowEnd = int(std::min<qint64>(end, start + budget));
        QTextDocument window;
        prepare(document, window);
        copyRange(document, start, windowEnd, window);
        layOut(window, target, rect.width());
        const Fit f = fit(window, rect.height(), windowEnd < end);
        if (f.needsMore)
            continue;
        if (painter && f.next > 0)
            draw(window, *painter, rect, f.height);
        return {start + f.next, f.height};
    }
}

} // namespace pagelayout

// The control's page layout, in its own Text positions and in twips.
int RichTextBox::formatRange(const PageRange &range) const
{
    if (!range.target)
        return range.start;
    const qreal scaleX = range.target->logicalDpiX() / qreal(units::TwipsPerInch);
    const qreal scaleY = range.target->logicalDpiY() / qreal(units::TwipsPerInch);
    const QRectF rect(QPointF(range.left * scaleX, range.top * scaleY),
                      QPointF(range.right * scaleX, range.bottom * scaleY));
    const pagelayout::Page page = pagelayout::layoutPage(*document(), toDocumentPosition(range.start),
                                                         *range.target, rect, range.painter);
    return toTextPosition(page.next);
}
