// Document windows on a real main window: the registry, the keyboard, the close prompt, the
// dirty flag and the file commands.

#include "document/doc_windows.h"
#include "document/file_module.h"
#include "keyboard/key_layout.h"
#include "keyboard/keyboard_panel.h"
#include "support/main_window_fixture.h"
#include "support/modal_answer.h"
#include "codepage/cp1252.h"
#include "platform/key_sender.h"
#include "platform/sound_player.h"
#include "rtf/text_format.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace testsupport;

namespace {

// Clicks the panel key for a code page byte. A byte with no key fails the check with the byte in
// hexadecimal in the message.
void clickKey(Notepad *doc, unsigned char code)
{
    QPushButton *b = doc->keyboard->keyForCode(code);
    QVERIFY2(b, qPrintable(QStringLiteral("no key for 0x%1").arg(code, 2, 16)));
    QTest::mouseClick(b, Qt::LeftButton);
    // Runs pending events after the click, before the caller inspects the text, focus or undo
    // stack.
    settle();
}

// Types one character the way the keyboard panel does, for bytes that have no key.
void typeChar(Notepad *doc, QChar ch)
{
    doc->Text1->setFocus();
    KeySender::send(QString(ch), doc->Text1);
    settle();
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // An unreadable or missing file reads as empty. startsWith and contains checks on it then fail
    // rather than stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data)
{
    // The QFile closes when it goes out of scope, so the data is written before the caller opens
    // the path.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

class TestNotepad : public QObject
{
    Q_OBJECT

private slots:
    void firstDocument();
    void keyboardTypesThroughTheTypingPath();
    void deleteKey_data();
    void deleteKey();
    void closePrompt_data();
    void closePrompt();
    void closePromptYesButSaveCancelledKeepsWindow();
    void formattingAloneMarksChanged();
    void numbersAreNeverReused();
    void openingAnOpenFileDoesNothing();
    void unopenableFileIsReported_data();
    void unopenableFileIsReported();
    void tooManyDocuments();
    void everyByteSurvivesSaveAndOpen();
    void saveDialogs_data();
    void saveDialogs();
    void failedSaveChangesNothing();
    void insertPath();
    void insertTextFile();
    void revertToSaved();
    void typingSoundIsProgramWide();
    void resizeKeepsTextHeight();
};

// The fixture starts with a single untitled document in slot 1.
void TestNotepad::firstDocument()
{
    MainWindowFixture f;
    Notepad *doc = f.active();
    QVERIFY(doc);
    QCOMPARE(doc->caption(), QStringLiteral("Untitled:1"));
    QCOMPARE(doc->subWindow()->windowTitle(), QStringLiteral("Untitled:1"));
    QVERIFY(doc->subWindow()->isMaximized());
    // The default family and size are read through the optional selection getters. An empty
    // optional compares as empty text or 0.
    QCOMPARE(doc->Text1->SelFontName().value_or(QString()), QStringLiteral("AdarshaLipiNormal"));
    QCOMPARE(doc->Text1->SelFontSize().value_or(0), 15.75);
    QCOMPARE(doc->Text1->Tag, QStringLiteral("notchanged"));
    // A new document already holds one undo snapshot, the empty text.
    QCOMPARE(doc->UndoStack.size(), 1);
    QCOMPARE(f.main->TabStrip1->count(), 1);
    QCOMPARE(f.main->TabStrip1->tabText(0), QStringLiteral("Untitled:1"));
    // Tab data carries the slot number. Later tests find tabs by slot with tabIndexOfSlot rather
    // than by position.
    QCOMPARE(f.main->TabStrip1->tabData(0).toInt(), 1);

    // The document's own menu bar is on the main window.
    QStringList shown;
    for (QMenu *m : f.main->shownMenus())
        shown << m->title();
    QCOMPARE(shown, (QStringList{"&File", "&Edit", "&View", "&Insert", "&Format", "&Tools", "&Window", "&Help"}));
    // The shortcut is written after a tab in the action text. Undo shows Ctrl+Z in its text but
    // has no shortcut registered, while Save and Delete do.
    QCOMPARE(doc->action("mnuundo")->text(), QStringLiteral("&Undo\tCtrl+Z"));
    QCOMPARE(doc->action("mnuredo")->text(), QStringLiteral("&Redo\tCtrl+Y"));
    QCOMPARE(doc->action("mnupaste")->text(), QStringLiteral("&Paste\tCtrl+V"));
    QVERIFY(doc->action("mnuundo")->shortcut().isEmpty());
    QCOMPARE(doc->action("mnusave")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(doc->action("mnuwordwrap")->property("caption").toString(), QStringLiteral("#&Wordwrap"));
    QVERIFY(doc->action("mnuwordwrap")->isChecked());
    QVERIFY(!doc->action("mnurevert")->isEnabled());
    QCOMPARE(doc->action("mnudelete")->shortcut(), QKeySequence(Qt::Key_Delete));

    // With no document left, the frame's own File menu comes back.
    doc->subWindow()->close();
    // Closing is processed through events, so these checks retry until the main window shows the
    // frame's own single File menu again.
    QTRY_VERIFY(!f.main->activeDocument());
    QTRY_COMPARE(f.main->shownMenus().size(), 1);
    QCOMPARE(f.main->shownMenus().constFirst(), f.main->frameMenus().constFirst());
    QTRY_COMPARE(f.main->TabStrip1->count(), 0);
}

void TestNotepad::keyboardTypesThroughTheTypingPath()
{
    MainWindowFixture f;
    Notepad *doc = f.active();
    QSignalSpy keyUps(doc->Text1, &RichTextBox::KeyUp);
    // Each click is a separate typed character; the next lines check the text, the undo stack,
    // KeyUp and focus.
    for (unsigned char code : {0x41, 0x85, 0xE8})
        clickKey(doc, code);
    QCOMPARE(doc->Text1->Text(), QString::fromUtf16(u"A\u2026\u00E8"));
    // One snapshot for the empty text plus one per click gives 4. The last one records caret 3 and
    // length 3.
    QCOMPARE(doc->UndoStack.size(), 4); // the empty text, then one snapshot per key
    QCOMPARE(doc->UndoStack.last().SelStart, 3);
    QCOMPARE(doc->UndoStack.last().TextLen, 3);
    QCOMPARE(keyUps.size(), 3);
    QCOMPARE(doc->Text1->Tag, QStringLiteral("DocChanged"));
    // Clicking panel keys leaves focus on the text box, not on the panel.
    QCOMPARE(QApplication::focusWidget(), doc->Text1);

    // Typing replaces the selection and takes one snapshot.
    doc->Text1->select(0, 2);
    // The character replaces the two selected ones. That is still one snapshot, making 5.
    clickKey(doc, 0x61);
    QCOMPARE(doc->Text1->Text(), QString::fromUtf16(u"a\u00E8"));
    QCOMPARE(doc->UndoStack.size(), 5);

    // The space bar sends a space.
    QTest::mouseClick(doc->keyboard->key(QStringLiteral("Space")), Qt::LeftButton);
    settle();
    // Replacing left the caret after the first character, so the space goes there.
    QCOMPARE(doc->Text1->Text(), QString::fromUtf16(u"a \u00E8")); // at the caret, after the "a"
    // KeyUp carries the key code as its first argument; 32 for the space bar.
    QCOMPARE(keyUps.last().at(0).toInt(), 32);
}

void TestNotepad::deleteKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caret");
    // The panel's Delete key removes the character before the caret, or the selection if there is
    // one. At offset 0 it does nothing.
    QTest::newRow("backspace at the end") << "abc" << 3 << 0 << "ab" << 2;
    QTest::newRow("backspace in the middle") << "abc" << 2 << 0 << "ac" << 1;
    QTest::newRow("at the beginning nothing") << "abc" << 0 << 0 << "abc" << 0;
    QTest::newRow("selection") << "abcdef" << 1 << 3 << "aef" << 1;
    // At offset 4 in "ab\r\ncd", just after the CR LF, the whole pair goes at once and the caret
    // lands at 2.
    QTest::newRow("paragraph break") << "ab\r\ncd" << 4 << 0 << "abcd" << 2;
}

void TestNotepad::deleteKey()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, after);
    QFETCH(int, caret);
    MainWindowFixture f;
    Notepad *doc = f.active();
    doc->Text1->setText(text);
    doc->Text1->select(selStart, selLength);
    // The panel holds focus before the click, so the last check shows focus returns to Text1.
    doc->keyboard->setFocus();
    QTest::mouseClick(doc->keyboard->key(QStringLiteral("Delete")), Qt::LeftButton);
    QCOMPARE(doc->Text1->Text(), after);
    QCOMPARE(doc->Text1->SelStart(), caret);
    QCOMPARE(QApplication::focusWidget(), doc->Text1);
}

void TestNotepad::closePrompt_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true << true;
    QTest::newRow("no") << int(QMessageBox::No) << true << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
}

