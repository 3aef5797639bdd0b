// One document window on its own: the keyboard, the close prompt, the modified state and the
// file commands. What needs the main window (numbers, tabs, opening files) is in tests/shell.

#include "codepage/cp1252.h"
#include "document/document.h"
#include "document/document_window.h"
#include "document/undo_manager.h"
#include "editor/document_layout.h"
#include "keyboard/key_layout.h"
#include "keyboard/keyboard_panel.h"
#include "platform/key_sender.h"
#include "support/document_window_fixture.h"
#include "support/modal_answer.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace testsupport;

namespace {

// Clicks the panel's button for byte `code`, then delivers the keys it sent, so the text box has
// them before the caller checks anything; a missing key fails the test inside this helper only,
// and the caller runs on.
void clickKey(DocumentWindow *doc, unsigned char code)
{
    QPushButton *b = doc->keyboardPanel()->keyForCode(code);
    QVERIFY2(b, qPrintable(QStringLiteral("no key for 0x%1").arg(code, 2, 16)));
    QTest::mouseClick(b, Qt::LeftButton);
    deliverKeys();
}

// Types one character the way the keyboard panel does, for bytes that have no key.
void typeChar(DocumentWindow *doc, QChar ch)
{
    // Focus first, so the keys KeySender produces go to the text box.
    doc->textBox()->setFocus();
    KeySender::send(QString(ch), doc->textBox());
    deliverKeys();
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // An unopenable file reads as empty, so the callers' startsWith checks fail instead of the
    // test stopping here.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    // The QFile closes when it leaves scope, so the bytes are on disk by the time the caller reads
    // or opens the file.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A window showing the file at `path`, as opening it does.
void openInto(DocumentWindowFixture &f, const QString &path)
{
    // The path is set before loading, so the caption, Save and Revert then refer to this file; a
    // failed load fails the test.
    f->document()->setFilePath(path);
    QVERIFY(f->document()->load(path));
}

} // namespace

class TestDocumentWindow : public QObject
{
    Q_OBJECT

private slots:
    void newWindow();
    void keyboardTypesThroughTheTypingPath();
    void deleteKey_data();
    void deleteKey();
    void closePrompt_data();
    void closePrompt();
    void closePromptYesButSaveCancelledKeepsWindow();
    void formattingAloneMarksChanged();
    void everyByteSurvivesSaveAndOpen();
    void saveDialogs_data();
    void saveDialogs();
    void failedSaveChangesNothing();
    void insertPath();
    void insertTextFile();
    void revertToSaved();
    void resizeKeepsTextHeight();
    void everyKeyCanBeReachedInASmallWindow();
    void plainTextFileIsSavedAsPlainText_data();
    void plainTextFileIsSavedAsPlainText();
    void loadedTableTakesQtsLayout();
};

void TestDocumentWindow::newWindow()
{
    // The fixture's number becomes part of the untitled caption: 7 gives "Untitled:7".
    DocumentWindowFixture f(7);
    DocumentWindow *doc = f.window.get();
    QCOMPARE(doc->document()->caption(), QStringLiteral("Untitled:7"));
    QCOMPARE(doc->windowTitle(), QStringLiteral("Untitled:7"));
    QCOMPARE(doc->textBox()->selectionFontFamily().value_or(QString()), QStringLiteral("AdarshaLipiNormal"));
    QCOMPARE(doc->textBox()->selectionPointSize().value_or(0), 15.75);
    QVERIFY(!doc->document()->isModified());
    // A new document already holds one undo snapshot, the empty text.
    QCOMPARE(doc->document()->undoManager().undoStack().size(), 1);

    QStringList menus;
    for (QMenu *m : doc->menus())
        menus << m->title();
    QCOMPARE(menus,
             (QStringList{"&File", "&Edit", "&View", "&Insert", "&Format", "&Tools", "&Window", "&Help"}));
    // The menu texts name Ctrl+Z, Ctrl+Y and Ctrl+V, but the undo action itself carries no
    // shortcut, while Save and Delete do.
    QCOMPARE(doc->action("mnuundo")->text(), QStringLiteral("&Undo\tCtrl+Z"));
    QCOMPARE(doc->action("mnuredo")->text(), QStringLiteral("&Redo\tCtrl+Y"));
    QCOMPARE(doc->action("mnupaste")->text(), QStringLiteral("&Paste\tCtrl+V"));
    QVERIFY(doc->action("mnuundo")->shortcut().isEmpty());
    QCOMPARE(doc->action("mnusave")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    // The wordwrap caption keeps its leading "#" in a property of its own, apart from the shown
    // text.
    QCOMPARE(doc->action("mnuwordwrap")->property("caption").toString(), QStringLiteral("#&Wordwrap"));
    QVERIFY(doc->action("mnuwordwrap")->isChecked());
    QVERIFY(!doc->action("mnurevert")->isEnabled());
    QCOMPARE(doc->action("mnudelete")->shortcut(), QKeySequence(Qt::Key_Delete));

    // An unchanged window closes without a question.
    QSignalSpy closed(doc, &DocumentWindow::closed);
    // An unmodified window closes straight away: close() returns true and closed() fires once.
    QVERIFY(doc->close());
    QCOMPARE(closed.size(), 1);
}

void TestDocumentWindow::keyboardTypesThroughTheTypingPath()
{
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    QSignalSpy keyUps(doc->textBox(), &RichTextBox::keyReleased);
    // One ASCII byte and two above 0x7F; the expected text shows how each maps to a character.
    for (unsigned char code : {0x41, 0x85, 0xE8})
        clickKey(doc, code);
    QCOMPARE(doc->textBox()->crlfText(), QString::fromUtf16(u"A\u2026\u00E8"));
    QCOMPARE(doc->document()->undoManager().undoStack().size(),
             4); // the empty text, then one snapshot per key
    // After three one-character keys the last snapshot records the caret at 3 and a text length of
    // 3.
    QCOMPARE(doc->document()->undoManager().undoStack().last().selStart, 3);
    QCOMPARE(doc->document()->undoManager().undoStack().last().textLength, 3);
    // Each click gives exactly one keyReleased from the text box.
    QCOMPARE(keyUps.size(), 3);
    QVERIFY(doc->document()->isModified());
    // Clicking panel buttons leaves the focus in the text box, not on the button.
    QCOMPARE(QApplication::focusWidget(), doc->textBox());

    // Typing replaces the selection and takes one snapshot.
    doc->textBox()->select(0, 2);
    clickKey(doc, 0x61);
    QCOMPARE(doc->textBox()->crlfText(), QString::fromUtf16(u"a\u00E8"));
    QCOMPARE(doc->document()->undoManager().undoStack().size(), 5);

    // The space bar sends a space.
    QTest::mouseClick(doc->keyboardPanel()->key(QStringLiteral("Space")), Qt::LeftButton);
    deliverKeys();
    QCOMPARE(doc->textBox()->crlfText(), QString::fromUtf16(u"a \u00E8")); // at the caret, after the "a"
    // The signal's first argument is the key code; the space bar gives 32.
    QCOMPARE(keyUps.last().at(0).toInt(), 32);
}

void TestDocumentWindow::deleteKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caret");
    // The panel's Delete key deletes backwards: the character before the caret, or the selection
    // when there is one.
    QTest::newRow("backspace at the end") << "abc" << 3 << 0 << "ab" << 2;
    QTest::newRow("backspace in the middle") << "abc" << 2 << 0 << "ac" << 1;
    QTest::newRow("at the beginning nothing") << "abc" << 0 << 0 << "abc" << 0;
    QTest::newRow("selection") << "abcdef" << 1 << 3 << "aef" << 1;
    // In crlfText a paragraph break counts as two positions: the caret at 4 sits after "\r\n",
    // backspace removes both, and the caret lands at 2.
    QTest::newRow("paragraph break") << "ab\r\ncd" << 4 << 0 << "abcd" << 2;
}

void TestDocumentWindow::deleteKey()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, after);
    QFETCH(int, caret);
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    doc->textBox()->setCrlfText(text);
    doc->textBox()->select(selStart, selLength);
    // The focus starts on the panel, so the last check shows that the click hands it back to the
    // text box.
    doc->keyboardPanel()->setFocus();
    QTest::mouseClick(doc->keyboardPanel()->key(QStringLiteral("Delete")), Qt::LeftButton);
    QCOMPARE(doc->textBox()->crlfText(), after);
    QCOMPARE(doc->textBox()->selectionStart(), caret);
    QCOMPARE(QApplication::focusWidget(), doc->textBox());
}

