#pragma once

#include "editor/prefix_sums.h"

#include <QAbstractTextDocumentLayout>
#include <QBasicTimer>
#include <QHash>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <vector>

// The layout of the document control. A document here is one frame of paragraphs, and a
// keystroke must cost the same in a long document as in a short one, so a change lays out
// only the paragraphs it touched: block heights live in a tree of prefix sums, and a block's
// y is found (and stored in its QTextLayout) only when someone looks at it.
//
// Opening a long file must not shape every paragraph first: a large change gives its blocks
// an estimated height, blocks are laid out for real when drawn or asked about, and the rest
// on a timer in short slices, so the sizes become exact after a while.
//
// Tables and nested frames are not handled; canHandle() says whether a document fits.
class DocumentLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT
public:
    explicit DocumentLayout(QTextDocument *doc);
    ~DocumentLayout() override;

    static bool canHandle(const QTextDocument *doc);

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    // Lays out every block still estimated, at once.
    void layoutAll();
    bool isFullyLaidOut() const;

    // Estimates above the view settle into exact heights while the user reads; the view's
    // vertical bar is moved with them so that the text at its top stays put.
    void keepViewStill(QScrollBar *vertical);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // Lengths are kept in 1/64 pixel, as text metrics are, so sums are exact.
    using Fixed = qint64;
    struct BlockInfo
    {
        Fixed lines = 0; // height of the block's lines
        Fixed top = 0; // top margin
        Fixed bottom = 0; // bottom margin
        qreal right = 0; // right edge of the widest line, from the frame's left
        bool laidOut = false; // else lines and right are estimates
        // What the estimate read from the block, so that a new text width (the view shown, a
        // scroll bar appearing) estimates again without reading the block: valid until the
        // block changes or the document's font does.
        bool estimated = false;
        bool estNoWrap = false; // the paragraph forbids wrapping
        qreal estText = 0; // width of the text at the average character width
        qreal estLine = 0, estChar = 0, estLeft = 0, estRightMargin = 0;
    };
    // What every estimate depends on besides the block and the width.
    struct EstimateBasis
    {
        QFont font;
        qreal indentWidth = 0;
        int wrapMode = -1;
        const QPaintDevice *device = nullptr;
        bool operator==(const EstimateBasis &o) const
        {
            return indentWidth == o.indentWidth && wrapMode == o.wrapMode && device == o.device
                   && font == o.font;
        }
    };
    struct Metrics
    {
        qreal lineHeight = 0;
        qreal charWidth = 0;
    };

    void flush() const { const_cast<DocumentLayout *>(this)->flushNow(); }
    void flushNow();
    void reset();
    void layoutBlock(const QTextBlock &block, BlockInfo &info);
    void estimateBlock(const QTextBlock &block, BlockInfo &info);
    void applyEstimate(BlockInfo &info) const; // lines and right from what estimateBlock() read
    // Options and available width as layoutBlock() uses them.
    bool noWrapFor(bool nonBreakableLines) const;
    qreal availableWidth(qreal left, qreal rightMargin) const; // for the lines' text
    QTextOption optionFor(const QTextBlockFormat &bf, bool noWrap) const;
    qreal leftOf(const QTextBlock &block, const QTextBlockFormat &bf) const;
    void ensureLaidOut(int n, const QTextBlock &block) const
    {
        if (!m_blocks[size_t(n)].laidOut)
            const_cast<DocumentLayout *>(this)->layoutLate(n, block);
    }
    void layoutLate(int n, const QTextBlock &block); // a block laid out after the tree was built
    void layoutAround(int n, const QTextBlock &block);
    void noteRight(qreal oldRight, qreal newRight);
    void noteMoved(qreal y);
    void announce();
    void noteViewTop(int value);
    void startBackground();
    void layoutPending(qint64 budgetNs); // from m_pendingFrom on; all of it when negative
    QSizeF currentSize() const;
    Fixed spaceBefore(int n) const;
    Fixed heightOf(int n) const; // the space a block takes in the sums
    void rebuildTree();
    void addToTree(int n, Fixed delta);
    Fixed prefix(int n) const; // sum of the heights of blocks 0..n-1
    int blockAtY(Fixed y) const; // the block whose extent holds y
    int laidOutBlockAt(Fixed y, QTextBlock &block) const; // the same, laid out
    Fixed blockTop(int n) const; // y of block n's first line, from the document's top
    QPointF placeBlock(const QTextBlock &block, int n) const;
    Fixed totalHeight() const;
    qreal contentWidth() const;
    void drawBullet(QPainter *p, const QTextBlock &block, const QTextLayout &layout) const;

    qreal m_left = 0, m_right = 0, m_top = 0, m_bottom = 0; // the root frame's insets
    std::vector<BlockInfo> m_blocks;
    PrefixSums<Fixed> m_tree; // over heightOf()
    bool m_treeStale = true;
    int m_dirtyLo = -1, m_dirtyHi = -1; // blocks waiting to be laid out, inclusive
    bool m_flushPosted = false;
    mutable qreal m_widest = 0;
    mutable bool m_widestStale = true;
    QSizeF m_size; // as last announced
    QBasicTimer m_background;
    int m_pendingFrom = 0; // every block before it is laid out or in the dirty range
    qreal m_movedFrom = -1; // y from which things moved since the last announcement, or -1
    bool m_announcePosted = false;
    QPointer<QScrollBar> m_view;
    QTextCursor m_viewTop; // the text at the top of the view
    qreal m_viewOffset = 0; // how far the view's top is below its block's top
    bool m_movingView = false;
    QHash<int, Metrics> m_metrics; // by character format index, for estimates
    EstimateBasis m_basis; // of m_metrics and the blocks' estimates
    std::vector<QTextBlock> m_cached; // blocks whose layouts keep their shaping
};