void TestNotepad::closePrompt()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    MainWindowFixture f;
    Notepad *doc = f.active();
    // A QPointer nulls itself when the subwindow is deleted, so the test can tell whether the
    // window really closed.
    QPointer<QMdiSubWindow> sub = doc->subWindow();
    // One typed key makes the document changed, so closing it asks.
    clickKey(doc, 0x41);
    const QString target = f.path(QStringLiteral("answer.rtf"));

    ModalSeen seen;
    // Yes on an untitled document asks for a file name next.
    auto box = std::make_unique<ModalAnswer>([&](QWidget *w) {
        auto *mb = qobject_cast<QMessageBox *>(w);
        QVERIFY(mb);
        seen.title = mb->windowTitle();
        seen.text = mb->text();
        seen.icon = mb->icon();
        // The answerer for the file dialog must exist before Yes is clicked. The click opens that
        // dialog while this callback is still running.
        if (answer == QMessageBox::Yes)
            new ModalAnswer(chooseFile(target)); // leaks a little; the test process ends soon
        mb->button(QMessageBox::StandardButton(answer))->click();
    });
    doc->action("mnuclose")->trigger();
    settle();
    QCOMPARE(seen.title, QStringLiteral("Quillora"));
    QCOMPARE(seen.text, QStringLiteral("The text in [Untitled:1] has changed.\nDo you want to save the changes?"));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    // Closing completes through events, so this retries until the pointer's state matches the row.
    QTRY_COMPARE(sub.isNull(), closed);
    QCOMPARE(QFile::exists(target), saved);
    if (saved)
        QVERIFY(readAll(target).startsWith("{\\rtf1"));
    QCOMPARE(f.main->TabStrip1->count(), closed ? 0 : 1);

    // An unchanged window closes without a question.
    Notepad *fresh = OpenDocWindow(*f.main, QString());
    QPointer<QMdiSubWindow> freshSub = fresh->subWindow();
    fresh->action("mnuclose")->trigger();
    QTRY_VERIFY(freshSub.isNull());
}

