#include "rtf/reader.h"

#include "codepage/cp1252.h"
#include "rtf/keywords.h"
#include "rtf/output.h"
#include "rtf/picture.h"
#include "rtf/tokenizer.h"

#include <QHash>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace rtf {
namespace {

// Deeper groups are read as if they were not there, so the state stack stays small.
constexpr int MaxGroupDepth = 1000;
constexpr int MaxHalfPoints = 3276; // 1638 pt, the largest size word processors offer
constexpr int MaxOffsetTwips = 32760;
constexpr int MaxIndentTwips = 31680; // 22 inches
// The program's own superscript/subscript offset, for files that only say \super or \sub.
constexpr int SuperSubTwips = 55;

enum class Dest : quint8 { Text, FontTable, ColourTable, Picture, Pn, Skip };
enum Role : quint8 { NoRole, OwnsPicture, OwnsPn };

struct CharState {
    int font = -1; // -1: the default font
    int halfPoints = 24;
    int colour = 0;
    int offsetTwips = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    bool operator==(const CharState &) const = default;
};

struct GroupState {
    CharState chr;
    ParaProps para;
    int uc = 1;
    Dest dest = Dest::Text;
    Role role = NoRole;
    bool ignorable = false; // the group began with \*
    bool inTable = false;
};

bool isPlainAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return false;
    return true;
}

class Reader
{
public:
    Reader(std::string_view data, Output &out) : m_tok(data), m_out(out)
    {
        m_stack.reserve(64);
        m_text.reserve(4096);
        m_stack.emplace_back();
        m_meaningfulEnd = data.size();
        while (m_meaningfulEnd > 0 && static_cast<unsigned char>(data[m_meaningfulEnd - 1]) <= 0x20)
            --m_meaningfulEnd;
    }

    void run();

private:
    GroupState &cur() { return m_stack.back(); }

    void groupStart();
    void groupEnd();
    void word(const Token &t);
    void destinationWord(Kw kw, const Token &t);
    void textBytes(std::string_view text);
    void hexByte(unsigned char byte);
    void symbol(char c);

    // Text for the current destination.
    void character(QChar ch);
    void appendText(QChar ch);
    void appendText(const char16_t *chars, qsizetype count);
    void flushText();
    void paragraph();
    void emitParagraph(const ParaProps &props);
    void flushCellParagraph();
    void softParagraph();

    void commitFont();
    void commitColour();
    void finishPicture();
    CharProps resolve(const CharState &s) const;

    Tokenizer m_tok;
    size_t m_meaningfulEnd = 0; // just past the last byte that is not blank or a control code
    Output &m_out;
    std::vector<GroupState> m_stack;
    qint64 m_overflowDepth = 0; // groups beyond MaxGroupDepth
    qint64 m_skipDepth = 0;     // groups nested inside a skipped destination
    bool m_rootClosed = false;
    int m_ucSkip = 0;           // fallback characters still to drop after \uN

    std::u16string m_text; // the run being gathered
    CharState m_textState;
    bool m_lastWasCellTab = false;
    bool m_paraHasContent = false;
    // A paragraph mark inside a table cell, held back: one right before \cell or \row ends
    // the cell, not a paragraph of the document.
    bool m_cellParagraphPending = false;
    ParaProps m_cellParagraphProps;

    int m_defaultFont = 0;
    QHash<int, QString> m_fonts;
    int m_fontNumber = -1;
    QString m_fontName;

    std::vector<std::optional<QRgb>> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSet = false;

    PictureInfo m_pict;
    QByteArray m_pictData;
    int m_pictNibble = -1;
};

void Reader::run()
{
    for (;;) {
        const Token t = m_tok.next();
        switch (t.type) {
        case Token::End:
            flushCellParagraph();
            flushText();
            m_out.finish(cur().para);
            return;
        case Token::GroupStart:
            groupStart();
            break;
        case Token::GroupEnd:
            groupEnd();
            if (m_rootClosed) {
                // Whitespace after the closing brace is not text; anything else means the
                // braces were unbalanced, and its text is kept.
                if (m_tok.position() >= m_meaningfulEnd) {
                    flushCellParagraph();
                    flushText();
                    m_out.finish(cur().para);
                    return;
                }
                m_rootClosed = false;
            }
            break;
        case Token::Word:
            word(t);
            break;
        case Token::Symbol:
            symbol(t.symbol);
            break;
        case Token::Hex:
            hexByte(t.hex);
            break;
        case Token::Text:
            textBytes(t.text);
            break;
        }
    }
}

