#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// Finding a text in a document without copying the document: the search reads the text in the
// pieces it is kept in and asks each piece with QStringView::indexOf, looking across the joins
// only where a match could straddle one. A match is a match of characters: code page 1252
// text (Bengali typed in the legacy encoding) is found exactly as it was typed.
namespace textsearch {

struct Options
{
    bool matchCase = true;
    bool wholeWord = false;
};

// A text read in pieces, as a document keeps it. Positions count characters from 0.
class Haystack
{
public:
    virtual ~Haystack() = default;
    virtual qsizetype size() const = 0;
    // The piece holding `pos` (0 <= pos < size()) and, in `start`, where that piece begins.
    // Pieces are never empty.
    virtual QStringView pieceAt(qsizetype pos, qsizetype *start) const = 0;
};

// One string as one piece.
class StringHaystack : public Haystack
{
public:
    explicit StringHaystack(QStringView text) : m_text(text) { }
    qsizetype size() const override { return m_text.size(); }
    QStringView pieceAt(qsizetype, qsizetype *start) const override
    {
        *start = 0;
        return m_text;
    }

private:
    QStringView m_text;
};

// Whether `c` belongs to a word, for whole-word matching. In the display font every character
// from 0x80 up is a letter or a sign of a letter (the soft hyphen and the dashes included), so
// only white space, paragraph and line breaks, embedded objects and ASCII punctuation end a
// word.
bool isWordCharacter(QChar c);

// The first match that starts at or after `from` and ends at or before `to`; -1 when none.
qsizetype findForward(const Haystack &text, QStringView needle, qsizetype from, qsizetype to,
                      const Options &options);
// The last match that starts at or after `from` and ends at or before `to`; -1 when none.
qsizetype findBackward(const Haystack &text, QStringView needle, qsizetype from, qsizetype to,
                       const Options &options);
// Every match, left to right, none overlapping the one before.
std::vector<qsizetype> findAll(const Haystack &text, QStringView needle, const Options &options);

// Characters [pos, pos + length) of `text`, clipped to it.
QString read(const Haystack &text, qsizetype pos, qsizetype length);

} // namespace textsearch