void TestDocumentWindow::closePrompt_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    // Each row is the button clicked in the close question, whether the window then closes, and
    // whether a file gets written.
    QTest::newRow("yes") << int(QMessageBox::Yes) << true << true;
    QTest::newRow("no") << int(QMessageBox::No) << true << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
}

void TestDocumentWindow::closePrompt()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    QSignalSpy closedSpy(doc, &DocumentWindow::closed);
    clickKey(doc, 0x41);
    const QString target = f.path(QStringLiteral("answer.rtf"));

    ModalSeen seen;
    // Yes on an untitled document asks for a file name next.
    ModalAnswer box([&](QWidget *w) {
        auto *mb = qobject_cast<QMessageBox *>(w);
        QVERIFY(mb);
        seen.title = mb->windowTitle();
        seen.text = mb->text();
        seen.icon = mb->icon();
        if (answer == QMessageBox::Yes)
            new ModalAnswer(chooseFile(target)); // leaks a little; the test process ends soon
        mb->button(QMessageBox::StandardButton(answer))->click();
    });
    // Closing through the menu command, the same way a user would.
    doc->action("mnuclose")->trigger();
    QVERIFY(box.answered());
    QCOMPARE(seen.title, QStringLiteral("Quillora"));
    QCOMPARE(seen.text,
             QStringLiteral("The text in [Untitled:1] has changed.\nDo you want to save the changes?"));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(closedSpy.size(), closed ? 1 : 0);
    QCOMPARE(doc->isVisible(), !closed);
    // Only the Yes row writes the file, and it is written as rich text.
    QCOMPARE(QFile::exists(target), saved);
    if (saved)
        QVERIFY(readAll(target).startsWith("{\\rtf1"));
}