void Reader::groupStart()
{
    m_ucSkip = 0;
    if (cur().dest == Dest::Skip) {
        ++m_skipDepth;
        return;
    }
    if (m_stack.size() >= MaxGroupDepth) {
        ++m_overflowDepth;
        return;
    }
    GroupState next = cur();
    next.role = NoRole;
    next.ignorable = false;
    m_stack.push_back(next);
}

void Reader::groupEnd()
{
    m_ucSkip = 0;
    if (m_skipDepth > 0) {
        --m_skipDepth;
        return;
    }
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    // The outermost group stays: its state is what an unterminated last paragraph takes, and
    // what text after a stray closing brace continues with.
    if (m_stack.size() <= 2) {
        m_rootClosed = true;
        return;
    }
    GroupState &g = cur();
    if (g.dest == Dest::FontTable)
        commitFont();
    if (g.role == OwnsPicture)
        finishPicture();
    const bool bullet = g.role == OwnsPn;
    m_stack.pop_back();
    if (bullet)
        cur().para.bullet = true;
}

void Reader::destinationWord(Kw kw, const Token &t)
{
    GroupState &g = cur();
    switch (kw) {
    case Kw::FontTable:
        g.dest = Dest::FontTable;
        m_fontNumber = -1;
        m_fontName.clear();
        break;
    case Kw::ColourTable:
        g.dest = Dest::ColourTable;
        m_colours.clear();
        m_colourSet = false;
        m_red = m_green = m_blue = 0;
        break;
    case Kw::Pict:
        flushText();
        g.dest = Dest::Picture;
        g.role = OwnsPicture;
        m_pict = PictureInfo();
        m_pictData.clear();
        m_pictNibble = -1;
        break;
    case Kw::Pn:
        g.dest = Dest::Pn;
        g.role = OwnsPn;
        break;
    case Kw::OffsetTwips:
        // Applies to the group around this one, where the run's other properties are.
        if (m_stack.size() >= 2 && t.hasParam)
            m_stack[m_stack.size() - 2].chr.offsetTwips =
                qBound(-MaxOffsetTwips, t.param, MaxOffsetTwips);
        g.dest = Dest::Skip;
        break;
    case Kw::PnText:
    case Kw::SkipDest:
        g.dest = Dest::Skip;
        break;
    default: // shppict, field, fldrslt, upr: their content is read in place
        break;
    }
}