void TestNotepad::closePromptYesButSaveCancelledKeepsWindow()
{
    MainWindowFixture f;
    Notepad *doc = f.active();
    QPointer<QMdiSubWindow> sub = doc->subWindow();
    clickKey(doc, 0x42);
    ModalAnswer yes([](QWidget *w) {
        // Set up before clicking Yes, for the save dialog that the click opens.
        new ModalAnswer(QMessageBox::Cancel); // the save dialog: cancelled
        qobject_cast<QMessageBox *>(w)->button(QMessageBox::Yes)->click();
    });
    doc->action("mnuclose")->trigger();
    settle();
    // With the save cancelled, the window, its text and its caption all stay.
    QVERIFY(!sub.isNull());
    QCOMPARE(doc->Text1->Text(), QStringLiteral("B"));
    QCOMPARE(doc->caption(), QStringLiteral("Untitled:1"));

    // The main window, closing, stays open too.
    ModalAnswer cancel(QMessageBox::Cancel);
    QVERIFY(!f.main->close());
    QVERIFY(f.main->isVisible());
    QVERIFY(!sub.isNull());
}

void TestNotepad::formattingAloneMarksChanged()
{
    MainWindowFixture f;
    Notepad *doc = f.active();
    doc->Text1->setText(QStringLiteral("plain"));
    // The flag is reset after setText, so only the bold below can set it again.
    doc->Text1->Tag = QStringLiteral("notchanged");
    const int snapshots = int(doc->UndoStack.size());
    doc->Text1->select(0, 5);
    doc->Text1->setSelBold(true);
    QCOMPARE(doc->Text1->Tag, QStringLiteral("DocChanged"));
    // Formatting marks the document changed but adds no undo snapshot; text and snapshot count are
    // unchanged.
    QCOMPARE(doc->UndoStack.size(), snapshots); // formatting takes no snapshot
    QCOMPARE(doc->Text1->Text(), QStringLiteral("plain"));
}