void TestDocumentWindow::closePromptYesButSaveCancelledKeepsWindow()
{
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    clickKey(doc, 0x42);
    ModalAnswer yes([](QWidget *w) {
        // The answer for the save dialog is set up before Yes is clicked, so it is already waiting
        // when that dialog opens.
        new ModalAnswer(QMessageBox::Cancel); // the save dialog: cancelled
        qobject_cast<QMessageBox *>(w)->button(QMessageBox::Yes)->click();
    });
    // With the save cancelled, close() returns false and the window, its text and its untitled
    // caption all stay.
    QVERIFY(!doc->close());
    QVERIFY(yes.answered());
    QVERIFY(doc->isVisible());
    QCOMPARE(doc->textBox()->crlfText(), QStringLiteral("B"));
    QCOMPARE(doc->document()->caption(), QStringLiteral("Untitled:1"));
}

void TestDocumentWindow::formattingAloneMarksChanged()
{
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    doc->textBox()->setCrlfText(QStringLiteral("plain"));
    // The flag is cleared first, so the check below shows that applying bold alone sets it again.
    doc->document()->setModified(false);
    const int snapshots = int(doc->document()->undoManager().undoStack().size());
    doc->textBox()->select(0, 5);
    doc->textBox()->setSelectionBold(true);
    QVERIFY(doc->document()->isModified());
    QCOMPARE(doc->document()->undoManager().undoStack().size(), snapshots); // formatting takes no snapshot
    QCOMPARE(doc->textBox()->crlfText(), QStringLiteral("plain"));
}

