// The writing tools as a user reaches them: through a document window's menus and the toolbar of
// a real main window.
#include "document/document.h"
#include "document/undo_manager.h"
#include "platform/app_paths.h"
#include "shell/toolbars.h"
#include "support/main_window_fixture.h"
#include "support/modal_answer.h"
#include "tools/go_to_dialog.h"
#include "tools/spell_check_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeZone>

using testsupport::MainWindowFixture;
using testsupport::ModalAnswer;

namespace {

// Collects the item texts in row order, so a list widget can be compared with a QStringList.
QStringList entries(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Answers the key prompt with `key` and records what it asked.
auto typeKey(const QString &key, QString *title)
{
    // key is captured by value and title by pointer, so the caller's QString must outlive the
    // ModalAnswer that holds this callback. Widgets that are not a QInputDialog are left
    // untouched.
    return [key, title](QWidget *w) {
        if (auto *d = qobject_cast<QInputDialog *>(w)) {
            *title = d->windowTitle();
            d->setTextValue(key);
            d->accept();
        }
    };
}

// Looks up a main-window toolbar action by key name, such as "Spell" or "Calculator".
QAction *toolbarButton(MainWindow &main, const char *key)
{
    return main.toolbarButtons()->button(QLatin1String(key));
}

} // namespace

class TestToolCommands : public QObject
{
    Q_OBJECT
private slots:
    void commandsEnabled();
    void spellCheckFromMenuAndToolbar();
    void encryptionRoundTripsThroughTheMenu_data();
    void encryptionRoundTripsThroughTheMenu();
    void calculatorFromMenuAndToolbar();
    void goToOnWrappedText();
    void goToActsOnTheActiveDocument();
    void propertiesOfARealFile();
    void propertiesOfAnUntitledDocument();
};

void TestToolCommands::commandsEnabled()
{
    MainWindowFixture f;
    // Each tool command must exist on the active document window and be enabled. A missing or
    // disabled action fails with its name as the message.
    for (const char *name : {"mnuspell", "mnucalc", "mnugoto", "mnufileprops", "mnuencrypthex",
                             "mnudecrypthex", "mnuencryptbin", "mnudecryptbin"}) {
        QAction *a = f.active()->action(QLatin1String(name));
        QVERIFY2(a && a->isEnabled(), name);
    }
    QCOMPARE(f.active()->action("mnuspell")->shortcut(), QKeySequence(Qt::Key_F7));
    QCOMPARE(f.active()->action("mnuencrypthex")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
    for (const char *key : {"Calculator", "Spell"}) {
        QAction *a = toolbarButton(*f.main, key);
        QVERIFY2(a && a->isEnabled(), key);
    }
}

void TestToolCommands::spellCheckFromMenuAndToolbar()
{
    // The user's own word list, in the private data folder of this test run.
    const QString list = AppPaths::userDataFolder() + QStringLiteral("spellcheck/word.lst");
    // The folder may not exist in a fresh run, so it is created before the list is written.
    QDir().mkpath(QFileInfo(list).absolutePath());
    {
        QFile f(list);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Raw CR LF lines. The last entry is two code-page bytes, and the document text below uses
        // the same two characters as a word.
        f.write("ami\r\ntumi\r\n\xa1\xe8\r\n");
    }
    MainWindowFixture f;
    DocumentWindow *first = f.active();
    first->textBox()->setCrlfText(QStringLiteral("ami xyz tumi.\r\n\u00A1\u00E8 abc"));
    // Only xyz and abc should be reported: ami and tumi are in the list, the full stop after tumi
    // is dropped before lookup, and the two-character word matches the list entry.
    first->action("mnuspell")->trigger();
    SpellCheckDialog *dialog = f.main->spellCheckDialog();
    QVERIFY(dialog && dialog->isVisible());
    auto *wrong = dialog->findChild<QListWidget *>(QStringLiteral("lstWrong"));
    QCOMPARE(entries(wrong), (QStringList{"xyz", "abc"}));
    QCOMPARE(first->textBox()->crlfText(), QStringLiteral("ami xyz tumi.\r\n\u00A1\u00E8 abc")); // untouched

    // Add to list grows the user's file.
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdAdd")), Qt::LeftButton);
    // Add puts xyz into the file, written back in sorted order: after tumi and before the
    // code-page word, whose bytes sort after the letters.
    QFile f2(list);
    QVERIFY(f2.open(QIODevice::ReadOnly));
    QCOMPARE(f2.readAll(), QByteArray("ami\r\ntumi\r\nxyz\r\n\xa1\xe8\r\n"));

    // The same dialog checks another window's text, from the toolbar button.
    DocumentWindow *second = f.main->newDocument();
    // The new window becomes active, and the spell check dialog then works on its text.
    QCOMPARE(f.active(), second);
    second->textBox()->setCrlfText(QStringLiteral("xyz qq"));
    toolbarButton(*f.main, "Spell")->trigger();
    QCOMPARE(f.main->spellCheckDialog(), dialog);
    // The same dialog, and the same list widget, now shows only qq, because xyz was added to the
    // word list above and is no longer unknown.
    QCOMPARE(entries(wrong), QStringList{"qq"});
}

// "Hi\r\nyo" is six bytes. The hex form needs two digits per byte, 12 in all. The binary form
// needs eight digits per byte, 48 in all, and spells out the same bytes as the hex row.
void TestToolCommands::encryptionRoundTripsThroughTheMenu_data()
{
    QTest::addColumn<QString>("encrypt");
    QTest::addColumn<QString>("decrypt");
    QTest::addColumn<QString>("cipherText");
    // Key "A", masks 54 53 ...: H 0x7E, i 0x5C, CR 0x3B, LF 0x3F, y 0x4F, o 0x5A.
    QTest::newRow("hex") << "mnuencrypthex"
                         << "mnudecrypthex"
                         << "7E5C3B3F4F5A";
    QTest::newRow("binary") << "mnuencryptbin"
                            << "mnudecryptbin"
                            << "011111100101110000111011001111110100111101011010";
}

void TestToolCommands::encryptionRoundTripsThroughTheMenu()
{
    QFETCH(QString, encrypt);
    QFETCH(QString, decrypt);
    QFETCH(QString, cipherText);
    MainWindowFixture f;
    DocumentWindow *w = f.active();
    w->textBox()->setCrlfText(QStringLiteral("Hi\r\nyo"));
    // Cleared so that the later isModified check proves the encryption itself marks the document
    // changed.
    w->document()->setModified(false);
    const UndoManager &history = w->document()->undoManager();
    // The undo depth before the command, so the test can check that encryption adds exactly one
    // step.
    const int steps = history.undoStack().size();
    QString title;
    {
        ModalAnswer key(typeKey(QStringLiteral("A"), &title));
        w->action(encrypt)->trigger();
        QVERIFY(key.answered());
    }
    QCOMPARE(title, QStringLiteral("Encrypt"));
    QCOMPARE(w->textBox()->crlfText(), cipherText);
    QVERIFY(w->document()->isModified());
    // An ordinary change: one step of the undo history, which still knows the text before it.
    QCOMPARE(history.undoStack().size(), steps + 1);
    // The new step's textLength equals the cipher text length: 12 for hex, 48 for binary.
    QCOMPARE(history.undoStack().constLast().textLength, cipherText.size());
    // The entry just below the new step still holds the original six characters, so undo can bring
    // back the plain text.
    QCOMPARE(history.snapshotText(history.undoStack().at(steps - 1), 0, 6), QStringLiteral("Hi\r\nyo"));
    {
        ModalAnswer key(typeKey(QStringLiteral("A"), &title));
        w->action(decrypt)->trigger();
    }
    // Decrypting with the same key "A" restores the text, and the prompt title switches to
    // Decrypt.
    QCOMPARE(title, QStringLiteral("Decrypt"));
    QCOMPARE(w->textBox()->crlfText(), QStringLiteral("Hi\r\nyo"));
}

void TestToolCommands::calculatorFromMenuAndToolbar()
{
    MainWindowFixture f;
    // The same check runs twice: on pass 0 through the document window's menu, on pass 1 through
    // the toolbar.
    for (int way = 0; way < 2; ++way) {
        QString display;
        ModalAnswer answer([&display](QWidget *w) {
            // Presses four calculator buttons by object name, reads the display label, then closes
            // with Esc. The display text is compared with its leading space included.
            for (const char *key : {"cmdNum6", "cmdOp2", "cmdNum7", "cmdPM"})
                w->findChild<QPushButton *>(QLatin1String(key))->click();
            display = w->findChild<QLabel *>(QStringLiteral("txtDisp"))->text();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        if (way == 0)
            f.active()->action("mnucalc")->trigger();
        else
            toolbarButton(*f.main, "Calculator")->trigger();
        QVERIFY(answer.answered());
        QCOMPARE(answer.seen().title, QStringLiteral("Calculator"));
        QCOMPARE(display, QStringLiteral(" 42"));
    }
}

void TestToolCommands::goToOnWrappedText()
{
    MainWindowFixture f;
    DocumentWindow *w = f.active();
    QString para;
    // Words 0-9 take 6 characters each, 10-99 take 7 and 100-199 take 8, so the paragraph is 60 +
    // 630 + 800 = 1490 characters. That is far wider than the window, so it wraps.
    for (int i = 0; i < 200; ++i)
        para += QStringLiteral("word%1 ").arg(i);
    w->textBox()->setCrlfText(para + QStringLiteral("\r\nlast"));
    QVERIFY(w->textBox()->lineCount() > 4); // word wrap is on: the paragraph spans display lines
    w->action("mnugoto")->trigger();
    GoToDialog *dialog = f.main->goToDialog();
    QVERIFY(dialog && dialog->isVisible());
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("txtGo")), QStringLiteral("3"));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdGo")), Qt::LeftButton);
    const int caret = w->textBox()->selectionStart();
    QVERIFY(caret > 0 && caret < para.size());
    QCOMPARE(w->textBox()->lineFromChar(caret), 2);
    // Polled, because the dialog goes away only after pending events run.
    QTRY_VERIFY(!f.main->goToDialog());
}

void TestToolCommands::goToActsOnTheActiveDocument()
{
    MainWindowFixture f;
    DocumentWindow *first = f.active();
    first->textBox()->setCrlfText(QStringLiteral("a\r\nb\r\nc"));
    first->textBox()->setSelectionStart(0);
    first->action("mnugoto")->trigger();
    GoToDialog *dialog = f.main->goToDialog();
    // A second trigger reuses the open dialog rather than making another.
    first->action("mnugoto")->trigger();
    QCOMPARE(f.main->goToDialog(), dialog); // one go-to dialog
    // GoToEnd is picked while the first window is active. The jump happens only on Go, which is
    // clicked after the second window became active.
    QTest::mouseClick(dialog->findChild<QRadioButton *>(QStringLiteral("GoToEnd")), Qt::LeftButton);
    DocumentWindow *second = f.main->newDocument();
    second->textBox()->setCrlfText(QStringLiteral("longer text"));
    second->textBox()->setSelectionStart(0);
    QCOMPARE(f.active(), second);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdGo")), Qt::LeftButton);
    // 11 is the length of "longer text", so the caret sits at its end, while the first window's
    // caret stays at 0.
    QCOMPARE(second->textBox()->selectionStart(), 11);
    QCOMPARE(first->textBox()->selectionStart(), 0);
}

void TestToolCommands::propertiesOfARealFile()
{
    MainWindowFixture f;
    const QString path = f.path(QStringLiteral("letter.rtf"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // These RTF bytes number 18, the size lblSize must report.
        file.write("{\\rtf1\\ansi hello}");
        QVERIFY(file.flush());
        // The modification time is fixed, so the lblDate1 label has a known text. It shows day,
        // month and year, then hour, minute and second, with no zero padding.
        QVERIFY(file.setFileTime(QDateTime(QDate(2021, 2, 3), QTime(4, 5, 6), QTimeZone::utc()),
                                 QFileDevice::FileModificationTime));
    }
    DocumentWindow *w = f.main->openDocument(path);
    QVERIFY(w);
    QMap<QString, QString> seen;
    // Starts true, so the later check proves the hidden-attribute box was actually read and found
    // unticked.
    bool hidden = true;
    ModalAnswer answer([&](QWidget *dialog) {
        // Records the text of every label by its object name. Unnamed labels are skipped.
        for (QLabel *l : dialog->findChildren<QLabel *>())
            if (!l->objectName().isEmpty())
                seen.insert(l->objectName(), l->text());
        hidden = dialog->findChild<QCheckBox *>(QStringLiteral("chkAttrib1"))->isChecked();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    w->action("mnufileprops")->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(answer.seen().title, QStringLiteral("Document Properties"));
    QCOMPARE(seen.value("lblName"), QStringLiteral("letter.rtf"));
    QCOMPARE(seen.value("lblLocation"), path);
    QCOMPARE(seen.value("lblSize"), QStringLiteral("18 bytes"));
    QCOMPARE(seen.value("lblDate1"), QStringLiteral("3/2/2021 4:5:6"));
    QVERIFY(!hidden);
}

// An untitled document has no file, so its location is its "Untitled:1" name, its size is 0 bytes,
// and its date labels show a fixed value rather than a file time.
void TestToolCommands::propertiesOfAnUntitledDocument()
{
    MainWindowFixture f;
    QMap<QString, QString> seen;
    ModalAnswer answer([&](QWidget *dialog) {
        for (QLabel *l : dialog->findChildren<QLabel *>())
            if (!l->objectName().isEmpty())
                seen.insert(l->objectName(), l->text());
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    f.active()->action("mnufileprops")->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(seen.value("lblLocation"), QStringLiteral("Untitled:1"));
    QCOMPARE(seen.value("lblSize"), QStringLiteral("0 bytes"));
    QCOMPARE(seen.value("lblDate0"), QStringLiteral("1/1/1601 0:0:0"));
    QCOMPARE(seen.value("lblDate2"), QStringLiteral("1/1/1601"));
}

QTEST_MAIN(TestToolCommands)
#include "tst_tool_commands.moc"
