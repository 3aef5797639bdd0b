/*
 * Lays out a QTextDocument whose root frame has no child frames, block by block, keeping each
 * block's height in 1/64-pixel units in m_tree, which sums the heights before any block. Edits
 * only mark a range of dirty blocks. A queued flushNow shapes small ranges at once and gives large
 * ones heights estimated from font metrics; a zero-interval timer then shapes the rest in slices
 * of about 5 ms. Hit tests, block rectangles and painting lay out the estimated blocks they reach,
 * with their neighbours, and announce repaints what moved and keeps the scroll bar on its top
 * block.
 */
#include "editor/document_layout.h"

#include "rtf/text_format.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextObjectInterface>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>
#include <private/qtextdocument_p.h>

namespace {

// Positions are kept in 1/64 pixels, rounded half away from zero, so sums of heights are exact
// integers: 12.3 becomes 787.7, truncated to 787, which reads back as 12.296875.
constexpr qint64 toFixed(qreal v)
{
    return qint64(v * 64 + (v < 0 ? -0.5 : 0.5));
}
constexpr qreal toReal(qint64 f)
{
    return qreal(f) / 64;
}

// Wider than any line; QTextLine then reports the line's natural width as its width.
constexpr qreal Unbounded = 1e9;

// A change over more blocks than this (a file being read, a new text width) gets estimated
// heights; the blocks are shaped when seen or in the background.
constexpr int EstimateFrom = 64;

// How long one background slice may lay out, so input and painting stay prompt.
constexpr qint64 SliceNs = 5'000'000;

// The resource may come as an image, a pixmap or encoded bytes; anything else gives a null image.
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

    // Both sides given are used as they are. If only one is given, the other follows the picture's
    // proportions, so a 200 by 100 picture with width 50 becomes 50 by 25. A picture that cannot
    // be found counts as 16 by 16, and a picture's size is divided by its device pixel ratio.
    QSizeF intrinsicSize(QTextDocument *doc, int, const QTextFormat &format) override
    {
        const QTextImageFormat f = format.toImageFormat();
        const bool hasW = f.hasProperty(QTextFormat::ImageWidth);
        const bool hasH = f.hasProperty(QTextFormat::ImageHeight);
        if (hasW && hasH)
            return {f.width(), f.height()};
        const QImage image = imageFor(doc, f);
        const QSizeF natural = image.isNull() ? QSizeF(16, 16)
                                              : QSizeF(image.size()) / image.devicePixelRatio();
        if (hasW && natural.width() > 0)
            return {f.width(), natural.height() * f.width() / natural.width()};
        if (hasH && natural.height() > 0)
            return {natural.width() * f.height() / natural.height(), f.height()};
        return natural;
    }

    void drawObject(QPainter *p, const QRectF &rect, QTextDocument *doc, int,
                    const QTextFormat &format) override
    {
        const QImage image = imageFor(doc, format.toImageFormat());
        // A picture that cannot be loaded is drawn as the outline of its box, one pixel in so the
        // right and bottom edges fall inside it.
        if (image.isNull())
            p->drawRect(rect.adjusted(0, 0, -1, -1));
        else
            p->drawImage(rect, image);
    }
};

} // namespace

DocumentLayout::DocumentLayout(QTextDocument *doc) : QAbstractTextDocumentLayout(doc)
{
    registerHandler(QTextFormat::ImageObject, new ImageHandler(this));
    reset();
}

DocumentLayout::~DocumentLayout() = default;

bool DocumentLayout::canHandle(const QTextDocument *doc)
{
    // Only the root frame is laid out here: a document holding tables or other nested frames is
    // not handled.
    return doc && doc->rootFrame()->childFrames().isEmpty();
}

void DocumentLayout::reset()
{
    // Every block gets a fresh entry and the whole range is marked dirty. The next flush then
    // starts over: the background resumes from the first block, and the tree and widest line are
    // recomputed.
    m_blocks.assign(size_t(std::max(document()->blockCount(), 1)), BlockInfo{});
    m_dirtyLo = 0;
    m_dirtyHi = int(m_blocks.size()) - 1;
    m_pendingFrom = 0;
    m_treeStale = true;
    m_widestStale = true;
}

void DocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QTextDocument *doc = document();
    const int count = doc->blockCount();
    const int oldCount = int(m_blocks.size());
    QTextBlock firstBlock = doc->findBlock(from);
    const int first = firstBlock.isValid() ? firstBlock.blockNumber() : count - 1;
    const QTextBlock lastBlock = doc->findBlock(from + charsAdded);
    const int last = lastBlock.isValid() ? lastBlock.blockNumber() : count - 1;
    const int delta = count - oldCount;
    // Example: Enter in block 5 of 10 gives 11 blocks, first 5, last 6, delta 1 and oldLast 5, so
    // one entry is inserted at 5 and blocks 5 and 6 are marked. Joining blocks 5 and 6 gives first
    // = last = 5, delta -1 and oldLast 6, and entry 5 is erased.
    const int oldLast = last - delta;
    // Block numbers that do not fit the stored entries fall back to a full reset.
    if (first < 0 || last < first || oldLast < first - 1 || oldLast >= oldCount) {
        reset();
    } else {
        // The blocks first..oldLast of before are now first..last.
        if (delta > 0)
            m_blocks.insert(m_blocks.begin() + first, size_t(delta), BlockInfo{});
        else if (delta < 0)
            m_blocks.erase(m_blocks.begin() + first, m_blocks.begin() + first - delta);
        // Qt asks for everything again, the text unchanged, when the width, the default font or
        // the like changed: what an estimate read from each block still holds.
        const bool textKept = from == 0 && charsRemoved == 0 && charsAdded == doc->characterCount();
        for (int i = first; i <= last; ++i) {
            m_blocks[size_t(i)].laidOut = false;
            // An estimate survives only a change that kept the text; applyEstimate can then rewrap
            // it from its stored widths.
            m_blocks[size_t(i)].estimated = m_blocks[size_t(i)].estimated && textKept;
        }
        if (delta != 0) {
            m_treeStale = true;
            m_widestStale = true;
        }
        if (m_dirtyLo < 0) {
            m_dirtyLo = first;
            m_dirtyHi = last;
        } else {
            // A pending range that reached past the change moves with its blocks: pending 20 to
            // 30, with two blocks added at block 5, gives 5 to 32.
            m_dirtyHi = m_dirtyHi > oldLast ? m_dirtyHi + delta : last;
            m_dirtyHi = std::max(m_dirtyHi, last);
            m_dirtyLo = std::min(m_dirtyLo, first);
        }
        // The background resumes no later than the first changed block, and a resume point past
        // the change moves with it.
        if (m_pendingFrom > oldLast)
            m_pendingFrom += delta;
        else if (m_pendingFrom > first)
            m_pendingFrom = first;
    }
    // Several changes in a row (a file being read) are laid out once; anyone who asks for a
    // position before then gets it laid out at once.
    if (!m_flushPosted) {
        m_flushPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The flag is cleared before flushing, so a change made from then on posts a new
                // flush.
                m_flushPosted = false;
                flushNow();
            },
            Qt::QueuedConnection);
    }
}