void TestDocumentWindow::everyByteSurvivesSaveAndOpen()
{
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    QString expected;
    // Every byte from 0x20 to 0xFF that code page 1252 defines, except 0x7F: bytes with a panel
    // key are clicked, and the others are typed as their character.
    for (int b = 0x20; b <= 0xFF; ++b) {
        if (!cp1252::isDefined(uchar(b)) || b == 0x7F) // 0x7F is a control character, not typed
            continue;
        const QChar ch = cp1252::toUnicode(uchar(b));
        expected += ch;
        if (doc->keyboardPanel()->keyForCode(uchar(b)))
            clickKey(doc, uchar(b));
        else
            typeChar(doc, ch);
    }
    QCOMPARE(doc->textBox()->crlfText(), expected);

    const QString file = f.path(QStringLiteral("all bytes.rtf"));
    // The save dialog is answered with `file`, after which the caption becomes that path.
    ModalAnswer choose(chooseFile(file));
    QVERIFY(doc->save());
    QCOMPARE(doc->document()->caption(), file);

    // A second window, numbered 2, opens the saved file and must show the same characters.
    DocumentWindowFixture again(2);
    openInto(again, file);
    QCOMPARE(again.text()->crlfText(), expected);

    // Other readers see the same characters.
    struct Peer
    {
        const char *program;
        QStringList args;
        QString out;
    };
    const QString outDir = f.path(QStringLiteral("peer"));
    QDir().mkpath(outDir);
    QList<Peer> peers;
    // Each outside reader is used only when its program is installed; with neither one the test is
    // skipped here, after the in-program round trip has already passed.
    if (!QStandardPaths::findExecutable(QStringLiteral("pandoc")).isEmpty())
        peers.append({"pandoc", {"-f", "rtf", "-t", "plain", "--wrap=none", file}, {}});
    if (!QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        peers.append({"soffice",
                      {"-env:UserInstallation=file://" + f.path("lo-profile"), "--headless", "--convert-to",
                       "txt:Text (encoded):UTF8", "--outdir", outDir, file},
                      {}});
    if (peers.isEmpty())
        QSKIP("neither pandoc nor LibreOffice is installed");
    for (Peer &p : peers) {
        QProcess proc;
        proc.start(QString::fromLatin1(p.program), p.args);
        // Two minutes at most per reader.
        QVERIFY(proc.waitForFinished(120000));
        QString text = QString::fromUtf8(proc.readAllStandardOutput());
        if (QLatin1String(p.program) == QLatin1String("soffice"))
            text = QString::fromUtf8(readAll(outDir + QStringLiteral("/all bytes.txt")));
        // A reader may start its output with a byte-order mark; it is dropped before comparing.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        // Readers may show the no-break space as a space and drop the soft hyphen; everything
        // else must be the same character.
        QString want = expected;
        // Both sides are trimmed, so blank space a reader adds at the start or end does not count.
        QString got = text.trimmed();
        for (QString *s : {&want, &got}) {
            s->remove(QChar(0x00AD));
            s->replace(QChar(0x00A0), QLatin1Char(' '));
        }
        QCOMPARE(got, want.trimmed());
    }
}

void TestDocumentWindow::saveDialogs_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    // Save on an untitled document opens the same kind of dialog as Save As; only the dialog title
    // differs.
    QTest::newRow("save untitled") << "mnusave"
                                   << "Save File";
    QTest::newRow("save as") << "mnusaveas"
                             << "Save As";
}

