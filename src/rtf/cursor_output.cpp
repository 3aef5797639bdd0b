#include "rtf/output.h"

#include "codepage/units.h"
#include "rtf/text_format.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

// Opening a file inserts a few hundred thousand runs. Qt's public insert copies and looks up the
// format and walks every live cursor once per run; into an empty document we insert through the
// document's own piece table instead, with each format looked up once.
#include <private/qtextdocument_p.h>

#include <vector>

namespace rtf {

size_t qHash(const CharProps &p, size_t seed)
{
    // The family's length is enough to spread the few fonts of a file; hashing its characters
    // for every run costs more than the rare equal-length collision.
    return qHashMulti(seed, p.family.size(), p.halfPoints, p.bold, p.italic, p.underline, p.strike,
                      p.hasColour, p.colour, p.offsetTwips, p.link.size());
}

namespace {

// Sets a node's size in one of the document's piece maps, as QFragmentMap::setSize does for the
// characters, without its layout invalidation: the nodes this is used on have no layout yet.
template<typename Map>
void resizeNode(Map &map, uint node, int newSize)
{
    auto *f = map.fragment(node);
    const int diff = newSize - int(f->size_array[0]);
    f->size_array[0] = quint32(newSize);
    while (f->parent) {
        const uint parent = f->parent;
        auto *p = map.fragment(parent);
        if (p->left == node)
            p->size_left_array[0] += quint32(diff);
        node = parent;
        f = p;
    }
}

bool sameList(const QTextListFormat &a, const QTextListFormat &b)
{
    return a.style() == b.style() && a.indent() == b.indent() && a.numberPrefix() == b.numberPrefix()
           && a.numberSuffix() == b.numberSuffix() && textformat::listStart(a) == textformat::listStart(b);
}

} // namespace

struct CursorOutput::Private
{
    QTextCursor &cursor;
    int start = 0;
    // Set when inserting straight into an empty document: every cursor is then at 0, cursor
    // adjustment is held off while the text goes in, and `cursor` is moved to `pos` whenever
    // it is used and at the end.
    QTextDocumentPrivate *direct = nullptr;
    int pos = 0;
    // Set on the direct path when the document keeps no undo history (a document being opened):
    // runs and paragraph marks are then gathered and handed to the piece table together, one
    // insert for the text and a node per run and paragraph, each placed once. Qt's insert and
    // insertBlock search both trees several times per piece, which was most of the reading time.
    bool bulk = false;
    struct Piece
    {
        int length;
        int format;
        int blockFormat; // a paragraph mark: the format of the paragraph it starts; else -1
    };
    QString pendingText; // ends at `pos`
    std::vector<Piece> pieces;
    static constexpr qsizetype PendingChunk = 32768;
    // A \par is applied when more content follows; the last one of the input only ends the
    // paragraph it closes (the file's final paragraph mark), it adds no empty paragraph.
    bool pendingBreak = false;
    ParaProps pendingProps;
    bool hasContent = false;
    struct Format
    {
        QTextCharFormat format;
        int index = -1; // in the document's format collection, on the direct path
    };
    QHash<CharProps, Format> formats;
    CharProps lastProps;
    Format last;
    bool hasLast = false;
    // The paragraph properties the cursor's block already has, when this output made it.
    ParaProps blockProps;
    QTextBlockFormat blockFormat;
    int blockFormatIndex = -1; // on the direct path
    bool blockIsListItem = false;
    bool blockHasProps = false;
    // The list each (list, level) adds its next item to.
    QHash<QPair<int, int>, QTextList *> lists;
    // The table being read, and the cell its content goes to.
    QTextTable *table = nullptr;
    int row = -1;
    int column = 0;
    bool needCell = false; // a cell ended: the next content goes to the cell after it

    explicit Private(QTextCursor &c) : cursor(c), start(c.position())
    {
        QTextDocument *doc = c.document();
        if (doc && doc->isEmpty() && !c.hasSelection()) {
            direct = QTextDocumentPrivate::get(doc);
            direct->blockCursorAdjustment = true;
            pos = start;
            bulk = !doc->isUndoRedoEnabled() && doc->maximumBlockCount() == 0;
            pendingText.reserve(PendingChunk + 4096);
            pieces.reserve(4096);
        }
    }

    ~Private() { endDirect(); }