void DocumentLayout::flushNow()
{
    QTextDocument *doc = document();
    // Entries that no longer match the block count are rebuilt from scratch.
    if (int(m_blocks.size()) != std::max(doc->blockCount(), 1))
        reset();
    if (m_dirtyLo < 0 && !m_treeStale)
        return;

    const QTextFrameFormat root = doc->rootFrame()->frameFormat();
    // The root frame's margins plus its padding and border become the insets around all blocks.
    const qreal inset = root.padding() + root.border();
    m_left = root.leftMargin() + inset;
    m_right = root.rightMargin() + inset;
    m_top = root.topMargin() + inset;
    m_bottom = root.bottomMargin() + inset;

    const int n = int(m_blocks.size());
    int lo = m_dirtyLo, hi = std::min(m_dirtyHi, n - 1);
    // The range is taken and cleared, so changes made during this pass open a new one.
    m_dirtyLo = m_dirtyHi = -1;
    const Fixed oldTotal = m_treeStale ? -1 : totalHeight();
    bool moved = m_treeStale;
    // Sixty-five blocks or more (hi - lo of at least 64) are estimated.
    if (lo >= 0 && hi - lo >= EstimateFrom) {
        EstimateBasis basis{doc->defaultFont(), doc->indentWidth(), int(doc->defaultTextOption().wrapMode()),
                            paintDevice()};
        // The estimates rest on these settings and the paint device. When any of them differ,
        // every cached metric and estimate is dropped and computed again.
        if (!(basis == m_basis)) {
            m_basis = std::move(basis);
            m_metrics.clear();
            for (BlockInfo &info : m_blocks)
                info.estimated = false;
        }
        QTextBlock b = doc->findBlockByNumber(lo);
        for (int i = lo; i <= hi && b.isValid(); ++i, b = b.next()) {
            BlockInfo &info = m_blocks[size_t(i)];
            const qreal oldRight = info.right;
            if (info.estimated && !info.laidOut)
                applyEstimate(info); // only the width changed
            else
                estimateBlock(b, info);
            noteRight(oldRight, info.right);
        }
        moved = true;
        // The estimated blocks are then shaped in the background, from lo at the latest.
        m_pendingFrom = std::min(m_pendingFrom, lo);
    } else if (lo >= 0) {
        // The block being typed into keeps its shaped text, so the caret and the repaint that
        // follow each key do not shape it again; other blocks drop theirs to save memory.
        const bool typing = hi - lo < 4;
        if (typing) {
            // Blocks cached for an earlier keystroke give up their shaped text first, so only the
            // current range keeps it.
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
            // Only a change of a block's line height moves the blocks below; a change of width
            // alone does not.
            moved = moved || info.lines != before;
            noteRight(oldRight, info.right);
        }
    }
    // Otherwise each tree entry, prefix(i + 1) - prefix(i), is corrected by its difference to the
    // new height: an entry of 40 with a new height of 44 adds 4. Entries are corrected in
    // ascending order, and each difference reads only its own entry.
    if (m_treeStale) {
        rebuildTree();
    } else if (lo >= 0) {
        // A block's margins meet its neighbour's, so the block after the range may move too.
        for (int i = lo; i <= std::min(hi + 1, n - 1); ++i)
            addToTree(i, heightOf(i) - prefix(i + 1) + prefix(i));
    }
    const Fixed total = totalHeight();
    moved = moved || total != oldTotal;

    const QSizeF size = currentSize();
    const qreal y = m_top + toReal(prefix(std::max(lo, 0)));
    // When anything moved, everything from the first changed block down is repainted. Otherwise
    // only blocks down to the bottom of block hi + 1 are repainted, since that block's spacing
    // follows block hi's bottom margin.
    const qreal bottom = moved ? std::numeric_limits<int>::max() / 2.0
                               : m_top + toReal(prefix(std::min(hi + 2, n)));
    const bool resized = size != m_size;
    m_size = size;
    // The width is at least 1e6, so the repaint spans the view whatever the document's width.
    emit update(QRectF(0, y, std::max<qreal>(size.width(), 1e6), bottom - y));
    if (resized)
        emit documentSizeChanged(size);
    if (m_pendingFrom < n)
        startBackground();
}

void DocumentLayout::noteRight(qreal oldRight, qreal newRight)
{
    // The widest right edge only grows here. When the block that held it narrows, it is recounted
    // over all blocks in contentWidth on next use.
    if (newRight >= m_widest)
        m_widest = newRight;
    else if (oldRight >= m_widest)
        m_widestStale = true;
}

QSizeF DocumentLayout::currentSize() const
{
    const QTextDocument *doc = document();
    // With a text width set, the page is at least that wide; with none (negative), it is exactly
    // as wide as the widest line.
    return QSizeF(doc->textWidth() >= 0 ? std::max(doc->textWidth(), contentWidth()) : contentWidth(),
                  m_top + toReal(totalHeight()) + m_bottom);
}

void DocumentLayout::startBackground()
{
    // A zero-interval timer fires whenever the event loop has no other events pending, so slices
    // run between input and painting.
    if (!m_background.isActive())
        m_background.start(0, this);
}