void TestDocumentWindow::saveDialogs()
{
    QFETCH(QString, command);
    QFETCH(QString, title);
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    QSignalSpy captions(doc->document(), &Document::captionChanged);
    clickKey(doc, 0x43);

    // Cancel changes nothing.
    {
        ModalAnswer cancel(QMessageBox::Cancel);
        doc->action(command)->trigger();
        QCOMPARE(cancel.seen().title, title);
        QCOMPARE(cancel.seen().className, QStringLiteral("QFileDialog"));
    }
    QCOMPARE(doc->document()->caption(), QStringLiteral("Untitled:1"));
    QCOMPARE(captions.size(), 0);

    // A name ending in .txt still gets rich text.
    const QString file = f.path(QStringLiteral("named.txt"));
    {
        ModalAnswer choose(chooseFile(file));
        doc->action(command)->trigger();
        QVERIFY(choose.answered());
    }
    QCOMPARE(doc->document()->caption(), file);
    QCOMPARE(doc->windowTitle(), file);
    QCOMPARE(captions.size(), 1);
    // The name ends in .txt, yet the content starts as RTF.
    QVERIFY(readAll(file).startsWith("{\\rtf1"));
    QVERIFY(doc->document()->isModified()); // saving leaves the flag alone

    // From now on Save writes there without asking.
    clickKey(doc, 0x44);
    doc->action("mnusave")->trigger();
    QVERIFY(readAll(file).contains("CD"));
}

void TestDocumentWindow::failedSaveChangesNothing()
{
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    clickKey(doc, 0x45);
    // The chosen folder disappears before the save: the save fails and says so.
    const QString vanishing = f.path(QStringLiteral("vanishing"));
    QDir().mkpath(vanishing);
    const QString unwritable = vanishing + QStringLiteral("/x.rtf");
    QString reported;
    // The handler arms an answer for the error box that records its text, answers the file dialog
    // with `unwritable`, and then deletes the folder, so the path was valid when chosen but fails
    // when written.
    ModalAnswer choose([&](QWidget *w) {
        new ModalAnswer([&](QWidget *box) {
            // Whatever dialog shows is accepted; `reported` stays empty unless it is a message
            // box.
            reported = qobject_cast<QMessageBox *>(box) ? qobject_cast<QMessageBox *>(box)->text()
                                                        : QString();
            qobject_cast<QDialog *>(box)->accept();
        });
        chooseFile(unwritable)(w);
        QDir(vanishing).removeRecursively();
    });
    QVERIFY(!doc->saveAs());
    // The error text names the file that could not be written, and the document stays untitled.
    QVERIFY2(reported.contains(unwritable), qPrintable(reported));
    QCOMPARE(doc->document()->caption(), QStringLiteral("Untitled:1"));

    // Saving over a file that exists: a failure leaves the old file whole.
    const QString file = f.path(QStringLiteral("keep.rtf"));
    writeFile(file, "{\\rtf1 old}");
    DocumentWindowFixture other(2);
    openInto(other, file);
    DocumentWindow *opened = other.window.get();
    clickKey(opened, 0x46);
    QFile::remove(file);
    // The opened file's path now names a folder, so writing there fails.
    QDir().mkpath(file); // the file became a folder: writing must fail and say so
    ModalAnswer ok(QMessageBox::Ok);
    QVERIFY(!opened->save());
    QVERIFY(ok.answered());
    QVERIFY2(ok.seen().text.contains(file), qPrintable(ok.seen().text));
    QCOMPARE(ok.seen().title, QStringLiteral("Quillora"));
    QCOMPARE(opened->document()->caption(), file);
    // The failed save left the folder in place.
    QVERIFY(QFileInfo(file).isDir());
}

void TestDocumentWindow::insertPath()
{
    DocumentWindowFixture f;
    f->action("mnupath")->trigger();
    QCOMPARE(f.text()->crlfText(), QString()); // an untitled document has no path
    const QString file = f.path(QStringLiteral("p.rtf"));
    writeFile(file, "{\\rtf1 x}");
    openInto(f, file);
    // The caret sits after the loaded "x", so the path goes in at position 1.
    f.text()->setSelectionStart(1);
    f->action("mnupath")->trigger();
    QCOMPARE(f.text()->crlfText(), QStringLiteral("x") + file);
}