void TestNotepad::numbersAreNeverReused()
{
    MainWindowFixture f;
    // Slot 1 is closed before anything else is opened, so a reused number would show up as
    // Untitled:1.
    f.active()->subWindow()->close();
    QTRY_VERIFY(!f.main->activeDocument());
    // The frame's File menu is back once no document is open; its first action makes a new
    // document.
    f.main->frameMenus().constFirst()->actions().constFirst()->trigger(); // File > New
    QCOMPARE(f.active()->caption(), QStringLiteral("Untitled:2"));
    const QString file = f.path(QStringLiteral("opened.txt"));
    writeFile(file, "hello");
    Notepad *opened = OpenDocWindow(*f.main, file);
    QVERIFY(opened);
    QCOMPARE(opened->slot(), 3);
    QCOMPARE(opened->caption(), file);
    QCOMPARE(opened->Text1->Text(), QStringLiteral("hello"));
    // Loading a file adds a snapshot, making two, but still counts as unchanged.
    QCOMPARE(opened->Text1->Tag, QStringLiteral("notchanged")); // opened counts as unchanged
    QCOMPARE(opened->UndoStack.size(), 2);                         // empty text, then the file
    opened->action("mnunew")->trigger();
    QCOMPARE(f.active()->caption(), QStringLiteral("Untitled:4"));
    // Four slots have been used though only three windows are open, so the count includes the
    // closed one.
    QCOMPARE(f.main->docWindows().DocCount(), 4);
}

void TestNotepad::openingAnOpenFileDoesNothing()
{
    MainWindowFixture f;
    const QString file = f.path(QStringLiteral("a.rtf"));
    writeFile(file, "{\\rtf1 a}");
    Notepad *a = OpenDocWindow(*f.main, file);
    QVERIFY(a);
    Notepad *b = OpenDocWindow(*f.main, QString());
    QCOMPARE(f.active(), b);
    // Opening a path that is already open returns no window and leaves the active window as it
    // was.
    QCOMPARE(OpenDocWindow(*f.main, file), nullptr);
    QCOMPARE(f.active(), b); // not even brought forward
    // Slot 1, the file and the untitled window: nothing new was created.
    QCOMPARE(f.main->docWindows().DocCount(), 3);
}

void TestNotepad::unopenableFileIsReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "missing.rtf";
    QTest::newRow("folder") << "folder";
}

void TestNotepad::unopenableFileIsReported()
{
    QFETCH(QString, name);
    MainWindowFixture f;
    // A folder with this name exists, so the "folder" row points at a directory rather than a
    // file.
    QDir(f.dir.path()).mkdir(QStringLiteral("folder"));
    const QString path = f.path(name);
    ModalAnswer ok(QMessageBox::Ok);
    QCOMPARE(OpenDocWindow(*f.main, path), nullptr);
    QVERIFY(ok.answered());
    // The message must name the path. The failure output shows the text that was shown.
    QVERIFY2(ok.seen().text.contains(path), qPrintable(ok.seen().text));
    QCOMPARE(f.main->docWindows().DocCount(), 1);
    QCOMPARE(f.main->mdiArea()->subWindowList().size(), 1);
}