void DocumentLayout::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_background.timerId()) {
        QAbstractTextDocumentLayout::timerEvent(event);
        return;
    }
    layoutPending(SliceNs);
}

void DocumentLayout::layoutAll()
{
    layoutPending(-1);
}

// A negative budget means no limit. The clock is read before each block, so a slice shapes at
// least one block and may overrun the budget by one block's layout time.
void DocumentLayout::layoutPending(qint64 budgetNs)
{
    flushNow();
    QElapsedTimer clock;
    clock.start();
    const int n = int(m_blocks.size());
    QTextBlock b = document()->findBlockByNumber(m_pendingFrom);
    for (; m_pendingFrom < n && b.isValid(); ++m_pendingFrom, b = b.next()) {
        if (budgetNs >= 0 && clock.nsecsElapsed() >= budgetNs)
            break;
        ensureLaidOut(m_pendingFrom, b);
    }
    // Without a budget, everything counts as done, even if an invalid block stopped the loop
    // early.
    if (budgetNs < 0)
        m_pendingFrom = n;
    if (m_pendingFrom >= n)
        m_background.stop();
    announce();
}

bool DocumentLayout::isFullyLaidOut() const
{
    if (m_dirtyLo >= 0 || int(m_blocks.size()) != std::max(document()->blockCount(), 1))
        return false;
    // Blocks before m_pendingFrom are not examined: estimates are made only by flushNow, which
    // then moves m_pendingFrom back to them.
    return std::all_of(m_blocks.begin() + std::min<size_t>(size_t(m_pendingFrom), m_blocks.size()),
                       m_blocks.end(), [](const BlockInfo &b) { return b.laidOut; });
}

void DocumentLayout::layoutLate(int n, const QTextBlock &block)
{
    BlockInfo &info = m_blocks[size_t(n)];
    const qreal oldRight = info.right;
    const Fixed oldLines = info.lines;
    // Example: an estimate of three 18-pixel lines (54) shaped to four (72) adds 18 pixels to the
    // tree, and everything from the block's top is repainted. A block whose height stayed the same
    // but whose width changed only posts an announce, so the document size is updated.
    layoutBlock(block, info);
    noteRight(oldRight, info.right);
    // Only the block's own lines were estimated; its margins, and so its neighbours, stand.
    addToTree(n, info.lines - oldLines);
    if (info.lines != oldLines)
        noteMoved(m_top + toReal(prefix(n)));
    else if (!m_announcePosted && oldRight != info.right)
        noteMoved(-1);
}

void DocumentLayout::layoutAround(int n, const QTextBlock &block)
{
    // A view scrolls to the caret's block and then draws the blocks next to it: they are laid
    // out now, so that drawing them does not move the caret out of the view it scrolled to.
    layoutLate(n, block);
    // The window is two pages or 2000 pixels, whichever is more: a 600-pixel page gives 2000, a
    // 1500-pixel page 3000.
    const Fixed window = toFixed(std::max(2000, m_view ? 2 * m_view->pageStep() : 0));
    // Above the first block the view cannot move: only what it shows first is needed now (a
    // freshly loaded document, the caret at its start).
    const Fixed ahead = n == 0 && m_view ? toFixed(m_view->pageStep()) : window;
    // Blocks above are laid out until the window's height is covered, blocks below until `ahead`
    // is.
    Fixed seen = 0;
    QTextBlock b = block.previous();
    for (int i = n - 1; i >= 0 && b.isValid() && seen < window; --i, b = b.previous()) {
        ensureLaidOut(i, b);
        seen += m_blocks[size_t(i)].lines;
    }
    seen = 0;
    b = block.next();
    for (int i = n + 1; i < int(m_blocks.size()) && b.isValid() && seen < ahead; ++i, b = b.next()) {
        ensureLaidOut(i, b);
        seen += m_blocks[size_t(i)].lines;
    }
}