void TestDocumentWindow::insertTextFile()
{
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    doc->textBox()->setCrlfText(QStringLiteral("[]"));
    // The caret sits between the brackets, where the file's text goes.
    doc->textBox()->setSelectionStart(1);
    const QString rtf = f.path(QStringLiteral("raw.rtf"));
    // An RTF file is inserted as its raw characters, not as formatted text.
    writeFile(rtf, "{\\rtf1 \xE8}");
    {
        ModalAnswer choose(chooseFile(rtf));
        doc->action("mnutextfile")->trigger();
        QCOMPARE(choose.seen().title, QStringLiteral("Insert File"));
    }
    // Rich text goes in as its raw characters; the byte 0xE8 is code page 1252.
    QCOMPARE(doc->textBox()->crlfText(), QString::fromUtf16(u"[{\\rtf1 \u00E8}]"));
    const QString utf8 = f.path(QStringLiteral("u.txt"));
    // A UTF-8 file with a CRLF: the ellipsis is decoded and the line break stays as it is.
    writeFile(utf8, "\xE2\x80\xA6\r\nz");
    doc->textBox()->setCrlfText(QString());
    {
        ModalAnswer choose(chooseFile(utf8));
        doc->action("mnutextfile")->trigger();
    }
    QCOMPARE(doc->textBox()->crlfText(), QString::fromUtf16(u"\u2026\r\nz"));
    // Cancel inserts nothing.
    {
        ModalAnswer cancel(QMessageBox::Cancel);
        doc->action("mnutextfile")->trigger();
    }
    QCOMPARE(doc->textBox()->crlfText(), QString::fromUtf16(u"\u2026\r\nz"));
}

void TestDocumentWindow::revertToSaved()
{
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    const QString file = f.path(QStringLiteral("r.rtf"));
    writeFile(file, "{\\rtf1 saved}");
    openInto(f, file);
    clickKey(doc, 0x5A);
    QVERIFY(!doc->action("mnurevert")->isEnabled()); // until an activation finds it changed
    doc->activate();
    QVERIFY(doc->action("mnurevert")->isEnabled());

    {
        // Answering No keeps the typed text, and Revert stays available.
        ModalAnswer no(QMessageBox::No);
        doc->action("mnurevert")->trigger();
        QCOMPARE(
            no.seen().text,
            QStringLiteral("The text in [%1] has changed.\nDo you want to reload file and loose changes?")
                .arg(file));
    }
    QCOMPARE(doc->textBox()->crlfText(), QStringLiteral("Zsaved"));
    QVERIFY(doc->action("mnurevert")->isEnabled());
    QCOMPARE(doc->focusWidget(), doc->textBox()); // the window's focus goes back to the text
    // Snapshot count before reverting, so that the checks below show a confirmed revert adds
    // exactly one snapshot and leaves the document marked modified.
    const qsizetype snapshots = doc->document()->undoManager().undoStack().size();
    {
        ModalAnswer yes(QMessageBox::Yes);
        doc->action("mnurevert")->trigger();
    }
    QCOMPARE(doc->textBox()->crlfText(), QStringLiteral("saved"));
    QVERIFY(!doc->action("mnurevert")->isEnabled());
    QCOMPARE(doc->document()->undoManager().undoStack().size(), snapshots + 1);
    QVERIFY(doc->document()->isModified());

    // A file gone since it was opened: the revert says so and the text stays.
    QFile::remove(file);
    doc->activate();
    {
        ModalAnswer yes([](QWidget *w) {
            new ModalAnswer(QMessageBox::Ok);
            qobject_cast<QMessageBox *>(w)->button(QMessageBox::Yes)->click();
        });
        doc->action("mnurevert")->trigger();
    }
    QCOMPARE(doc->textBox()->crlfText(), QStringLiteral("saved"));
}

