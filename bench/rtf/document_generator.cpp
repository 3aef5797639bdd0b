/*
 * Builds synthetic RTF byte strings of at least a requested size from a seeded random generator,
 * so the same seed and size always give the same bytes. Generator writes long body paragraphs with
 * frequent formatting runs plus occasional bulleted paragraphs and centred headings;
 * ParagraphGenerator writes short paragraphs with at most one bold or coloured word. Both mix
 * plain words with escaped high code page bytes and append whole paragraphs until the size is
 * reached, then close the outer group.
 */
#include "document_generator.h"

#include <QRandomGenerator>

namespace rtfbench {
namespace {

// "amar" appears twice, so it is picked twice as often as any other word.
const char *const Words[] = {
    "amar",   "sonar",   "bangla",   "ami",       "tomay",  "bhalobashi", "chirodin", "tomar",
    "akash",  "batash",  "amar",     "prane",     "bajay",  "bashi",      "the",      "of",
    "and",    "report",  "letter",   "meeting",   "school", "village",    "river",    "market",
    "season", "harvest", "office",   "committee", "year",   "people",     "road",     "water",
    "house",  "family",  "children", "teacher",   "doctor", "book",
};

// Code page bytes a legacy Bengali font draws as letters and signs.
const unsigned char HighBytes[] = {0x80, 0x85, 0x8A, 0x91, 0x92, 0x93, 0x94, 0x96, 0x97, 0x99,
                                   0xA1, 0xA9, 0xB0, 0xB7, 0xC0, 0xC7, 0xC9, 0xD1, 0xDF, 0xE0,
                                   0xE7, 0xE8, 0xE9, 0xEA, 0xF1, 0xF3, 0xF6, 0xFC, 0xFF};

class Generator
{
public:
    explicit Generator(quint32 seed) : m_random(seed) { }

    // The size is checked only between paragraphs, so the output overshoots by up to a paragraph
    // plus the closing brace, and a bytes value smaller than the header gives just the header and
    // "}".
    QByteArray run(qsizetype bytes)
    {
        m_out.reserve(bytes + 4096);
        m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset0 "
                 "AdarshaLipiNormal;}{\\f1\\fnil\\fcharset0 Arial;}{\\f2\\fnil\\fcharset2 "
                 "Symbol;}}\n{\\colortbl ;\\red192\\green0\\blue0;\\red0\\green0\\blue255;"
                 "\\red0\\green128\\blue0;}\n\\viewkind4\\uc1\n";
        while (m_out.size() < bytes)
            paragraph();
        m_out += "}\n";
        return m_out;
    }

private:
    int pick(int n) { return int(m_random.bounded(n)); }

    // kind is 0 to 19: 0 (1 in 20) is a centred bold heading of 3 to 8 words that returns early; 1
    // to 3 a bulleted paragraph of 60 to 259 characters; 4 a justified and the rest a plain
    // paragraph of 200 to 699.
    void paragraph()
    {
        const int kind = pick(20);
        if (kind == 0) {
            m_out += "\\pard\\qc\\f1\\fs32\\b ";
            words(3 + pick(6));
            m_out += "\\b0\\par\n";
            return;
        }
        if (kind <= 3) {
            m_out += "\\pard{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0"
                     "{\\pntxtb\\'B7}}\\fi-360\\li720\\f0\\fs28 ";
            runs(60 + pick(200));
        } else {
            m_out += kind == 4 ? "\\pard\\qj\\f0\\fs28 " : "\\pard\\f0\\fs28 ";
            runs(200 + pick(500));
        }
        m_out += "\\par\n";
    }

    // Characters of text in runs of tens of characters, each with its own formatting change.
    void runs(int characters)
    {
        // written counts the bytes words() appends, escapes and punctuation included, so one
        // escaped byte counts four; the loop stops only once characters is reached, so the last
        // run overshoots. change values 6 and 7 leave a run unformatted.
        int written = 0;
        while (written < characters) {
            const int change = pick(8);
            const char *on = "", *off = "";
            switch (change) {
            case 0:
                on = "\\b ";
                off = "\\b0 ";
                break;
            case 1:
                on = "\\i ";
                off = "\\i0 ";
                break;
            case 2:
                on = "\\cf1 ";
                off = "\\cf0 ";
                break;
            case 3:
                on = "\\fs36 ";
                off = "\\fs28 ";
                break;
            case 4:
                on = "\\ul ";
                off = "\\ulnone ";
                break;
            case 5:
                on = "\\cf2\\b ";
                off = "\\cf0\\b0 ";
                break;
            default:
                break;
            }
            // Each run is closed by its off word before the next opens, so formatting never nests.
            m_out += on;
            const qsizetype before = m_out.size();
            words(2 + pick(8));
            written += int(m_out.size() - before);
            m_out += off;
        }
    }

