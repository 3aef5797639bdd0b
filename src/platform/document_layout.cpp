/*
 * Lays out and paints a QTextDocument whose root frame holds only blocks, one QTextLayout per
 * block, stacked top to bottom. Block heights are kept in 1/64-pixel units in a binary indexed
 * tree, so the offset of block n and the block under a y are found in logarithmic time.
 * documentChanged only marks a range of blocks dirty and posts one queued flushNow. The size, hit
 * and bounding-rect queries call flush() first, and draw calls flushNow, so they see current
 * heights. Layouts get their position only when placeBlock reaches them.
 */
#include "platform/document_layout.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Rounds to the nearest 1/64, with halves going away from zero: 1.01 gives 64.64 + 0.5, so 65,
// which toReal turns back into 1.015625. Whole units let the tree add and subtract heights without
// drift.
constexpr qint64 toFixed(qreal v) { return qint64(v * 64 + (v < 0 ? -0.5 : 0.5)); }
constexpr qreal toReal(qint64 f) { return qreal(f) / 64; }

// Wider than any line; QTextLine then reports the line's natural width as its width.
constexpr qreal Unbounded = 1e9;

QImage imageFor(const QTextDocument *doc, const QTextImageFormat &f)
{
    const QVariant v = doc->resource(QTextDocument::ImageResource, QUrl(f.name()));
    if (v.userType() == QMetaType::QImage)
        return v.value<QImage>();
    if (v.userType() == QMetaType::QPixmap)
        return v.value<QPixmap>().toImage();
    if (v.userType() == QMetaType::QByteArray)
        return QImage::fromData(v.toByteArray());
    return {};
}

// Pictures in the text: sized by the format where it says, else by the picture.
class ImageHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    // Both sizes set are used as given; with only one set, the other follows the picture's aspect,
    // so a 200x100 picture with width 50 gets 50x25. A 400x200 image at ratio 2 counts as 200x100,
    // and a picture that cannot be found counts as 16x16.
    QSizeF intrinsicSize(QTextDocument *doc, int, const QTextFormat &format) override
    {
        const QTextImageFormat f = format.toImageFormat();
        const bool hasW = f.hasProperty(QTextFormat::ImageWidth);
        const bool hasH = f.hasProperty(QTextFormat::ImageHeight);
        if (hasW && hasH)
            return {f.width(), f.height()};
        const QImage image = imageFor(doc, f);
        const QSizeF natural = image.isNull() ? QSizeF(16, 16) : QSizeF(image.size()) / image.devicePixelRatio();
        if (hasW && natural.width() > 0)
            return {f.width(), natural.height() * f.width() / natural.width()};
        if (hasH && natural.height() > 0)
            return {natural.width() * f.height() / natural.height(), f.height()};
        return natural;
    }

    void drawObject(QPainter *p, const QRectF &rect, QTextDocument *doc, int, const QTextFormat &format) override
    {
        const QImage image = imageFor(doc, format.toImageFormat());
        if (image.isNull())
            p->drawRect(rect.adjusted(0, 0, -1, -1));
        else
            p->drawImage(rect, image);
    }
};

} // namespace

DocumentLayout::DocumentLayout(QTextDocument *doc) : QAbstractTextDocumentLayout(doc)
{
    m_imageHandler = new ImageHandler(this);
    registerHandler(QTextFormat::ImageObject, m_imageHandler);
    reset();
}

DocumentLayout::~DocumentLayout() = default;

// A document with tables or other nested frames is refused, since only the root frame's blocks are
// placed here.
bool DocumentLayout::canHandle(const QTextDocument *doc)
{
    return doc && doc->rootFrame()->childFrames().isEmpty();
}

void DocumentLayout::reset()
{
    // Keeps at least one entry, so m_dirtyHi is never negative. Every block is dirty, and the tree
    // and the widest width are rebuilt at the next flush.
    m_blocks.assign(size_t(std::max(document()->blockCount(), 1)), BlockInfo{});
    m_dirtyLo = 0;
    m_dirtyHi = int(m_blocks.size()) - 1;
    m_treeStale = true;
    m_widestStale = true;
}

void DocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved);
    QTextDocument *doc = document();
    const int count = doc->blockCount();
    const int oldCount = int(m_blocks.size());
    QTextBlock firstBlock = doc->findBlock(from);
    // first is the block holding the edit's start, and last is the block holding its end after
    // insertion. delta is the number of blocks added (removed when negative), and oldLast is
    // last's index before the edit.
    const int first = firstBlock.isValid() ? firstBlock.blockNumber() : count - 1;
    const QTextBlock lastBlock = doc->findBlock(from + charsAdded);
    const int last = lastBlock.isValid() ? lastBlock.blockNumber() : count - 1;
    const int delta = count - oldCount;
    const int oldLast = last - delta;
    if (first < 0 || last < first || oldLast < first - 1 || oldLast >= oldCount) {
        reset();
    } else {
        // The blocks first..oldLast of before are now first..last.
        if (delta > 0)
            m_blocks.insert(m_blocks.begin() + first, size_t(delta), BlockInfo{});
        else if (delta < 0)
            m_blocks.erase(m_blocks.begin() + first, m_blocks.begin() + first - delta);
        // Entries are inserted or erased at first, so blocks after the edit keep their info at
        // their new index. Pressing Enter in block 5 of 10 gives first 5, last 6, delta 1 and
        // oldLast 5, so one fresh entry goes in at 5.
        for (int i = first; i <= last; ++i)
            m_blocks[size_t(i)].laidOut = false;
        if (delta != 0) {
            m_treeStale = true;
            m_widestStale = true;
        }
        // A negative m_dirtyLo means nothing is pending. Otherwise a pending end beyond the edit
        // shifts with the blocks: with 2..8 pending, removing two blocks with last 5 and oldLast 7
        // leaves 2..6.
        if (m_dirtyLo < 0) {
            m_dirtyLo = first;
            m_dirtyHi = last;
        } else {
            m_dirtyHi = m_dirtyHi > oldLast ? m_dirtyHi + delta : last;
            m_dirtyHi = std::max(m_dirtyHi, last);
            m_dirtyLo = std::min(m_dirtyLo, first);
        }
    }
    // Several changes in a row (a file being read) are laid out once; anyone who asks for a
    // position before then gets it laid out at once.
    if (!m_flushPosted) {
        m_flushPosted = true;
        QMetaObject::invokeMethod(this, [this] {
            m_flushPosted = false;
            flushNow();
        }, Qt::QueuedConnection);
    }
}