void TestDocumentWindow::resizeKeepsTextHeight()
{
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    doc->resize(500, 400);
    QTRY_COMPARE(doc->width(), 500);
    // At 500 by 400 the text box is 209 pixels high.
    QCOMPARE(doc->textBox()->height(), 209);
    // As wide as the part of the window that shows it (a scroll bar takes the rest).
    QWidget *shown = doc->scrollArea()->viewport();
    QCOMPARE(doc->textBox()->width(), shown->width());
    QVERIFY(shown->width() > 500 - 30);
    const QRect before = doc->textBox()->geometry();
    // At this tiny width the text box geometry does not change at all.
    doc->resize(6, 300); // outer width at most 105 twips: the text keeps its size
    QTRY_COMPARE(doc->width(), 6);
    QCOMPARE(doc->textBox()->geometry(), before);
    const QPoint keyPos = doc->keyboardPanel()->key(QStringLiteral("A"))->pos();
    doc->resize(300, 300);
    QTRY_COMPARE(doc->width(), 300);
    QCOMPARE(doc->textBox()->width(), shown->width());
    // The keyboard does not move when the window's width changes.
    QCOMPARE(doc->keyboardPanel()->key(QStringLiteral("A"))->pos(), keyPos);
}

void TestDocumentWindow::everyKeyCanBeReachedInASmallWindow()
{
    // The whole keyboard, from its layout: the window asks for that much room.
    QRect keys;
    // The union of all key rectangles in layout units, 15 of them to a pixel here.
    for (const KeyDef &def : keyboardLayout())
        keys |= QRect(def.left, def.top, def.width, def.height);
    // Rounds up to whole pixels: a right edge at 6299 gives (6299 + 1 + 14) / 15 = 420, and one at
    // 6300 gives 421.
    const QSize whole((keys.right() + 1 + 14) / 15, (keys.bottom() + 1 + 14) / 15);

    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    // The window's size hint matches the whole keyboard to within one pixel.
    QVERIFY(qAbs(doc->sizeHint().width() - whole.width()) <= 1);
    QVERIFY(qAbs(doc->sizeHint().height() - whole.height()) <= 1);

    // The first window of the program is 433 pixels square, with menus, toolbars and tabs.
    doc->resize(420, 300);
    QTRY_COMPARE(doc->size(), QSize(420, 300));
    QScrollArea *scroll = doc->findChild<QScrollArea *>();
    QVERIFY(scroll);
    QWidget *view = scroll->viewport();
    QStringList unreachable;
    for (QPushButton *key : doc->keyboardPanel()->findChildren<QPushButton *>()) {
        // Scrolled to it, as much of the key shows as the window can show (the space bar is
        // wider than the window).
        scroll->ensureWidgetVisible(key, 0, 0);
        // The shown part is the viewport's rectangle cut by the key's rectangle in viewport
        // coordinates; it must equal the key's size capped at the viewport's size, so a key wider
        // than the view counts as reachable when it fills the view.
        const QRect shown = view->rect() & QRect(key->mapTo(view, QPoint()), key->size());
        if (shown.size() != key->size().boundedTo(view->size()))
            unreachable << key->objectName();
    }
    QVERIFY2(unreachable.isEmpty(), qPrintable(unreachable.join(QLatin1Char(' '))));
    // The panel has 147 buttons in all.
    QCOMPARE(doc->keyboardPanel()->findChildren<QPushButton *>().size(), 147);

    // Scrolled back, the text is at the window's top left and the keys where they were.
    scroll->ensureVisible(0, 0);
    QCOMPARE(doc->textBox()->mapTo(doc, QPoint()), QPoint(0, 0));
    // The layout must contain a key named "A"; its pixel position is its layout position divided
    // by 15 and rounded.
    const KeyDef &a = *std::find_if(keyboardLayout().begin(), keyboardLayout().end(),
                                    [](const KeyDef &k) { return k.name == QLatin1String("A"); });
    QCOMPARE(doc->keyboardPanel()->key(QStringLiteral("A"))->mapTo(doc, QPoint()),
             QPoint(qRound(a.left / 15.0), qRound(a.top / 15.0)));
}

