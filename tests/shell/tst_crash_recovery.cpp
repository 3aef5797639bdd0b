// Crash recovery: the copies a running main window keeps of its modified documents (when they
// are written, what they hold, when they go), offering what a crashed run left behind, and the
// real program killed with SIGKILL after typing, started again and recovered.

#include "document/document.h"
#include "document/undo_manager.h"
#include "platform/recovery_store.h"
#include "rtf/rtf.h"
#include "shell/crash_recovery.h"
#include "support/main_window_fixture.h"
#include "support/modal_answer.h"
#include "support/program_run.h"
#include "support/standin_font.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace testsupport;

namespace {

// Reads a whole file; an empty path or a file that can't be opened both give an empty array, so
// callers polling for a file that doesn't exist yet just see no content.
QByteArray contents(const QString &path)
{
    // findFile returns an empty string when no copy has been written yet, so this guard is the
    // usual case while a test is still waiting, not an error.
    if (path.isEmpty())
        return QByteArray();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The plain text of an RTF file, as another reader of it sees it.
QString rtfText(const QString &path)
{
    // Parses the RTF into a fresh document through a cursor at its start, so the result is only
    // what the file holds.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    rtf::read(contents(path), cursor);
    return doc.toPlainText();
}

// Presses the message box button with this text.
auto pressButton(const QString &text)
{
    // Captures the text by value because the returned callable is run later, when a modal appears.
    // Any other dialog is rejected so an unexpected modal can't stall the test.
    return [text](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w))
            for (QAbstractButton *b : box->buttons())
                if (b->text() == text)
                    return b->click();
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
    };
}

// Members are built in declaration order: dir must exist before store takes a path inside it, and
// the CrashRecovery is made only after store.start() has created this run's session folder.
struct Recovering
{
    QTemporaryDir dir;
    MainWindowFixture f;
    RecoveryStore store{dir.filePath(QStringLiteral("recovery"))};
    std::unique_ptr<CrashRecovery> recovery;

    Recovering()
    {
        QVERIFY(store.start());
        recovery = std::make_unique<CrashRecovery>(*f.main, store);
    }
    // The copy of document number n sits in the session folder as "n.rtf"; for example, 1 gives
    // "<session>/1.rtf".
    QString copyOf(int number) const { return store.sessionFolder() + QStringLiteral("/%1.rtf").arg(number); }
};

void typeInto(RichTextBox *box, const QString &text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
}

QString findFile(const QString &root, const QString &pattern)
{
    // Searches subfolders too, because copies sit in a per-session folder below the recovery root.
    // Only the first match is returned.
    QDirIterator it(root, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// Runs a command to its end; its standard output.
QByteArray run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    // Waits up to 30 seconds. The output is trimmed so window ids and names compare without their
    // trailing newline.
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    p.waitForFinished(30000);
    return p.readAllStandardOutput().trimmed();
}

} // namespace

class TestCrashRecovery : public QObject
{
    Q_OBJECT

private slots:
    void copyWrittenOnceTypingStops();
    void onlyChangedDocumentsAreCopied();
    void savingOrClosingRemovesTheCopy();
    void cleanExitLeavesNothing();
    void recoverOpensModifiedDocuments();
    void recoveredPlainTextIsSavedAsPlainText();
    void discardDeletes();
    void killedProgramIsRecovered();
};

void TestCrashRecovery::copyWrittenOnceTypingStops()
{
    Recovering r;
    // The first argument drives the periodic copy and the second the copy after typing stops: here
    // only the 200 ms idle delay can fire within the test.
    r.recovery->setIntervals(60000, 200);
    DocumentWindow *window = r.f.active();
    // Undo steps are counted before typing. "autosaved words" is 15 key clicks, so exactly 15 more
    // steps means writing the copy added none.
    const int steps = int(window->document()->undoManager().undoStack().size());
    typeInto(window->textBox(), QStringLiteral("autosaved words"));
    // Document 1 is the fixture's first, empty document, which the typing went into.
    QTRY_VERIFY(QFile::exists(r.copyOf(1)));
    QCOMPARE(rtfText(r.copyOf(1)), QStringLiteral("autosaved words"));
    // The copy took no undo step.
    QCOMPARE(int(window->document()->undoManager().undoStack().size()), steps + 15);

    // The periodic copy catches changes too.
    r.recovery->setIntervals(100, 60000);
    // The intervals are now swapped: the idle delay is a minute, so only the 100 ms periodic timer
    // can bring the copy up to date.
    typeInto(window->textBox(), QStringLiteral(" more"));
    QTRY_COMPARE(rtfText(r.copyOf(1)), QStringLiteral("autosaved words more"));
}

