#include "rtf/rtf.h"

#include "codepage/cp1252.h"
#include "codepage/units.h"
#include "rtf/keywords.h"
#include "rtf/sink.h"
#include "rtf/text_format.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

// The writer walks every fragment of the document once, in order, through the document's own
// piece table: QTextBlock::text() and QTextBlock::begin() each search the tree for the block's
// first and last fragment and copy its text.
#include <private/qtextdocument_p.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rtf {
namespace {

const char HexDigits[] = "0123456789abcdef";
constexpr int MaxLevels = 9;
// The width tables take on a page of text, for columns without a width of their own.
constexpr int TableTwips = 9000;

// The byte of code page 1252 that best stands for `u` where a reader cannot show it: its
// base letter for accented Latin letters, else "?".
int fallbackByte(char16_t u)
{
    if ((u >= 0x0100 && u < 0x0250) || (u >= 0x1E00 && u < 0x1F00)) {
        const QString d = QChar(u).decomposition();
        if (!d.isEmpty()) {
            const int b = cp1252::fromUnicode(d.at(0));
            if (b >= 0x20 && b < 0x7F)
                return b;
        }
    }
    return '?';
}

// How a character of the text is written.
enum class Kind : quint8 {
    Plain, // the character itself, after a space when a control word comes before it
    Drop, // nothing: RTF text holds no control characters
    Word, // a control word, which a letter or digit after it must be parted from
    Symbol, // a control symbol or a hex escape, which ends by itself
};

// Room one character can take: \u-32768\'3f.
constexpr qsizetype MaxEscape = 12;

// What a character is written as, copied 16 bytes at a time; `length` of them count.
struct alignas(16) Escape
{
    char bytes[14];
    quint8 length;
    Kind kind;
};
static_assert(sizeof(Escape) == 16);

// Written as itself: printable ASCII but the three characters RTF escapes.
bool isPlain(char16_t u)
{
    return u >= 0x20 && u < 0x7F && u != '\\' && u != '{' && u != '}';
}

Escape escape(char16_t u)
{
    Escape e{};
    e.kind = Kind::Symbol;
    const auto put = [&e](const char *s) {
        for (; *s; ++s)
            e.bytes[e.length++] = *s;
    };
    if (isPlain(u)) {
        e.kind = Kind::Plain;
        e.bytes[e.length++] = char(u);
        return e;
    }
    if (u == '\\' || u == '{' || u == '}') {
        e.bytes[e.length++] = '\\';
        e.bytes[e.length++] = char(u);
        return e;
    }
    if (u == '\t' || u == QChar::LineSeparator) {
        put(u == '\t' ? "\\tab" : "\\line");
        e.kind = Kind::Word;
        return e;
    }
    if (u == 0x2011) {
        put("\\_");
        return e;
    }
    if (u < 0x20) {
        e.kind = Kind::Drop;
        return e;
    }
    int byte = cp1252::fromUnicode(QChar(u));
    if (byte < 0x7F) {
        // Outside the code page: the character, then a byte for readers that cannot show it,
        // as a hex escape (a "?" there makes some readers drop the space after it).
        put("\\u");
        char *const at = e.bytes + e.length;
        e.length = quint8(std::to_chars(at, std::end(e.bytes), int(qint16(u))).ptr - e.bytes);
        byte = fallbackByte(u);
    }
    const char hex[] = {'\\', '\'', HexDigits[byte >> 4], HexDigits[byte & 15], 0};
    put(hex);
    return e;
}

// The escapes of the 256-character pages that hold code page 1252 and the characters written
// as control words; the rest of Unicode is written as \uN with a fallback byte, made each time.
class Escapes
{
public:
    Escapes()
    {
        m_pageOf.fill(NoPage);
        const auto addPage = [this](char16_t u) {
            quint8 &page = m_pageOf[u >> 8];
            if (page != NoPage)
                return;
            Q_ASSERT(m_count < int(m_pages.size()));
            page = quint8(m_count++);
            for (int low = 0; low < 256; ++low)
                m_pages[page][low] = escape(char16_t((u & 0xFF00) | low));
        };
        addPage(0);
        for (int b = 0x80; b < 0xA0; ++b)
            addPage(cp1252::toUnicode(uchar(b)).unicode());
        addPage(QChar::LineSeparator);
        addPage(0x2011);
    }
    // Null outside the pages.
    const Escape *find(char16_t u) const
    {
        const quint8 page = m_pageOf[u >> 8];
        return page == NoPage ? nullptr : &m_pages[page][u & 0xFF];
    }

private:
    static constexpr quint8 NoPage = 0xFF;
    std::array<quint8, 256> m_pageOf;
    std::array<std::array<Escape, 256>, 8> m_pages{};
    int m_count = 0;
};

// Copies the characters from `p` on that are written as themselves, at least the first; `d`
// has room for 8 bytes more than that.
const char16_t *copyPlain(const char16_t *p, const char16_t *end, char *&d)
{
#if defined(__SSE2__)
    const __m128i below = _mm_set1_epi16(0x1F), above = _mm_set1_epi16(0x7F);
    const __m128i backslash = _mm_set1_epi16('\\'), open = _mm_set1_epi16('{'), close = _mm_set1_epi16('}');
    while (end - p >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // Signed comparisons: characters from U+8000 on count as below 0x20.
        const __m128i inRange = _mm_and_si128(_mm_cmpgt_epi16(v, below), _mm_cmplt_epi16(v, above));
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(v, backslash), _mm_cmpeq_epi16(v, open)), _mm_cmpeq_epi16(v, close));
        const unsigned plain = unsigned(_mm_movemask_epi8(_mm_andnot_si128(special, inRange)));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(d), _mm_packus_epi16(v, v));
        if (plain != 0xFFFF) {
            const int k = std::countr_one(plain) / 2;
            p += k;
            d += k;
            return p;
        }
        p += 8;
        d += 8;
    }