void TestDocumentWindow::plainTextFileIsSavedAsPlainText_data()
{
    QTest::addColumn<bool>("bold"); // formatting the first word before saving
    QTest::addColumn<QString>("answer"); // to the question; empty: no question expected
    QTest::addColumn<QByteArray>("saved"); // what the file then starts with
    // Typed text alone is saved as plain text with no question, with é written back as a single
    // byte like the original; with Cancel the file keeps its old content.
    QTest::newRow("typed only") << false << "" << QByteArray("Xcaf\xE9\r\nline two\r\n");
    QTest::newRow("bold, keep plain text")
        << true << "Keep &Plain Text" << QByteArray("Xcaf\xE9\r\nline two\r\n");
    QTest::newRow("bold, save as RTF") << true << "Save as &RTF" << QByteArray("{\\rtf1");
    QTest::newRow("bold, cancel") << true << "Cancel" << QByteArray("caf\xE9\r\nline two\r\n");
}

void TestDocumentWindow::plainTextFileIsSavedAsPlainText()
{
    QFETCH(bool, bold);
    QFETCH(QString, answer);
    QFETCH(QByteArray, saved);
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    const QString file = f.path(QStringLiteral("notes.txt"));
    writeFile(file, "caf\xE9\r\nline two\r\n");
    openInto(f, file);
    doc->textBox()->setSelectionStart(0);
    clickKey(doc, 'X');
    if (bold) {
        doc->textBox()->select(0, 4);
        doc->textBox()->setSelectionBold(true);
    }
    QStringList buttons;
    ModalAnswer question(
        [&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box)
                return static_cast<QDialog *>(w)->reject();
            QAbstractButton *chosen = box->button(QMessageBox::Cancel);
            for (QAbstractButton *b : box->buttons()) {
                buttons << b->text();
                if (b->text() == answer)
                    chosen = b;
            }
            chosen->click();
        },
        answer.isEmpty() ? 300 : 10000);
    // save() fails only when the question is cancelled.
    QCOMPARE(doc->save(), answer != QLatin1String("Cancel"));
    QCOMPARE(question.answered(), !answer.isEmpty());
    QVERIFY2(readAll(file).startsWith(saved), readAll(file).constData());
    if (answer.isEmpty() || answer == QLatin1String("Cancel"))
        return;
    QVERIFY(buttons.contains(QStringLiteral("Keep &Plain Text"))
            && buttons.contains(QStringLiteral("Save as &RTF")));
    // Asked once: the next save writes the same way without a question.
    doc->textBox()->setSelectionStart(doc->textBox()->textLength());
    clickKey(doc, 'Y');
    ModalAnswer none(QMessageBox::Cancel, 300);
    QVERIFY(doc->save());
    QVERIFY(!none.answered());
    QVERIFY(readAll(file).startsWith(saved));
}

// The document reads a file apart from the window; the window's control then lays out a table
// with Qt's layout, and a document of paragraphs again with its own.
void TestDocumentWindow::loadedTableTakesQtsLayout()
{
    DocumentWindowFixture f;
    // True while the text control uses the project's own DocumentLayout.
    const auto ours = [&] {
        return qobject_cast<DocumentLayout *>(f.text()->document()->documentLayout()) != nullptr;
    };
    QVERIFY(ours());
    // One table row followed by a paragraph: the control switches to Qt's layout, and the text
    // starts with a line break before the cell's "A".
    f->document()->setContent("{\\rtf1\\trowd\\cellx1440\\intbl A\\cell\\row\\pard after\\par}");
    QVERIFY(!ours());
    QCOMPARE(f.text()->crlfText(), QStringLiteral("\r\nA\r\nafter"));
    // Content made only of paragraphs brings back the project's own layout.
    f->document()->setContent("{\\rtf1 plain\\par}");
    QVERIFY(ours());
    QCOMPARE(f.text()->crlfText(), QStringLiteral("plain"));
}

QTEST_MAIN(TestDocumentWindow)
#include "tst_document_window.moc"