void Reader::word(const Token &t)
{
    const Kw kw = keyword(t.word);
    GroupState &g = cur();
    // \* marks only the control word right after it as skippable when unknown.
    const bool starred = g.ignorable;
    g.ignorable = false;
    if (g.dest == Dest::Skip) {
        if (kw == Kw::Bin)
            m_tok.binary(t.param);
        return;
    }
    if (kw != Kw::U && kw != Kw::Bin)
        m_ucSkip = 0;

    switch (kw) {
    case Kw::Unknown:
        if (starred)
            g.dest = Dest::Skip;
        return;
    case Kw::FontTable: case Kw::ColourTable: case Kw::Pict: case Kw::Pn: case Kw::PnText:
    case Kw::ShpPict: case Kw::Field: case Kw::FldRslt: case Kw::Upr: case Kw::SkipDest:
    case Kw::OffsetTwips:
        destinationWord(kw, t);
        return;
    case Kw::Bin:
        if (g.dest == Dest::Picture) {
            const std::string_view bytes = m_tok.binary(t.param);
            const qsizetype room = MaxPictureBytes - m_pictData.size();
            m_pictData.append(bytes.data(), qMin<qsizetype>(room, qsizetype(bytes.size())));
        } else {
            m_tok.binary(t.param);
        }
        return;
    default:
        break;
    }

    switch (g.dest) {
    case Dest::FontTable:
        if (kw == Kw::F) {
            commitFont();
            m_fontNumber = t.param;
        } else if (kw == Kw::U) {
            m_fontName.append(QChar(char16_t(t.param)));
            m_ucSkip = g.uc;
        }
        return;
    case Dest::ColourTable:
        if (kw == Kw::Red || kw == Kw::Green || kw == Kw::Blue) {
            const int v = qBound(0, t.param, 255);
            (kw == Kw::Red ? m_red : kw == Kw::Green ? m_green : m_blue) = v;
            m_colourSet = true;
        }
        return;
    case Dest::Picture:
        switch (kw) {
        case Kw::PngBlip: m_pict.kind = PictureInfo::Png; break;
        case Kw::JpegBlip: m_pict.kind = PictureInfo::Jpeg; break;
        case Kw::DiBitmap: m_pict.kind = PictureInfo::Dib; break;
        case Kw::Metafile: m_pict.kind = PictureInfo::Metafile; break;
        case Kw::PicW: m_pict.width = t.param; break;
        case Kw::PicH: m_pict.height = t.param; break;
        case Kw::PicWGoal: m_pict.goalWidth = t.param; break;
        case Kw::PicHGoal: m_pict.goalHeight = t.param; break;
        case Kw::PicScaleX: m_pict.scaleX = t.param; break;
        case Kw::PicScaleY: m_pict.scaleY = t.param; break;
        default: break;
        }
        return;
    case Dest::Pn:
        return; // any level counts: the document only knows bulleted paragraphs
    case Dest::Skip:
        return;
    case Dest::Text:
        break;
    }

    CharState &c = g.chr;
    ParaProps &p = g.para;
    const bool on = !t.hasParam || t.param != 0;
    switch (kw) {
    case Kw::Deff: m_defaultFont = t.param; break;
    case Kw::Uc: g.uc = qBound(0, t.param, 16); break;
    case Kw::U: {
        const int code = t.param < 0 ? t.param + 65536 : t.param;
        character(code >= 0 && code <= 0xFFFF ? QChar(char16_t(code)) : QChar(QChar::ReplacementCharacter));
        m_ucSkip = g.uc;
        break;
    }
    case Kw::F: c.font = t.param; break;
    case Kw::Plain: c = CharState(); break;
    case Kw::B: c.bold = on; break;
    case Kw::I: c.italic = on; break;
    case Kw::Ul: c.underline = on; break;
    case Kw::UlNone: c.underline = false; break;
    case Kw::Strike: c.strike = on; break;
    case Kw::Fs: c.halfPoints = t.param > 0 ? qMin(t.param, MaxHalfPoints) : 24; break;
    case Kw::Cf: c.colour = t.param; break;
    case Kw::Up:
        c.offsetTwips = qBound(0, t.hasParam ? t.param : 6, MaxOffsetTwips / 10) * 10;
        break;
    case Kw::Dn:
        c.offsetTwips = -qBound(0, t.hasParam ? t.param : 6, MaxOffsetTwips / 10) * 10;
        break;
    case Kw::Super: c.offsetTwips = SuperSubTwips; break;
    case Kw::Sub: c.offsetTwips = -SuperSubTwips; break;
    case Kw::NoSuperSub: c.offsetTwips = 0; break;
    case Kw::Pard:
        p = ParaProps();
        g.inTable = false;
        break;
    case Kw::InTable: g.inTable = true; break;
    case Kw::Ql: p.alignment = Qt::AlignLeft; break;
    case Kw::Qc: p.alignment = Qt::AlignHCenter; break;
    case Kw::Qr: p.alignment = Qt::AlignRight; break;
    case Kw::Qj: p.alignment = Qt::AlignJustify; break;
    case Kw::Li: p.leftTwips = qBound(-MaxIndentTwips, t.param, MaxIndentTwips); break;
    case Kw::Fi: p.firstLineTwips = qBound(-MaxIndentTwips, t.param, MaxIndentTwips); break;
    case Kw::Ls: if (t.param > 0) p.bullet = true; break;
    case Kw::Par: paragraph(); break;
    case Kw::Sect:
    case Kw::Page: softParagraph(); break;
    case Kw::Row:
        m_cellParagraphPending = false;
        if (m_lastWasCellTab && !m_text.empty() && m_text.back() == u'\t')
            m_text.pop_back();
        m_lastWasCellTab = false;
        paragraph();
        break;
    case Kw::Cell:
        m_cellParagraphPending = false;
        character(u'\t');
        m_lastWasCellTab = true;
        break;
    case Kw::Line: character(QChar(QChar::LineSeparator)); break;
    case Kw::Tab: character(u'\t'); break;
    case Kw::EmDash: character(QChar(0x2014)); break;
    case Kw::EnDash: character(QChar(0x2013)); break;
    case Kw::LQuote: character(QChar(0x2018)); break;
    case Kw::RQuote: character(QChar(0x2019)); break;
    case Kw::LDblQuote: character(QChar(0x201C)); break;
    case Kw::RDblQuote: character(QChar(0x201D)); break;
    case Kw::Bullet: character(QChar(0x2022)); break;
    case Kw::EnSpace: character(QChar(0x2002)); break;
    case Kw::EmSpace: character(QChar(0x2003)); break;
    default: break;
    }
}

