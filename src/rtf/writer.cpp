#include "rtf/rtf.h"

#include "codepage/cp1252.h"
#include "rtf/keywords.h"
#include "rtf/text_format.h"
#include "codepage/units.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>
#include <cstring>

namespace rtf {
namespace {

// Appends to a byte array through a raw pointer; callers reserve room before each burst.
class Sink
{
public:
    Sink() { m_buf.resize(4096); }

    void reserve(qsizetype extra)
    {
        if (m_len + extra <= m_buf.size())
            return;
        m_buf.resize(qMax(m_buf.size() * 2, m_len + extra));
    }
    // Unchecked: the caller reserved room.
    void put(char c) { m_buf.data()[m_len++] = c; }
    void put(const char *s, qsizetype n)
    {
        reserve(n);
        std::memcpy(m_buf.data() + m_len, s, size_t(n));
        m_len += n;
    }
    void put(const QByteArray &s) { reserve(s.size()); put(s.constData(), s.size()); }
    void put(const char *s) { const qsizetype n = qsizetype(std::strlen(s)); reserve(n); put(s, n); }
    void number(int v)
    {
        reserve(12);
        char tmp[12];
        int n = 0;
        unsigned int u = v < 0 ? 0u - unsigned(v) : unsigned(v);
        do {
            tmp[n++] = char('0' + u % 10);
            u /= 10;
        } while (u);
        if (v < 0)
            put('-');
        while (n)
            put(tmp[--n]);
    }
    void word(const char *w, int v) { put(w); number(v); }
    QByteArray take()
    {
        m_buf.truncate(m_len);
        return std::move(m_buf);
    }

private:
    QByteArray m_buf;
    qsizetype m_len = 0;
};

const char HexDigits[] = "0123456789abcdef";

class Writer
{
public:
    Writer(const QTextDocument &doc, int from, int to) : m_doc(doc), m_from(from), m_to(to) {}
    QByteArray run();

private:
    template<typename F> void forEachBlock(F f) const;
    void collect();
    void header();
    void paragraphStart(const QTextBlock &block);
    void runHeader(const QTextCharFormat &f, int formatIndex);
    void text(const QChar *s, qsizetype n);
    void picture(const QTextImageFormat &f);
    QString familyOf(const QTextCharFormat &f) const;