void DocumentLayout::noteMoved(qreal y)
{
    // Only the topmost moved y is kept; a y below zero only asks for an announce.
    if (y >= 0)
        m_movedFrom = m_movedFrom < 0 ? y : std::min(m_movedFrom, y);
    // One announce is queued at a time, however many blocks are shaped before it runs.
    if (!m_announcePosted) {
        m_announcePosted = true;
        QMetaObject::invokeMethod(
            this, [this] { announce(); }, Qt::QueuedConnection);
    }
}

void DocumentLayout::announce()
{
    m_announcePosted = false;
    flushNow();
    const QSizeF size = currentSize();
    if (m_movedFrom >= 0) {
        const qreal y = m_movedFrom;
        m_movedFrom = -1;
        emit update(
            QRectF(0, y, std::max<qreal>(size.width(), 1e6), std::numeric_limits<int>::max() / 2.0 - y));
    }
    // The view is followed only when it is scrolled away from the top and its top block is known;
    // a view at the top stays there.
    const bool follow = m_view && !m_viewTop.isNull() && m_view->value() > 0;
    m_movingView = true; // the range the view sets may clamp the bar: not the user's scrolling
    if (size != m_size) {
        m_size = size;
        emit documentSizeChanged(size);
    }
    if (follow) {
        const QTextBlock block = m_viewTop.block();
        const int n = block.blockNumber();
        if (n >= 0 && n < int(m_blocks.size()))
            m_view->setValue(qRound(m_top + toReal(blockTop(n)) + m_viewOffset));
    }
    m_movingView = false;
}

void DocumentLayout::keepViewStill(QScrollBar *vertical)
{
    // Only this layout's connections to the old scroll bar are dropped.
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = vertical;
    if (vertical)
        connect(vertical, &QScrollBar::valueChanged, this, &DocumentLayout::noteViewTop);
}

void DocumentLayout::noteViewTop(int value)
{
    if (m_movingView)
        return;
    flushNow();
    const int n = blockAtY(toFixed(value - m_top));
    const QTextBlock block = document()->findBlockByNumber(n);
    if (!block.isValid())
        return;
    // A QTextCursor moves with edits before it, so the noted block is still found after text above
    // it changes.
    m_viewTop = QTextCursor(block);
    // The offset is how far the view's top lies below the block's top: 5 when the value is 405,
    // the block starts at 400 and m_top is 0.
    m_viewOffset = value - (m_top + toReal(blockTop(n)));
}

bool DocumentLayout::noWrapFor(bool nonBreakableLines) const
{
    const QTextDocument *doc = document();
    // There is no wrapping without a text width (negative), when the document's option says
    // NoWrap, or when the block asks for non-breakable lines.
    return doc->textWidth() < 0 || doc->defaultTextOption().wrapMode() == QTextOption::NoWrap
           || nonBreakableLines;
}

qreal DocumentLayout::availableWidth(qreal left, qreal rightMargin) const
{
    // The width may be negative on a narrow page; layoutBlock clamps line widths at zero, and
    // applyEstimate divides by at least one character's width.
    return document()->textWidth() - m_left - m_right - left - rightMargin;
}

QTextOption DocumentLayout::optionFor(const QTextBlockFormat &bf, bool noWrap) const
{
    QTextOption option = document()->defaultTextOption();
    if (bf.hasProperty(QTextFormat::BlockAlignment))
        option.setAlignment(bf.alignment());
    if (bf.layoutDirection() != Qt::LayoutDirectionAuto)
        option.setTextDirection(bf.layoutDirection());
    if (bf.hasProperty(QTextFormat::TabPositions))
        option.setTabs(bf.tabPositions());
    if (noWrap)
        option.setWrapMode(QTextOption::ManualWrap);
    return option;
}

qreal DocumentLayout::leftOf(const QTextBlock &block, const QTextBlockFormat &bf) const
{
    const QTextDocument *doc = document();
    // Example: block indent 1 and list indent 1, with indent width 40 and left margin 10, give 90.
    qreal indent = bf.indent() * doc->indentWidth();
    if (const QTextList *list = block.textList())
        indent += list->format().indent() * doc->indentWidth();
    return bf.leftMargin() + indent;
}

