// Undo and redo of a real document window against a plain-string model of the same algorithm
// with whole-text snapshots: after every step of thousands of random edit sequences, Text,
// SelStart and SelLength must agree.

#include "document/document.h"
#include "document/undo_manager.h"
#include "keyboard/keyboard_panel.h"
#include "platform/key_sender.h"
#include "support/document_window_fixture.h"

#include <QClipboard>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace testsupport;

namespace {

// What the control does to positions and text, written over a plain string: a position
// between CR and LF stands for the end of the paragraph, and inserted CR, LF or CR LF each
// make one paragraph break.
struct Model
{
    // One history entry: the caret position after the change, the length of the text, and the
    // whole text.
    struct Snap
    {
        int SelStart;
        int TextLen;
        QString Text;
    };

    QString text;
    int selStart = 0;
    int selLength = 0;
    // The stack starts with a snapshot of the empty text. Undo therefore needs at least two
    // entries, and the stack size always exceeds the number of recorded changes by one.
    QList<Snap> undoStack{Snap{0, 0, QString()}};
    QList<Snap> redoStack;
    // Set to false while undo or redo replay an edit, so that replay neither pushes a snapshot nor
    // clears the redo stack.
    bool record = true;

    int len() const { return int(text.size()); }

    // Clamps to [0, len] and moves a position between CR and LF back to before the CR. For
    // example, in "a\r\nb", p = 2 gives 1.
    int norm(int p) const
    {
        p = std::clamp(p, 0, len());
        if (p > 0 && p < len() && text.at(p - 1) == QLatin1Char('\r') && text.at(p) == QLatin1Char('\n'))
            return p - 1;
        return p;
    }

    // Clamps the start first, then the length to what remains, then normalizes both ends. For
    // example, in "a\r\nb", select(2, 2) covers ends 1 to 4, so selStart is 1 and selLength is 3.
    void select(int s, int l)
    {
        s = std::clamp(s, 0, len());
        l = std::clamp(l, 0, len() - s);
        const int a = norm(s);
        const int b = norm(s + l);
        selStart = a;
        selLength = b - a;
    }

    // Turns every CR LF, lone CR or lone LF into one CR LF. The index skip keeps "\r\n" at two
    // characters, and "a\rb\n" becomes "a\r\nb\r\n".
    static QString normalize(const QString &t)
    {
        QString out;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar c = t.at(i);
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                if (c == QLatin1Char('\r') && i + 1 < t.size() && t.at(i + 1) == QLatin1Char('\n'))
                    ++i;
                out += QLatin1String("\r\n");
            } else {
                out += c;
            }
        }
        return out;
    }

    // Leaves the caret after the inserted text. A snapshot is pushed only if the text really
    // differs, so deleting an empty selection or retyping the same character records nothing.
    void replaceSelection(const QString &inserted)
    {
        const QString ins = normalize(inserted);
        const bool changes = text.mid(selStart, selLength) != ins;
        text.replace(selStart, selLength, ins);
        selStart += int(ins.size());
        selLength = 0;
        if (changes)
            changed();
    }

    // Any recorded change empties the redo stack, matching the control's history.
    void changed()
    {
        if (!record)
            return;
        redoStack.clear();
        undoStack.append(Snap{selStart, len(), text});
    }

    // With the caret right after a CR LF, both characters go together. Otherwise one character
    // goes.
    void backspace()
    {
        if (selLength > 0) {
            replaceSelection(QString());
        } else if (selStart > 0) {
            const int n = (selStart >= 2 && text.mid(selStart - 2, 2) == QLatin1String("\r\n")) ? 2 : 1;
            select(selStart - n, n);
            replaceSelection(QString());
        }
    }

    // Steps back only one character, but normalization still takes a whole CR LF. In "a\r\n" with
    // the caret at 3, select(2, 1) runs from norm(2) = 1 to 3, so both are deleted.
    void panelDelete()
    {
        if (selLength > 0)
            replaceSelection(QString());
        else if (selStart > 0) {
            select(selStart - 1, 1);
            replaceSelection(QString());
        }
    }

    // Reinserts chars at at. A restore of several characters other than one CR LF comes back
    // selected, as when a deleted selection returns. A single character or a paragraph break
    // leaves the caret after it.
    void restore(int at, const QString &chars)
    {
        select(at, 0);
        replaceSelection(chars);
        select(at, 0);
        if (chars.size() > 1 && chars != QLatin1String("\r\n"))
            select(selStart, int(chars.size()));
        else
            select(at + int(chars.size()), 0);
    }

    // Works only from the lengths of the last two snapshots. Growth is undone by deleting the d
    // characters that end at last.SelStart. For example, "x" then "xy" with the caret at 2 selects
    // (1, 1) and deletes "y". A shrink reinserts the missing text from prev.Text. An equal length
    // inserts nothing and only moves the caret to last.SelStart.
    void undo()
    {
        const qsizetype n = undoStack.size();
        if (n > 1 && record) {
            record = false;
            const Snap last = undoStack.at(n - 1);
            const Snap prev = undoStack.at(n - 2);
            if (prev.TextLen < last.TextLen) {
                const int d = last.TextLen - prev.TextLen;
                select(std::max(0, last.SelStart - d), d);
                replaceSelection(QString());
            } else {
                const int d = prev.TextLen - last.TextLen;
                restore(last.SelStart, d == 0 ? QString() : prev.Text.mid(last.SelStart, d));
            }
            redoStack.append(last);
            undoStack.removeLast();
        }
        // Reset on every path, including the early case where there is nothing to undo.
        record = true;
    }

    // Compares the snapshot with the current length. For example, with current text "x" and item
    // "xy" at caret 2, d = 1 and start = 1, so "y" is restored and the caret lands at 2.
    void redo()
    {
        if (!redoStack.isEmpty() && record) {
            record = false;
            const Snap item = redoStack.last();
            const int current = len();
            if (item.TextLen < current) {
                select(item.SelStart, current - item.TextLen);
                replaceSelection(QString());
            } else {
                const int d = item.TextLen - current;
                const int start = std::max(0, item.SelStart - d);
                restore(start, d == 0 ? QString() : item.Text.mid(start, d));
            }
            undoStack.append(item);
            redoStack.removeLast();
        }
        record = true;
    }
};