#endif
    while (p < end && isPlain(*p))
        *d++ = char(*p++);
    return p;
}

int nfcOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    case QTextListFormat::ListDecimal:
        return 0;
    default:
        return 23;
    }
}

bool sameLevel(const QTextListFormat &a, const QTextListFormat &b)
{
    return a.style() == b.style() && a.numberPrefix() == b.numberPrefix()
           && a.numberSuffix() == b.numberSuffix() && textformat::listStart(a) == textformat::listStart(b);
}

// Lists written as one RTF list: a list at the top level and the deeper lists among its items.
struct ListChain
{
    std::array<QTextListFormat, MaxLevels> levels;
    std::array<bool, MaxLevels> used{};
};

class Writer
{
public:
    Writer(const QTextDocument &doc, int from, int to) : m_doc(doc), m_from(from), m_to(to) { }
    QByteArray run();

private:
    template<typename F>
    void forEachBlock(F f) const;
    template<typename F>
    void forEachFragment(const QTextBlock &b, int blockPos, F f);
    bool inRange(const QTextBlock &b) const
    {
        return b.position() <= m_to && b.position() + b.length() - 1 >= m_from;
    }
    void collect();
    void assignList(const QTextList *list);
    void header();
    void listTable();
    void levelText(const QTextListFormat &f, int level);
    void frameContent(QTextFrame *frame);
    void table(QTextTable *t);
    void cellBlocks(QTextFrame::iterator it, std::vector<QTextBlock> &out) const;
    std::vector<int> columnEdges(const QTextTable *t) const;
    void paragraph(const QTextBlock &block, bool inTable, int position = -1);
    void listItem(const QTextBlock &block, const QTextList *list);
    void blockText(const QTextBlock &block, int position);
    void openLink(const QString &href);
    struct Run
    {
        QByteArray header; // the control words that set the format
        QString href; // the link the run belongs to, or empty
        bool image = false;
        bool needSpace = false; // after the header, before text
    };
    const Run &run(int formatIndex);
    const QTextList *listOf(const QTextBlock &block);
    void text(const QChar *s, qsizetype n);
    void text(const QString &s) { text(s.constData(), s.size()); }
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
    qsizetype m_textLength = 0;
    const QTextDocumentPrivate *m_piece = QTextDocumentPrivate::get(&m_doc);
    const QString m_buffer = m_piece->buffer(); // the characters the fragments point into
    // The fragment the block starting at m_nextFragmentAt begins with, when the block before it
    // was just written.
    uint m_nextFragment = 0;
    int m_nextFragmentAt = -1;
    std::vector<std::unique_ptr<Run>> m_runs; // by the document's format index
    QHash<int, const QTextList *> m_listOfFormat; // by block format index
    std::vector<bool> m_seenFormats; // by the document's format index
    QHash<int, QByteArray> m_paragraphTails; // alignment and indents, by block format index
    QHash<QString, QByteArray> m_pictures;
    std::vector<ListChain> m_chains;
    QHash<const QTextList *, int> m_chainOf;
    int m_currentChain = -1;
    QHash<const QTextList *, int> m_itemNumbers; // of the item written last
};