void DocumentLayout::flushNow()
{
    QTextDocument *doc = document();
    if (int(m_blocks.size()) != std::max(doc->blockCount(), 1))
        reset();
    if (m_dirtyLo < 0 && !m_treeStale)
        return;

    const QTextFrameFormat root = doc->rootFrame()->frameFormat();
    const qreal inset = root.padding() + root.border();
    m_left = root.leftMargin() + inset;
    m_right = root.rightMargin() + inset;
    m_top = root.topMargin() + inset;
    m_bottom = root.bottomMargin() + inset;

    const int n = int(m_blocks.size());
    int lo = m_dirtyLo, hi = std::min(m_dirtyHi, n - 1);
    m_dirtyLo = m_dirtyHi = -1;
    const Fixed oldTotal = m_treeStale ? -1 : totalHeight();
    bool moved = m_treeStale;
    if (lo >= 0) {
        // The block being typed into keeps its shaped text, so the caret and the repaint that
        // follow each key do not shape it again; other blocks drop theirs to save memory.
        const bool typing = hi - lo < 4;
        // Five or fewer dirty blocks count as typing: the blocks cached last time drop their
        // cache, and these blocks take it over.
        if (typing) {
            for (QTextBlock &old : m_cached)
                if (old.isValid() && old.layout())
                    old.layout()->setCacheEnabled(false);
            m_cached.clear();
        }
        QTextBlock b = doc->findBlockByNumber(lo);
        for (int i = lo; i <= hi && b.isValid(); ++i, b = b.next()) {
            BlockInfo &info = m_blocks[size_t(i)];
            const Fixed before = info.lines;
            const qreal oldRight = info.right;
            if (typing) {
                b.layout()->setCacheEnabled(true);
                m_cached.push_back(b);
            }
            layoutBlock(b, info);
            moved = moved || info.lines != before;
            // The widest width grows at once. If the block that was widest got narrower, the width
            // is left for contentWidth to recompute over all blocks.
            if (info.right >= m_widest)
                m_widest = info.right;
            else if (oldRight >= m_widest)
                m_widestStale = true;
        }
    }
    // Without a rebuild, each re-laid block adds the difference between its new height and the
    // height the tree holds for it, prefix(i + 1) - prefix(i).
    if (m_treeStale) {
        rebuildTree();
    } else if (lo >= 0) {
        // A block's margins meet its neighbour's, so the block after the range may move too.
        for (int i = lo; i <= std::min(hi + 1, n - 1); ++i)
            addToTree(i, heightOf(i) - prefix(i + 1) + prefix(i));
    }
    const Fixed total = totalHeight();
    moved = moved || total != oldTotal;

    // With a text width set, the document is at least that wide; without one, it is its widest
    // line plus the insets.
    const QSizeF size(doc->textWidth() >= 0 ? std::max(doc->textWidth(), contentWidth()) : contentWidth(),
                      m_top + toReal(total) + m_bottom);
    const qreal y = m_top + toReal(prefix(std::max(lo, 0)));
    // If any height changed, everything below the first dirty block may have moved, so the repaint
    // runs to a huge bottom. Otherwise it ends below block hi + 1, whose spacing may change.
    const qreal bottom = moved ? std::numeric_limits<int>::max() / 2.0
                               : m_top + toReal(prefix(std::min(hi + 2, n)));
    const bool resized = size != m_size;
    m_size = size;
    emit update(QRectF(0, y, std::max<qreal>(size.width(), 1e6), bottom - y));
    if (resized)
        emit documentSizeChanged(size);
}

void DocumentLayout::layoutBlock(const QTextBlock &block, BlockInfo &info)
{
    const QTextDocument *doc = document();
    const QTextBlockFormat bf = block.blockFormat();
    QTextLayout *tl = block.layout();

    QTextOption option = doc->defaultTextOption();
    if (bf.hasProperty(QTextFormat::BlockAlignment))
        option.setAlignment(bf.alignment());
    if (bf.layoutDirection() != Qt::LayoutDirectionAuto)
        option.setTextDirection(bf.layoutDirection());
    if (bf.hasProperty(QTextFormat::TabPositions))
        option.setTabs(bf.tabPositions());
    // When the document has no text width, the option says NoWrap, or the block keeps its lines
    // whole, each line is set on an unbounded width and then narrowed to its text.
    const bool noWrap = doc->textWidth() < 0 || option.wrapMode() == QTextOption::NoWrap
                        || bf.nonBreakableLines();
    if (noWrap)
        option.setWrapMode(QTextOption::ManualWrap);
    tl->setTextOption(option);

    qreal indent = bf.indent() * doc->indentWidth();
    if (const QTextList *list = block.textList())
        indent += list->format().indent() * doc->indentWidth();
    const qreal left = bf.leftMargin() + indent;
    // The wrap width is what the frame insets and the block's margins leave; each line clamps it
    // to zero.
    const qreal avail = noWrap ? Unbounded
                               : doc->textWidth() - m_left - m_right - left - bf.rightMargin();

    qreal y = 0, right = 0;
    bool firstLine = true;
    tl->beginLayout();
    for (QTextLine line = tl->createLine(); line.isValid(); line = tl->createLine()) {
        const qreal textIndent = firstLine ? bf.textIndent() : 0;
        line.setLineWidth(noWrap ? Unbounded : std::max<qreal>(avail - textIndent, 0));
        if (noWrap)
            line.setLineWidth(line.naturalTextWidth()); // the line is as wide as its text
        line.setPosition(QPointF(left + textIndent, y));
        // Lines stack on whole pixels; a picture's negative leading pulls the next line up.
        y += std::ceil(line.ascent() + line.descent() + line.leading());
        right = std::max(right, line.x() + line.naturalTextWidth());
        firstLine = false;
    }
    tl->endLayout();

    info.lines = toFixed(y);
    info.top = toFixed(bf.topMargin());
    info.bottom = toFixed(bf.bottomMargin());
    info.right = right;
    info.laidOut = true;
}

