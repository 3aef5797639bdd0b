#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class RichTextBox;

// One undo step: the caret position right after a change and the length of the text then. The
// text itself is not copied: `version` names the state of the text in the manager's edit log,
// from which any stretch of it can be read back.
struct UndoSnapshot
{
    int selStart = 0;
    int textLength = 0;
    qsizetype version = 0;
};

// The undo and redo history of one text control. Every change of the text takes a snapshot
// (while recording); Undo and Redo repair only the stretch that changed between two snapshots,
// so the rest of the text keeps its formatting. Positions count in the control's Text (CR LF).
//
// Every edit is logged as (position, removed characters, number of inserted characters), so a
// snapshot costs the size of its change and the text of any snapshot can still be read back,
// stretch by stretch: from the current text, undoing the logged edits made since.
class UndoManager : public QObject
{
    Q_OBJECT
public:
    explicit UndoManager(QObject *parent = nullptr);

    // Follows the edits and changes of `text` from now on; the current text is the first
    // snapshot.
    void attach(RichTextBox *text);

    // Each does nothing when there is nothing to undo or redo, or while the other is running.
    void undo();
    void redo();

    const QList<UndoSnapshot> &undoStack() const { return m_undo; }
    const QList<UndoSnapshot> &redoStack() const { return m_redo; }

    // Characters [start, start + length) of the text as it was at `snapshot`.
    QString snapshotText(const UndoSnapshot &snapshot, int start, int length) const;
    // Approximate memory held by the history, in bytes.
    qsizetype memoryBytes() const;

signals:
    // A change of the text was recorded (not one made by Undo or Redo).
    void changeRecorded();

private:
    struct Edit
    {
        int pos;
        int addedLength;
        QString removed;
    };

    void noteEdit(int pos, const QString &removed, int addedLength);
    void recordChange();
    qsizetype version() const { return qsizetype(m_log.size()); }
    // Inserts `chars` at `at`, then selects them or leaves the caret after them.
    void restoreStretch(int at, const QString &chars);

    RichTextBox *m_text = nullptr;
    bool m_recording = true;
    QList<UndoSnapshot> m_undo;
    QList<UndoSnapshot> m_redo;
    std::vector<Edit> m_log; // m_log[i] turns version i into version i + 1
};

namespace undo {

// Reads `length` characters of a text from `start`.
using TextReader = std::function<QString(int start, int length)>;

// Of two texts, the longer (the second when equal) gives the `d` characters that start at the
// 1-based position startSearch - d, d being the difference of their lengths. Texts are given by
// their lengths and a reader, since the history does not keep them whole; a start before the
// beginning is taken as the beginning.
QString changedStretch(int firstLength, const TextReader &readFirst, int secondLength,
                       const TextReader &readSecond, int startSearch);

} // namespace undo