void TestCrashRecovery::onlyChangedDocumentsAreCopied()
{
    Recovering r;
    const QString path = r.f.path(QStringLiteral("letter.rtf"));
    const QByteArray original = "{\\rtf1\\ansi original}";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(original);
    file.close();
    // Opening a file already on disk gives the document a number other than 1, which the later
    // checks read back rather than assume.
    DocumentWindow *opened = r.f.main->openDocument(path);
    QVERIFY(opened);
    // Opened and untouched: nothing to copy; the empty first document neither.
    r.recovery->saveChanged();
    QVERIFY(QDir(r.store.sessionFolder()).entryList({QStringLiteral("*.rtf")}).isEmpty());

    // A single click marks the opened document changed. It lands before the existing text, hence
    // "xoriginal".
    typeInto(opened->textBox(), QStringLiteral("x"));
    r.recovery->saveChanged();
    const int number = opened->document()->number();
    QCOMPARE(rtfText(r.copyOf(number)), QStringLiteral("xoriginal"));
    // Exactly one copy exists, named after this document's number; the unchanged first document
    // got none.
    QCOMPARE(QDir(r.store.sessionFolder()).entryList({QStringLiteral("*.rtf")}),
             QStringList{QStringLiteral("%1.rtf").arg(number)});
    // The user's own file is not touched.
    QCOMPARE(contents(path), original);
}

void TestCrashRecovery::savingOrClosingRemovesTheCopy()
{
    Recovering r;
    const QString path = r.f.path(QStringLiteral("kept.rtf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi kept}");
    file.close();
    DocumentWindow *window = r.f.main->openDocument(path);
    const int number = window->document()->number();
    typeInto(window->textBox(), QStringLiteral("a"));
    r.recovery->saveChanged();
    QVERIFY(QFile::exists(r.copyOf(number)));

    // A successful save removes the copy at once, without waiting for the next round.
    QVERIFY(window->save());
    QVERIFY(!QFile::exists(r.copyOf(number)));
    // Saved and not changed since: the next round writes nothing, though the document still
    // counts as changed for the close prompt.
    r.recovery->saveChanged();
    QVERIFY(!QFile::exists(r.copyOf(number)));

    // A fresh edit after the save makes the document dirty for recovery again, so the copy comes
    // back.
    typeInto(window->textBox(), QStringLiteral("b"));
    r.recovery->saveChanged();
    QVERIFY(QFile::exists(r.copyOf(number)));
    {
        // Answers the close prompt with No, so the window closes without saving; closing must
        // still remove the copy.
        ModalAnswer no(QMessageBox::No);
        window->subWindow()->close();
        QVERIFY(no.answered());
    }
    QVERIFY(!QFile::exists(r.copyOf(number)));
}

void TestCrashRecovery::cleanExitLeavesNothing()
{
    Recovering r;
    typeInto(r.f.active()->textBox(), QStringLiteral("unsaved"));
    r.recovery->saveChanged();
    const QString session = r.store.sessionFolder();
    QVERIFY(QFile::exists(r.copyOf(1)));
    {
        ModalAnswer no(QMessageBox::No);
        // The main window only closes once the prompt for the unsaved document has been answered
        // No.
        QVERIFY(r.f.main->close());
    }
    // finish() runs after the windows are gone. It must remove this session's folder and leave the
    // recovery root empty.
    r.recovery->finish();
    QVERIFY(!QDir(session).exists());
    QVERIFY(QDir(r.store.folder()).isEmpty());
}

void TestCrashRecovery::recoverOpensModifiedDocuments()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("recovery"));
    const QString path = dir.filePath(QStringLiteral("report.rtf"));
    QString crashed;
    {
        RecoveryStore earlier(folder); // a run that ended without cleaning up
        QVERIFY(earlier.start());
        crashed = earlier.sessionFolder();
        // Arguments as used here: number, RTF bytes, file path (empty when untitled), then the
        // caption shown in the offer.
        QVERIFY(earlier.write(4, "{\\rtf1\\ansi report text}", path, path));
        QVERIFY(earlier.write(9, "{\\rtf1\\ansi scratch}", QString(), QStringLiteral("Untitled:9")));
    }
    MainWindowFixture f;
    RecoveryStore store(folder);
    QVERIFY(store.start());
    CrashRecovery recovery(*f.main, store);
    ModalAnswer answer(pressButton(QStringLiteral("Recover")));
    // Returns how many documents were reopened: both copies here.
    QCOMPARE(recovery.offerRecovery(), 2);
    QVERIFY(answer.answered());
    // The offer is shown with the program's name as its title and lists each copy by caption.
    QCOMPARE(answer.seen().title, QStringLiteral("Quillora"));
    QVERIFY(answer.seen().text.contains(path));
    QVERIFY(answer.seen().text.contains(QStringLiteral("Untitled:9")));

    QStringList captions;
    for (DocumentWindow *w : f.main->windows().open()) {
        captions << w->document()->caption();
        // Documents are told apart by path and number. Number 1 is the fixture's own empty window
        // and is skipped.
        if (w->document()->filePath() == path) {
            QCOMPARE(w->textBox()->crlfText(), QStringLiteral("report text"));
            QVERIFY(w->document()->isModified());
            // Recovered documents count as modified and are at once copied into this run's store,
            // so a second crash would not lose them.
            QVERIFY(store.contains(w->document()->number()));
        } else if (w->document()->number() > 1) {
            QCOMPARE(w->textBox()->crlfText(), QStringLiteral("scratch"));
            QVERIFY(w->document()->isUntitled());
            QVERIFY(w->document()->isModified());
            QVERIFY(store.contains(w->document()->number()));
        }
    }
    // The first empty document, then the two recovered (untitled ones take this run's numbers).
    QCOMPARE(captions, (QStringList{"Untitled:1", path, "Untitled:3"}));
    // The crashed session's folder is deleted once its copies are taken, which is why a second
    // offer finds nothing.
    QVERIFY(!QDir(crashed).exists());
    // Offered once: a second look finds nothing.
    QCOMPARE(recovery.offerRecovery(), 0);

    // Closing a recovered document asks, as for any changed one.
    ModalAnswer cancel(QMessageBox::Cancel);
    // Cancel keeps the window open; the test only needs to see that a prompt was shown.
    f.main->activeDocumentWindow()->subWindow()->close();
    QVERIFY(cancel.answered());
}