DocumentLayout::Fixed DocumentLayout::spaceBefore(int n) const
{
    // Margins of neighbours overlap; the frame's own inset stands for the first block's top
    // and the last block's bottom.
    const BlockInfo &b = m_blocks[size_t(n)];
    // A previous bottom margin of 6 and a top margin of 10 leave 10 between the blocks, not 16.
    return n == 0 ? 0 : std::max(m_blocks[size_t(n - 1)].bottom, b.top);
}

DocumentLayout::Fixed DocumentLayout::heightOf(int n) const
{
    const BlockInfo &b = m_blocks[size_t(n)];
    return spaceBefore(n) + b.lines;
}

void DocumentLayout::rebuildTree()
{
    const size_t n = m_blocks.size();
    // Index 0 is unused, and m_tree[i] covers block i - 1. i & (~i + 1) is i's lowest set bit, so
    // each node adds its finished sum into its parent once; for example node 6 (binary 110) goes
    // into node 8.
    m_tree.assign(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        m_tree[i] += heightOf(int(i - 1));
        const size_t parent = i + (i & (~i + 1));
        if (parent <= n)
            m_tree[parent] += m_tree[i];
    }
    m_treeStale = false;
}

void DocumentLayout::addToTree(int n, Fixed delta)
{
    if (delta == 0)
        return;
    for (size_t i = size_t(n) + 1; i < m_tree.size(); i += i & (~i + 1))
        m_tree[i] += delta;
}

// Returns the distance from the content top to where block n's spacing begins; for n = 7 it reads
// nodes 7, 6 and 4.
DocumentLayout::Fixed DocumentLayout::prefix(int n) const
{
    Fixed sum = 0;
    for (size_t i = size_t(n); i > 0; i -= i & (~i + 1))
        sum += m_tree[i];
    return sum;
}

DocumentLayout::Fixed DocumentLayout::totalHeight() const
{
    return prefix(int(m_blocks.size()));
}

int DocumentLayout::blockAtY(Fixed y) const
{
    // The largest n with prefix(n) < y, found down the tree: a y on the line between two
    // blocks belongs to the upper one.
    size_t pos = 0;
    // With heights 10, 20 and 30, y = 15 passes prefix(1) = 10 but not prefix(2) = 30 and gives
    // block 1, while y = 10 gives block 0; a y past the end gives the last block.
    size_t step = 1;
    while (step * 2 < m_tree.size())
        step *= 2;
    for (; step > 0; step /= 2) {
        if (pos + step < m_tree.size() && m_tree[pos + step] < y) {
            pos += step;
            y -= m_tree[pos];
        }
    }
    return std::clamp(int(pos), 0, int(m_blocks.size()) - 1);
}

DocumentLayout::Fixed DocumentLayout::blockTop(int n) const
{
    return prefix(n) + spaceBefore(n);
}

QPointF DocumentLayout::placeBlock(const QTextBlock &block, int n) const
{
    // Layouts are positioned only here, so code that reads a layout's position must place it
    // first, because shifts in the tree may have moved it.
    const QPointF pos(m_left, m_top + toReal(blockTop(n)));
    block.layout()->setPosition(pos);
    return pos;
}

qreal DocumentLayout::contentWidth() const
{
    if (m_widestStale) {
        m_widest = 0;
        for (const BlockInfo &b : m_blocks)
            m_widest = std::max(m_widest, b.right);
        m_widestStale = false;
    }
    return m_left + m_widest + m_right;
}