    const QTextDocument &m_doc;
    const int m_from;
    const int m_to;
    Sink m_out;
    bool m_needSpace = false; // the last thing written was a control word
    QStringList m_fontNames;
    QHash<QString, int> m_fonts;
    QList<QRgb> m_colourList;
    QHash<QRgb, int> m_colours;
    int m_symbolFont = -1;
    bool m_hasBullets = false;
    qsizetype m_textLength = 0;
    QHash<int, QByteArray> m_runHeaders; // by the document's format index
    QSet<int> m_seenFormats;
    QHash<QString, QByteArray> m_pictures;
};

template<typename F> void Writer::forEachBlock(F f) const
{
    for (QTextBlock b = m_doc.findBlock(m_from); b.isValid() && b.position() <= m_to;
         b = b.next()) {
        f(b);
        if (b.position() + b.length() - 1 >= m_to)
            break;
    }
}

QString Writer::familyOf(const QTextCharFormat &f) const
{
    // Not textformat::family(): its fallback, QTextCharFormat::fontFamily(), takes first() of
    // an empty list in Qt 6.4 when the format names no font.
    QString name = f.fontFamilies().toStringList().value(0);
    if (name.isEmpty())
        name = m_doc.defaultFont().family();
    return name;
}

void Writer::collect()
{
    forEachBlock([this](const QTextBlock &b) {
        if (b.textList())
            m_hasBullets = true;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (frag.position() >= m_to || frag.position() + frag.length() <= m_from)
                continue;
            m_textLength += frag.length();
            // Fonts and colours belong to formats, and a document has few of them.
            const int index = frag.charFormatIndex();
            if (m_seenFormats.contains(index))
                continue;
            m_seenFormats.insert(index);
            const QTextCharFormat f = frag.charFormat();
            if (f.isImageFormat())
                continue;
            const QString name = familyOf(f);
            if (!m_fonts.contains(name)) {
                m_fonts.insert(name, int(m_fontNames.size()));
                m_fontNames.append(name);
            }
            if (f.hasProperty(QTextFormat::ForegroundBrush)
                && f.foreground().style() != Qt::NoBrush) {
                const QRgb rgb = f.foreground().color().rgb() & 0xFFFFFF;
                if (!m_colours.contains(rgb)) {
                    m_colourList.append(rgb);
                    m_colours.insert(rgb, int(m_colourList.size()));
                }
            }
        }
    });
    if (m_fontNames.isEmpty()) {
        m_fontNames.append(m_doc.defaultFont().family());
        m_fonts.insert(m_fontNames.first(), 0);
    }
    if (m_hasBullets) {
        m_symbolFont = int(m_fontNames.size());
        m_fontNames.append(QStringLiteral("Symbol"));
    }
}

void Writer::header()
{
    m_out.put("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl");
    // Every font is written as charset 0: other readers then take \'hh as code page 1252,
    // which is what the document holds, even for the legacy display font.
    for (int i = 0; i < m_fontNames.size(); ++i) {
        m_out.word("{\\f", i);
        m_out.put("\\fnil\\fcharset0 ");
        QString name = m_fontNames[i];
        name.remove(u';');
        m_needSpace = false;
        text(name.constData(), name.size());
        m_out.put(";}");
    }
    m_out.put("}\n{\\colortbl ;");
    for (QRgb rgb : m_colourList) {
        m_out.word("\\red", qRed(rgb));
        m_out.word("\\green", qGreen(rgb));
        m_out.word("\\blue", qBlue(rgb));
        m_out.put(";");
    }
    m_out.put("}\n");
    if (m_hasBullets) {
        // A list table as well as the \pn paragraphs, for readers that only know lists.
        m_out.put("{\\*\\listtable{\\list\\listtemplateid1\\listhybrid{\\listlevel\\levelnfc23"
                  "\\levelnfcn23\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1"
                  "\\levelindent0{\\leveltext\\leveltemplateid1\\'01\\u8226 ?;}{\\levelnumbers;}"
                  "\\fi-360\\li720}\\listid1}}\n{\\*\\listoverridetable{\\listoverride\\listid1"
                  "\\listoverridecount0\\ls1}}\n");
    }
    m_needSpace = false;
}

void Writer::paragraphStart(const QTextBlock &block)
{
    const QTextBlockFormat f = block.blockFormat();
    m_out.put("\\pard");
    if (block.textList()) {
        // \ls first: pandoc takes the paragraph for a list item only when it precedes \pntext.
        m_out.word("\\ls1\\ilvl0{\\pntext\\f", m_symbolFont);
        m_out.word("\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf", m_symbolFont);
        m_out.put("\\pnindent0{\\pntxtb\\'b7}}");
    }
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        m_out.put("\\qc");
    else if (a & Qt::AlignJustify)
        m_out.put("\\qj");
    else if (a & (Qt::AlignRight | Qt::AlignTrailing))
        m_out.put("\\qr");
    else
        m_out.put("\\ql");
    m_out.word("\\li", qRound(f.leftMargin() * units::TwipsPerPixel));
    m_out.word("\\fi", qRound(f.textIndent() * units::TwipsPerPixel));
    m_needSpace = true;
}

void Writer::runHeader(const QTextCharFormat &f, int formatIndex)
{
    Sink h;
    h.word("\\f", m_fonts.value(familyOf(f)));
    qreal pt = f.fontPointSize();
    if (pt <= 0)
        pt = m_doc.defaultFont().pointSizeF();
    if (pt <= 0)
        pt = 12;
    h.word("\\fs", qRound(pt * 2));
    h.put(f.fontWeight() >= QFont::DemiBold ? "\\b" : "\\b0");
    h.put(f.fontItalic() ? "\\i" : "\\i0");
    h.put(f.fontUnderline() ? "\\ul" : "\\ulnone");
    h.put(f.fontStrikeOut() ? "\\strike" : "\\strike0");
    int colour = 0;
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        colour = m_colours.value(f.foreground().color().rgb() & 0xFFFFFF);
    h.word("\\cf", colour);
    const int offset = textformat::charOffset(f);
    if (offset == 0) {
        h.put("\\up0");
    } else {
        // \up and \dn hold half-points; the exact twips follow for our own reader.
        h.word(offset > 0 ? "\\up" : "\\dn", qRound(qAbs(offset) / 10.0));
        h.put("{\\*\\");
        h.put(QByteArray(OffsetWord.data(), qsizetype(OffsetWord.size())));
        h.number(offset);
        h.put("}");
    }
    const QByteArray bytes = h.take();
    m_out.put(bytes);
    m_runHeaders.insert(formatIndex, bytes);
    m_needSpace = !bytes.endsWith('}');
}

void Writer::text(const QChar *s, qsizetype n)
{
    m_out.reserve(n * 9 + 16);
    for (const QChar *end = s + n; s < end; ++s) {
        const char16_t u = s->unicode();
        if (u >= 0x20 && u < 0x7F) {
            if (u == '\\' || u == '{' || u == '}') {
                m_out.put('\\');
                m_out.put(char(u));
                m_needSpace = false;
                continue;
            }
            if (m_needSpace) {
                // Always a space, though only letters, digits, '-' and ' ' need one: some
                // readers take any one character after a number as its delimiter.
                m_out.put(' ');
                m_needSpace = false;
            }
            m_out.put(char(u));
            continue;
        }
        if (u == '\t') {
            m_out.put("\\tab", 4);
            m_needSpace = true;
            continue;
        }
        if (u == QChar::LineSeparator) {
            m_out.put("\\line", 5);
            m_needSpace = true;
            continue;
        }
        if (u < 0x20)
            continue; // no control characters in RTF text
        const int byte = cp1252::fromUnicode(*s);
        if (byte >= 0x7F) {
            const char esc[4] = {'\\', '\'', HexDigits[byte >> 4], HexDigits[byte & 15]};
            m_out.put(esc, 4);
        } else {
            m_out.put("\\u", 2);
            m_out.number(int(qint16(u)));
            m_out.put('?');
        }
        m_needSpace = false;
    }
}

void Writer::picture(const QTextImageFormat &f)
{
    const QVariant res = m_doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
    const QImage image = res.value<QImage>();
    if (image.isNull())
        return;
    auto it = m_pictures.constFind(f.name());
    if (it == m_pictures.cend()) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        it = m_pictures.insert(f.name(), buffer.data());
    }
    const QByteArray &png = it.value();
    const qreal w = f.width() > 0 ? f.width() : image.width();
    const qreal h = f.height() > 0 ? f.height() : image.height();
    m_out.word("{\\pict\\pngblip\\picw", image.width());
    m_out.word("\\pich", image.height());
    m_out.word("\\picwgoal", qRound(w * units::TwipsPerPixel));
    m_out.word("\\pichgoal", qRound(h * units::TwipsPerPixel));
    m_out.reserve(png.size() * 2 + png.size() / 64 + 8);
    for (qsizetype i = 0; i < png.size(); ++i) {
        if (i % 64 == 0)
            m_out.put('\n');
        const uchar b = uchar(png[i]);
        m_out.put(HexDigits[b >> 4]);
        m_out.put(HexDigits[b & 15]);
    }
    m_out.put('}');
    m_needSpace = false;
}