void TestNotepad::tooManyDocuments()
{
    MainWindowFixture f;
    // Slots are never reused, so opening and closing windows uses them up.
    for (int i = 2; i <= DocWindows::MaxSlots; ++i) {
        Notepad *doc = OpenDocWindow(*f.main, QString());
        QVERIFY(doc);
        QCOMPARE(doc->slot(), i);
        delete doc->subWindow();
    }
    // With every slot used, the next open shows a message and returns no window.
    ModalAnswer ok(QMessageBox::Ok);
    QCOMPARE(OpenDocWindow(*f.main, QString()), nullptr);
    QCOMPARE(ok.seen().text, QStringLiteral("Too many documents are open."));
    QCOMPARE(f.main->docWindows().DocCount(), DocWindows::MaxSlots);
}

void TestNotepad::everyByteSurvivesSaveAndOpen()
{
    MainWindowFixture f;
    Notepad *doc = f.active();
    QString expected;
    // Every defined byte from 0x20 up, except 0x7F, is entered through the panel key when one
    // exists, otherwise through typeChar. expected is built in the same order.
    for (int b = 0x20; b <= 0xFF; ++b) {
        if (!cp1252::isDefined(uchar(b)) || b == 0x7F) // 0x7F is a control character, not typed
            continue;
        const QChar ch = cp1252::toUnicode(uchar(b));
        expected += ch;
        if (doc->keyboard->keyForCode(uchar(b)))
            clickKey(doc, uchar(b));
        else
            typeChar(doc, ch);
    }
    QCOMPARE(doc->Text1->Text(), expected);

    const QString file = f.path(QStringLiteral("all bytes.rtf"));
    // The document is untitled, so FileSave asks for a name. The answerer picks the path.
    ModalAnswer choose(chooseFile(file));
    QVERIFY(File::FileSave(*doc));
    QCOMPARE(doc->caption(), file);
    QCOMPARE(f.main->TabStrip1->tabText(f.main->tabIndexOfSlot(doc->slot())), file);
    doc->approveClose();
    delete doc->subWindow();

    // The file is reopened in a fresh window and must give back exactly the same characters.
    Notepad *again = OpenDocWindow(*f.main, file);
    QVERIFY(again);
    QCOMPARE(again->Text1->Text(), expected);

    // Other readers see the same characters.
    struct Peer { const char *program; QStringList args; QString out; };
    const QString outDir = f.path(QStringLiteral("peer"));
    QDir().mkpath(outDir);
    QList<Peer> peers;
    // External converters are used only if found on the path. If none is found, the rest of the
    // test is skipped rather than failed.
    if (!QStandardPaths::findExecutable(QStringLiteral("pandoc")).isEmpty())
        peers.append({"pandoc", {"-f", "rtf", "-t", "plain", "--wrap=none", file}, {}});
    if (!QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        peers.append({"soffice", {"-env:UserInstallation=file://" + f.path("lo-profile"), "--headless",
                                  "--convert-to", "txt:Text (encoded):UTF8", "--outdir", outDir, file}, {}});
    if (peers.isEmpty())
        QSKIP("neither pandoc nor LibreOffice is installed");
    for (Peer &p : peers) {
        QProcess proc;
        proc.start(QString::fromLatin1(p.program), p.args);
        // Each converter gets up to 120000 milliseconds.
        QVERIFY(proc.waitForFinished(120000));
        QString text = QString::fromUtf8(proc.readAllStandardOutput());
        // One converter writes a text file named after the input into outDir instead of printing,
        // so its output is read from there.
        if (QLatin1String(p.program) == QLatin1String("soffice"))
            text = QString::fromUtf8(readAll(outDir + QStringLiteral("/all bytes.txt")));
        // A leading byte order mark is dropped before comparing.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        // Readers may show the no-break space as a space and drop the soft hyphen; everything
        // else must be the same character.
        QString want = expected;
        QString got = text.trimmed();
        // Both strings are normalised the same way, so only these two characters are allowed to
        // differ.
        for (QString *s : {&want, &got}) {
            s->remove(QChar(0x00AD));
            s->replace(QChar(0x00A0), QLatin1Char(' '));
        }
        QCOMPARE(got, want.trimmed());
    }
}

void TestNotepad::saveDialogs_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::newRow("save untitled") << "mnusave" << "Save File";
    QTest::newRow("save as") << "mnusaveas" << "Save As";
}

