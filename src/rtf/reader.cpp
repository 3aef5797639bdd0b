/*
 * Reads RTF into an Output as a stream of runs, paragraphs, pictures and table rows. Reader::run
 * pulls tokens and dispatches on their type. A stack of GroupState copies carries the inherited
 * formatting and the current destination, and word() routes each control word by that destination
 * to the table, list, picture or text handlers. Text gathers in one run buffer until its
 * formatting changes, bytes of other code pages gather apart until they are decoded, and a
 * paragraph mark inside a table is held until it proves to be a cell's end. Notes, comments,
 * headers and footers are only counted, in the returned LostContent.
 */
#include "rtf/reader.h"

#include "codepage/cp1252.h"
#include "rtf/code_pages.h"
#include "rtf/keywords.h"
#include "rtf/list_levels.h"
#include "rtf/output.h"
#include "rtf/picture.h"
#include "rtf/rtf.h"
#include "rtf/text_format.h"
#include "rtf/tokenizer.h"

#include <QHash>
#include <array>
#include <climits>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace rtf {
namespace {

// Deeper groups are read as if they were not there, so the state stack stays small.
constexpr int MaxGroupDepth = 1000;
// Bounds applied to parameters as they are read; e.g. \fs5000 becomes 3276 half-points.
constexpr int MaxHalfPoints = 3276; // 1638 pt, the largest size word processors offer
constexpr int MaxOffsetTwips = 32760;
constexpr int MaxIndentTwips = 31680; // 22 inches
// The program's own superscript/subscript offset, for files that only say \super or \sub.
constexpr int SuperSubTwips = 55;
// \cellx words past this count in one row are dropped.
constexpr int MaxCells = 63; // cells in a row, as word processors allow
constexpr int MaxLevels = 9;
// Bounds on what a hostile file can make the reader keep.
constexpr size_t MaxDefinitions = 65536;

// Where a group's characters and words go; a group inherits its parent's destination until a
// destination word changes it.
enum class Dest : quint8 {
    Text,
    FontTable,
    ColourTable,
    Picture,
    Pn,
    PnTextBefore,
    PnTextAfter,
    FieldInst,
    ListTable,
    LevelText,
    OverrideTable,
    Unkept, // footnotes, comments, headers, footers: counted, not kept
    Ignore, // inside a shape: only its text box is read
    Skip,
};
// What a group must finish when it closes, handled in endOfGroup; unlike the destination, the role
// is cleared in each new child group, so only the group that took the role acts on it.
enum Role : quint8 {
    NoRole,
    OwnsPicture,
    OwnsPn,
    OwnsFieldInst,
    OwnsList,
    OwnsListLevel,
    OwnsOverride,
    OwnsFootnote,
    OwnsComment,
    OwnsHeader,
    OwnsFooter,
    OwnsBoxText,
};

// Formatting as the file states it; fonts, colours and links are indices, resolved to CharProps
// only when a run goes out.
struct CharState
{
    int font = -1; // -1: the default font
    int halfPoints = 24;
    int colour = 0;
    int offsetTwips = 0;
    int link = -1; // index of the hyperlink target
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    bool operator==(const CharState &) const = default;
};

// A paragraph's numbering in the older form: {\*\pn ...}.
struct PnState
{
    bool bullet = false;
    bool continued = false; // \pnlvlcont: no number of its own
    int level = 0;
    QTextListFormat::Style style = QTextListFormat::ListDecimal;
    int start = 1;
    QString before;
    QString after;

    bool operator==(const PnState &) const = default;
};

// A paragraph's state as it stands in a group; \pard resets it.
struct ParaState
{
    ParaProps props; // its list is worked out when the paragraph ends
    int ls = 0; // \lsN: the list override the paragraph belongs to
    int ilvl = 0;
    int pn = -1; // index of its \pn numbering
};

// One entry per open group; a new group starts as a copy of its parent, so what it changes in its
// own state is undone when it closes.
struct GroupState
{
    CharState chr;
    ParaState para;
    int uc = 1;
    int fieldLink = -1; // a field group: the target its instruction names
    Dest dest = Dest::Text;
    Role role = NoRole;
    bool ignorable = false; // the group began with \*
    bool inTable = false;
};

// One level of a \list, filled in by commitLevel when its \listlevel group closes.
struct LevelDef
{
    bool defined = false;
    bool none = false; // a level that shows no marker: its paragraphs are no list items
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    int start = 1;
    QString prefix;
    QString suffix;
};

// commitLevel drops any level past the ninth.
struct ListDef
{
    int id = 0;
    std::array<LevelDef, MaxLevels> levels;
};

// Relies on the destination keywords lying together in Kw, from FontTable to ShapeResult.
bool isDestination(Kw kw)
{
    return kw >= Kw::FontTable && kw <= Kw::ShapeResult;
}

// True only for printable ASCII, which reads the same in code page 1252 and can be widened byte by
// byte.
bool isPlainAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return false;
    return true;
}

// The target of a HYPERLINK field instruction, with its \l location as a fragment.
QString hyperlinkTarget(const QString &instruction)
{
    // Splits the instruction into words; a quoted string is one word.
    QStringList tokens;
    const QString s = instruction.trimmed();
    for (qsizetype i = 0; i < s.size();) {
        if (s[i].isSpace()) {
            ++i;
        } else if (s[i] == u'"') {
            // A quote with no closing quote takes the rest of the instruction.
            const qsizetype end = s.indexOf(u'"', i + 1);
            // Fields double a backslash inside quotes.
            tokens << s.mid(i + 1, end < 0 ? -1 : end - i - 1)
                          .replace(QLatin1String("\\\\"), QLatin1String("\\"));
            i = end < 0 ? s.size() : end + 1;
        } else {
            qsizetype end = i;
            while (end < s.size() && !s[end].isSpace())
                ++end;
            tokens << s.mid(i, end - i);
            i = end;
        }
    }
    // E.g. HYPERLINK \l "intro" yields "#intro"; \o and \t drop their argument, other switches are
    // passed over, and the first plain word is the target.
    if (tokens.isEmpty() || tokens.first().compare(u"HYPERLINK", Qt::CaseInsensitive) != 0)
        return QString();
    QString target, location;
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        const QString &t = tokens[i];
        if (t == u"\\l" && i + 1 < tokens.size())
            location = tokens[++i];
        else if ((t == u"\\o" || t == u"\\t") && i + 1 < tokens.size())
            ++i;
        else if (t.startsWith(u'\\'))
            continue;
        else if (target.isEmpty())
            target = t;
    }
    if (!location.isEmpty())
        target += u'#' + location;
    return target;
}

