#pragma once

#include <QString>
#include <QTextCharFormat>
#include <QTextFormat>
#include <QTextListFormat>

class QTextBlock;
class QTextList;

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
// - Lists: the block belongs to a QTextList. Its format's style is the kind of marker (disc,
//   circle, square: bullets; decimal, lower/upper alpha, lower/upper roman: numbers), its
//   indent is the nesting level plus one, numberPrefix/numberSuffix the text before and after
//   the number (always both set), ListStart the number of its first item (1 when absent). One
//   QTextList per run of items at one level: a deeper level is a list of its own, and a list
//   at a level goes on after the deeper items between its own. A bullet in the rich-text
//   control's sense (a bulleted paragraph) is a list with a bullet style.
// - Tables: a QTextTable in the root frame, one cell per RTF cell, its paragraphs the cell's;
//   column widths in the table format's column width constraints, fixed lengths in pixels.
//   Nested tables are not kept (their text is). Borders are not kept: tables show a grid.
// - Links: the character format's anchor (isAnchor) with the target in anchorHref. The text's
//   own formatting is kept as it stands; a link that has no colour of its own is shown blue and
//   underlined (given that formatting on reading, as Qt does for HTML links).
// - Picture: a QTextImageFormat whose name is a document ImageResource holding a QImage;
//   width and height in pixels.
// - Soft line break: U+2028 in the block text (0x0B in the control's Text).
// - Non-breaking hyphen: U+2011.
// - Not held: footnotes, endnotes, comments, headers and footers, floating frames (the text of
//   a text box or shape is held as paragraphs where it is anchored).
namespace textformat {

constexpr int CharOffsetTwips = QTextFormat::UserProperty + 1;
constexpr int ListStart = QTextFormat::UserProperty + 2;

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

inline bool isBulletStyle(QTextListFormat::Style s)
{
    return s == QTextListFormat::ListDisc || s == QTextListFormat::ListCircle
           || s == QTextListFormat::ListSquare;
}

inline int listStart(const QTextListFormat &f)
{
    return f.hasProperty(ListStart) ? f.intProperty(ListStart) : 1;
}

inline int listLevel(const QTextListFormat &f)
{
    return qMax(0, f.indent() - 1);
}

// The number `n` written in a numbering style ("3", "c", "III"); empty for bullets.
QString numberText(QTextListFormat::Style style, int n);

// The marker of a list item as readers show it: "•", "◦", "▪" for bullets, else the prefix,
// the item's number (counted from the list's start) and the suffix ("1.", "b)", "(iv)").
QString listMarker(const QTextList *list, const QTextBlock &block);
// The same for the item at `index` (from 0) of a list of format `f`.
QString listMarker(const QTextListFormat &f, int index);

} // namespace textformat