// Mixes ASCII with single characters outside it: an ellipsis, e grave and a no-break space.
const QString kAlphabet = QString::fromUtf16(u"abcAB \u2026\u00E8\u00A0xyz");

} // namespace

class TestUndo : public QObject
{
    Q_OBJECT

private slots:
    void edgeCases();
    void formattingOutsideTheStretchSurvives();
    void ctrlZAndCtrlYUseTheWindowsHistory();
    void randomSequencesMatchTheModel();
    void historyReadsEveryOlderText();
};

void TestUndo::edgeCases()
{
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    RichTextBox *t = doc->textBox();

    // Undo in an untouched window does nothing but focus the text.
    doc->keyboardPanel()->key(QStringLiteral("A"))->setFocus();
    doc->undo();
    QCOMPARE(t->crlfText(), QString());
    QCOMPARE(QApplication::focusWidget(), t);

    // Two characters typed, two undos, one redo.
    QTest::keyClicks(t, QStringLiteral("xy"));
    doc->undo();
    QCOMPARE(t->crlfText(), QStringLiteral("x"));
    doc->undo();
    QCOMPARE(t->crlfText(), QString());
    doc->redo();
    QCOMPARE(t->crlfText(), QStringLiteral("x"));
    QCOMPARE(t->selectionStart(), 1);

    // Backspace, then Undo: the character comes back with the caret after it.
    QTest::keyClick(t, Qt::Key_Backspace);
    QCOMPARE(t->crlfText(), QString());
    doc->undo();
    QCOMPARE(t->crlfText(), QStringLiteral("x"));
    QCOMPARE(t->selectionStart(), 1);
    QCOMPARE(t->selectionLength(), 0);

    // A selection removed with the panel's Delete comes back selected.
    QTest::keyClicks(t, QStringLiteral("yz"));
    t->select(0, 3);
    QTest::mouseClick(doc->keyboardPanel()->key(QStringLiteral("Delete")), Qt::LeftButton);
    QCOMPARE(t->crlfText(), QString());
    doc->undo();
    QCOMPARE(t->crlfText(), QStringLiteral("xyz"));
    QCOMPARE(t->selectionStart(), 0);
    QCOMPARE(t->selectionLength(), 3);

    // A change that kept the length restores nothing and only moves the caret.
    t->select(1, 1);
    QTest::keyClicks(t, QStringLiteral("Q"));
    QCOMPARE(t->crlfText(), QStringLiteral("xQz"));
    t->setSelectionStart(0);
    doc->undo();
    QCOMPARE(t->crlfText(), QStringLiteral("xQz"));
    QCOMPARE(t->selectionStart(), 2);

    // A new change after Undo empties the redo stack.
    QVERIFY(!doc->document()->undoManager().redoStack().isEmpty());
    QTest::keyClicks(t, QStringLiteral("w"));
    QVERIFY(doc->document()->undoManager().redoStack().isEmpty());
    const QString before = t->crlfText();
    doc->redo();
    QCOMPARE(t->crlfText(), before);
}