template<typename F>
void Writer::forEachBlock(F f) const
{
    // Positions counted along: asking each block for its position searches the block tree.
    QTextBlock b = m_doc.findBlock(m_from);
    for (int pos = b.isValid() ? b.position() : 0; b.isValid() && pos <= m_to; b = b.next()) {
        const int length = b.length();
        f(b, pos);
        if (pos + length - 1 >= m_to)
            break;
        pos += length;
    }
}

// Calls f(fragment, position) for each fragment of the block's text, in order.
template<typename F>
void Writer::forEachFragment(const QTextBlock &b, int blockPos, F f)
{
    const QTextDocumentPrivate::FragmentMap &map = m_piece->fragmentMap();
    uint n = blockPos == m_nextFragmentAt ? m_nextFragment : map.findNode(blockPos);
    const int blockEnd = blockPos + b.length() - 1; // the paragraph mark is not text
    int at = blockPos;
    for (; n && at < blockEnd; n = map.next(n)) {
        const QTextFragmentData &frag = *map.fragment(n);
        f(frag, at);
        at += int(frag.size_array[0]);
    }
    // `n` is the block's paragraph mark; the next block starts with the fragment after it.
    if (n && at == blockEnd) {
        m_nextFragment = map.next(n);
        m_nextFragmentAt = blockEnd + 1;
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

void Writer::assignList(const QTextList *list)
{
    const auto known = m_chainOf.constFind(list);
    if (known != m_chainOf.cend()) {
        m_currentChain = *known;
        return;
    }
    const QTextListFormat f = list->format();
    const int level = qMin(textformat::listLevel(f), MaxLevels - 1);
    int chain = -1;
    if (level > 0 && m_currentChain >= 0) {
        const ListChain &c = m_chains[size_t(m_currentChain)];
        if (!c.used[size_t(level)] || sameLevel(c.levels[size_t(level)], f))
            chain = m_currentChain;
    }
    if (chain < 0) {
        m_chains.emplace_back();
        chain = int(m_chains.size()) - 1;
    }
    ListChain &c = m_chains[size_t(chain)];
    if (!c.used[size_t(level)]) {
        c.used[size_t(level)] = true;
        c.levels[size_t(level)] = f;
    }
    m_chainOf.insert(list, chain);
    m_currentChain = chain;
}

void Writer::collect()
{
    bool bullets = false;
    const bool whole = m_from == 0 && m_to >= m_doc.characterCount() - 1;
    forEachBlock([&](const QTextBlock &b, int pos) {
        if (const QTextList *list = listOf(b)) {
            assignList(list);
            const QTextListFormat::Style s = list->format().style();
            bullets = bullets || s == QTextListFormat::ListDisc || s == QTextListFormat::ListSquare;
        }
        forEachFragment(b, pos, [&](const QTextFragmentData &frag, int at) {
            const int length = int(frag.size_array[0]);
            if (!whole && (at >= m_to || at + length <= m_from))
                return;
            m_textLength += length;
            // Fonts and colours belong to formats, and a document has few of them.
            const int index = frag.format;
            if (index < 0)
                return;
            if (size_t(index) >= m_seenFormats.size())
                m_seenFormats.resize(size_t(index) + 64, false);
            if (m_seenFormats[size_t(index)])
                return;
            m_seenFormats[size_t(index)] = true;
            const QTextCharFormat f = m_piece->formatCollection()->charFormat(index);
            if (f.isImageFormat())
                return;
            const QString name = familyOf(f);
            if (!m_fonts.contains(name)) {
                m_fonts.insert(name, int(m_fontNames.size()));
                m_fontNames.append(name);
            }
            if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
                const QRgb rgb = f.foreground().color().rgb() & 0xFFFFFF;
                if (!m_colours.contains(rgb)) {
                    m_colourList.append(rgb);
                    m_colours.insert(rgb, int(m_colourList.size()));
                }
            }
        });
    });
    if (m_fontNames.isEmpty()) {
        m_fontNames.append(m_doc.defaultFont().family());
        m_fonts.insert(m_fontNames.first(), 0);
    }
    if (bullets) {
        m_symbolFont = int(m_fontNames.size());
        m_fontNames.append(QStringLiteral("Symbol"));
    }
    m_currentChain = -1;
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
        text(name);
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
    if (!m_chains.empty())
        listTable();
    m_needSpace = false;
}

// The list table: a list for each top-level list and the deeper lists among its items, each
// with its own \ls. Lists of bullets alike share one definition: a document has thousands of
// them, and their numbering does not matter.
void Writer::listTable()
{
    m_out.put("{\\*\\listtable");
    QHash<QString, int> definitions;
    std::vector<int> listIds(m_chains.size());
    for (size_t i = 0; i < m_chains.size(); ++i) {
        const ListChain &chain = m_chains[i];
        int levels = 1;
        bool numbered = false;
        QString key;
        for (int level = 0; level < MaxLevels; ++level) {
            if (!chain.used[size_t(level)])
                continue;
            levels = level + 1;
            const QTextListFormat &f = chain.levels[size_t(level)];
            numbered = numbered || !textformat::isBulletStyle(f.style());
            key += QStringLiteral("%1:%2;").arg(level).arg(int(f.style()));
        }
        if (numbered)
            key = QString::number(i);
        int &id = definitions[key];
        if (id == 0) {
            id = int(definitions.size());
            m_out.word("{\\list\\listtemplateid", id);
            m_out.put("\\listhybrid");
            for (int level = 0; level < levels; ++level) {
                QTextListFormat f = chain.levels[size_t(level)];
                if (!chain.used[size_t(level)]) {
                    f.setStyle(QTextListFormat::ListDecimal);
                    f.setNumberSuffix(QStringLiteral("."));
                }
                const int nfc = nfcOf(f.style());
                m_out.word("{\\listlevel\\levelnfc", nfc);
                m_out.word("\\levelnfcn", nfc);
                m_out.word("\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat", textformat::listStart(f));
                m_out.put("\\levelindent0{\\leveltext\\leveltemplateid");
                m_out.number(id * 10 + level);
                levelText(f, level);
                m_out.word(";}\\fi-360\\li", 720 * (level + 1));
                m_out.put("}");
            }
            m_out.word("\\listid", id);
            m_out.put("}\n");
        }
        listIds[i] = id;
    }
    m_out.put("}\n{\\*\\listoverridetable");
    for (size_t i = 0; i < m_chains.size(); ++i) {
        m_out.word("{\\listoverride\\listid", listIds[i]);
        m_out.word("\\listoverridecount0\\ls", int(i) + 1);
        m_out.put("}");
    }
    m_out.put("}\n");
}

// {\leveltext ...;}{\levelnumbers ...} of a level, without the closing ";}" of the second.
void Writer::levelText(const QTextListFormat &f, int level)
{
    const auto hex = [this](int b) {
        const char esc[4] = {'\\', '\'', HexDigits[(b >> 4) & 15], HexDigits[b & 15]};
        m_out.put(esc, 4);
    };
    switch (f.style()) {
    case QTextListFormat::ListDisc:
        m_out.put("\\'01\\u8226\\'95;}{\\levelnumbers");
        return;
    case QTextListFormat::ListCircle:
        m_out.put("\\'01\\u9702\\'6f;}{\\levelnumbers");
        return;
    case QTextListFormat::ListSquare:
        m_out.put("\\'01\\u9642\\'a7;}{\\levelnumbers");
        return;
    default:
        break;
    }
    // A ";" in the text would end it early.
    QString prefix = f.numberPrefix(), suffix = f.numberSuffix();
    hex(int(qMin<qsizetype>(prefix.size() + 1 + suffix.size(), 255)));
    m_needSpace = false;
    for (QChar c : std::as_const(prefix))
        c == u';' ? hex(';') : text(&c, 1);
    hex(level);
    m_needSpace = false;
    for (QChar c : std::as_const(suffix))
        c == u';' ? hex(';') : text(&c, 1);
    m_out.put(";}{\\levelnumbers");
    hex(int(qMin<qsizetype>(prefix.size() + 1, 255)));
}

void Writer::listItem(const QTextBlock &block, const QTextList *list)
{
    const QTextListFormat f = list->format();
    const int level = qMin(textformat::listLevel(f), MaxLevels - 1);
    const int id = m_chainOf.value(list, 0) + 1;
    // \ls first: pandoc takes the paragraph for a list item only when it precedes the marker's
    // text. That text is the \listtext group, for readers that know no lists: pandoc shows the
    // text of a \pntext group as well as the number, and LibreOffice takes a {\*\pn} group
    // over the list table and loses the numbers and levels, so neither is written.
    m_out.word("\\ls", id);
    m_out.word("\\ilvl", level);
    switch (f.style()) {
    case QTextListFormat::ListDisc:
        m_out.word("{\\listtext\\f", m_symbolFont);
        m_out.put("\\'b7\\tab}");
        return;
    case QTextListFormat::ListCircle:
        m_out.put("{\\listtext o\\tab}");
        return;
    case QTextListFormat::ListSquare:
        m_out.word("{\\listtext\\f", m_symbolFont);
        m_out.put("\\'a7\\tab}");
        return;
    default:
        break;
    }
    // The number this item shows.
    auto n = m_itemNumbers.find(list);
    if (n == m_itemNumbers.end())
        n = m_itemNumbers.insert(list, list->itemNumber(block));
    else
        ++*n;
    m_out.put("{\\listtext ");
    m_needSpace = false;
    text(f.numberPrefix() + textformat::numberText(f.style(), textformat::listStart(f) + *n)
         + f.numberSuffix());
    m_out.put("\\tab}");
}

const QTextList *Writer::listOf(const QTextBlock &block)
{
    // Blocks share few formats, and a format names its list.
    const int index = block.blockFormatIndex();
    auto it = m_listOfFormat.constFind(index);
    if (it == m_listOfFormat.cend())
        it = m_listOfFormat.insert(index, block.textList());
    return it.value();
}

void Writer::paragraph(const QTextBlock &block, bool inTable, int position)
{
    m_out.put(inTable ? "\\pard\\intbl" : "\\pard");
    if (const QTextList *list = listOf(block))
        listItem(block, list);
    // Paragraphs share few block formats; each one's words are made once.
    const int index = block.blockFormatIndex();
    auto tail = m_paragraphTails.constFind(index);
    if (tail == m_paragraphTails.cend()) {
        const QTextBlockFormat f = block.blockFormat();
        Sink t(64);
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            t.put("\\qc");
        else if (a & Qt::AlignJustify)
            t.put("\\qj");
        else if (a & (Qt::AlignRight | Qt::AlignTrailing))
            t.put("\\qr");
        else
            t.put("\\ql");
        t.word("\\li", qRound(f.leftMargin() * units::TwipsPerPixel));
        t.word("\\fi", qRound(f.textIndent() * units::TwipsPerPixel));
        tail = m_paragraphTails.insert(index, t.take());
    }
    m_out.put(tail.value());
    m_needSpace = true;
    blockText(block, position < 0 ? block.position() : position);
}

const Writer::Run &Writer::run(int formatIndex)
{
    if (size_t(formatIndex) >= m_runs.size())
        m_runs.resize(size_t(formatIndex) + 16);
    std::unique_ptr<Run> &known = m_runs[size_t(formatIndex)];
    if (known)
        return *known;
    known = std::make_unique<Run>();
    Run &r = *known;
    const QTextCharFormat f = m_piece->formatCollection()->charFormat(formatIndex);
    if (f.isAnchor())
        r.href = f.anchorHref();
    if (f.isImageFormat()) {
        r.image = true;
        return r;
    }
    Sink h(128);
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
        h.put(OffsetWord.data(), qsizetype(OffsetWord.size()));
        h.number(offset);
        h.put("}");
    }
    r.header = h.take();
    r.needSpace = !r.header.endsWith('}');
    return r;
}