// A plain-text file's recovered text is saved back into it as plain text, not as RTF markup.
void TestCrashRecovery::recoveredPlainTextIsSavedAsPlainText()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("recovery"));
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("first line\nsecond\n");
    }
    MainWindowFixture f;
    {
        // The copy a crashed run wrote of that file, edited, as the program writes copies.
        Document edited(99);
        edited.setContent("first line\nsecond, typed\n", Document::ContentType::PlainText);
        RecoveryStore earlier(folder);
        QVERIFY(earlier.start());
        // Copies are always RTF, even for a .txt file; the plain-text type must come back from the
        // path when recovering.
        QVERIFY(earlier.write(3, rtf::write(*edited.textDocument()), path, path));
    }
    RecoveryStore store(folder);
    QVERIFY(store.start());
    CrashRecovery recovery(*f.main, store);
    ModalAnswer answer(pressButton(QStringLiteral("Recover")));
    QCOMPARE(recovery.offerRecovery(), 1);
    DocumentWindow *window = f.main->activeDocumentWindow();
    QCOMPARE(window->document()->filePath(), path);
    // Waits only briefly: saving a plain-text file must not raise any prompt, so this answer must
    // stay unused.
    ModalAnswer noQuestion(QMessageBox::Cancel, 300);
    QVERIFY(window->save());
    QVERIFY(!noQuestion.answered());
    // Exact bytes, newlines included, show no RTF markup reached the file.
    QCOMPARE(contents(path), QByteArray("first line\nsecond, typed\n"));
}

void TestCrashRecovery::discardDeletes()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("recovery"));
    QString crashed;
    {
        RecoveryStore earlier(folder);
        QVERIFY(earlier.start());
        crashed = earlier.sessionFolder();
        QVERIFY(earlier.write(2, "{\\rtf1 gone}", QString(), QStringLiteral("Untitled:2")));
    }
    MainWindowFixture f;
    RecoveryStore store(folder);
    QVERIFY(store.start());
    CrashRecovery recovery(*f.main, store);
    ModalAnswer answer(pressButton(QStringLiteral("Discard")));
    // Discard reopens nothing, so the count is 0 and only the fixture's window stays open.
    QCOMPARE(recovery.offerRecovery(), 0);
    QVERIFY(answer.answered());
    QCOMPARE(f.main->windows().open().size(), 1);
    // Discarding still deletes the crashed session's folder, so the offer won't come again.
    QVERIFY(!QDir(crashed).exists());
}

