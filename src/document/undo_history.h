#pragma once

#include "document/undo_element.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

// The undo and redo history of one document window. Every change of the text is logged as
// (position, removed characters, number of inserted characters); a snapshot is a version of
// that log. So a snapshot costs the size of its change, and the text of any snapshot can still
// be read back, stretch by stretch: from the current text, undoing the logged edits made since.
class UndoHistory
{
public:
    // Reads `length` characters of the current text from `start`.
    using TextReader = std::function<QString(int start, int length)>;

    QList<UndoElement> UndoStack;
    QList<UndoElement> RedoStack;

    // Every edit of the text, recorded or not (Undo and Redo edit the text too).
    void noteEdit(int pos, const QString &removed, int addedLength);
    // A snapshot of the current text.
    UndoElement snapshot(int selStart, int textLength) const;
    qsizetype version() const { return qsizetype(m_log.size()); }

    // Characters [start, start + length) of the text as it was in `element`.
    QString textOf(const UndoElement &element, int start, int length, const TextReader &current) const;

    // Approximate memory held by the log, in bytes.
    qsizetype logBytes() const;

private:
    struct Edit
    {
        int pos;
        int addedLength;
        QString removed;
    };
    std::vector<Edit> m_log; // m_log[i] turns version i into version i + 1
};

// Of two texts, the longer (the second when equal) gives the `d` characters that start at the
// 1-based position startSearch - d, d being the difference of their lengths. Texts are given by
// their lengths and a reader, since the history does not keep them whole; a start before the
// beginning is taken as the beginning.
QString Change(int firstLength, const std::function<QString(int, int)> &readFirst,
               int secondLength, const std::function<QString(int, int)> &readSecond,
               int startSearch);