void Writer::text(const QChar *s, qsizetype n)
{
    static const Escapes escapes;
    m_out.reserve(n * MaxEscape + 16);
    const char16_t *p = reinterpret_cast<const char16_t *>(s);
    const char16_t *const end = p + n;
    char *d = m_out.end();
    bool space = m_needSpace;
    while (p < end) {
        const char16_t u = *p;
        if (isPlain(u)) {
            if (space) {
                // Always a space, though only letters, digits, '-' and ' ' need one: some
                // readers take any one character after a number as its delimiter.
                *d++ = ' ';
                space = false;
            }
            p = copyPlain(p, end, d);
            continue;
        }
        ++p;
        Escape made;
        const Escape *e = escapes.find(u);
        if (!e) {
            made = escape(u);
            e = &made;
        }
        std::memcpy(d, e, sizeof(Escape));
        d += e->length;
        if (e->kind != Kind::Drop)
            space = e->kind == Kind::Word;
    }
    m_out.setEnd(d);
    m_needSpace = space;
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

void Writer::openLink(const QString &href)
{
    m_out.put("{\\field{\\*\\fldinst{HYPERLINK \"");
    QString target = href;
    target.replace(u'"', QLatin1String("%22"));
    target.replace(u'\\', QLatin1String("\\\\"));
    m_needSpace = false;
    text(target);
    m_out.put("\"}}{\\fldrslt{");
    m_needSpace = false;
}

void Writer::blockText(const QTextBlock &b, int blockPos)
{
    int lastFormat = -1;
    QString link; // the target of the link being written
    forEachFragment(b, blockPos, [&](const QTextFragmentData &frag, int fragStart) {
        const int fragEnd = fragStart + int(frag.size_array[0]);
        const int s = qMax(fragStart, m_from);
        const int e = qMin(fragEnd, m_to);
        if (s >= e)
            return;
        const int index = frag.format;
        if (index != lastFormat) {
            const Run &r = run(index);
            if (r.href != link) {
                if (!link.isEmpty())
                    m_out.put("}}}");
                if (!r.href.isEmpty())
                    openLink(r.href);
                link = r.href;
                m_needSpace = false;
            }
            if (r.image) {
                const QTextImageFormat f = m_piece->formatCollection()->charFormat(index).toImageFormat();
                for (int i = s; i < e; ++i)
                    picture(f);
                lastFormat = -1;
                return;
            }
            lastFormat = index;
            m_out.put(r.header);
            m_needSpace = r.needSpace;
        }
        text(m_buffer.constData() + frag.stringPosition + (s - fragStart), e - s);
    });
    if (!link.isEmpty()) {
        m_out.put("}}}");
        m_needSpace = false;
    }
}

void Writer::cellBlocks(QTextFrame::iterator it, std::vector<QTextBlock> &out) const
{
    // A table inside a cell keeps its paragraphs, one after another.
    for (; !it.atEnd(); ++it) {
        if (QTextFrame *inner = it.currentFrame())
            cellBlocks(inner->begin(), out);
        else if (inRange(it.currentBlock()))
            out.push_back(it.currentBlock());
    }
}

std::vector<int> Writer::columnEdges(const QTextTable *t) const
{
    const int columns = t->columns();
    const QList<QTextLength> widths = t->format().columnWidthConstraints();
    std::vector<int> twips(size_t(columns), 0);
    int fixed = 0, open = 0;
    for (int c = 0; c < columns; ++c) {
        const QTextLength w = widths.value(c);
        if (w.type() == QTextLength::FixedLength)
            twips[size_t(c)] = qRound(w.rawValue() * units::TwipsPerPixel);
        else if (w.type() == QTextLength::PercentageLength)
            twips[size_t(c)] = qRound(w.rawValue() * TableTwips / 100);
        if (twips[size_t(c)] > 0)
            fixed += twips[size_t(c)];
        else
            ++open;
    }
    const int share = open ? qMax(720, (TableTwips - fixed) / open) : 0;
    std::vector<int> edges;
    int x = 0;
    for (int c = 0; c < columns; ++c) {
        x += twips[size_t(c)] > 0 ? twips[size_t(c)] : share;
        edges.push_back(x);
    }
    return edges;
}

void Writer::table(QTextTable *t)
{
    const std::vector<int> edges = columnEdges(t);
    const int columns = t->columns();
    for (int r = 0; r < t->rows(); ++r) {
        if (t->cellAt(r, columns - 1).lastPosition() < m_from || t->cellAt(r, 0).firstPosition() > m_to)
            continue;
        m_out.put("\\trowd\\trgaph108\\trleft0");
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            if (cell.column() != c)
                continue; // covered by a cell spanning from the left
            if (cell.row() != r)
                m_out.put("\\clvmrg");
            else if (cell.rowSpan() > 1)
                m_out.put("\\clvmgf");
            m_out.word("\\cellx", edges[size_t(qMin(columns, c + cell.columnSpan()) - 1)]);
        }
        m_out.put("\n");
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            if (cell.column() != c)
                continue;
            std::vector<QTextBlock> blocks;
            if (cell.row() == r)
                cellBlocks(cell.begin(), blocks);
            if (blocks.empty())
                m_out.put("\\pard\\intbl");
            for (size_t i = 0; i < blocks.size(); ++i) {
                paragraph(blocks[i], true);
                if (i + 1 < blocks.size())
                    m_out.put("\\par\n", 5);
            }
            m_out.put("\\cell\n", 6);
            m_needSpace = false;
        }
        m_out.put("\\row\n", 5);
    }
}

