/*
 * Keeps the undo and redo history of one RichTextBox without copying its text. attach routes each
 * edit to noteEdit, which appends it to m_log, and each change to recordChange, which pushes a
 * snapshot naming the current log size as its version. snapshotText reads any stretch of an older
 * version back by replaying the later log entries. undo and redo compare the lengths of two
 * snapshots, then remove the extra characters or fetch the missing ones through
 * undo::changedStretch. Meanwhile they clear m_recording, so their own edits are logged but never
 * become snapshots.
 */
#include "document/undo_manager.h"

#include "editor/rich_text_box.h"

#include <algorithm>

UndoManager::UndoManager(QObject *parent) : QObject(parent) { }

void UndoManager::attach(RichTextBox *text)
{
    m_text = text;
    connect(text, &RichTextBox::textEdited, this, &UndoManager::noteEdit);
    connect(text, &RichTextBox::changed, this, &UndoManager::recordChange);
    // The first snapshot is the base that undo never removes: undo needs at least two entries, the
    // current one and the one to return to.
    recordChange();
}

void UndoManager::noteEdit(int pos, const QString &removed, int addedLength)
{
    // An edit that removes and adds nothing would only add a version identical to the one before.
    if (removed.isEmpty() && addedLength == 0)
        return;
    m_log.push_back(Edit{pos, addedLength, removed});
}

void UndoManager::recordChange()
{
    if (!m_recording)
        return;
    // A newly recorded change makes the undone snapshots unreachable.
    m_redo.clear();
    m_undo.append(UndoSnapshot{m_text->selectionStart(), m_text->textLength(), version()});
    emit changeRecorded();
}

QString UndoManager::snapshotText(const UndoSnapshot &snapshot, int start, int length) const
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
    std::vector<Piece> pieces{{false, start, length, QString()}};
    std::vector<Piece> next;
    // Each pass maps the pieces through one later edit. Example: [2, 5) is wanted, and a later
    // edit at 3 removed "xy" and inserted 4 characters (shift 2). The piece splits into [2, 3),
    // still to be read from the text, and the literal "xy"; nothing lay past the removed end at 5.
    for (qsizetype v = snapshot.version; v < version(); ++v) {
        const Edit &e = m_log[size_t(v)];
        const int removedEnd = e.pos + int(e.removed.size());
        const int shift = e.addedLength - int(e.removed.size());
        next.clear();
        for (Piece &p : pieces) {
            // Literal pieces are final, and a piece ending at or before the edit keeps its
            // positions.
            if (p.literal || p.pos + p.length <= e.pos) {
                next.push_back(std::move(p));
                continue;
            }
            // A piece wholly at or after the removed characters only moves by the inserted count
            // minus the removed count.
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
            // For a pure insertion the removed stretch is empty, so this literal is empty and the
            // piece is just split around the inserted characters.
            next.push_back({true, 0, b - a, e.removed.mid(a - e.pos, b - a)});
            if (end > removedEnd)
                next.push_back({false, removedEnd + shift, end - removedEnd, QString()});
        }
        pieces.swap(next);
    }
    QString out;
    out.reserve(length);
    for (const Piece &p : pieces)
        out += p.literal ? p.text : m_text->textRange(p.pos, p.length);
    return out;
}

qsizetype UndoManager::memoryBytes() const
{
    // Counts the log's capacity, plus two bytes per UTF-16 unit and a flat 16 for each non-empty
    // removed string.
    qsizetype bytes = qsizetype(m_log.capacity() * sizeof(Edit));
    for (const Edit &e : m_log)
        if (!e.removed.isEmpty())
            bytes += e.removed.capacity() * 2 + 16;
    return bytes + (m_undo.capacity() + m_redo.capacity()) * qsizetype(sizeof(UndoSnapshot));
}

void UndoManager::restoreStretch(int at, const QString &chars)
{
    m_text->setSelectionStart(at);
    m_text->replaceSelection(chars);
    m_text->setSelectionStart(at);
    // More than one character, other than a lone CR LF line break, is left selected; a single
    // character or line break leaves the caret just after it.
    if (chars.size() > 1 && chars != QLatin1String("\r\n"))
        m_text->setSelectionLength(int(chars.size()));
    else
        m_text->setSelectionStart(at + int(chars.size()));
}

void UndoManager::undo()
{
    const qsizetype n = m_undo.size();
    if (!m_text || n <= 1 || !m_recording)
        return;
    m_recording = false;
    const UndoSnapshot last = m_undo.at(n - 1);
    const UndoSnapshot prev = m_undo.at(n - 2);
    if (prev.textLength < last.textLength) {
        // The change inserted d characters ending at the caret: take them out again.
        const int d = last.textLength - prev.textLength;
        m_text->hideSelection(true);
        m_text->select(std::max(0, last.selStart - d), d);
        m_text->replaceSelection(QString());
        m_text->hideSelection(false);
    } else {
        // The change removed characters at the caret: put back those of the older text.
        const QString chars = undo::changedStretch(
            prev.textLength, [&](int s, int l) { return snapshotText(prev, s, l); }, last.textLength,
            [&](int s, int l) { return snapshotText(last, s, l); },
            last.selStart + 1 + (prev.textLength - last.textLength));
        // Example: previous length 12, last 9, caret 4 give d = 3 and startSearch = 8, so
        // changedStretch reads [4, 7) of the previous version, which goes back in at 4. Equal
        // lengths give an empty string and leave the caret where it was.
        restoreStretch(last.selStart, chars);
    }
    m_redo.append(last);
    m_undo.removeLast();
    m_recording = true;
}

void UndoManager::redo()
{
    if (!m_text || m_redo.isEmpty() || !m_recording)
        return;
    m_recording = false;
    const UndoSnapshot item = m_redo.last();
    const int current = m_text->textLength();
    if (item.textLength < current) {
        m_text->select(item.selStart, current - item.textLength);
        m_text->replaceSelection(QString());
    } else {
        const int d = item.textLength - current;
        const QString chars = undo::changedStretch(
            current, [&](int s, int l) { return m_text->textRange(s, l); }, item.textLength,
            [&](int s, int l) { return snapshotText(item, s, l); }, item.selStart + 1);
        // Example: text 10 long, snapshot 13 long with caret 7 give d = 3 and startSearch = 8, so
        // [4, 7) of the snapshot's version is read and inserted at 4.
        restoreStretch(std::max(0, item.selStart - d), chars);
    }
    m_undo.append(item);
    m_redo.removeLast();
    m_recording = true;
}

namespace undo {

QString changedStretch(int firstLength, const TextReader &readFirst, int secondLength,
                       const TextReader &readSecond, int startSearch)
{
    const bool secondLonger = secondLength >= firstLength;
    const int d = std::abs(secondLength - firstLength);
    if (d == 0)
        return QString();
    const int start = std::max(0, startSearch - d - 1); // 1-based startSearch - d, as 0-based
    return secondLonger ? readSecond(start, d) : readFirst(start, d);
}

} // namespace undo