void Reader::symbol(char c)
{
    GroupState &g = cur();
    if (c == '*') {
        g.ignorable = true;
        return;
    }
    if (g.dest == Dest::Skip || g.dest == Dest::Picture)
        return;
    if (m_ucSkip > 0 && c != '\n') {
        --m_ucSkip;
        return;
    }
    switch (c) {
    case '\\': case '{': case '}': character(QChar(c)); break;
    case '~': character(QChar(0x00A0)); break;
    case '-': character(QChar(0x00AD)); break;
    case '_': character(u'-'); break;
    case '\n':
        if (g.dest == Dest::Text)
            paragraph();
        break;
    default: break;
    }
}

void Reader::hexByte(unsigned char byte)
{
    const Dest d = cur().dest;
    if (d == Dest::Skip || d == Dest::Picture)
        return;
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    // Every font, symbol fonts included, takes \'hh as code page 1252: the document holds
    // those characters and its legacy font draws them.
    if (d != Dest::Text) {
        character(cp1252::toUnicode(byte));
        return;
    }
    // Legacy-font text is long runs of \'hh; the whole run is decoded here, nothing between
    // its bytes can change the destination or the formatting.
    char16_t buffer[256];
    qsizetype count = 0;
    do {
        const char16_t u = cp1252::toUnicode(byte).unicode();
        if (u < 0x20 && u != u'\t') {
            appendText(buffer, count);
            count = 0;
            character(QChar(u));
            continue;
        }
        buffer[count++] = u;
        if (count == qsizetype(std::size(buffer))) {
            appendText(buffer, count);
            count = 0;
        }
    } while (m_tok.nextHex(byte));
    appendText(buffer, count);
}

void Reader::textBytes(std::string_view text)
{
    GroupState &g = cur();
    if (g.dest == Dest::Skip || g.dest == Dest::Pn)
        return;
    if (g.dest == Dest::Picture) {
        const qsizetype room = MaxPictureBytes - m_pictData.size();
        if (room <= 0)
            return;
        QByteArray bytes;
        bytes.reserve(qMin<qsizetype>(room, qsizetype(text.size() / 2 + 1)));
        for (char ch : text) {
            const int v = hexDigit(ch);
            if (v < 0)
                continue;
            if (m_pictNibble < 0) {
                m_pictNibble = v;
            } else {
                if (bytes.size() >= room)
                    break;
                bytes.append(char(m_pictNibble << 4 | v));
                m_pictNibble = -1;
            }
        }
        m_pictData.append(bytes);
        return;
    }
    if (m_ucSkip > 0) {
        const size_t drop = qMin<size_t>(m_ucSkip, text.size());
        m_ucSkip -= int(drop);
        text.remove_prefix(drop);
    }
    if (text.empty())
        return;
    if (g.dest == Dest::Text && isPlainAscii(text)) {
        flushCellParagraph();
        if (!(m_textState == g.chr))
            flushText();
        m_textState = g.chr;
        const size_t at = m_text.size();
        m_text.resize(at + text.size());
        char16_t *d = m_text.data() + at;
        for (char c : text)
            *d++ = static_cast<unsigned char>(c);
        m_lastWasCellTab = false;
        m_paraHasContent = true;
        return;
    }
    for (char ch : text)
        character(cp1252::toUnicode(static_cast<unsigned char>(ch)));
}