void Writer::frameContent(QTextFrame *frame)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            if (child->lastPosition() < m_from || child->firstPosition() > m_to)
                continue;
            auto *t = qobject_cast<QTextTable *>(child);
            // A range inside one cell is text of that cell, not a table.
            if (t
                && !(t->firstPosition() <= m_from && m_to <= t->lastPosition()
                     && t->cellAt(m_from) == t->cellAt(m_to)))
                table(t);
            else
                frameContent(child);
            continue;
        }
        const QTextBlock b = it.currentBlock();
        if (!inRange(b))
            continue;
        // Qt puts an empty paragraph before a table that opens the document; it is not text.
        auto next = it;
        ++next;
        if (b == m_doc.firstBlock() && b.length() == 1 && !next.atEnd() && next.currentFrame())
            continue;
        paragraph(b, false);
        m_out.put("\\par\n", 5);
        m_needSpace = false;
    }
}

QByteArray Writer::run()
{
    collect();
    // Room for what a character takes at most in the usual case (a \'hh escape), so the output
    // is not copied as it grows; pages never written are never touched.
    m_out.reserve(m_textLength * 4 + 4096);
    m_out.preferLargePages();
    header();
    if (m_doc.rootFrame()->childFrames().isEmpty()) {
        forEachBlock([this](const QTextBlock &b, int pos) {
            paragraph(b, false, pos);
            m_out.put("\\par\n", 5);
            m_needSpace = false;
        });
    } else {
        frameContent(m_doc.rootFrame());
    }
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