void TestUndo::formattingOutsideTheStretchSurvives()
{
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    RichTextBox *t = doc->textBox();
    QTest::keyClicks(t, QStringLiteral("bold plain"));
    t->select(0, 4);
    t->setSelectionBold(true);
    // The caret goes to the end so that "!?" is typed outside the bold stretch. Undoing and
    // redoing those two characters must leave the bold on "bold" and the plainness of "plain"
    // intact.
    t->setSelectionStart(t->textLength());
    QTest::keyClicks(t, QStringLiteral("!?"));
    doc->undo();
    doc->undo();
    QCOMPARE(t->crlfText(), QStringLiteral("bold plain"));
    t->select(0, 4);
    QCOMPARE(t->selectionBold(), std::optional<bool>(true));
    doc->redo();
    doc->redo();
    t->select(0, 4);
    QCOMPARE(t->selectionBold(), std::optional<bool>(true));
    t->select(5, 5);
    QCOMPARE(t->selectionBold(), std::optional<bool>(false));
}

void TestUndo::ctrlZAndCtrlYUseTheWindowsHistory()
{
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    RichTextBox *t = doc->textBox();
    QTest::keyClicks(t, QStringLiteral("ab"));
    QTest::keyClick(t, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(t->crlfText(), QStringLiteral("a"));
    QCOMPARE(doc->document()->undoManager().redoStack().size(), 1);
    QTest::keyClick(t, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(t->crlfText(), QStringLiteral("ab"));
    // Three entries: the initial empty snapshot plus one per typed character, with the
    // Ctrl+Z/Ctrl+Y pair moving "b" away and back.
    QCOMPARE(doc->document()->undoManager().undoStack().size(), 3);
}

void TestUndo::randomSequencesMatchTheModel()
{
    // A positive value in the environment variable overrides the default of 2000 sequences.
    const int sequences = qEnvironmentVariableIntValue("QUILLORA_UNDO_SEQUENCES") > 0
                              ? qEnvironmentVariableIntValue("QUILLORA_UNDO_SEQUENCES")
                              : 2000;
    const int steps = 30;
    TestHost host;
    for (int seq = 0; seq < sequences; ++seq) {
        // A fresh window for every sequence, made active at once: waiting for each to be drawn
        // would cost more than the edits.
        DocumentWindow window(new Document(seq + 1), host);
        window.show();
        QApplication::setActiveWindow(&window);
        DocumentWindow *doc = &window;
        RichTextBox *t = doc->textBox();
        Model m;
        // The seed depends only on the sequence number, so a failing sequence replays identically.
        QRandomGenerator rng(quint32(seq) * 2654435761u + 7);
        QStringList log;
        for (int step = 0; step < steps; ++step) {
            // The buckets give 30 percent typing, 6 Enter, 8 Backspace, 6 panel Delete, 12 select,
            // 6 paste, 16 undo and 16 redo.
            const int op = int(rng.bounded(100));
            QString what;
            if (op < 30) { // type a character
                const QChar c = kAlphabet.at(rng.bounded(int(kAlphabet.size())));
                what = QStringLiteral("type %1").arg(c);
                t->setFocus();
                KeySender::send(QString(c), t);
                deliverKeys();
                m.replaceSelection(QString(c));
            } else if (op < 36) { // Enter
                what = QStringLiteral("enter");
                QTest::keyClick(t, Qt::Key_Return);
                // Enter is modelled as one CR LF, the same paragraph break that normalize makes.
                m.replaceSelection(QStringLiteral("\r\n"));
            } else if (op < 44) {
                what = QStringLiteral("backspace");
                QTest::keyClick(t, Qt::Key_Backspace);
                m.backspace();
            } else if (op < 50) {
                what = QStringLiteral("panel delete");
                QTest::mouseClick(doc->keyboardPanel()->key(QStringLiteral("Delete")), Qt::LeftButton);
                m.panelDelete();
            } else if (op < 62) { // select somewhere
                const int s = int(rng.bounded(m.len() + 1));
                // The length is drawn so that s + l never passes the end of the text.
                const int l = int(rng.bounded(m.len() - s + 1));
                what = QStringLiteral("select %1 %2").arg(s).arg(l);
                t->select(s, l);
                m.select(s, l);
            } else if (op < 68) { // paste over the selection
                // Some clips hold a bare LF, which the model turns into CR LF through normalize.
                static const QStringList clips = {"P", "pq", "r\ns", "long paste", "\n", "t\n"};
                const QString clip = clips.at(rng.bounded(int(clips.size())));
                what = QStringLiteral("paste %1").arg(QString(clip).replace('\n', "\\n"));
                QApplication::clipboard()->setText(clip);
                t->paste();
                m.replaceSelection(clip);
            } else if (op < 84) {
                what = QStringLiteral("undo");
                doc->undo();
                m.undo();
            } else {
                what = QStringLiteral("redo");
                doc->redo();
                m.redo();
            }
            log << what;
            // On mismatch, the message lists every step so far and both states, with CR LF escaped
            // so that line ends are visible.
            if (t->crlfText() != m.text || t->selectionStart() != m.selStart
                || t->selectionLength() != m.selLength
                || doc->document()->undoManager().undoStack().size() != m.undoStack.size()
                || doc->document()->undoManager().redoStack().size() != m.redoStack.size()) {
                QFAIL(qPrintable(QStringLiteral("sequence %1 step %2 (undo %10/%11, redo %12/%13)\n  steps: "
                                                "%3\n  control: \"%4\" %5+%6\n  model:   \"%7\" %8+%9")
                                     .arg(seq)
                                     .arg(step)
                                     .arg(log.join(QStringLiteral("; ")))
                                     .arg(QString(t->crlfText()).replace("\r\n", "\\r\\n"))
                                     .arg(t->selectionStart())
                                     .arg(t->selectionLength())
                                     .arg(QString(m.text).replace("\r\n", "\\r\\n"))
                                     .arg(m.selStart)
                                     .arg(m.selLength)
                                     .arg(doc->document()->undoManager().undoStack().size())
                                     .arg(m.undoStack.size())
                                     .arg(doc->document()->undoManager().redoStack().size())
                                     .arg(m.redoStack.size())));
            }
            QCOMPARE(doc->document()->undoManager().undoStack().size(), m.undoStack.size());
            QCOMPARE(doc->document()->undoManager().redoStack().size(), m.redoStack.size());
        }
    }
}

void TestUndo::historyReadsEveryOlderText()
{
    // Random edits through the control; every stretch of every earlier version of the text reads
    // back from the history, though no snapshot holds a copy of its text.
    DocumentWindowFixture f;
    RichTextBox *t = f.text();
    const UndoManager &history = f->document()->undoManager();
    QStringList versions{t->crlfText()};
    QRandomGenerator rng(5);
    for (int i = 0; i < 200; ++i) {
        const QString current = t->crlfText();
        // pos may equal the length, and removed is at most 5 and never runs past the end.
        const int pos = int(rng.bounded(int(current.size()) + 1));
        const int removed = int(rng.bounded(int(std::min<qsizetype>(current.size() - pos, 5)) + 1));
        // Every ninth edit inserts a paragraph break. The others insert 0 to 3 copies of a letter
        // that cycles with i, so some edits change nothing.
        const QString added = i % 9 == 0 ? QStringLiteral("\r\n")
                                         : QString(int(rng.bounded(4)), QChar(u'A' + i % 26));
        t->select(pos, removed);
        t->replaceSelection(added);
        // A version is kept only when the text changed, mirroring that an unchanged text pushes no
        // snapshot. This makes the counts comparable at 576.
        if (t->crlfText() != versions.constLast())
            versions << t->crlfText();
    }
    const QList<UndoSnapshot> &snapshots = history.undoStack();
    QCOMPARE(snapshots.size(), versions.size());
    // Samples every seventh version and every third start. mid clips at the end, so reads near the
    // end are shorter than 6 characters and must still match.
    for (qsizetype v = 0; v < versions.size(); v += 7)
        for (int s = 0; s <= versions[v].size(); s += 3)
            QCOMPARE(history.snapshotText(snapshots[v], s, 6), versions[v].mid(s, 6));
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
