#include "platform/rtf/output.h"

#include "platform/text_format.h"
#include "platform/units.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

namespace rtf {

size_t qHash(const CharProps &p, size_t seed)
{
    return qHashMulti(seed, p.family, p.halfPoints, p.bold, p.italic, p.underline, p.strike,
                      p.hasColour, p.colour, p.offsetTwips);
}

struct CursorOutput::Private {
    QTextCursor &cursor;
    int start = 0;
    // A \par is applied when more content follows; the last one of the input only ends the
    // paragraph it closes (the file's final paragraph mark), it adds no empty paragraph.
    bool pendingBreak = false;
    ParaProps pendingProps;
    bool hasContent = false;
    QHash<CharProps, QTextCharFormat> formats;
    CharProps lastProps;
    QTextCharFormat lastFormat;
    bool hasLast = false;
    // The paragraph properties the cursor's block already has, when this output made it.
    ParaProps blockProps;
    QTextBlockFormat blockFormat;
    bool blockHasProps = false;

    explicit Private(QTextCursor &c) : cursor(c), start(c.position()) {}

    const QTextCharFormat &format(const CharProps &p)
    {
        if (hasLast && p == lastProps)
            return lastFormat;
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
            textformat::setCharOffset(f, p.offsetTwips, points);
            it = formats.insert(p, f);
        }
        lastProps = p;
        lastFormat = it.value();
        hasLast = true;
        return lastFormat;
    }

    void flushBreak()
    {
        if (!pendingBreak)
            return;
        pendingBreak = false;
        apply(pendingProps);
        // The new block starts with the formats just used, given directly: insertBlock()
        // without them looks both up in the document again.
        cursor.insertBlock(blockFormat, hasLast ? lastFormat : cursor.charFormat());
        blockHasProps = true; // the block format was copied, list membership included
    }

    // The paragraph the cursor is in takes `props`.
    void apply(const ParaProps &props)
    {
        // Most paragraphs repeat the one before; their block already has its format.
        if (blockHasProps && props == blockProps)
            return;
        applyFormat(props);
        blockFormat = cursor.blockFormat();
        blockProps = props;
        blockHasProps = true;
    }

    void applyFormat(const ParaProps &props)
    {
        QTextBlockFormat f;
        f.setAlignment(props.alignment);
        if (props.leftTwips != 0)
            f.setLeftMargin(units::twipsToPixelsF(props.leftTwips));
        if (props.firstLineTwips != 0)
            f.setTextIndent(units::twipsToPixelsF(props.firstLineTwips));
        const QTextBlock block = cursor.block();
        if (!props.bullet) {
            cursor.setBlockFormat(f);
            return;
        }
        QTextList *list = block.textList();
        if (!list || list->format().style() != QTextListFormat::ListDisc) {
            list = nullptr;
            const QTextBlock prev = block.previous();
            if (prev.isValid() && prev.textList()
                && prev.textList()->format().style() == QTextListFormat::ListDisc)
                list = prev.textList();
        }
        if (list) {
            f.setObjectIndex(list->objectIndex());
            cursor.setBlockFormat(f);
        } else {
            cursor.setBlockFormat(f);
            cursor.createList(QTextListFormat::ListDisc);
        }
    }

    // An unterminated last paragraph only takes the file's paragraph properties when the
    // paragraph is wholly the inserted text; pasting a few words leaves the paragraph as it was.
    bool ownsLastBlock() const
    {
        return cursor.atBlockEnd() && cursor.block().position() >= start;
    }
};

CursorOutput::CursorOutput(QTextCursor &cursor) : d(std::make_unique<Private>(cursor)) {}

CursorOutput::~CursorOutput() = default;

void CursorOutput::text(const QString &text, const CharProps &props)
{
    if (text.isEmpty())
        return;
    d->flushBreak();
    d->cursor.insertText(text, d->format(props));
    d->hasContent = true;
}

void CursorOutput::paragraph(const ParaProps &props)
{
    d->flushBreak();
    d->pendingBreak = true;
    d->pendingProps = props;
    d->hasContent = false;
}

void CursorOutput::picture(const QImage &image, QSizeF displayPixels, const QString &key)
{
    d->flushBreak();
    QTextDocument *doc = d->cursor.document();
    const QUrl url(key);
    doc->addResource(QTextDocument::ImageResource, url, image);
    QTextImageFormat f;
    f.setName(key);
    f.setWidth(displayPixels.width());
    f.setHeight(displayPixels.height());
    d->cursor.insertImage(f);
    d->hasContent = true;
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