void DocumentLayout::estimateBlock(const QTextBlock &block, BlockInfo &info)
{
    // One line height and one average character width, from the block's first run: no shaping.
    const QTextDocument *doc = document();
    const QTextBlockFormat bf = block.blockFormat();
    const QTextBlock::iterator it = block.begin();
    const QTextFragment first = it.atEnd() ? QTextFragment() : it.fragment();
    const int formatIndex = first.isValid() ? first.charFormatIndex() : block.charFormatIndex();
    // Metrics are cached per character format index until the estimate basis changes.
    auto found = m_metrics.constFind(formatIndex);
    if (found == m_metrics.cend()) {
        const QTextCharFormat cf = first.isValid() ? first.charFormat() : block.charFormat();
        const QFont font = cf.font().resolve(doc->defaultFont());
        const QFontMetricsF fm = paintDevice() ? QFontMetricsF(font, paintDevice()) : QFontMetricsF(font);
        // The line height rounds up, as layoutBlock's lines do. The character width is at least
        // one pixel, so applyEstimate never divides by zero.
        found = m_metrics.insert(formatIndex,
                                 {std::ceil(fm.ascent() + fm.descent() + std::max<qreal>(fm.leading(), 0)),
                                  std::max<qreal>(fm.averageCharWidth(), 1)});
    }
    // Lines of an old layout would be taken for the current ones. A block never laid out has
    // no layout yet, and gets one only when it is.
    const QTextBlockData *data = QTextDocumentPrivate::get(block)->blockMap().fragment(
        uint(block.fragmentIndex()));
    if (data->layout && data->layout->lineCount() > 0)
        data->layout->clearLayout();
    info.estNoWrap = bf.nonBreakableLines();
    info.estLeft = leftOf(block, bf);
    info.estRightMargin = bf.rightMargin();
    info.estChar = found->charWidth;
    info.estLine = found->lineHeight;
    // The block's length includes its separator, hence minus one: 121 characters at 7 pixels give
    // 840.
    info.estText = (block.length() - 1) * found->charWidth;
    info.estimated = true;
    info.top = toFixed(bf.topMargin());
    info.bottom = toFixed(bf.bottomMargin());
    applyEstimate(info);
}

void DocumentLayout::applyEstimate(BlockInfo &info) const
{
    const bool noWrap = noWrapFor(info.estNoWrap);
    qreal lines = 1;
    if (!noWrap) {
        const qreal avail = availableWidth(info.estLeft, info.estRightMargin);
        // Example: 840 pixels of text in 300 available give ceil(2.8) = 3 lines; at 18 pixels a
        // line that is 54 pixels, stored as 3456.
        lines = std::max<qreal>(1, std::ceil(info.estText / std::max(avail, info.estChar)));
    }
    info.lines = toFixed(lines * info.estLine);
    // A wrapped estimate adds nothing to the content width; an unwrapped one is as wide as its
    // estimated text.
    info.right = noWrap ? info.estLeft + info.estText : 0;
    info.laidOut = false;
}

