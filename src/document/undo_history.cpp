/*
 * Keeps a log of text edits and the undo and redo snapshots that point into it by version. textOf
 * rebuilds any stretch of an older version by carrying it forward through the later edits. Change
 * picks out the stretch by which two versions' lengths differ.
 */
#include "document/undo_history.h"

#include <algorithm>

void UndoHistory::noteEdit(int pos, const QString &removed, int addedLength)
{
    // An edit that neither removes nor adds anything is not logged, so it uses no version.
    if (removed.isEmpty() && addedLength == 0)
        return;
    m_log.push_back(Edit{pos, addedLength, removed});
}

UndoElement UndoHistory::snapshot(int selStart, int textLength) const
{
    return UndoElement{selStart, textLength, version()};
}

QString UndoHistory::textOf(const UndoElement &element, int start, int length,
                            const TextReader &current) const
{
    if (length <= 0)
        return QString();
    // Pieces of the wanted stretch: either still in the text (at a position of the version
    // reached so far) or already known because a later edit removed them.
    struct Piece
    {
        bool literal;
        int pos;
        int length;
        QString text;
    };
    // Example: old text "abcdef", stretch (1, 3) = "bcd", then an edit at 2 that removes "cd" and
    // adds 1 character; the piece splits into (1, 1), still in the text, and the literal "cd",
    // giving the current character at 1 followed by "cd".
    std::vector<Piece> pieces{{false, start, length, QString()}};
    std::vector<Piece> next;
    for (qsizetype v = element.Version; v < version(); ++v) {
        const Edit &e = m_log[size_t(v)];
        const int removedEnd = e.pos + int(e.removed.size());
        const int shift = e.addedLength - int(e.removed.size());
        next.clear();
        for (Piece &p : pieces) {
            // Pieces already known, or wholly before the edit, are not touched by it.
            if (p.literal || p.pos + p.length <= e.pos) {
                next.push_back(std::move(p));
                continue;
            }
            // Pieces wholly after the removed part move by the change in length.
            if (p.pos >= removedEnd) {
                p.pos += shift;
                next.push_back(std::move(p));
                continue;
            }
            const int end = p.pos + p.length;
            if (p.pos < e.pos)
                next.push_back({false, p.pos, e.pos - p.pos, QString()});
            const int a = std::max(p.pos, e.pos);
            const int b = std::min(end, removedEnd);
            next.push_back({true, 0, b - a, e.removed.mid(a - e.pos, b - a)});
            if (end > removedEnd)
                next.push_back({false, removedEnd + shift, end - removedEnd, QString()});
        }
        pieces.swap(next);
    }
    QString out;
    out.reserve(length);
    for (const Piece &p : pieces)
        out += p.literal ? p.text : current(p.pos, p.length);
    return out;
}

qsizetype UndoHistory::logBytes() const
{
    // An estimate: the log's storage, each removed string at 2 bytes per character of capacity
    // plus 16, and both snapshot stacks.
    qsizetype bytes = qsizetype(m_log.capacity() * sizeof(Edit));
    for (const Edit &e : m_log)
        if (!e.removed.isEmpty())
            bytes += e.removed.capacity() * 2 + 16;
    return bytes + (UndoStack.capacity() + RedoStack.capacity()) * qsizetype(sizeof(UndoElement));
}

QString Change(int firstLength, const std::function<QString(int, int)> &readFirst,
               int secondLength, const std::function<QString(int, int)> &readSecond,
               int startSearch)
{
    const bool secondLonger = secondLength >= firstLength;
    const int d = std::abs(secondLength - firstLength);
    // Equal lengths give an empty string; otherwise d characters are read from the longer text,
    // e.g. startSearch 6 with d 3 reads from 2.
    if (d == 0)
        return QString();
    const int start = std::max(0, startSearch - d - 1); // 1-based startSearch - d, as 0-based
    return secondLonger ? readSecond(start, d) : readFirst(start, d);
}