// The keyword's last three letters pick the style, e.g. an ending of "ruc" gives upper roman; any
// other ending gives decimal.
QTextListFormat::Style noteStyle(std::string_view word)
{
    const std::string_view kind = word.substr(word.size() - 3);
    if (kind == "alc")
        return QTextListFormat::ListLowerAlpha;
    if (kind == "auc")
        return QTextListFormat::ListUpperAlpha;
    if (kind == "rlc")
        return QTextListFormat::ListLowerRoman;
    if (kind == "ruc")
        return QTextListFormat::ListUpperRoman;
    return QTextListFormat::ListDecimal;
}

class Reader
{
public:
    // The stack starts with one base state below the document's own group; groupEnd keeps both.
    Reader(std::string_view data, Output &out) : m_tok(data), m_out(out)
    {
        m_stack.reserve(64);
        m_text.reserve(4096);
        m_stack.emplace_back();
        // Trailing blanks and control bytes are trimmed so that run() can tell whether anything
        // follows the final closing brace.
        m_meaningfulEnd = data.size();
        while (m_meaningfulEnd > 0 && static_cast<unsigned char>(data[m_meaningfulEnd - 1]) <= 0x20)
            --m_meaningfulEnd;
    }

    LostContent run();

private:
    GroupState &cur() { return m_stack.back(); }

    void groupStart();
    void groupEnd();
    void endOfGroup(GroupState &g);
    void word(const Token &t);
    void destinationWord(Kw kw, const Token &t);
    void listWord(Kw kw, const Token &t);
    void textWord(Kw kw, const Token &t);
    void textBytes(std::string_view text);
    void hexByte(unsigned char byte);
    void symbol(char c);

    // Text for the current destination.
    void character(QChar ch);
    void appendText(QChar ch);
    void appendText(const char16_t *chars, qsizetype count);
    void appendTextAs(const char16_t *chars, qsizetype count, const CharState &state);
    void appendRaw(const char16_t *chars, qsizetype count, const CharState &state);
    void appendBytes(const char *bytes, qsizetype count, int codePage);
    void flushBytes();
    void flushText();
    int codePage();

    // Where content goes: a table cell or the body.
    void beginContent()
    {
        if (!m_inRow && (cur().inTable || m_tableOpen))
            placeContent();
    }
    void placeContent();
    // Before any text or picture: a pending note mark goes first, then the content is placed
    // and a cell's held paragraph mark ends before it.
    void startContent()
    {
        if (m_noteMarkPending)
            emitNoteMark(false, false);
        beginContent();
        flushCellParagraph();
    }
    // After it: the paragraph and cell have content, and a following \par is not swallowed.
    void contentAdded()
    {
        m_paraHasContent = true;
        m_cellHasContent = true;
        m_swallowEmptyPar = false;
    }
    void beginRow();
    void endCell();
    void endRow();
    void finishInput();

    ParaProps paraProps(const ParaState &s) const;
    void paragraph();
    void emitParagraph(const ParaProps &props);
    void flushCellParagraph();
    void softParagraph();

    void emitNoteMark(bool endnote, bool counted);
    void commitFont();
    void commitColour();
    void commitLevel();
    void finishPicture();
    CharProps resolve(const CharState &s) const;

    Tokenizer m_tok;
    size_t m_meaningfulEnd = 0; // just past the last byte that is not blank or a control code
    Output &m_out;
    std::vector<GroupState> m_stack;
    qint64 m_overflowDepth = 0; // groups beyond MaxGroupDepth
    qint64 m_skipDepth = 0; // groups nested inside a skipped destination
    bool m_rootClosed = false;
    int m_ucSkip = 0; // fallback characters still to drop after \uN

    std::u16string m_text; // the run being gathered
    CharState m_textState;
    // Bytes of a code page other than 1252, decoded together: a lead byte and its trail byte
    // may come as two escapes, or an escape and a plain character.
    QByteArray m_bytes;
    int m_bytesCodePage = codepages::Ansi;
    CharState m_bytesState;
    bool m_lastWasCellTab = false;
    bool m_paraHasContent = false;
    // A paragraph mark inside a table cell, held back: one right before \cell or \row ends
    // the cell, not a paragraph of the document.
    bool m_cellParagraphPending = false;
    ParaProps m_cellParagraphProps;

    // Tables
    bool m_inRow = false; // between a row's first content and its \row
    bool m_tableOpen = false; // rows were given and no content after them yet
    bool m_cellHasContent = false;
    std::vector<int> m_cellx;
    int m_rowLeft = 0;

    // Code pages
    int m_docCodePage = codepages::Ansi;
    QHash<int, int> m_fontCodePages; // -1: the document's
    int m_cpFont = INT_MIN; // the last font looked up, and its code page
    int m_cpValue = codepages::Ansi;

    int m_defaultFont = 0;
    QHash<int, QString> m_fonts;
    int m_fontNumber = -1;
    int m_fontCharset = -1;
    int m_fontCpg = 0;
    QString m_fontName;

    std::vector<std::optional<QRgb>> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSet = false;

    PictureInfo m_pict;
    QByteArray m_pictData;
    int m_pictNibble = -1;

    // Lists
    QHash<int, ListDef> m_lists; // by \listid
    QHash<int, int> m_overrides; // \ls -> \listid
    ListDef m_list; // being read
    int m_levelIndex = -1;
    int m_levelNfc = 0;
    int m_levelStart = 1;
    QString m_levelText;
    int m_overrideList = 0, m_overrideLs = 0;
    std::vector<PnState> m_pns;
    PnState m_pn;

    // Links
    std::vector<QString> m_links;
    QString m_fieldInst;

    // Content the document cannot hold
    LostContent m_lost;
    bool m_noteIsEndnote = false;
    bool m_unkeptHasText = false;
    bool m_noteMarkPending = false;
    CharState m_noteMarkState;
    QTextListFormat::Style m_footnoteStyle = QTextListFormat::ListDecimal;
    QTextListFormat::Style m_endnoteStyle = QTextListFormat::ListLowerRoman;
    int m_footnoteStart = 1, m_endnoteStart = 1;
    bool m_shapeHasText = false;
    // A text box stands apart from the paragraph it is anchored in: a paragraph mark right
    // at its start, or right after it, ends no paragraph of its own.
    bool m_swallowEmptyPar = false;
};