void Reader::character(QChar ch)
{
    switch (cur().dest) {
    case Dest::Text:
        break;
    case Dest::FontTable:
        if (ch == u';')
            commitFont();
        else
            m_fontName.append(ch);
        return;
    case Dest::ColourTable:
        if (ch == u';')
            commitColour();
        return;
    default:
        return;
    }
    const char16_t u = ch.unicode();
    if (u < 0x20 && u != u'\t') {
        if (u == 0x0B)
            appendText(QChar(QChar::LineSeparator));
        return; // other control characters have no place in the text
    }
    if (u == QChar::ParagraphSeparator) {
        paragraph();
        return;
    }
    // These would make blocks, frames or objects of their own inside the document.
    if (u == 0xFDD0 || u == 0xFDD1 || u == QChar::ObjectReplacementCharacter)
        return;
    appendText(ch);
}

void Reader::appendText(QChar ch)
{
    const char16_t u = ch.unicode();
    appendText(&u, 1);
}

void Reader::appendText(const char16_t *chars, qsizetype count)
{
    if (count == 0)
        return;
    flushCellParagraph();
    const CharState &s = cur().chr;
    if (!(m_textState == s))
        flushText();
    m_textState = s;
    m_text.append(chars, size_t(count));
    m_lastWasCellTab = false;
    m_paraHasContent = true;
}

void Reader::flushText()
{
    if (m_text.empty())
        return;
    m_out.text(QString::fromRawData(reinterpret_cast<const QChar *>(m_text.data()),
                                    qsizetype(m_text.size())),
               resolve(m_textState));
    m_text.clear();
}

void Reader::paragraph()
{
    if (cur().inTable) {
        flushCellParagraph();
        flushText();
        m_cellParagraphPending = true;
        m_cellParagraphProps = cur().para;
        return;
    }
    emitParagraph(cur().para);
}

void Reader::emitParagraph(const ParaProps &props)
{
    flushCellParagraph();
    flushText();
    m_lastWasCellTab = false;
    m_paraHasContent = false;
    m_out.paragraph(props);
}

void Reader::flushCellParagraph()
{
    if (!m_cellParagraphPending)
        return;
    m_cellParagraphPending = false;
    emitParagraph(m_cellParagraphProps);
}

// Section and page breaks end a paragraph that has text, without adding empty ones.
void Reader::softParagraph()
{
    if (m_paraHasContent)
        paragraph();
}

void Reader::commitFont()
{
    const QString name = m_fontName.trimmed();
    if (m_fontNumber >= 0 && !name.isEmpty() && !m_fonts.contains(m_fontNumber))
        m_fonts.insert(m_fontNumber, name);
    m_fontName.clear();
}

void Reader::commitColour()
{
    if (m_colours.size() < 4096) {
        if (m_colourSet)
            m_colours.push_back(qRgb(m_red, m_green, m_blue));
        else
            m_colours.push_back(std::nullopt);
    }
    m_colourSet = false;
    m_red = m_green = m_blue = 0;
}

void Reader::finishPicture()
{
    flushCellParagraph();
    const Picture pic = decodePicture(m_pictData, m_pict);
    m_out.picture(pic.image, pic.displayPixels, pictureKey(m_pictData, pic.image));
    m_paraHasContent = true;
    m_pictData = QByteArray();
    m_pictNibble = -1;
}

CharProps Reader::resolve(const CharState &s) const
{
    CharProps p;
    const int font = s.font < 0 ? m_defaultFont : s.font;
    auto it = m_fonts.constFind(font);
    if (it == m_fonts.cend())
        it = m_fonts.constFind(m_defaultFont);
    if (it != m_fonts.cend())
        p.family = it.value();
    p.halfPoints = s.halfPoints;
    p.bold = s.bold;
    p.italic = s.italic;
    p.underline = s.underline;
    p.strike = s.strike;
    if (s.colour >= 0 && size_t(s.colour) < m_colours.size() && m_colours[s.colour]) {
        p.hasColour = true;
        p.colour = *m_colours[s.colour];
    }
    p.offsetTwips = s.offsetTwips;
    return p;
}

} // namespace

void parse(std::string_view data, Output &out)
{
    Reader(data, out).run();
}

} // namespace rtf