QByteArray Writer::run()
{
    collect();
    m_out.reserve(m_textLength * 3 / 2 + 4096);
    header();
    forEachBlock([this](const QTextBlock &b) {
        paragraphStart(b);
        int lastFormat = -1;
        // The block's text once, and fragment offsets counted along it: asking each fragment
        // for its position and text costs a tree search and a copy.
        const QString blockText = b.text();
        const int blockPos = b.position();
        int fragEnd = blockPos;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const int fragStart = fragEnd;
            fragEnd += frag.length();
            const int s = qMax(fragStart, m_from);
            const int e = qMin(fragEnd, m_to);
            if (s >= e)
                continue;
            const int index = frag.charFormatIndex();
            if (index != lastFormat) {
                const QTextCharFormat f = frag.charFormat();
                if (f.isImageFormat()) {
                    for (int i = s; i < e; ++i)
                        picture(f.toImageFormat());
                    lastFormat = -1;
                    continue;
                }
                lastFormat = index;
                auto h = m_runHeaders.constFind(lastFormat);
                if (h == m_runHeaders.cend()) {
                    runHeader(f, lastFormat);
                } else {
                    m_out.put(h.value());
                    m_needSpace = !h.value().endsWith('}');
                }
            }
            text(blockText.constData() + (s - blockPos), e - s);
        }
        m_out.put("\\par\n", 5);
        m_needSpace = false;
    });
    m_out.put("}\n");
    return m_out.take();
}

} // namespace

QByteArray write(const QTextDocument &doc, int from, int to)
{
    const int end = doc.characterCount() - 1; // the final paragraph mark is not content
    if (to < 0 || to > end)
        to = end;
    from = qBound(0, from, to);
    return Writer(doc, from, to).run();
}

} // namespace rtf