// Dispatches tokens until the input ends, or until the outermost group closes with nothing
// meaningful after it; either way finishInput runs and the counts of lost content are returned.
LostContent Reader::run()
{
    for (;;) {
        const Token t = m_tok.next();
        switch (t.type) {
        case Token::End:
            finishInput();
            return m_lost;
        case Token::GroupStart:
            groupStart();
            break;
        case Token::GroupEnd:
            groupEnd();
            if (m_rootClosed) {
                // Whitespace after the closing brace is not text; anything else means the
                // braces were unbalanced, and its text is kept.
                if (m_tok.position() >= m_meaningfulEnd) {
                    finishInput();
                    return m_lost;
                }
                // Reading goes on in the outermost group's state.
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

// The order matters: a pending note mark joins the text, the text goes out before the row and
// table close so that it lands inside them, a held cell paragraph is emitted, and finish receives
// the last paragraph's properties.
void Reader::finishInput()
{
    if (m_noteMarkPending)
        emitNoteMark(false, false);
    flushText();
    if (m_inRow)
        endRow();
    if (m_tableOpen) {
        m_out.endTable();
        m_tableOpen = false;
    }
    flushCellParagraph();
    flushText();
    m_out.finish(paraProps(cur().para));
}

void Reader::groupStart()
{
    m_ucSkip = 0;
    // Inside a skipped destination only the depth is counted, so nothing is pushed and groupEnd
    // pops nothing until the skipped group itself closes.
    if (cur().dest == Dest::Skip) {
        ++m_skipDepth;
        return;
    }
    // Groups past the depth limit are counted, not pushed: their words act on the deepest kept
    // state.
    if (m_stack.size() >= MaxGroupDepth) {
        ++m_overflowDepth;
        return;
    }
    // A copy of the parent; the role and a pending \* belong only to the group that set them.
    GroupState next = cur();
    next.role = NoRole;
    next.ignorable = false;
    m_stack.push_back(next);
}

void Reader::groupEnd()
{
    m_ucSkip = 0;
    // Skipped depth is checked first: while a skipped destination is open, groupStart counts there
    // rather than as overflow.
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
        // These two entries are the base state and the document's outermost group; closing the
        // latter only sets a flag for run().
        m_rootClosed = true;
        return;
    }
    endOfGroup(cur());
}

// What a group leaves behind when it closes, by what it held.
void Reader::endOfGroup(GroupState &g)
{
    // The last font entry may have no ';', so closing the table commits it.
    if (g.dest == Dest::FontTable)
        commitFont();
    const Role role = g.role;
    switch (role) {
    case OwnsPicture:
        finishPicture();
        break;
    case OwnsListLevel:
        commitLevel();
        break;
    case OwnsList:
        if (m_lists.size() < qsizetype(MaxDefinitions))
            m_lists.insert(m_list.id, m_list);
        break;
    case OwnsOverride:
        if (m_overrideLs > 0 && m_overrides.size() < qsizetype(MaxDefinitions))
            m_overrides.insert(m_overrideLs, m_overrideList);
        break;
    case OwnsBoxText:
        // The text box's last paragraph ends with the box.
        if (m_paraHasContent)
            paragraph();
        m_swallowEmptyPar = true;
        break;
    default:
        break;
    }
    // Worked out before the pop; the second switch writes into the parent, which cur() returns
    // after the pop.
    const QString link = role == OwnsFieldInst ? hyperlinkTarget(m_fieldInst) : QString();
    m_stack.pop_back();
    switch (role) {
    case OwnsPn: {
        int index = -1;
        // A \pnlvlcont paragraph gets index -1, so it is no list item; equal numbering in a row
        // shares one entry, and once the table is full the last entry is reused.
        if (!m_pn.continued) {
            if (m_pns.empty() || !(m_pns.back() == m_pn)) {
                if (m_pns.size() < MaxDefinitions)
                    m_pns.push_back(m_pn);
            }
            index = int(m_pns.size()) - 1;
        }
        cur().para.pn = index;
        break;
    }
    case OwnsFieldInst:
        if (!link.isEmpty() && m_links.size() < MaxDefinitions) {
            m_links.push_back(link);
            // The link is stored on the field's group, where its \fldrslt group picks it up in
            // destinationWord.
            cur().fieldLink = int(m_links.size()) - 1;
        }
        break;
    case OwnsFootnote:
        ++(m_noteIsEndnote ? m_lost.endnotes : m_lost.footnotes);
        // The mark is numbered with this note already counted; e.g. a start of 1 and the first
        // footnote give 1.
        if (m_noteMarkPending)
            emitNoteMark(m_noteIsEndnote, true);
        break;
    case OwnsComment:
        ++m_lost.comments;
        break;
    case OwnsHeader:
    case OwnsFooter:
        // Headers and footers count only when they held something other than blanks.
        if (m_unkeptHasText)
            ++(role == OwnsHeader ? m_lost.headers : m_lost.footers);
        break;
    default:
        break;
    }
}

void Reader::destinationWord(Kw kw, const Token &t)
{
    GroupState &g = cur();
    switch (kw) {
    case Kw::FontTable:
        g.dest = Dest::FontTable;
        // Resets the entry being read; fonts already committed stay, while the colour table starts
        // over.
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
        // Text before the picture goes out first, as a run of its own.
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
        m_pn = PnState();
        break;
    case Kw::PnTxtB:
    case Kw::PnTxtA:
        // These are marker text only inside a \pn group; elsewhere their groups are skipped.
        g.dest = g.dest == Dest::Pn ? (kw == Kw::PnTxtB ? Dest::PnTextBefore : Dest::PnTextAfter)
                                    : Dest::Skip;
        break;
    case Kw::OffsetTwips:
        // Applies to the group around this one, where the run's other properties are.
        if (m_stack.size() >= 2 && t.hasParam)
            m_stack[m_stack.size() - 2].chr.offsetTwips = qBound(-MaxOffsetTwips, t.param, MaxOffsetTwips);
        g.dest = Dest::Skip;
        break;
    case Kw::Field:
        // A new field has no link until its instruction names one.
        g.fieldLink = -1;
        break;
    case Kw::FldInst:
        g.dest = Dest::FieldInst;
        g.role = OwnsFieldInst;
        m_fieldInst.clear();
        break;
    case Kw::FldRslt:
        // The result's text carries the link of the enclosing field.
        if (m_stack.size() >= 2 && m_stack[m_stack.size() - 2].fieldLink >= 0)
            g.chr.link = m_stack[m_stack.size() - 2].fieldLink;
        break;
    case Kw::ListTable:
        g.dest = Dest::ListTable;
        break;
    case Kw::ListOverrideTable:
        g.dest = Dest::OverrideTable;
        break;
    case Kw::Footnote:
        // Bytes gathered before the note are decoded now, ahead of anything the note adds.
        flushBytes();
        g.dest = Dest::Unkept;
        g.role = OwnsFootnote;
        m_noteIsEndnote = false;
        break;
    case Kw::Annotation:
    case Kw::Header:
    case Kw::Footer:
        g.dest = Dest::Unkept;
        g.role = kw == Kw::Annotation ? OwnsComment : kw == Kw::Header ? OwnsHeader : OwnsFooter;
        m_unkeptHasText = false;
        break;
    case Kw::Shape:
        m_shapeHasText = false;
        break;
    case Kw::ShapeInside:
        g.dest = Dest::Ignore;
        break;
    case Kw::ShapeText:
        // A text box's paragraphs stand where the box is anchored, apart from the text there.
        if (g.dest == Dest::Text || g.dest == Dest::Ignore) {
            if (m_paraHasContent)
                paragraph();
            g.dest = Dest::Text;
            g.role = OwnsBoxText;
            m_shapeHasText = true;
            m_swallowEmptyPar = true;
        }
        break;
    case Kw::ShapeResult:
        // What a shape looks like to readers that know no shapes: its text once more.
        if (m_shapeHasText)
            g.dest = Dest::Skip;
        break;
    case Kw::PnText:
    case Kw::SkipDest:
        g.dest = Dest::Skip;
        break;
    default: // shppict, upr, and list table words outside one: their content is read in place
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
    // A skipped destination still consumes \bin data, so its raw bytes are not read as tokens.
    if (g.dest == Dest::Skip) {
        if (kw == Kw::Bin)
            m_tok.binary(t.param);
        return;
    }
    if (kw != Kw::U && kw != Kw::Bin)
        m_ucSkip = 0;

    if (kw == Kw::Unknown) {
        // An unknown word after \* skips its whole group; without \* the word is ignored.
        if (starred)
            g.dest = Dest::Skip;
        return;
    }
    if (kw == Kw::Bin) {
        if (g.dest == Dest::Picture) {
            const std::string_view bytes = m_tok.binary(t.param);
            // Data past MaxPictureBytes is read and dropped.
            const qsizetype room = MaxPictureBytes - m_pictData.size();
            m_pictData.append(bytes.data(), qMin<qsizetype>(room, qsizetype(bytes.size())));
        } else {
            m_tok.binary(t.param);
        }
        return;
    }

    switch (g.dest) {
    case Dest::ListTable:
    case Dest::OverrideTable:
    case Dest::LevelText:
        listWord(kw, t);
        return;
    case Dest::Unkept:
        if (kw == Kw::FtnAlt)
            m_noteIsEndnote = true;
        else if (kw == Kw::U)
            m_unkeptHasText = true;
        else if (kw == Kw::Pict || kw == Kw::SkipDest)
            g.dest = Dest::Skip;
        return;
    case Dest::Ignore:
        // Inside a shape only shape words act, and any other destination is skipped.
        if (kw == Kw::ShapeText || kw == Kw::ShapeInside || kw == Kw::Shape)
            destinationWord(kw, t);
        else if (isDestination(kw))
            g.dest = Dest::Skip;
        return;
    default:
        break;
    }
    if (isDestination(kw)) {
        destinationWord(kw, t);
        return;
    }

    switch (g.dest) {
    case Dest::FontTable:
        if (kw == Kw::F) {
            // Each \f commits the entry before it, whose name may not have ended with ';'.
            commitFont();
            m_fontNumber = t.param;
            m_fontCharset = -1;
            m_fontCpg = 0;
        } else if (kw == Kw::FCharset) {
            m_fontCharset = t.param;
        } else if (kw == Kw::Cpg) {
            m_fontCpg = t.param;
        } else if (kw == Kw::U) {
            m_fontName.append(QChar(char16_t(t.param)));
            m_ucSkip = g.uc;
        }
        return;
    case Dest::ColourTable:
        // Components are bounded to 0–255; an entry with none of them set becomes "no colour" in
        // commitColour.
        if (kw == Kw::Red || kw == Kw::Green || kw == Kw::Blue) {
            const int v = qBound(0, t.param, 255);
            (kw == Kw::Red ? m_red : kw == Kw::Green ? m_green : m_blue) = v;
            m_colourSet = true;
        }
        return;
    case Dest::Picture:
        switch (kw) {
        case Kw::PngBlip:
            m_pict.kind = PictureInfo::Png;
            break;
        case Kw::JpegBlip:
            m_pict.kind = PictureInfo::Jpeg;
            break;
        case Kw::DiBitmap:
            m_pict.kind = PictureInfo::Dib;
            break;
        case Kw::Metafile:
            m_pict.kind = PictureInfo::Metafile;
            break;
        case Kw::PicW:
            m_pict.width = t.param;
            break;
        case Kw::PicH:
            m_pict.height = t.param;
            break;
        case Kw::PicWGoal:
            m_pict.goalWidth = t.param;
            break;
        case Kw::PicHGoal:
            m_pict.goalHeight = t.param;
            break;
        case Kw::PicScaleX:
            m_pict.scaleX = t.param;
            break;
        case Kw::PicScaleY:
            m_pict.scaleY = t.param;
            break;
        default:
            break;
        }
        return;
    case Dest::Pn:
        switch (kw) {
        case Kw::PnLvlBlt:
            m_pn.bullet = true;
            break;
        case Kw::PnLvlBody:
            m_pn.bullet = false;
            break;
        case Kw::PnLvl:
            // \pnlvl counts from 1: \pnlvl3 is level 2, bounded to 0–8.
            m_pn.level = qBound(0, t.param - 1, MaxLevels - 1);
            break;
        case Kw::PnLvlCont:
            m_pn.continued = true;
            break;
        case Kw::PnStart:
            m_pn.start = qBound(0, t.param, 32767);
            break;
        case Kw::PnStyle:
            // The exact word decides the style, because every \pn style word maps to the same
            // keyword.
            m_pn.style = t.word == "pnucrm"    ? QTextListFormat::ListUpperRoman
                         : t.word == "pnlcrm"  ? QTextListFormat::ListLowerRoman
                         : t.word == "pnucltr" ? QTextListFormat::ListUpperAlpha
                         : t.word == "pnlcltr" ? QTextListFormat::ListLowerAlpha
                                               : QTextListFormat::ListDecimal;
            break;
        default:
            break;
        }
        return;
    case Dest::PnTextBefore:
    case Dest::PnTextAfter:
    case Dest::FieldInst:
        if (kw == Kw::U) {
            const int code = t.param < 0 ? t.param + 65536 : t.param;
            character(QChar(char16_t(code)));
            m_ucSkip = g.uc;
        } else if (kw == Kw::Tab) {
            character(u'\t');
        }
        return;
    case Dest::Text:
        textWord(kw, t);
        return;
    default:
        return;
    }
}

void Reader::listWord(Kw kw, const Token &t)
{
    GroupState &g = cur();
    if (g.dest == Dest::LevelText) {
        if (kw == Kw::U) {
            const int code = t.param < 0 ? t.param + 65536 : t.param;
            m_levelText += QChar(char16_t(code));
            m_ucSkip = g.uc;
        }
        return;
    }
    if (g.dest == Dest::OverrideTable) {
        switch (kw) {
        case Kw::ListOverride:
            // The pair is reset here and stored by endOfGroup when this \listoverride group
            // closes.
            g.role = OwnsOverride;
            m_overrideList = m_overrideLs = 0;
            break;
        case Kw::ListId:
            m_overrideList = t.param;
            break;
        case Kw::Ls:
            m_overrideLs = t.param;
            break;
        default:
            if (isDestination(kw))
                g.dest = Dest::Skip;
            break;
        }
        return;
    }
    switch (kw) {
    case Kw::List:
        g.role = OwnsList;
        m_list = ListDef();
        m_levelIndex = -1;
        break;
    case Kw::ListLevel:
        g.role = OwnsListLevel;
        // Levels are numbered in the order they appear in the \list.
        ++m_levelIndex;
        m_levelNfc = 0;
        m_levelStart = 1;
        m_levelText.clear();
        break;
    case Kw::LevelNfc:
        m_levelNfc = t.param;
        break;
    case Kw::LevelStartAt:
        m_levelStart = qBound(0, t.param, 32767);
        break;
    case Kw::LevelText:
        g.dest = Dest::LevelText;
        break;
    case Kw::ListId:
        m_list.id = t.param;
        break;
    default:
        if (isDestination(kw))
            g.dest = Dest::Skip;
        break;
    }
}

void Reader::commitLevel()
{
    // A \listlevel past the ninth, or level text read outside one, is dropped.
    if (m_levelIndex < 0 || m_levelIndex >= MaxLevels)
        return;
    LevelDef &l = m_list.levels[size_t(m_levelIndex)];
    const lists::LevelText text = lists::splitLevelText(m_levelText, m_levelIndex);
    l.defined = true;
    l.start = m_levelStart;
    l.style = lists::styleOfNfc(m_levelNfc, text.text);
    // Code 255 with blank marker text shows nothing, so its paragraphs are no list items.
    l.none = m_levelNfc == 255 && text.text.trimmed().isEmpty();
    // Bullets take their marker from the style; only numbered levels keep a prefix and suffix, and
    // the suffix only when the text places this level's number.
    if (!textformat::isBulletStyle(l.style)) {
        l.prefix = text.prefix;
        l.suffix = text.hasNumber ? text.suffix : QString();
    }
}

void Reader::textWord(Kw kw, const Token &t)
{
    GroupState &g = cur();
    CharState &c = g.chr;
    ParaState &p = g.para;
    // A word without a parameter, or with a nonzero one, switches on: \b and \b1 turn bold on, \b0
    // turns it off.
    const bool on = !t.hasParam || t.param != 0;
    switch (kw) {
    case Kw::Deff:
        m_defaultFont = t.param;
        // The cached font code page is dropped whenever the default font or the document code page
        // changes.
        m_cpFont = INT_MIN;
        break;
    case Kw::AnsiCpg:
        m_docCodePage = codepages::isKnown(t.param) ? t.param : codepages::Ansi;
        m_cpFont = INT_MIN;
        break;
    case Kw::Pc:
        m_docCodePage = 437;
        m_cpFont = INT_MIN;
        break;
    case Kw::Pca:
        m_docCodePage = 850;
        m_cpFont = INT_MIN;
        break;
    case Kw::Mac:
        m_docCodePage = 10000;
        m_cpFont = INT_MIN;
        break;
    case Kw::FootnoteNumbers:
        m_footnoteStyle = noteStyle(t.word);
        break;
    case Kw::EndnoteNumbers:
        m_endnoteStyle = noteStyle(t.word);
        break;
    case Kw::FtnStart:
        m_footnoteStart = qBound(0, t.param, 32767);
        break;
    case Kw::AftnStart:
        m_endnoteStart = qBound(0, t.param, 32767);
        break;
    case Kw::ChFtn:
        flushBytes();
        if (m_noteMarkPending)
            emitNoteMark(false, false);
        // The mark waits for a \footnote group so that it can be numbered with it; an earlier mark
        // still waiting is emitted first, and the mark keeps the formatting in force at \chftn.
        m_noteMarkPending = true;
        m_noteMarkState = c;
        break;
    case Kw::Uc:
        g.uc = qBound(0, t.param, 16);
        break;
    case Kw::U: {
        const int code = t.param < 0 ? t.param + 65536 : t.param;
        // Codes still outside 0–65535 after negatives are wrapped, e.g. 70000, become U+FFFD.
        character(code >= 0 && code <= 0xFFFF ? QChar(char16_t(code)) : QChar(QChar::ReplacementCharacter));
        m_ucSkip = g.uc;
        break;
    }
    case Kw::F:
        c.font = t.param;
        break;
    case Kw::Plain: {
        const int link = c.link;
        c = CharState();
        c.link = link; // \plain inside a link's result resets its look, not the link
        break;
    }
    case Kw::B:
        c.bold = on;
        break;
    case Kw::I:
        c.italic = on;
        break;
    case Kw::Ul:
        c.underline = on;
        break;
    case Kw::UlNone:
        c.underline = false;
        break;
    case Kw::Strike:
        c.strike = on;
        break;
    case Kw::Fs:
        c.halfPoints = t.param > 0 ? qMin(t.param, MaxHalfPoints) : 24;
        break;
    case Kw::Cf:
        c.colour = t.param;
        break;
    case Kw::Up:
        c.offsetTwips = qBound(0, t.hasParam ? t.param : 6, MaxOffsetTwips / 10) * 10;
        break;
    case Kw::Dn:
        c.offsetTwips = -qBound(0, t.hasParam ? t.param : 6, MaxOffsetTwips / 10) * 10;
        break;
    case Kw::Super:
        c.offsetTwips = SuperSubTwips;
        break;
    case Kw::Sub:
        c.offsetTwips = -SuperSubTwips;
        break;
    case Kw::NoSuperSub:
        c.offsetTwips = 0;
        break;
    case Kw::Pard:
        p = ParaState();
        // \pard also leaves the table; a following \intbl puts the paragraph back in it.
        g.inTable = false;
        break;
    case Kw::InTable:
        g.inTable = true;
        break;
    case Kw::Itap:
        // Any nesting depth above zero is in the table; nested levels are not told apart here.
        g.inTable = t.param > 0;
        break;
    case Kw::Ql:
        p.props.alignment = Qt::AlignLeft;
        break;
    case Kw::Qc:
        p.props.alignment = Qt::AlignHCenter;
        break;
    case Kw::Qr:
        p.props.alignment = Qt::AlignRight;
        break;
    case Kw::Qj:
        p.props.alignment = Qt::AlignJustify;
        break;
    case Kw::Li:
        p.props.leftTwips = qBound(-MaxIndentTwips, t.param, MaxIndentTwips);
        break;
    case Kw::Fi:
        p.props.firstLineTwips = qBound(-MaxIndentTwips, t.param, MaxIndentTwips);
        break;
    case Kw::Ls:
        p.ls = qMax(0, t.param);
        break;
    case Kw::Ilvl:
        p.ilvl = qBound(0, t.param, MaxLevels - 1);
        break;
    case Kw::Par:
        paragraph();
        break;
    case Kw::Sect:
    case Kw::Page:
        softParagraph();
        break;
    case Kw::Trowd:
        // A row begins: its content is in the table even where a writer leaves out \intbl.
        m_cellx.clear();
        m_rowLeft = 0;
        g.inTable = true;
        break;
    case Kw::TrLeft:
        m_rowLeft = qBound(-MaxIndentTwips, t.param, MaxIndentTwips);
        break;
    case Kw::Cellx:
        if (m_cellx.size() < size_t(MaxCells))
            m_cellx.push_back(qBound(-MaxIndentTwips, t.param, 10 * MaxIndentTwips));
        break;
    case Kw::Cell:
        // beginRow first, so that a row whose first cell is empty still opens.
        beginRow();
        endCell();
        break;
    case Kw::Row:
        if (m_inRow)
            endRow();
        break;
    // A table inside a table keeps its text: cells apart by tabs, rows as paragraphs.
    case Kw::NestCell:
        character(u'\t');
        m_lastWasCellTab = true;
        break;
    case Kw::NestRow:
        // The tab added by the last \nestcell is removed, so "a\tb\t" ends the row as "a\tb".
        if (m_lastWasCellTab && !m_text.empty() && m_text.back() == u'\t')
            m_text.pop_back();
        m_lastWasCellTab = false;
        paragraph();
        break;
    case Kw::Line:
        character(QChar(QChar::LineSeparator));
        break;
    case Kw::Tab:
        character(u'\t');
        break;
    case Kw::EmDash:
        character(QChar(0x2014));
        break;
    case Kw::EnDash:
        character(QChar(0x2013));
        break;
    case Kw::LQuote:
        character(QChar(0x2018));
        break;
    case Kw::RQuote:
        character(QChar(0x2019));
        break;
    case Kw::LDblQuote:
        character(QChar(0x201C));
        break;
    case Kw::RDblQuote:
        character(QChar(0x201D));
        break;
    case Kw::Bullet:
        character(QChar(0x2022));
        break;
    case Kw::EnSpace:
        character(QChar(0x2002));
        break;
    case Kw::EmSpace:
        character(QChar(0x2003));
        break;
    default:
        break;
    }
}

void Reader::symbol(char c)
{
    GroupState &g = cur();
    // \* is recorded even in skipped destinations; word() clears it there.
    if (c == '*') {
        g.ignorable = true;
        return;
    }
    if (g.dest == Dest::Skip || g.dest == Dest::Picture)
        return;
    // A fallback character may be an escaped symbol; a backslash-newline is not counted as one and
    // still ends a paragraph.
    if (m_ucSkip > 0 && c != '\n') {
        --m_ucSkip;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        character(QChar(c));
        break;
    case '~':
        character(QChar(0x00A0));
        break;
    case '-':
        character(QChar(0x00AD));
        break;
    case '_':
        character(QChar(0x2011));
        break;
    case '\n':
        // Only in text; elsewhere it is dropped.
        if (g.dest == Dest::Text)
            paragraph();
        break;
    default:
        break;
    }
}

int Reader::codePage()
{
    // A negative font means the \deff font; the lookup is cached until another font is asked for,
    // or until a font definition or a \deff or code-page word resets m_cpFont.
    const int font = cur().chr.font < 0 ? m_defaultFont : cur().chr.font;
    if (font != m_cpFont) {
        m_cpFont = font;
        const int cp = m_fontCodePages.value(font, -1);
        m_cpValue = cp < 0 ? m_docCodePage : cp;
    }
    return m_cpValue;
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
    // Hex in level text keeps codes 0–8 as placeholders; other bytes are read as code page 1252.
    if (d == Dest::LevelText) {
        // Codes below 9 stand for the numbers of the levels.
        m_levelText += byte < 9 ? QChar(char16_t(byte)) : cp1252::toUnicode(byte);
        return;
    }
    if (d != Dest::Text) {
        character(cp1252::toUnicode(byte));
        return;
    }
    const int cp = codePage();
    // Consecutive \'hh tokens are gathered in 256-byte chunks; appendBytes joins chunks of the
    // same code page and formatting, so a lead byte and its trail byte split by a chunk's end
    // still decode as one character.
    if (cp != codepages::Ansi) {
        char buffer[256];
        qsizetype count = 0;
        do {
            buffer[count++] = char(byte);
            if (count == qsizetype(std::size(buffer))) {
                appendBytes(buffer, count, cp);
                count = 0;
            }
        } while (m_tok.nextHex(byte));
        appendBytes(buffer, count, cp);
        return;
    }
    // Every code page 1252 font, symbol fonts included, takes \'hh as that code page: the
    // document holds those characters and its legacy font draws them. Legacy-font text is
    // long runs of \'hh; the whole run is decoded here, nothing between its bytes can change
    // the destination or the formatting.
    char16_t buffer[256];
    qsizetype count = 0;
    do {
        const char16_t u = cp1252::toUnicode(byte).unicode();
        // Control codes go one by one through character(), which turns vertical tab into a line
        // separator and drops the rest; what was gathered so far is appended first to keep the
        // order.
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
    if (g.dest == Dest::Skip || g.dest == Dest::Pn || g.dest == Dest::Ignore)
        return;
    // In picture hex, characters that are not hex digits, such as line breaks, are skipped, and an
    // odd digit waits in m_pictNibble for the next text token.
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
                // Stops once MaxPictureBytes is reached.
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
    if (g.dest == Dest::Text) {
        const int cp = codePage();
        // Fast path: printable ASCII in code page 1252 is widened byte by byte; it needs no
        // gathered bytes, which would otherwise come out after this text.
        if (cp == codepages::Ansi && m_bytes.isEmpty() && isPlainAscii(text)) {
            startContent();
            if (!(m_textState == g.chr))
                flushText();
            m_textState = g.chr;
            const size_t at = m_text.size();
            m_text.resize(at + text.size());
            char16_t *d = m_text.data() + at;
            for (char c : text)
                *d++ = static_cast<unsigned char>(c);
            m_lastWasCellTab = false;
            contentAdded();
            return;
        }
        // Other code pages gather bytes for flushBytes; text in any other destination goes
        // character by character through code page 1252.
        if (cp != codepages::Ansi) {
            appendBytes(text.data(), qsizetype(text.size()), cp);
            return;
        }
    }
    for (char ch : text)
        character(cp1252::toUnicode(static_cast<unsigned char>(ch)));
}

void Reader::character(QChar ch)
{
    // Destinations other than text collect characters into their own buffers; only Text goes on to
    // the run.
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
    case Dest::PnTextBefore:
        m_pn.before += ch;
        return;
    case Dest::PnTextAfter:
        m_pn.after += ch;
        return;
    case Dest::FieldInst:
        m_fieldInst += ch;
        return;
    case Dest::LevelText:
        m_levelText += ch;
        return;
    case Dest::Unkept:
        if (!ch.isSpace())
            m_unkeptHasText = true;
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
    // A paragraph separator character ends the paragraph as \par does.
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
    appendTextAs(chars, count, cur().chr);
}

void Reader::appendTextAs(const char16_t *chars, qsizetype count, const CharState &state)
{
    if (count == 0)
        return;
    // Gathered bytes come before these characters in the file, so they are decoded first.
    if (!m_bytes.isEmpty())
        flushBytes();
    startContent();
    appendRaw(chars, count, state);
}

void Reader::appendRaw(const char16_t *chars, qsizetype count, const CharState &state)
{
    // A change of formatting ends the run.
    if (!(m_textState == state))
        flushText();
    m_textState = state;
    m_text.append(chars, size_t(count));
    m_lastWasCellTab = false;
    contentAdded();
}

void Reader::appendBytes(const char *bytes, qsizetype count, int codePage)
{
    if (count == 0)
        return;
    startContent();
    // Bytes of another code page or formatting are decoded before the new ones join.
    if (!m_bytes.isEmpty() && (codePage != m_bytesCodePage || !(m_bytesState == cur().chr)))
        flushBytes();
    m_bytesCodePage = codePage;
    m_bytesState = cur().chr;
    m_bytes.append(bytes, count);
    contentAdded();
}

void Reader::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    // Decoded text is filtered as character() filters it, except that a paragraph separator is
    // dropped instead of ending the paragraph.
    const QString decoded = codepages::decode(m_bytes, m_bytesCodePage);
    m_bytes.clear();
    std::u16string kept;
    kept.reserve(size_t(decoded.size()));
    for (QChar ch : decoded) {
        const char16_t u = ch.unicode();
        if (u < 0x20 && u != u'\t')
            continue;
        if (u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1
            || u == QChar::ObjectReplacementCharacter)
            continue;
        kept += u;
    }
    if (!kept.empty())
        appendRaw(kept.data(), qsizetype(kept.size()), m_bytesState);
}

void Reader::flushText()
{
    if (!m_bytes.isEmpty())
        flushBytes();
    if (m_text.empty())
        return;
    // The text points into m_text, which is cleared right after the call.
    m_out.text(QString::fromRawData(reinterpret_cast<const QChar *>(m_text.data()), qsizetype(m_text.size())),
               resolve(m_textState));
    m_text.clear();
}

void Reader::placeContent()
{
    // Table content with no row open starts a row; content outside the table after its rows closes
    // the table.
    if (cur().inTable) {
        beginRow();
        return;
    }
    flushText();
    m_out.endTable();
    m_tableOpen = false;
}

void Reader::beginRow()
{
    // Once per row: later calls do nothing until endRow.
    if (m_inRow)
        return;
    flushText();
    m_out.beginRow(int(m_cellx.size()));
    m_inRow = true;
    m_tableOpen = true;
    m_cellHasContent = false;
}

void Reader::endCell()
{
    if (m_noteMarkPending)
        emitNoteMark(false, false);
    flushText();
    // A paragraph mark held just before \cell becomes the cell's end instead of an extra empty
    // paragraph.
    const ParaProps props = m_cellParagraphPending ? m_cellParagraphProps : paraProps(cur().para);
    m_cellParagraphPending = false;
    m_out.endCell(props);
    m_cellHasContent = false;
    m_paraHasContent = false;
    m_lastWasCellTab = false;
}

void Reader::endRow()
{
    flushText();
    // Content or a held mark after the last \cell forms one more cell.
    if (m_cellHasContent || m_cellParagraphPending)
        endCell(); // text after the last \cell
    std::vector<int> edges;
    edges.reserve(m_cellx.size());
    // Edges are taken relative to \trleft; e.g. \trleft-108 and \cellx1000 give 1108.
    for (int x : m_cellx)
        edges.push_back(x - m_rowLeft);
    m_out.endRow(edges);
    m_inRow = false;
    m_paraHasContent = false;
}

ParaProps Reader::paraProps(const ParaState &s) const
{
    ParaProps p = s.props;
    if (s.ls > 0) {
        const auto o = m_overrides.constFind(s.ls);
        const auto def = o == m_overrides.cend() ? m_lists.cend() : m_lists.constFind(*o);
        // An \ls with no override, no list or no such level is still an item, keeping its id and
        // level with the default disc style.
        if (def == m_lists.cend() || !def->levels[size_t(s.ilvl)].defined) {
            p.list.id = s.ls; // a list the file does not describe: bullets
            p.list.level = s.ilvl;
            return p;
        }
        const LevelDef &l = def->levels[size_t(s.ilvl)];
        if (l.none)
            return p;
        p.list.id = s.ls;
        p.list.level = s.ilvl;
        p.list.style = l.style;
        p.list.start = l.start;
        p.list.prefix = l.prefix;
        p.list.suffix = l.suffix;
    } else if (s.pn >= 0 && size_t(s.pn) < m_pns.size()) {
        const PnState &pn = m_pns[size_t(s.pn)];
        p.list.id = -1; // the older form: one list for items that follow each other
        p.list.level = pn.level;
        if (pn.bullet) {
            // A \pn bullet's kind comes from its before-text; a numbered \pn takes its style,
            // start and texts as given.
            p.list.style = lists::bulletStyle(pn.before);
        } else {
            p.list.style = pn.style;
            p.list.start = pn.start;
            p.list.prefix = pn.before;
            p.list.suffix = pn.after;
        }
    }
    return p;
}

void Reader::paragraph()
{
    if (m_noteMarkPending)
        emitNoteMark(false, false);
    // Right at the edge of a text box, one empty paragraph mark is dropped; a mark after content
    // goes on.
    if (m_swallowEmptyPar) {
        m_swallowEmptyPar = false;
        if (!m_paraHasContent)
            return;
    }
    // In a table the mark is held, and a mark held before it is emitted now; endCell uses the held
    // properties if \cell follows.
    if (m_inRow || cur().inTable) {
        beginContent();
        flushCellParagraph();
        flushText();
        m_cellParagraphPending = true;
        m_cellParagraphProps = paraProps(cur().para);
        m_paraHasContent = false;
        return;
    }
    beginContent();
    emitParagraph(paraProps(cur().para));
}

void Reader::emitParagraph(const ParaProps &props)
{
    // A held cell paragraph ends first, so paragraphs keep the file's order.
    flushCellParagraph();
    flushText();
    m_lastWasCellTab = false;
    m_paraHasContent = false;
    // Within a row the cell now counts as having content, so endRow closes it as a cell.
    if (m_inRow)
        m_cellHasContent = true;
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

// The reference mark of a footnote or endnote stays in the text as the number readers show.
void Reader::emitNoteMark(bool endnote, bool counted)
{
    m_noteMarkPending = false;
    // When counted is false, no note group has counted this mark yet; e.g. with two footnotes
    // counted and a start of 1, it shows 3.
    const int count = endnote ? m_lost.endnotes : m_lost.footnotes;
    const int number = (endnote ? m_endnoteStart : m_footnoteStart) + count - (counted ? 1 : 0);
    const QString text = textformat::numberText(endnote ? m_endnoteStyle : m_footnoteStyle, number);
    appendTextAs(reinterpret_cast<const char16_t *>(text.utf16()), text.size(), m_noteMarkState);
}

void Reader::commitFont()
{
    const QString name = m_fontName.trimmed();
    // The first definition of a font number wins, and a font with a blank name is not recorded.
    if (m_fontNumber >= 0 && !name.isEmpty() && !m_fonts.contains(m_fontNumber)
        && m_fonts.size() < qsizetype(MaxDefinitions)) {
        m_fonts.insert(m_fontNumber, name);
        int cp = -1; // the document's
        // \cpg takes precedence over \fcharset; charset 1, a font with neither, or a charset
        // forCharset leaves at -1 uses the document's code page.
        if (m_fontCpg > 0)
            cp = codepages::isKnown(m_fontCpg) ? m_fontCpg : codepages::Ansi;
        else if (m_fontCharset >= 0 && m_fontCharset != 1)
            cp = codepages::forCharset(m_fontCharset, -1);
        if (cp >= 0 && !codepages::isKnown(cp))
            cp = codepages::Ansi;
        m_fontCodePages.insert(m_fontNumber, cp);
        // Cached lookups may name this font.
        m_cpFont = INT_MIN;
    }
    m_fontName.clear();
}

void Reader::commitColour()
{
    // Each ';' adds one entry, so indices match \cf numbers; an entry without components is
    // nullopt, and runs using it get no colour. Past 4096 entries nothing is added.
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
    // Placed like text, so a picture in a cell opens the row; afterwards the data buffer is
    // replaced to release its memory.
    startContent();
    flushText();
    const Picture pic = decodePicture(m_pictData, m_pict);
    m_out.picture(pic.image, pic.displayPixels, pictureKey(m_pictData, pic.image));
    contentAdded();
    m_pictData = QByteArray();
    m_pictNibble = -1;
}

CharProps Reader::resolve(const CharState &s) const
{
    CharProps p;
    // A font missing from the table falls back to the default font; with neither, the family stays
    // empty.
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
    // A colour index out of range, or one naming an empty entry, leaves hasColour false.
    if (s.colour >= 0 && size_t(s.colour) < m_colours.size() && m_colours[s.colour]) {
        p.hasColour = true;
        p.colour = *m_colours[s.colour];
    }
    p.offsetTwips = s.offsetTwips;
    if (s.link >= 0 && size_t(s.link) < m_links.size())
        p.link = m_links[size_t(s.link)];
    return p;
}

} // namespace

// Each call parses with a fresh Reader.
LostContent parse(std::string_view data, Output &out)
{
    return Reader(data, out).run();
}

} // namespace rtf