QSizeF DocumentLayout::documentSize() const
{
    flush();
    return m_size;
}

QRectF DocumentLayout::frameBoundingRect(QTextFrame *frame) const
{
    if (frame != document()->rootFrame())
        return {};
    return QRectF(QPointF(0, 0), documentSize());
}

QRectF DocumentLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid() || block.document() != document())
        return {};
    flush();
    const int n = block.blockNumber();
    if (n < 0 || n >= int(m_blocks.size()))
        return {};
    const QPointF pos = placeBlock(block, n);
    return QRectF(pos, block.layout()->boundingRect().size());
}

int DocumentLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    flush();
    const QTextDocument *doc = document();
    const qreal y = point.y() - m_top;
    // y is measured from the first block's top. An ExactHit outside the text finds nothing, while
    // a fuzzy hit above or below snaps to the first or last cursor position.
    if (accuracy == Qt::ExactHit && (y < 0 || y >= toReal(totalHeight())))
        return -1;
    if (y < 0)
        return 0; // above the text: its start
    if (y >= toReal(totalHeight()))
        return doc->characterCount() - 1; // below: its end
    const int n = blockAtY(toFixed(y));
    const QTextBlock block = doc->findBlockByNumber(n);
    if (!block.isValid())
        return -1;
    const QPointF pos = placeBlock(block, n);
    const QTextLayout *tl = block.layout();
    if (tl->lineCount() == 0)
        return accuracy == Qt::ExactHit ? -1 : block.position();
    const QPointF local = point - pos;
    if (local.y() < 0) // in the margin above the block
        return accuracy == Qt::ExactHit ? -1 : block.position();
    // A point below a line's ink (in the sliver left by rounding, or under the last line)
    // goes to the end of that line.
    QTextLine line;
    int past = block.position();
    // Lines are walked top down. A line whose ascent and descent span y is the hit, a line wholly
    // above y moves past to its end, and a gap above the next line stops the walk. With lines at 0
    // and 16 and ascent plus descent of 15.4, y = 15.7 goes to the end of the first line.
    for (int i = 0; i < tl->lineCount() && !line.isValid(); ++i) {
        const QTextLine l = tl->lineAt(i);
        if (local.y() < l.y())
            break;
        if (local.y() < l.y() + l.ascent() + l.descent())
            line = l;
        else
            past = block.position() + l.textStart() + l.textLength();
    }
    if (!line.isValid())
        return accuracy == Qt::ExactHit ? -1 : past;
    if (accuracy == Qt::ExactHit) {
        if (local.y() < line.y() || local.y() >= line.y() + line.height())
            return -1;
        const QRectF text = line.naturalTextRect();
        if (local.x() < text.left() || local.x() > text.right())
            return -1;
    }
    return block.position() + line.xToCursor(local.x());
}

void DocumentLayout::drawBullet(QPainter *p, const QTextBlock &block, const QTextLayout &layout) const
{
    const QTextList *list = block.textList();
    if (!list || layout.lineCount() == 0)
        return;
    const QTextLine line = layout.lineAt(0);
    // The marker takes the font and colour of the item's first fragment, or of the block for an
    // empty item, and falls back to the pen's colour.
    const QTextCharFormat cf = block.begin().atEnd() ? block.charFormat()
                                                     : block.begin().fragment().charFormat();
    const QFontMetricsF fm(cf.font());
    const QPointF origin = layout.position() + line.position();
    const qreal gap = fm.horizontalAdvance(QLatin1Char(' '));
    const QTextListFormat::Style style = list->format().style();
    p->save();
    const QColor colour = cf.foreground().style() != Qt::NoBrush ? cf.foreground().color() : p->pen().color();
    p->setPen(colour);
    if (style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
        || style == QTextListFormat::ListSquare) {
        // The shape is 0.8 x-heights across (at least 3 pixels) and ends one space's width left of
        // the line, so an x-height of 10 gives an 8-pixel mark.
        const qreal size = std::max<qreal>(fm.xHeight() * 0.8, 3);
        const QRectF r(origin.x() - gap - size, origin.y() + line.ascent() - fm.xHeight() / 2 - size / 2,
                       size, size);
        p->setRenderHint(QPainter::Antialiasing);
        if (style == QTextListFormat::ListSquare) {
            p->fillRect(r, colour);
        } else {
            p->setBrush(style == QTextListFormat::ListDisc ? QBrush(colour) : QBrush());
            p->drawEllipse(r);
        }
    } else {
        const QString text = list->itemText(block);
        const qreal w = fm.horizontalAdvance(text);
        p->setFont(cf.font());
        p->drawText(QPointF(origin.x() - gap - w, origin.y() + line.ascent()), text);
    }
    p->restore();
}