    // Tables go in through the cursor, which keeps the document's own bookkeeping.
    void endDirect()
    {
        if (!direct)
            return;
        commit();
        bulk = false;
        direct->blockCursorAdjustment = false;
        direct = nullptr;
        cursor.setPosition(pos);
        for (Format &f : formats)
            f.index = -1;
        last.index = -1;
    }

    // Brings the cursor to where the direct path has got to, before it is used.
    void syncCursor()
    {
        commit();
        if (direct && cursor.position() != pos)
            cursor.setPosition(pos);
    }

    void appendRun(const QString &text, int format)
    {
        const int n = int(text.size());
        // Appending characters, not the string: `text` may be the reader's buffer, which an
        // empty QString would share rather than copy.
        pendingText.append(text.constData(), n);
        // Runs of one format next to each other are one piece, as Qt makes them.
        if (!pieces.empty() && pieces.back().format == format && pieces.back().blockFormat < 0)
            pieces.back().length += n;
        else
            pieces.push_back(Piece{n, format, -1});
        // Handed over in pieces of a size that stays in the cache, not grown and copied.
        if (pendingText.size() >= PendingChunk)
            commit();
    }

    void appendBlock(int format, int blockFormat)
    {
        pendingText += QChar(QChar::ParagraphSeparator);
        pieces.push_back(Piece{1, format, blockFormat});
    }

    // The paragraph the gathered text ends in takes `format` (no list's paragraph before or after).
    void setPendingBlockFormat(int format)
    {
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            if (it->blockFormat >= 0) {
                it->blockFormat = format;
                return;
            }
        }
        QTextDocumentPrivate::BlockMap &blocks = direct->blockMap();
        const uint b = blocks.findNode(pos - int(pendingText.size()));
        blocks.fragment(b)->format = format;
        direct->documentChange(int(blocks.position(b)), int(blocks.size(b)));
    }