    void words(int n)
    {
        for (int i = 0; i < n; ++i) {
            if (i)
                m_out += ' ';
            // One word in four is a legacy-font word of 3 to 8 characters: a lowercase letter 1
            // time in 3, otherwise a HighBytes entry written as \' and two hex digits from its
            // high and low nibbles.
            if (pick(4) == 0) {
                // A word of the legacy font: mostly high code page bytes.
                const int len = 3 + pick(6);
                for (int k = 0; k < len; ++k) {
                    if (pick(3) == 0) {
                        m_out += char('a' + pick(26));
                    } else {
                        static const char hex[] = "0123456789abcdef";
                        const unsigned char b = HighBytes[pick(int(std::size(HighBytes)))];
                        m_out += "\\'";
                        m_out += hex[b >> 4];
                        m_out += hex[b & 15];
                    }
                }
            } else {
                m_out += Words[pick(int(std::size(Words)))];
            }
        }
        // One word group in six ends with a comma or full stop and a space.
        if (pick(6) == 0)
            m_out += pick(2) ? ", " : ". ";
        else
            m_out += ' ';
    }

    QRandomGenerator m_random;
    QByteArray m_out;
};

// Short paragraphs as the rich-edit control writes a document typed in the program.
class ParagraphGenerator
{
public:
    explicit ParagraphGenerator(quint32 seed) : m_random(seed) { }

    QByteArray run(qsizetype bytes)
    {
        m_out.reserve(bytes + 4096);
        m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil"
                 "\\fcharset0 AdarshaLipiNormal;}{\\f1\\fnil\\fcharset0 Arial;}}\n{\\colortbl ;"
                 "\\red192\\green0\\blue0;}\n\\viewkind4\\uc1\n";
        while (m_out.size() < bytes)
            paragraph();
        m_out += "}\n";
        return m_out;
    }

private:
    int pick(int n) { return int(m_random.bounded(n)); }

    void paragraph()
    {
        m_out += pick(10) == 0 ? "\\pard\\qc\\f0\\fs32 " : "\\pard\\f0\\fs32 ";
        const int characters = 35 + pick(50);
        int written = 0;
        bool changed = false;
        while (written < characters) {
            // Most paragraphs have a second run: a bold or coloured word.
            if (!changed && written > 10 && pick(3) == 0) {
                const bool bold = pick(2);
                m_out += bold ? "\\b " : "\\cf1 ";
                written += word();
                m_out += bold ? "\\b0 " : "\\cf0 ";
                changed = true;
                continue;
            }
            written += word();
        }
        m_out += "\\par\n";
    }

    // A word of the legacy font: code page letters, one in eight above 0x7F written as \'hh.
    int word()
    {
        static const char hex[] = "0123456789abcdef";
        // Length 2 to 7, a lowercase letter 7 times in 8; the result len + 1 counts each escape as
        // one character plus the trailing space.
        const int len = 2 + pick(6);
        for (int k = 0; k < len; ++k) {
            if (pick(8) != 0) {
                m_out += char('a' + pick(26));
            } else {
                const unsigned char b = HighBytes[pick(int(std::size(HighBytes)))];
                m_out += "\\'";
                m_out += hex[b >> 4];
                m_out += hex[b & 15];
            }
        }
        m_out += ' ';
        return len + 1;
    }

    QRandomGenerator m_random;
    QByteArray m_out;
};

} // namespace

// A fresh generator per call, so each call starts from the seed alone.
QByteArray makeParagraphDocument(qsizetype bytes, quint32 seed)
{
    return ParagraphGenerator(seed).run(bytes);
}

QByteArray makeDocument(qsizetype bytes, quint32 seed)
{
    return Generator(seed).run(bytes);
}

} // namespace rtfbench