void TestNotepad::saveDialogs()
{
    QFETCH(QString, command);
    QFETCH(QString, title);
    MainWindowFixture f;
    Notepad *doc = f.active();
    clickKey(doc, 0x43);

    // Cancel changes nothing.
    {
        // Cancel is answered on whatever dialog opens. Its recorded title and class show that a
        // file dialog with the row's title appeared.
        ModalAnswer cancel(QMessageBox::Cancel);
        doc->action(command)->trigger();
        QCOMPARE(cancel.seen().title, title);
        QCOMPARE(cancel.seen().className, QStringLiteral("QFileDialog"));
    }
    QCOMPARE(doc->caption(), QStringLiteral("Untitled:1"));
    QCOMPARE(f.main->TabStrip1->tabText(0), QStringLiteral("Untitled:1"));

    // A name ending in .txt still gets rich text; another tab stays as it was.
    Notepad *other = OpenDocWindow(*f.main, QString());
    // With a second window open, the first is made active again. The command must then rename only
    // its own tab.
    f.main->mdiArea()->setActiveSubWindow(doc->subWindow());
    const QString file = f.path(QStringLiteral("named.txt"));
    {
        ModalAnswer choose(chooseFile(file));
        doc->action(command)->trigger();
        QVERIFY(choose.answered());
    }
    QCOMPARE(doc->caption(), file);
    // The file is written as rich text even though its name ends in .txt.
    QVERIFY(readAll(file).startsWith("{\\rtf1"));
    QCOMPARE(f.main->TabStrip1->tabText(f.main->tabIndexOfSlot(doc->slot())), file);
    QCOMPARE(f.main->TabStrip1->tabText(f.main->tabIndexOfSlot(other->slot())), QStringLiteral("Untitled:2"));
    // Saving does not reset the changed flag.
    QCOMPARE(doc->Text1->Tag, QStringLiteral("DocChanged")); // saving leaves the flag alone

    // From now on Save writes there without asking.
    clickKey(doc, 0x44);
    // No answerer is installed here. The save must write to the same path without a dialog, and
    // the file then holds the text of both clicks.
    doc->action("mnusave")->trigger();
    QVERIFY(readAll(file).contains("CD"));
}

void TestNotepad::failedSaveChangesNothing()
{
    MainWindowFixture f;
    Notepad *doc = f.active();
    clickKey(doc, 0x45);
    // The chosen folder disappears before the save: the save fails and says so.
    const QString vanishing = f.path(QStringLiteral("vanishing"));
    QDir().mkpath(vanishing);
    const QString unwritable = vanishing + QStringLiteral("/x.rtf");
    QString reported;
    // While the file dialog is open, an answerer is queued for the error box that comes later. The
    // path is chosen, then the folder is deleted before the dialog returns, so the save cannot
    // write there.
    ModalAnswer choose([&](QWidget *w) {
        new ModalAnswer([&](QWidget *box) {
            reported = qobject_cast<QMessageBox *>(box) ? qobject_cast<QMessageBox *>(box)->text() : QString();
            qobject_cast<QDialog *>(box)->accept();
        });
        chooseFile(unwritable)(w);
        QDir(vanishing).removeRecursively();
    });
    // The failed save returns false and reports the path. Caption and tab keep the untitled name.
    QVERIFY(!File::FileSaveAs(*doc));
    QVERIFY2(reported.contains(unwritable), qPrintable(reported));
    QCOMPARE(doc->caption(), QStringLiteral("Untitled:1"));
    QCOMPARE(f.main->TabStrip1->tabText(0), QStringLiteral("Untitled:1"));

    // Saving over a file that exists: a failure leaves the old file whole.
    const QString file = f.path(QStringLiteral("keep.rtf"));
    writeFile(file, "{\\rtf1 old}");
    Notepad *opened = OpenDocWindow(*f.main, file);
    QVERIFY(opened);
    clickKey(opened, 0x46);
    QFile::remove(file);
    // The saved path now names a folder, so writing must fail.
    QDir().mkpath(file); // the file became a folder: writing must fail and say so
    ModalAnswer ok(QMessageBox::Ok);
    QVERIFY(!File::FileSave(*opened));
    QVERIFY(ok.answered());
    QVERIFY2(ok.seen().text.contains(file), qPrintable(ok.seen().text));
    // The error box carries the program's title, and the caption keeps the file's path.
    QCOMPARE(ok.seen().title, QStringLiteral("Quillora"));
    QCOMPARE(opened->caption(), file);
}

