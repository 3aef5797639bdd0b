#pragma once

#include <QString>
#include <QTextCharFormat>
#include <QTextFormat>

// How the document model (QTextDocument) holds what the rich-text control offers. Shared by
// RichTextBox and the RTF reader and writer so that both agree on every property.
//
// - Font name: QTextCharFormat font families (first entry); size in points (fontPointSize).
// - Bold, italic, underline, strikethrough, colour (foreground brush): the ordinary properties.
// - Character offset (superscript / subscript): CharOffsetTwips, in twips, positive raises the
//   text; shown through the baseline offset in percent of the font size.
// - Alignment: QTextBlockFormat alignment (Left, HCenter, Right, Justify).
// - Left indent: QTextBlockFormat leftMargin, in logical pixels (15 twips each).
// - Hanging indent: -textIndent of the block, in pixels (the first line starts that much further
//   left than the rest).
// - Bullet: the block belongs to a QTextList with style ListDisc.
// - Picture: a QTextImageFormat whose name is a document ImageResource holding a QImage;
//   width and height in pixels.
// - Soft line break: U+2028 in the block text (0x0B in the control's Text).
namespace textformat {

constexpr int CharOffsetTwips = QTextFormat::UserProperty + 1;

inline QString family(const QTextCharFormat &f)
{
    // fontFamily() of Qt 6.4 fails on a format without families; read the list itself.
    return f.fontFamilies().toStringList().value(0);
}

inline void setFamily(QTextCharFormat &f, const QString &name)
{
    f.setFontFamilies(QStringList{name});
}

inline int charOffset(const QTextCharFormat &f)
{
    return f.intProperty(CharOffsetTwips);
}

// Sets the offset in twips; `pointSize` is the size of the text it applies to (for display).
inline void setCharOffset(QTextCharFormat &f, int twips, qreal pointSize)
{
    if (twips == 0) {
        f.clearProperty(CharOffsetTwips);
        f.clearProperty(QTextFormat::TextBaselineOffset);
        return;
    }
    f.setProperty(CharOffsetTwips, twips);
    const qreal pt = pointSize > 0 ? pointSize : 12.0;
    f.setBaselineOffset(100.0 * (twips / 20.0) / pt);
}

} // namespace textformat