void DocumentLayout::draw(QPainter *painter, const PaintContext &context)
{
    flushNow();
    const QTextDocument *doc = document();
    const QRectF clip = context.clip;
    const qreal clipTop = clip.isValid() ? clip.top() : -std::numeric_limits<qreal>::max();
    const qreal clipBottom = clip.isValid() ? clip.bottom() : std::numeric_limits<qreal>::max();
    const QColor text = context.palette.color(QPalette::Text);
    // The caret width comes from a cursorWidth dynamic property on the layout, and is 1 when that
    // is unset.
    const int cursorWidth = property("cursorWidth").isValid() ? property("cursorWidth").toInt() : 1;

    // Painting starts at the block under the clip's top and stops at the first block that begins
    // below its bottom.
    int n = blockAtY(toFixed(clipTop - m_top));
    QTextBlock block = doc->findBlockByNumber(n);
    for (; block.isValid() && n < int(m_blocks.size()); block = block.next(), ++n) {
        const Fixed extentTop = prefix(n);
        if (m_top + toReal(extentTop) > clipBottom)
            break;
        const QPointF pos = placeBlock(block, n);
        QTextLayout *tl = block.layout();
        const int start = block.position();
        const int end = start + block.length(); // the separator counts: a selection may cover it

        const QTextBlockFormat bf = block.blockFormat();
        if (bf.hasProperty(QTextFormat::BackgroundBrush)) {
            // The background spans the document's width and the block's lines, leaving the spacing
            // above the block unfilled.
            const QRectF r(0, pos.y(), m_size.width(), toReal(m_blocks[size_t(n)].lines));
            painter->fillRect(r, bf.background());
        }

        QList<QTextLayout::FormatRange> ranges;
        for (const Selection &sel : context.selections) {
            const int s = sel.cursor.selectionStart();
            const int e = sel.cursor.selectionEnd();
            QTextLayout::FormatRange r;
            r.format = sel.format;
            if (s == e) {
                // A full-width selection without extent marks the caret's line.
                if (!sel.format.boolProperty(QTextFormat::FullWidthSelection) || s < start || s >= end)
                    continue;
                const QTextLine line = tl->lineForTextPosition(s - start);
                if (!line.isValid())
                    continue;
                r.start = line.textStart();
                // At least one character long, so the caret's line is marked even when it is
                // empty.
                r.length = std::max(line.textLength(), 1);
            } else {
                // Selections are clipped to the block and made relative to it: a selection of
                // 10..25 over a block at 20 with length 10 gives start 0, length 5.
                if (e <= start || s >= end)
                    continue;
                r.start = std::max(s, start) - start;
                r.length = std::min(e, end) - start - r.start;
            }
            ranges << r;
        }

        painter->setPen(text);
        tl->draw(painter, QPointF(), ranges, clip.isValid() ? clip : QRectF());
        drawBullet(painter, block, *tl);
        const int cursor = context.cursorPosition;
        // end includes the separator, so a caret after the block's last character is drawn in this
        // block.
        if (cursor >= start && cursor < end) {
            painter->setPen(text);
            tl->drawCursor(painter, QPointF(), cursor - start, cursorWidth);
        }
    }
}

#include "document_layout.moc"