void TestCrashRecovery::killedProgramIsRecovered()
{
    // The real program on a virtual display of its own, typed into as a user does (xdotool),
    // killed, started again; the recovered document is then saved and read back.
    QTemporaryDir dir;
    // Built inside the temporary folder and handed to the program through FONTCONFIG_FILE below,
    // so text is drawn with a font the test controls.
    std::optional<standin::Font> font = standin::build(dir.filePath(QStringLiteral("font")),
                                                       standin::Flavour::Symbol);
    QVERIFY(font);
    QProcess xvfb;
    // With -displayfd 1, Xvfb picks a free display and prints its number on standard output
    // followed by a newline. -nolisten tcp keeps it local.
    xvfb.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp")});
    QVERIFY2(xvfb.waitForStarted(), "Xvfb (scripts/setup installs it)");
    QByteArray displayNumber;
    // Output may arrive in pieces, so it is gathered until the newline shows the number is
    // complete.
    QTRY_VERIFY_WITH_TIMEOUT((displayNumber += xvfb.readAllStandardOutput()).contains('\n'), 20000);
    // Stops Xvfb on every way out of the test, including a QVERIFY that returns early.
    auto stopXvfb = qScopeGuard([&] {
        xvfb.kill();
        xvfb.waitForFinished();
    });

    ProgramRun program(dir.filePath(QStringLiteral("home")));
    QVERIFY(program.ready);
    QProcessEnvironment &env = program.env;
    // For example, "3\n" read from Xvfb gives DISPLAY ":3".
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(displayNumber.trimmed()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("FONTCONFIG_FILE"), font->fontsConf);
    const QString doc = dir.filePath(QStringLiteral("story.rtf"));
    QFile file(doc);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi saved.}");
    file.close();
    // xdotool gets the same environment, so it talks to the same virtual display as the program.
    auto xdotool = [&](const QStringList &args) { return run(QStringLiteral("xdotool"), args, env); };

    QProcess first;
    program.start(first, {doc});
    QVERIFY(first.waitForStarted());
    // --sync blocks until a visible window whose title matches appears. The output lists window
    // ids one per line, and the first is used.
    const QByteArray window = xdotool({"search", "--sync", "--onlyvisible", "--name", "^Quillora - \\["});
    QVERIFY2(!window.isEmpty(), "no main window");
    xdotool({"windowfocus", "--sync", QString::fromLatin1(window.split('\n').first())});
    xdotool({"type", "--delay", "20", "typed before the crash "});
    // The copy is written once typing has stopped for a few seconds.
    const auto copied = [&] { return rtfText(findFile(program.recoveryFolder(), QStringLiteral("*.rtf"))); };
    QTRY_VERIFY_WITH_TIMEOUT(copied().contains(QStringLiteral("typed before")), 30000);
    // On Unix kill() sends SIGKILL, so the program gets no chance to clean up and its session
    // folder stays behind, as after a crash.
    first.kill();
    QVERIFY(first.waitForFinished());
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);

    QProcess second;
    // Started without the file argument, so the document can only come back through recovery.
    program.start(second);
    QVERIFY(second.waitForStarted());
    auto stopSecond = qScopeGuard([&] {
        second.kill();
        second.waitForFinished();
    });
    // The offer has the focus; Enter is its default button, Recover.
    QTRY_COMPARE_WITH_TIMEOUT(xdotool({"getwindowfocus", "getwindowname"}), QByteArray("Quillora"), 30000);
    xdotool({"key", "Return"});
    // The path is escaped because xdotool treats the name as a regular expression and the path may
    // hold special characters.
    const QByteArray recovered = xdotool({"search", "--sync", "--onlyvisible", "--name",
                                          QRegularExpression::escape(QStringLiteral("Quillora - [") + doc)});
    QVERIFY2(!recovered.isEmpty(), "the recovered document is not shown");
    xdotool({"windowfocus", "--sync", QString::fromLatin1(recovered.split('\n').first())});
    xdotool({"key", "ctrl+s"});
    // The typed text went in before the file's original "saved.", and the saved file must hold
    // both.
    QTRY_COMPARE_WITH_TIMEOUT(rtfText(doc), QStringLiteral("typed before the crash saved."), 20000);
}

// QTEST_MAIN builds the QApplication and runs each private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCrashRecovery)
#include "tst_crash_recovery.moc"
