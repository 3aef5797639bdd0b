/*
 * Builds, once, a fixed open-addressing table from RTF control words to their Kw values and
 * answers lookups from it. makeTable adds the known words, several spellings sharing one Kw, then
 * the destinations whose contents are skipped, all as Kw::SkipDest. keyword looks a word up in the
 * single static table. slotOf picks a word's first slot from its length and a few of its
 * characters, and both add and find probe forward from there, wrapping at the table's end; a word
 * not in the table comes back as Kw::Unknown.
 */
#include "rtf/keywords.h"

#include <array>
#include <utility>
#include <vector>

namespace rtf {
namespace {

// Open addressing over a cheap hash: the reader looks up every control word, and a general
// string hash costs more than the rest of the tokenizing.
constexpr size_t TableSize = 2048;

// The start slot mixes the length with the first, last and middle bytes, plus the second byte for
// words over two characters, masked to the power-of-two size. For "b": 1*131 + 98*31 + 98*7 + 98*3
// = 4149, and 4149 & 2047 = 53. For "par": 393 + 3472 + 798 + 291 + 97*17 = 6603, slot 459. It
// reads w[0], so the word must not be empty.
size_t slotOf(std::string_view w)
{
    const size_t n = w.size();
    return (n * 131 + size_t(static_cast<unsigned char>(w[0])) * 31
            + size_t(static_cast<unsigned char>(w[n - 1])) * 7
            + size_t(static_cast<unsigned char>(w[n / 2])) * 3
            + (n > 2 ? size_t(static_cast<unsigned char>(w[1])) * 17 : 0))
           & (TableSize - 1);
}

// Each slot holds a view of a word and its keyword; a slot counts as free while its keyword is
// Kw::Unknown, so a word added with that keyword would leave its slot looking free.
class Table
{
public:
    // Linear probing to the first free slot; a word already present keeps its first keyword and a
    // repeat is ignored.
    void add(std::string_view w, Kw kw)
    {
        size_t i = slotOf(w);
        while (m_slots[i].second != Kw::Unknown) {
            if (m_slots[i].first == w)
                return;
            // The mask wraps the probe from the last slot back to slot 0.
            i = (i + 1) & (TableSize - 1);
        }
        m_slots[i] = {w, kw};
    }
    // Stops at the word or at the first free slot, whose Kw::Unknown is the miss result. The loop
    // has no other exit, so the table must always keep a free slot; the words added here are far
    // fewer than 2048.
    Kw find(std::string_view w) const
    {
        // Answered before slotOf, which reads the first character.
        if (w.empty())
            return Kw::Unknown;
        for (size_t i = slotOf(w);; i = (i + 1) & (TableSize - 1)) {
            const auto &slot = m_slots[i];
            if (slot.second == Kw::Unknown || slot.first == w)
                return slot.second;
        }
    }

private:
    // Views, not copies: every word added must outlive the table, as the string literals here do.
    std::array<std::pair<std::string_view, Kw>, TableSize> m_slots{};
};

// Several spellings share one Kw (listtext with pntext, the header and footer variants, the
// underline styles), and a lookup cannot tell them apart.
Table makeTable()
{
    const std::vector<std::pair<std::string_view, Kw>> words = {
        {"fonttbl", Kw::FontTable},
        {"colortbl", Kw::ColourTable},
        {"pict", Kw::Pict},
        {"pn", Kw::Pn},
        {"pntext", Kw::PnText},
        {"listtext", Kw::PnText},
        {"shppict", Kw::ShpPict},
        {"field", Kw::Field},
        {"fldrslt", Kw::FldRslt},
        {"upr", Kw::Upr},
        {OffsetWord, Kw::OffsetTwips},
        {"fldinst", Kw::FldInst},
        {"pntxtb", Kw::PnTxtB},
        {"pntxta", Kw::PnTxtA},
        {"listtable", Kw::ListTable},
        {"listoverridetable", Kw::ListOverrideTable},
        {"list", Kw::List},
        {"listlevel", Kw::ListLevel},
        {"leveltext", Kw::LevelText},
        {"levelnumbers", Kw::LevelNumbers},
        {"listoverride", Kw::ListOverride},
        {"footnote", Kw::Footnote},
        {"annotation", Kw::Annotation},
        {"header", Kw::Header},
        {"headerl", Kw::Header},
        {"headerr", Kw::Header},
        {"headerf", Kw::Header},
        {"footer", Kw::Footer},
        {"footerl", Kw::Footer},
        {"footerr", Kw::Footer},
        {"footerf", Kw::Footer},
        {"shp", Kw::Shape},
        {"shpinst", Kw::ShapeInside},
        {"shpgrp", Kw::ShapeInside},
        {"do", Kw::ShapeInside},
        {"shptxt", Kw::ShapeText},
        {"dptxbxtext", Kw::ShapeText},
        {"shprslt", Kw::ShapeResult},
        {"deff", Kw::Deff},
        {"uc", Kw::Uc},
        {"u", Kw::U},
        {"bin", Kw::Bin},
        {"ansicpg", Kw::AnsiCpg},
        {"pc", Kw::Pc},
        {"pca", Kw::Pca},
        {"mac", Kw::Mac},
        {"ftnnar", Kw::FootnoteNumbers},
        {"ftnnalc", Kw::FootnoteNumbers},
        {"ftnnauc", Kw::FootnoteNumbers},
        {"ftnnrlc", Kw::FootnoteNumbers},
        {"ftnnruc", Kw::FootnoteNumbers},
        {"aftnnar", Kw::EndnoteNumbers},
        {"aftnnalc", Kw::EndnoteNumbers},
        {"aftnnauc", Kw::EndnoteNumbers},
        {"aftnnrlc", Kw::EndnoteNumbers},
        {"aftnnruc", Kw::EndnoteNumbers},
        {"ftnstart", Kw::FtnStart},
        {"aftnstart", Kw::AftnStart},
        {"f", Kw::F},
        {"fcharset", Kw::FCharset},
        {"cpg", Kw::Cpg},
        {"listid", Kw::ListId},
        {"levelnfc", Kw::LevelNfc},
        {"levelnfcn", Kw::LevelNfc},
        {"levelstartat", Kw::LevelStartAt},
        {"ilvl", Kw::Ilvl},
        {"pnlvl", Kw::PnLvl},
        {"pnlvlcont", Kw::PnLvlCont},
        {"pndec", Kw::PnStyle},
        {"pnucrm", Kw::PnStyle},
        {"pnlcrm", Kw::PnStyle},
        {"pnucltr", Kw::PnStyle},
        {"pnlcltr", Kw::PnStyle},
        {"pnord", Kw::PnStyle},
        {"pncard", Kw::PnStyle},
        {"pnordt", Kw::PnStyle},
        {"pnstart", Kw::PnStart},
        {"ftnalt", Kw::FtnAlt},
        {"chftn", Kw::ChFtn},
        {"trowd", Kw::Trowd},
        {"trleft", Kw::TrLeft},
        {"cellx", Kw::Cellx},
        {"itap", Kw::Itap},
        {"nestcell", Kw::NestCell},
        {"nestrow", Kw::NestRow},
        {"red", Kw::Red},
        {"green", Kw::Green},
        {"blue", Kw::Blue},
        {"plain", Kw::Plain},
        {"b", Kw::B},
        {"i", Kw::I},
        {"ul", Kw::Ul},
        {"uld", Kw::Ul},
        {"uldb", Kw::Ul},
        {"uldash", Kw::Ul},
        {"uldashd", Kw::Ul},
        {"uldashdd", Kw::Ul},
        {"ulth", Kw::Ul},
        {"ulw", Kw::Ul},
        {"ulwave", Kw::Ul},
        {"ulhwave", Kw::Ul},
        {"ululdbwave", Kw::Ul},
        {"ulthd", Kw::Ul},
        {"ulthdash", Kw::Ul},
        {"ulldash", Kw::Ul},
        {"ulthldash", Kw::Ul},
        {"ulnone", Kw::UlNone},
        {"strike", Kw::Strike},
        {"striked", Kw::Strike},
        {"fs", Kw::Fs},
        {"cf", Kw::Cf},
        {"up", Kw::Up},
        {"dn", Kw::Dn},
        {"super", Kw::Super},
        {"sub", Kw::Sub},
        {"nosupersub", Kw::NoSuperSub},
        {"pard", Kw::Pard},
        {"ql", Kw::Ql},
        {"qc", Kw::Qc},
        {"qr", Kw::Qr},
        {"qj", Kw::Qj},
        {"qd", Kw::Qj},
        {"li", Kw::Li},
        {"lin", Kw::Li},
        {"fi", Kw::Fi},
        {"ls", Kw::Ls},
        {"pnlvlblt", Kw::PnLvlBlt},
        {"pnlvlbody", Kw::PnLvlBody},
        {"intbl", Kw::InTable},
        {"par", Kw::Par},
        {"sect", Kw::Sect},
        {"page", Kw::Page},
        {"line", Kw::Line},
        {"tab", Kw::Tab},
        {"cell", Kw::Cell},
        {"row", Kw::Row},
        {"emdash", Kw::EmDash},
        {"endash", Kw::EnDash},
        {"lquote", Kw::LQuote},
        {"rquote", Kw::RQuote},
        {"ldblquote", Kw::LDblQuote},
        {"rdblquote", Kw::RDblQuote},
        {"bullet", Kw::Bullet},
        {"enspace", Kw::EnSpace},
        {"emspace", Kw::EmSpace},
        {"pngblip", Kw::PngBlip},
        {"jpegblip", Kw::JpegBlip},
        {"dibitmap", Kw::DiBitmap},
        {"wmetafile", Kw::Metafile},
        {"emfblip", Kw::Metafile},
        {"pmmetafile", Kw::Metafile},
        {"macpict", Kw::Metafile},
        {"wbitmap", Kw::Metafile},
        {"picw", Kw::PicW},
        {"pich", Kw::PicH},
        {"picwgoal", Kw::PicWGoal},
        {"pichgoal", Kw::PicHGoal},
        {"picscalex", Kw::PicScaleX},
        {"picscaley", Kw::PicScaleY},
    };
    Table t;
    // Known words go in before the skipped destinations; since add keeps the first entry, a word
    // in both lists would keep its keyword from here rather than Kw::SkipDest.
    for (const auto &[w, kw] : words)
        t.add(w, kw);
    // Destinations whose text is not part of the document even without \*.
    for (std::string_view skip : {"info",
                                  "stylesheet",
                                  "xe",
                                  "tc",
                                  "txe",
                                  "rxe",
                                  "revtbl",
                                  "rsidtbl",
                                  "generator",
                                  "themedata",
                                  "colorschememapping",
                                  "latentstyles",
                                  "datastore",
                                  "xmlnstbl",
                                  "bkmkstart",
                                  "bkmkend",
                                  "nonshppict",
                                  "objdata",
                                  "objclass",
                                  "template",
                                  "ftnsep",
                                  "ftnsepc",
                                  "aftnsep",
                                  "aftnsepc",
                                  "ftncn",
                                  "aftncn",
                                  "author",
                                  "operator",
                                  "title",
                                  "subject",
                                  "keywords",
                                  "comment",
                                  "doccomm",
                                  "company",
                                  "category",
                                  "manager",
                                  "hlinkbase",
                                  "private",
                                  "pgdsctbl",
                                  "userprops",
                                  "atnid",
                                  "atnauthor",
                                  "atndate",
                                  "atnref",
                                  "atrfstart",
                                  "atrfend",
                                  "fchars",
                                  "lchars",
                                  "ud",
                                  "filetbl",
                                  "sp",
                                  "sn",
                                  "sv",
                                  "pnseclvl",
                                  "mmathPr",
                                  "blipuid",
                                  "falt",
                                  "panose",
                                  "listpicture",
                                  "listname",
                                  "creatim",
                                  "revtim",
                                  "printim",
                                  "buptim",
                                  "nonesttables",
                                  "nesttableprops"})
        t.add(skip, Kw::SkipDest);
    return t;
}

} // namespace

// Unknown control words, and the empty word, give Kw::Unknown.
Kw keyword(std::string_view word)
{
    // Built on the first call; C++ initialises a function-local static once even with concurrent
    // callers, and the table is only read after that.
    static const Table table = makeTable();
    return table.find(word);
}

} // namespace rtf
