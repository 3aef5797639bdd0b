#pragma once

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextObjectInterface>
#include <vector>

// The layout of the document control. A document here is one frame of paragraphs, and a
// keystroke must cost the same in a long document as in a short one, so a change lays out
// only the paragraphs it touched: block heights live in a tree of prefix sums, and a block's
// y is found (and stored in its QTextLayout) only when someone looks at it.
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

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // Lengths are kept in 1/64 pixel, as text metrics are, so sums are exact.
    using Fixed = qint64;
    struct BlockInfo
    {
        Fixed lines = 0;  // height of the block's lines
        Fixed top = 0;    // top margin
        Fixed bottom = 0; // bottom margin
        qreal right = 0;  // right edge of the widest line, from the frame's left
        bool laidOut = false;
    };

    void flush() const { const_cast<DocumentLayout *>(this)->flushNow(); }
    void flushNow();
    void reset();
    void layoutBlock(const QTextBlock &block, BlockInfo &info);
    Fixed spaceBefore(int n) const;
    Fixed heightOf(int n) const; // the space a block takes in the sums
    void rebuildTree();
    void addToTree(int n, Fixed delta);
    Fixed prefix(int n) const; // sum of the heights of blocks 0..n-1
    int blockAtY(Fixed y) const; // the block whose extent holds y
    Fixed blockTop(int n) const; // y of block n's first line, from the document's top
    QPointF placeBlock(const QTextBlock &block, int n) const;
    Fixed totalHeight() const;
    qreal contentWidth() const;
    void drawBullet(QPainter *p, const QTextBlock &block, const QTextLayout &layout) const;

    qreal m_left = 0, m_right = 0, m_top = 0, m_bottom = 0; // the root frame's insets
    std::vector<BlockInfo> m_blocks;
    std::vector<Fixed> m_tree; // Fenwick tree over heightOf(), 1-based
    bool m_treeStale = true;
    int m_dirtyLo = -1, m_dirtyHi = -1; // blocks waiting to be laid out, inclusive
    bool m_flushPosted = false;
    mutable qreal m_widest = 0;
    mutable bool m_widestStale = true;
    QSizeF m_size;
    QObject *m_imageHandler = nullptr;
    std::vector<QTextBlock> m_cached; // blocks whose layouts keep their shaping
};