void DocumentLayout::layoutBlock(const QTextBlock &block, BlockInfo &info)
{
    const QTextBlockFormat bf = block.blockFormat();
    QTextLayout *tl = block.layout();

    const bool noWrap = noWrapFor(bf.nonBreakableLines());
    tl->setTextOption(optionFor(bf, noWrap));
    const qreal left = leftOf(block, bf);
    const qreal avail = noWrap ? Unbounded : availableWidth(left, bf.rightMargin());

    qreal y = 0, right = 0;
    bool firstLine = true;
    tl->beginLayout();
    for (QTextLine line = tl->createLine(); line.isValid(); line = tl->createLine()) {
        const qreal textIndent = firstLine ? bf.textIndent() : 0;
        // The text indent narrows and shifts only the first line; a width below zero is clamped to
        // zero.
        line.setLineWidth(noWrap ? Unbounded : std::max<qreal>(avail - textIndent, 0));
        if (noWrap)
            line.setLineWidth(line.naturalTextWidth()); // the line is as wide as its text
        line.setPosition(QPointF(left + textIndent, y));
        // Lines stack on whole pixels; a picture's negative leading pulls the next line up.
        y += std::ceil(line.ascent() + line.descent() + line.leading());
        // right tracks the widest line's right edge, for the document's content width.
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
    // Example: a previous bottom margin of 12 and a top margin of 8 leave 12 between the blocks,
    // not 20.
    return n == 0 ? 0 : std::max(m_blocks[size_t(n - 1)].bottom, b.top);
}

DocumentLayout::Fixed DocumentLayout::heightOf(int n) const
{
    const BlockInfo &b = m_blocks[size_t(n)];
    // A tree entry is the space before a block plus its lines, so prefix(n) is where that space
    // begins and blockTop adds it back.
    return spaceBefore(n) + b.lines;
}

void DocumentLayout::rebuildTree()
{
    m_tree.assign(m_blocks.size(), [this](size_t i) { return heightOf(int(i)); });
    m_treeStale = false;
}

void DocumentLayout::addToTree(int n, Fixed delta)
{
    if (delta != 0)
        m_tree.add(size_t(n), delta);
}

DocumentLayout::Fixed DocumentLayout::prefix(int n) const
{
    return m_tree.prefix(size_t(n));
}

DocumentLayout::Fixed DocumentLayout::totalHeight() const
{
    return prefix(int(m_blocks.size()));
}

int DocumentLayout::blockAtY(Fixed y) const
{
    // The largest n with prefix(n) < y: a y on the line between two blocks belongs to the
    // upper one.
    return std::clamp(int(m_tree.countBelow(y, false)), 0, int(m_blocks.size()) - 1);
}

int DocumentLayout::laidOutBlockAt(Fixed y, QTextBlock &block) const
{
    // Laying a block out changes its height, which may move y into another block.
    for (;;) {
        const int n = blockAtY(y);
        block = document()->findBlockByNumber(n);
        // The loop ends on a block already laid out, or on no block at all.
        if (!block.isValid() || m_blocks[size_t(n)].laidOut)
            return n;
        ensureLaidOut(n, block);
    }
}

DocumentLayout::Fixed DocumentLayout::blockTop(int n) const
{
    return prefix(n) + spaceBefore(n);
}

QPointF DocumentLayout::placeBlock(const QTextBlock &block, int n) const
{
    // Positions are not stored per block. Each use computes the position from the tree and writes
    // it to the block's layout, since shaping blocks above may have moved it.
    const QPointF pos(m_left, m_top + toReal(blockTop(n)));
    block.layout()->setPosition(pos);
    return pos;
}

qreal DocumentLayout::contentWidth() const
{
    // The widest line is recounted only after the widest block narrowed or blocks came and went.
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
    return currentSize(); // with estimates for blocks not laid out yet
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
    // A block that is only estimated is shaped here with its neighbours, hence the cast in this
    // const query.
    if (!m_blocks[size_t(n)].laidOut)
        const_cast<DocumentLayout *>(this)->layoutAround(n, block);
    const QPointF pos = placeBlock(block, n);
    return QRectF(pos, block.layout()->boundingRect().size());
}

int DocumentLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    flush();
    const QTextDocument *doc = document();
    const qreal y = point.y() - m_top;
    if (y < 0)
        return accuracy == Qt::ExactHit ? -1 : 0; // above the text: its start
    // Laying out the block found may move the point into the next one.
    const auto below = [&] { return y >= toReal(totalHeight()); };
    if (below())
        return accuracy == Qt::ExactHit ? -1 : doc->characterCount() - 1; // below: its end
    QTextBlock block;
    const int n = laidOutBlockAt(toFixed(y), block);
    if (!block.isValid())
        return -1;
    if (below()) // laying blocks out made the text shorter
        return accuracy == Qt::ExactHit ? -1 : doc->characterCount() - 1;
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
    for (int i = 0; i < tl->lineCount() && !line.isValid(); ++i) {
        const QTextLine l = tl->lineAt(i);
        if (local.y() < l.y())
            break;
        // Example: a line at 0 with ascent plus descent 17, and the next line at 18. A point at
        // 17.5 misses the first line's ink, stops at the second line and returns the end of the
        // first.
        if (local.y() < l.y() + l.ascent() + l.descent())
            line = l;
        else
            past = block.position() + l.textStart() + l.textLength();
    }
    if (!line.isValid())
        return accuracy == Qt::ExactHit ? -1 : past;
    if (accuracy == Qt::ExactHit) {
        // An exact hit must fall within the line's height and its text's horizontal extent.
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
    // The marker takes the format of the block's first run, else the block's character format.
    const QTextCharFormat cf = block.begin().atEnd() ? block.charFormat()
                                                     : block.begin().fragment().charFormat();
    const QFontMetricsF fm(cf.font());
    const QPointF origin = layout.position() + line.position();
    const qreal gap = fm.horizontalAdvance(QLatin1Char(' '));
    const QTextListFormat::Style style = list->format().style();
    p->save();
    // The colour comes from the run's foreground brush when it has one, else from the current pen.
    const QColor colour = cf.foreground().style() != Qt::NoBrush ? cf.foreground().color() : p->pen().color();
    p->setPen(colour);
    if (style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
        || style == QTextListFormat::ListSquare) {
        const qreal size = std::max<qreal>(fm.xHeight() * 0.8, 3);
        // Shapes are 0.8 of the x-height, at least 3 pixels, centred half an x-height above the
        // baseline, and end one space's width left of the first line.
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
        const QString text = textformat::listMarker(list, block);
        const qreal w = fm.horizontalAdvance(text);
        p->setFont(cf.font());
        // Other styles draw the marker text, its right edge one space's width left of the first
        // line.
        p->drawText(QPointF(origin.x() - gap - w, origin.y() + line.ascent()), text);
    }
    p->restore();
}

void DocumentLayout::draw(QPainter *painter, const PaintContext &context)
{
    flushNow();
    const QRectF clip = context.clip;
    const qreal clipTop = clip.isValid() ? clip.top() : -std::numeric_limits<qreal>::max();
    const qreal clipBottom = clip.isValid() ? clip.bottom() : std::numeric_limits<qreal>::max();
    const QColor text = context.palette.color(QPalette::Text);
    // The caret width comes from the layout's cursorWidth property, 1 when it is not set.
    const int cursorWidth = property("cursorWidth").isValid() ? property("cursorWidth").toInt() : 1;

    QTextBlock block;
    // Drawing starts at the block under the clip's top, laid out first, and stops at the first
    // block whose extent begins below the clip.
    int n = laidOutBlockAt(toFixed(clipTop - m_top), block);
    for (; block.isValid() && n < int(m_blocks.size()); block = block.next(), ++n) {
        const Fixed extentTop = prefix(n);
        if (m_top + toReal(extentTop) > clipBottom)
            break;
        ensureLaidOut(n, block);
        const QPointF pos = placeBlock(block, n);
        QTextLayout *tl = block.layout();
        const int start = block.position();
        const int end = start + block.length(); // the separator counts: a selection may cover it

        const QTextBlockFormat bf = block.blockFormat();
        if (bf.hasProperty(QTextFormat::BackgroundBrush)) {
            // A paragraph background covers the whole width, over the block's lines but not its
            // margins.
            const QRectF r(0, pos.y(), currentSize().width(), toReal(m_blocks[size_t(n)].lines));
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
                r.length = std::max(line.textLength(), 1);
            } else {
                if (e <= start || s >= end)
                    continue;
                r.start = std::max(s, start) - start;
                // Example: a selection from 5 to 30 over a block at 10 of length 8 gives start 0
                // and length 8.
                r.length = std::min(e, end) - start - r.start;
            }
            ranges << r;
        }

        painter->setPen(text);
        tl->draw(painter, QPointF(), ranges, clip.isValid() ? clip : QRectF());
        drawBullet(painter, block, *tl);
        const int cursor = context.cursorPosition;
        // The end includes the separator, so a caret at the end of the block's text is drawn here.
        if (cursor >= start && cursor < end) {
            painter->setPen(text);
            tl->drawCursor(painter, QPointF(), cursor - start, cursorWidth);
        }
    }
}

#include "document_layout.moc"