void TestNotepad::insertPath()
{
    MainWindowFixture f;
    Notepad *doc = f.active();
    // An untitled document has no path to insert, so its text stays empty.
    doc->action("mnupath")->trigger();
    QCOMPARE(doc->Text1->Text(), QString());
    const QString file = f.path(QStringLiteral("p.rtf"));
    writeFile(file, "{\\rtf1 x}");
    Notepad *opened = OpenDocWindow(*f.main, file);
    // The document loaded "x", so caret 1 puts the path after it.
    opened->Text1->setSelStart(1);
    opened->action("mnupath")->trigger();
    QCOMPARE(opened->Text1->Text(), QStringLiteral("x") + file);
}

void TestNotepad::insertTextFile()
{
    MainWindowFixture f;
    Notepad *doc = f.active();
    doc->Text1->setText(QStringLiteral("[]"));
    doc->Text1->setSelStart(1);
    const QString rtf = f.path(QStringLiteral("raw.rtf"));
    // The raw bytes of an RTF file, including one byte above 0x7F.
    writeFile(rtf, "{\\rtf1 \xE8}");
    {
        ModalAnswer choose(chooseFile(rtf));
        doc->action("mnutextfile")->trigger();
        // The file is inserted at the caret, between the brackets, as its raw text: the RTF markup
        // is kept, not read as formatting.
        QCOMPARE(choose.seen().title, QStringLiteral("Insert File"));
    }
    // Rich text goes in as its raw characters; the byte 0xE8 is code page 1252.
    QCOMPARE(doc->Text1->Text(), QString::fromUtf16(u"[{\\rtf1 \u00E8}]"));
    const QString utf8 = f.path(QStringLiteral("u.txt"));
    // A UTF-8 file. It is decoded as UTF-8, and its CR LF stays in the text.
    writeFile(utf8, "\xE2\x80\xA6\r\nz");
    doc->Text1->setText(QString());
    {
        ModalAnswer choose(chooseFile(utf8));
        doc->action("mnutextfile")->trigger();
    }
    QCOMPARE(doc->Text1->Text(), QString::fromUtf16(u"\u2026\r\nz"));
    // Cancel inserts nothing.
    {
        // Cancel on the file dialog inserts nothing.
        ModalAnswer cancel(QMessageBox::Cancel);
        doc->action("mnutextfile")->trigger();
    }
    QCOMPARE(doc->Text1->Text(), QString::fromUtf16(u"\u2026\r\nz"));
}

