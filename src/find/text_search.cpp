/*
 * Implements the piece-wise search declared in the header. findForward and findBackward walk a
 * Haystack one piece at a time and run QStringView::indexOf or lastIndexOf inside each piece, then
 * copy only a short window across the join to catch matches that straddle it. accepted() applies
 * the whole-word rule by looking one character either side through charAt. findAll chains
 * findForward calls, and read() assembles a range from several pieces, both for the join windows
 * and for callers.
 */
#include "find/text_search.h"

#include <algorithm>

namespace textsearch {
namespace {

Qt::CaseSensitivity sensitivity(const Options &options)
{
    return options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// Asks for the piece holding pos and indexes into it relative to where that piece starts, so pos
// must lie in [0, size()).
QChar charAt(const Haystack &text, qsizetype pos)
{
    qsizetype start = 0;
    const QStringView piece = text.pieceAt(pos, &start);
    return piece.at(pos - start);
}

// In whole-word mode a match passes only when neither the character before it nor the one after it
// is a word character; either edge of the text counts as a boundary.
bool accepted(const Haystack &text, qsizetype pos, qsizetype length, const Options &options)
{
    if (!options.wholeWord)
        return true;
    if (pos > 0 && isWordCharacter(charAt(text, pos - 1)))
        return false;
    return pos + length >= text.size() || !isWordCharacter(charAt(text, pos + length));
}

} // namespace

bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII uses Qt's letter-or-number test, so ASCII punctuation ends a word; from 0x80 up only
    // white space and U+FFFC do.
    if (u < 0x80)
        return c.isLetterOrNumber();
    return !c.isSpace() && u != QChar::ObjectReplacementCharacter;
}

QString read(const Haystack &text, qsizetype pos, qsizetype length)
{
    // Both clamps keep the loop inside the text: with size 10, pos 8 and length 5, it reads 2
    // characters.
    pos = std::clamp<qsizetype>(pos, 0, text.size());
    length = std::clamp<qsizetype>(length, 0, text.size() - pos);
    QString out;
    out.reserve(length);
    while (length > 0) {
        qsizetype start = 0;
        const QStringView piece = text.pieceAt(pos, &start);
        // Takes the smaller of what is still wanted and what remains of this piece from pos
        // onwards.
        const qsizetype take = std::min(length, start + piece.size() - pos);
        out.append(piece.mid(pos - start, take));
        pos += take;
        length -= take;
    }
    return out;
}

qsizetype findForward(const Haystack &text, QStringView needle, qsizetype from, qsizetype to,
                      const Options &options)
{
    const qsizetype n = needle.size();
    const Qt::CaseSensitivity cs = sensitivity(options);
    from = std::max<qsizetype>(from, 0);
    to = std::min(to, text.size());
    if (n == 0)
        return -1;
    // Stops once fewer than n characters remain before `to`, since no match could fit.
    for (qsizetype pos = from; to - pos >= n;) {
        qsizetype start = 0;
        const QStringView piece = text.pieceAt(pos, &start);
        const qsizetype end = std::min(start + piece.size(), to);
        const QStringView inside = piece.mid(pos - start, end - pos);
        for (qsizetype i = inside.indexOf(needle, 0, cs); i >= 0; i = inside.indexOf(needle, i + 1, cs))
            if (accepted(text, pos + i, n, options))
                return pos + i;
        // Matches that begin in this piece and end in a later one.
        if (end < to && n > 1) {
            // The window starts n - 1 characters before the join, or at pos if that is later, and
            // runs n - 1 past it, capped at `to`. With n = 3 and a join at 10 it covers [8, 12).
            // Only hits starting before `end` are kept, because later ones are found by the next
            // piece's own scan.
            const qsizetype w0 = std::max(pos, end - (n - 1));
            const QString window = read(text, w0, std::min(end + n - 1, to) - w0);
            for (qsizetype i = window.indexOf(needle, 0, cs); i >= 0 && w0 + i < end;
                 i = window.indexOf(needle, i + 1, cs))
                if (accepted(text, w0 + i, n, options))
                    return w0 + i;
        }
        pos = end;
    }
    return -1;
}

qsizetype findBackward(const Haystack &text, QStringView needle, qsizetype from, qsizetype to,
                       const Options &options)
{
    const qsizetype n = needle.size();
    const Qt::CaseSensitivity cs = sensitivity(options);
    from = std::max<qsizetype>(from, 0);
    to = std::min(to, text.size());
    if (n == 0)
        return -1;
    // A search backwards from index i - 1; lastIndexOf would take -1 as "from the end".
    auto before = [&](QStringView in, qsizetype i) { return i > 0 ? in.lastIndexOf(needle, i - 1, cs) : -1; };
    // Visits pieces right to left: pieceAt(pos - 1) gives the piece holding the last character
    // still in range, which is then clipped on the left to `from`.
    for (qsizetype pos = to; pos - from >= n;) {
        qsizetype start = 0;
        const QStringView piece = text.pieceAt(pos - 1, &start);
        const qsizetype begin = std::max(start, from);
        const QStringView inside = piece.mid(begin - start, pos - begin);
        for (qsizetype i = inside.lastIndexOf(needle, cs); i >= 0; i = before(inside, i))
            if (accepted(text, begin + i, n, options))
                return begin + i;
        // Matches that begin in an earlier piece and end in this one.
        if (begin > from && n > 1) {
            // Mirrors the forward window: it covers [begin - (n - 1), begin + n - 1), clipped to
            // [from, pos), and keeps only hits that start before `begin`.
            const qsizetype w0 = std::max(from, begin - (n - 1));
            const QString window = read(text, w0, std::min(pos, begin + n - 1) - w0);
            for (qsizetype i = window.lastIndexOf(needle, cs); i >= 0; i = before(window, i))
                if (w0 + i < begin && accepted(text, w0 + i, n, options))
                    return w0 + i;
        }
        pos = begin;
    }
    return -1;
}

std::vector<qsizetype> findAll(const Haystack &text, QStringView needle, const Options &options)
{
    std::vector<qsizetype> out;
    if (needle.isEmpty())
        return out;
    // Each search resumes at the end of the previous match, so matches never overlap: needle "aa"
    // in "aaaa" gives 0 and 2.
    for (qsizetype pos = findForward(text, needle, 0, text.size(), options); pos >= 0;
         pos = findForward(text, needle, pos + needle.size(), text.size(), options))
        out.push_back(pos);
    return out;
}

} // namespace textsearch