    // Hands the gathered text to the document: one insert puts the characters into its text and
    // a single piece before the final paragraph mark; that piece is then cut into the runs and
    // paragraph marks, and the last paragraph into the paragraphs the marks end.
    void commit()
    {
        if (pieces.empty())
            return;
        const int first = pos - int(pendingText.size());
        direct->insert(first, pendingText, pieces.front().format);
        QTextDocumentPrivate::FragmentMap &frags = direct->fragmentMap();
        QTextDocumentPrivate::BlockMap &blocks = direct->blockMap();
        // The new piece may have joined the one before it, when that one ended the document's
        // text so far and has the same format.
        const uint x = frags.findNode(first);
        const int xStart = int(frags.position(x));
        const int stringStart = frags.fragment(x)->stringPosition + (first - xStart);
        uint block = blocks.findNode(first);
        int blockStart = int(blocks.position(block));
        int at = first;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Piece &p = pieces[i];
            if (i == 0) {
                frags.setSize(x, first - xStart + p.length);
            } else {
                const uint n = frags.insert_single(at, uint(p.length));
                QTextFragmentData *f = frags.fragment(n);
                f->stringPosition = stringStart + (at - first);
                f->format = p.format;
            }
            at += p.length;
            if (p.blockFormat >= 0) {
                // The mark ends the paragraph; the next one starts after it.
                const int size = int(blocks.size(block));
                resizeNode(blocks, block, at - blockStart);
                block = blocks.insert_single(at, uint(size - (at - blockStart)));
                blocks.fragment(block)->format = p.blockFormat;
                blockStart = at;
            }
        }
        pieces.clear();
        pendingText.resize(0); // keeps its room
    }

    const Format &format(const CharProps &p)
    {
        if (hasLast && p == lastProps)
            return last;
        auto it = formats.constFind(p);
        if (it == formats.cend()) {
            QTextCharFormat f;
            if (!p.family.isEmpty())
                textformat::setFamily(f, p.family);
            const qreal points = p.halfPoints / 2.0;
            f.setFontPointSize(points);
            if (p.bold)
                f.setFontWeight(QFont::Bold);
            if (p.italic)
                f.setFontItalic(true);
            if (p.underline)
                f.setFontUnderline(true);
            if (p.strike)
                f.setFontStrikeOut(true);
            if (p.hasColour)
                f.setForeground(QColor::fromRgb(p.colour));
            if (!p.link.isEmpty()) {
                f.setAnchor(true);
                f.setAnchorHref(p.link);
                if (!p.hasColour) {
                    f.setForeground(QColor(0, 0, 255));
                    f.setFontUnderline(true);
                }
            }
            textformat::setCharOffset(f, p.offsetTwips, points);
            const int index = direct ? direct->formatCollection()->indexForFormat(f) : -1;
            it = formats.insert(p, Format{f, index});
        }
        lastProps = p;
        last = it.value();
        hasLast = true;
        return last;
    }

    void flushBreak()
    {
        if (!pendingBreak)
            return;
        pendingBreak = false;
        apply(pendingProps);
        // The new block starts with the formats just used, given directly: insertBlock()
        // without them looks both up in the document again.
        if (direct) {
            if (blockFormatIndex < 0)
                blockFormatIndex = direct->formatCollection()->indexForFormat(blockFormat);
            int charIndex = last.index;
            if (!hasLast) {
                syncCursor();
                charIndex = direct->formatCollection()->indexForFormat(cursor.charFormat());
            }
            if (bulk && !blockIsListItem) {
                appendBlock(charIndex, blockFormatIndex);
            } else {
                syncCursor();
                direct->insertBlock(pos, blockFormatIndex, charIndex);
            }
            ++pos;
        } else {
            cursor.insertBlock(blockFormat, hasLast ? last.format : cursor.charFormat());
        }
        blockHasProps = true; // the block format was copied, list membership included
    }

    // The paragraph the cursor is in takes `props`.
    void apply(const ParaProps &props)
    {
        // Most paragraphs repeat the one before; their block already has its format.
        if (blockHasProps && props == blockProps) {
            if (blockIsListItem)
                numberInTextFormat();
            return;
        }
        if (!applyDirectly(props)) {
            syncCursor();
            applyFormat(props);
            blockFormat = cursor.blockFormat();
            blockFormatIndex = -1;
            blockIsListItem = blockFormat.objectIndex() >= 0;
            if (blockIsListItem)
                numberInTextFormat();
        }
        blockProps = props;
        blockHasProps = true;
    }

    static QTextBlockFormat plainFormat(const ParaProps &props)
    {
        QTextBlockFormat f;
        f.setAlignment(props.alignment);
        if (props.leftTwips != 0)
            f.setLeftMargin(units::twipsToPixelsF(props.leftTwips));
        if (props.firstLineTwips != 0)
            f.setTextIndent(units::twipsToPixelsF(props.firstLineTwips));
        return f;
    }

    // While gathering: a paragraph outside lists, after one outside lists, takes its format
    // without the cursor.
    bool applyDirectly(const ParaProps &props)
    {
        if (!bulk || props.list.id != 0 || !blockHasProps || blockIsListItem)
            return false;
        endOlderFormLists();
        blockFormat = plainFormat(props);
        blockFormatIndex = direct->formatCollection()->indexForFormat(blockFormat);
        setPendingBlockFormat(blockFormatIndex);
        return true;
    }

    // A paragraph outside lists ends the items of the older form that went before.
    void endOlderFormLists()
    {
        lists.removeIf([](auto it) { return it.key().first == -1; });
    }

    void applyFormat(const ParaProps &props)
    {
        QTextBlockFormat f = plainFormat(props);
        if (props.list.id == 0) {
            endOlderFormLists();
            cursor.setBlockFormat(f);
            return;
        }
        const ListProps &lp = props.list;
        // A deeper level's items end with an item above them: the next ones start afresh.
        lists.removeIf([&lp](auto it) { return it.key().first == lp.id && it.key().second > lp.level; });
        QTextListFormat lf;
        lf.setStyle(lp.style);
        lf.setIndent(lp.level + 1);
        lf.setNumberPrefix(lp.prefix);
        lf.setNumberSuffix(lp.suffix);
        if (lp.start != 1)
            lf.setProperty(textformat::ListStart, lp.start);
        QTextList *&list = lists[qMakePair(lp.id, lp.level)];
        if (list && sameList(list->format(), lf)) {
            f.setObjectIndex(list->objectIndex());
            cursor.setBlockFormat(f);
        } else {
            cursor.setBlockFormat(f);
            list = cursor.createList(lf);
        }
    }

    // A list item's number is drawn in its block's own character format, which the block took
    // from the text before it (a bold heading made a bold "1."): it takes the item's first run's.
    void numberInTextFormat()
    {
        syncCursor();
        const QTextBlock block = cursor.block();
        if (!block.textList() || block.begin().atEnd())
            return;
        const QTextCharFormat first = block.begin().fragment().charFormat();
        if (block.charFormat() != first)
            cursor.setBlockCharFormat(first);
    }

    // Before content in a table: the cell it goes to.
    void placeInCell()
    {
        if (!needCell)
            return;
        needCell = false;
        if (column >= table->columns())
            table->appendColumns(1);
        cursor = table->cellAt(row, qMin(column, table->columns() - 1)).firstCursorPosition();
        blockHasProps = false;
        hasContent = false;
    }

    // An unterminated last paragraph only takes the file's paragraph properties when the
    // paragraph is wholly the inserted text; pasting a few words leaves the paragraph as it was.
    bool ownsLastBlock()
    {
        syncCursor();
        return cursor.atBlockEnd() && cursor.block().position() >= start;
    }
};