void TestNotepad::revertToSaved()
{
    MainWindowFixture f;
    const QString file = f.path(QStringLiteral("r.rtf"));
    writeFile(file, "{\\rtf1 saved}");
    Notepad *doc = OpenDocWindow(*f.main, file);
    // The first activation finds the freshly loaded file changed, before it counts as unchanged.
    QVERIFY(doc->action("mnurevert")->isEnabled());
    // The clicked key's character goes in at the caret, ahead of the loaded text.
    clickKey(doc, 0x5A);
    // Opening and then leaving a second window lets the test check the revert state after the
    // document is activated again.
    Notepad *other = OpenDocWindow(*f.main, QString());
    QVERIFY(other);
    f.main->mdiArea()->setActiveSubWindow(doc->subWindow());
    QVERIFY(doc->action("mnurevert")->isEnabled());

    {
        ModalAnswer no(QMessageBox::No);
        doc->action("mnurevert")->trigger();
        // No keeps the changed text, and revert stays available.
        QCOMPARE(no.seen().text, QStringLiteral("The text in [%1] has changed.\nDo you want to reload file and loose changes?").arg(file));
    }
    QCOMPARE(doc->Text1->Text(), QStringLiteral("Zsaved"));
    QVERIFY(doc->action("mnurevert")->isEnabled());
    // Focus on the main window, not the application's, goes back to Text1 after the prompt.
    QCOMPARE(f.main->focusWidget(), doc->Text1); // the window's focus goes back to the text
    const qsizetype snapshots = doc->UndoStack.size();
    {
        ModalAnswer yes(QMessageBox::Yes);
        // Yes reloads the file. That is one more undo snapshot, revert becomes unavailable, and
        // the flag reads changed.
        doc->action("mnurevert")->trigger();
    }
    QCOMPARE(doc->Text1->Text(), QStringLiteral("saved"));
    QVERIFY(!doc->action("mnurevert")->isEnabled());
    QCOMPARE(doc->UndoStack.size(), snapshots + 1);
    QCOMPARE(doc->Text1->Tag, QStringLiteral("DocChanged"));
}

void TestNotepad::typingSoundIsProgramWide()
{
    MainWindowFixture f;
    Notepad *a = f.active();
    Notepad *b = OpenDocWindow(*f.main, QString());
    // Turned on from window a, the setting is stored on the main window. Typing in window b then
    // plays it.
    a->action("mnutypingsound")->trigger();
    QCOMPARE(f.main->UseTypingSound, QStringLiteral("Yes"));
    const int before = f.main->soundPlayer().startCount();
    clickKey(b, 0x41);
    QCOMPARE(f.main->soundPlayer().startCount(), before + 1);
    // The last source played is the typing sound, and the file must exist on disk.
    QVERIFY(f.main->soundPlayer().lastSource().endsWith(QStringLiteral("Others/Type.wav")));
    QVERIFY(QFile::exists(f.main->soundPlayer().lastSource()));
    QVERIFY(a->action("mnutypingsound")->isChecked());
    // Only the action that was triggered shows the check mark; b's action stays unchecked.
    QVERIFY(!b->action("mnutypingsound")->isChecked());
    // Triggering it again turns the sound off, so the next key starts no sound.
    a->action("mnutypingsound")->trigger();
    clickKey(b, 0x41);
    QCOMPARE(f.main->soundPlayer().startCount(), before + 1);
}

void TestNotepad::resizeKeepsTextHeight()
{
    MainWindowFixture f;
    Notepad *doc = f.active();
    QMdiSubWindow *sub = doc->subWindow();
    // The fixture's window is maximized. It is restored first so resize takes effect.
    sub->showNormal();
    sub->resize(500, 400);
    // Layout is done through events, so this retries until Text1 has its fixed height. Its width
    // follows the document window.
    QTRY_COMPARE(doc->Text1->height(), Notepad::TextHeightPixels);
    QCOMPARE(doc->Text1->width(), doc->width());
    const QRect before = doc->Text1->geometry();
    sub->resize(6, 300); // outer width at most 105 twips: Text1 keeps its size
    QCOMPARE(doc->Text1->geometry(), before);
    const QPoint keyPos = doc->keyboard->key(QStringLiteral("A"))->pos();
    sub->resize(300, 300);
    // The panel's keys stay where they are when the window is resized.
    QCOMPARE(doc->keyboard->key(QStringLiteral("A"))->pos(), keyPos);
}

QTEST_MAIN(TestNotepad)
#include "tst_notepad.moc"
