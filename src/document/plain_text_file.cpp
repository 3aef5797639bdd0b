/*
 * Decides how a non-RTF file holds its text, writes a document back in that form, and checks
 * whether that form keeps everything the document holds. formatOf and textFormatOf read the
 * encoding and the line end from the bytes. bytesOf joins the blocks with that line end and
 * encodes the result. keepsEverything walks every block and fragment through the plainParagraph
 * and looksPlain helpers.
 */
#include "document/plain_text_file.h"

#include "codepage/cp1252.h"
#include "rtf/rtf.h"
#include "rtf/text_format.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

namespace plaintextfile {

std::optional<Format> formatOf(const QByteArray &data)
{
    if (rtf::looksLikeRtf(data))
        return std::nullopt;
    return textFormatOf(data);
}

Format textFormatOf(const QByteArray &data)
{
    Format format;
    format.encoding = codepage::encodingOf(data);
    const qsizetype lf = data.indexOf('\n');
    const qsizetype cr = data.indexOf('\r');
    // The first line-end byte decides. Examples: "a\r\nb" gives "\r\n", "a\rb\n" gives "\r",
    // "a\nb\r\n" gives "\n", and data with neither byte keeps the default "\r\n".
    if (cr >= 0 && (lf < 0 || cr < lf))
        format.lineEnd = lf == cr + 1 ? QByteArray("\r\n") : QByteArray("\r");
    else if (lf >= 0)
        format.lineEnd = "\n";
    return format;
}

QByteArray bytesOf(const QTextDocument &doc, const Format &format)
{
    const QString lineEnd = QString::fromLatin1(format.lineEnd);
    QString text;
    text.reserve(doc.characterCount() + doc.blockCount() * lineEnd.size());
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // The line end goes between blocks only, never after the last one.
        if (b != doc.begin())
            text += lineEnd;
        QString line = b.text();
        line.replace(QChar::LineSeparator, QChar(0x0B));
        text += line;
    }
    return codepage::encodeText(text, format.encoding);
}

namespace {

bool isBlack(const QBrush &brush)
{
    return brush.color() == QColor(Qt::black);
}

// The look address colouring gives a finished address: blue and underlined, nothing else.
bool isAddressLook(const QTextCharFormat &f, const QTextCharFormat &plain)
{
    return f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().color() == QColor(0, 0, 255)
           && f.fontUnderline() && !f.fontItalic() && !f.fontStrikeOut() && f.fontWeight() <= QFont::Normal
           && textformat::family(f) == textformat::family(plain);
}

bool looksPlain(const QTextCharFormat &f, const QTextCharFormat &plain)
{
    // Pictures and links cannot be held as plain text.
    if (f.isImageFormat() || f.isAnchor())
        return false;
    // The address look comes back when typed text is coloured again, so it passes even though it
    // is blue and underlined.
    if (isAddressLook(f, plain))
        return true;
    const QString family = textformat::family(f);
    // An empty family means no font was set on the fragment, which matches plain.
    if (!family.isEmpty() && family != textformat::family(plain))
        return false;
    // Compared in the half points RTF keeps: text back from an RTF copy (crash recovery) of a
    // plain document has the default size rounded to them.
    if (f.hasProperty(QTextFormat::FontPointSize)
        && qRound(f.fontPointSize() * 2) != qRound(plain.fontPointSize() * 2))
        return false;
    // The size check above treats 15.75 and 16 points alike, since doubled they are 31.5 and 32
    // and both round to 32. Bold, italic, underline and strike-out would be lost.
    if (f.fontWeight() > QFont::Normal || f.fontItalic() || f.fontUnderline() || f.fontStrikeOut())
        return false;
    // A colour fails only when it is set and not black.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && !isBlack(f.foreground()))
        return false;
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        return false;
    // Raised or lowered text and superscript or subscript would be lost.
    return textformat::charOffset(f) == 0 && f.verticalAlignment() == QTextCharFormat::AlignNormal;
}

bool plainParagraph(const QTextBlock &b)
{
    const QTextBlockFormat f = b.blockFormat();
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    // An unset alignment counts as left.
    const bool leftAligned = !f.hasProperty(QTextFormat::BlockAlignment) || a == Qt::AlignLeft
                             || a == Qt::AlignLeading || a == (Qt::AlignLeft | Qt::AlignAbsolute);
    return leftAligned && !b.textList() && f.leftMargin() == 0 && f.rightMargin() == 0 && f.textIndent() == 0
           && f.indent() == 0;
}

} // namespace

bool keepsEverything(const QTextDocument &doc, const QTextCharFormat &plain, codepage::TextEncoding encoding)
{
    // Any child frame of the root frame would be lost in plain text.
    if (!doc.rootFrame()->childFrames().isEmpty()) // tables
        return false;
    const bool cp1252Only = encoding == codepage::TextEncoding::Cp1252;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (!plainParagraph(b))
            return false;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (!looksPlain(fr.charFormat(), plain))
                return false;
            const QString text = fr.text();
            for (QChar ch : text) {
                // The object replacement character stands for an embedded object; under Cp1252 a
                // character with no code (fromUnicode below 0) cannot be written, while other
                // encodings accept every character here.
                if (ch == QChar::ObjectReplacementCharacter || (cp1252Only && cp1252::fromUnicode(ch) < 0))
                    return false;
            }
        }
    }
    return true;
}

} // namespace plaintextfile