CursorOutput::CursorOutput(QTextCursor &cursor) : d(std::make_unique<Private>(cursor)) { }

CursorOutput::~CursorOutput() = default;

void CursorOutput::text(const QString &text, const CharProps &props)
{
    if (text.isEmpty())
        return;
    d->placeInCell();
    d->flushBreak();
    const Private::Format &f = d->format(props);
    if (d->bulk) {
        d->pos += int(text.size()); // the gathered text ends at `pos`
        d->appendRun(text, f.index);
    } else if (d->direct) {
        d->direct->insert(d->pos, text, f.index);
        d->pos += int(text.size());
    } else {
        d->cursor.insertText(text, f.format);
    }
    d->hasContent = true;
}

void CursorOutput::paragraph(const ParaProps &props)
{
    d->placeInCell();
    d->flushBreak();
    d->pendingBreak = true;
    d->pendingProps = props;
    d->hasContent = false;
}

void CursorOutput::picture(const QImage &image, QSizeF displayPixels, const QString &key)
{
    d->placeInCell();
    d->flushBreak();
    QTextDocument *doc = d->cursor.document();
    const QUrl url(key);
    doc->addResource(QTextDocument::ImageResource, url, image);
    QTextImageFormat f;
    f.setName(key);
    f.setWidth(displayPixels.width());
    f.setHeight(displayPixels.height());
    d->syncCursor();
    d->cursor.insertImage(f);
    if (d->direct)
        ++d->pos; // the cursor stays put while adjustment is held off
    d->hasContent = true;
}

void CursorOutput::beginRow(int cellsKnown)
{
    d->endDirect();
    if (!d->table) {
        // A table stands after a paragraph: the one just ended, not a new empty one.
        if (d->pendingBreak) {
            d->pendingBreak = false;
            if (d->ownsLastBlock())
                d->apply(d->pendingProps);
        }
        QTextTableFormat tf;
        tf.setBorder(1);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setCellSpacing(0);
        tf.setCellPadding(3);
        d->table = d->cursor.insertTable(1, qBound(1, cellsKnown, 63), tf);
        d->row = 0;
    } else {
        d->table->appendRows(1);
        ++d->row;
    }
    d->column = 0;
    d->needCell = true;
    d->pendingBreak = false;
}

void CursorOutput::endCell(const ParaProps &props)
{
    if (!d->table)
        return paragraph(props);
    d->placeInCell();
    d->flushBreak();
    d->apply(props);
    ++d->column;
    d->needCell = true;
}

void CursorOutput::endRow(const std::vector<int> &rightEdgesTwips)
{
    if (!d->table)
        return;
    d->needCell = false;
    QTextTableFormat tf = d->table->format();
    const int columns = d->table->columns();
    if (tf.columnWidthConstraints().size() != columns && int(rightEdgesTwips.size()) >= columns) {
        QList<QTextLength> widths;
        int left = 0;
        for (int i = 0; i < columns; ++i) {
            const int right = rightEdgesTwips[size_t(i)];
            widths << QTextLength(QTextLength::FixedLength,
                                  units::twipsToPixelsF(qMax(15 * 8, right - left)));
            left = right;
        }
        tf.setColumnWidthConstraints(widths);
        d->table->setFormat(tf);
    }
}

void CursorOutput::endTable()
{
    if (!d->table)
        return;
    d->cursor.setPosition(d->table->lastPosition() + 1);
    d->table = nullptr;
    d->needCell = false;
    d->pendingBreak = false;
    d->blockHasProps = false;
    d->hasContent = false;
}

void CursorOutput::finish(const ParaProps &props)
{
    if (d->pendingBreak) {
        d->pendingBreak = false;
        if (d->ownsLastBlock())
            d->apply(d->pendingProps);
    } else if (d->hasContent && d->ownsLastBlock()) {
        d->apply(props);
    }
}

} // namespace rtf
