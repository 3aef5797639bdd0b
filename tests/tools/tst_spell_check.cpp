/*
 * Tests SpellCheckDialog against a RichTextBox. The shipped word list is written into a temporary
 * data folder, and the user's list lives under a fresh temporary XDG_DATA_HOME for each test. init
 * rewrites the shipped list and builds a new dialog and text box, and cleanup destroys them before
 * the user folder, so neither loaded words nor the user's file carry from one test to the next.
 * ModalAnswer objects wait for a message box, press Ok on it, and report whether one came and what
 * it showed. Each test then inspects the lstWrong list, buttons found by object name, and the raw
 * bytes of both list files.
 */
#include "editor/rich_text_box.h"
#include "fonts/display_font.h"
#include "platform/app_paths.h"
#include "support/modal_answer.h"
#include "tools/spell_check_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextTable>

using testsupport::ModalAnswer;

namespace {

const QByteArray Shipped = "tumi\r\nami\r\nBangla\r\n\xa1\xe8\r\n";

// An unopenable or missing file gives an empty array, so a file that was never written compares as
// empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    // The parent folders are created first, because the spellcheck folders do not exist yet in a
    // fresh temporary dir.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // QVERIFY failing here returns only from this helper, so the calling test goes on, but it is
    // still recorded as failed.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Row texts in list order, so the order and the repeats of reported words are both checked.
QStringList entries(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

class TestSpellCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void reportsUnknownWords();
    void softBreaksAndTables();
    void cleanDocumentSaysComplete();
    void visibleDialogGivesNoMessage();
    void knownWordsKeptUntilQuit();
    void skip_data();
    void skip();
    void skipOnEmptyListDisablesItself();
    void addToListTakesTopEntry();
    void addSameWordTwice();
    void addWithEmptyListDoesNothing();
    void missingListSaysSoOnce();
    void unwritableList();
    void noCloseBoxAndEscStays();

private:
    QString shippedPath() const { return m_data.filePath(QStringLiteral("spellcheck/word.lst")); }
    // The user's list sits below XDG_DATA_HOME, which init points at m_user.
    QString userPath() const { return m_user->filePath(QStringLiteral("quillora/spellcheck/word.lst")); }

    QTemporaryDir m_data;
    // A unique_ptr, so init can make a new empty folder for each test, and cleanup can delete it.
    std::unique_ptr<QTemporaryDir> m_user;
    std::unique_ptr<SpellCheckDialog> m_dialog;
    std::unique_ptr<RichTextBox> m_text;
    // Owned by m_dialog, and valid only between init and cleanup.
    QListWidget *m_wrong = nullptr;
};

void TestSpellCheck::initTestCase()
{
    QVERIFY(m_data.isValid());
    // Set before any AppPaths call. The check also pins that dataFolder() ends in a '/'.
    qputenv("QUILLORA_DATA_DIR", m_data.path().toUtf8());
    QCOMPARE(AppPaths::dataFolder(), m_data.path() + QLatin1Char('/'));
}

void TestSpellCheck::init()
{
    // Written again for every test, because m_data lives for the whole run and
    // missingListSaysSoOnce deletes the file.
    writeAll(shippedPath(), Shipped);
    m_user = std::make_unique<QTemporaryDir>();
    // Pointed at the new folder before the dialog is built, so every check and save of this test
    // uses it.
    qputenv("XDG_DATA_HOME", m_user->path().toUtf8());
    m_dialog = std::make_unique<SpellCheckDialog>();
    m_text = std::make_unique<RichTextBox>();
    m_wrong = m_dialog->findChild<QListWidget *>(QStringLiteral("lstWrong"));
    QVERIFY(m_wrong);
}

void TestSpellCheck::cleanup()
{
    // The dialog and the box go before the user folder is removed, so nothing is still using that
    // folder when its files are deleted.
    m_dialog.reset();
    m_text.reset();
    m_user.reset();
}

void TestSpellCheck::reportsUnknownWords()
{
    // A CR LF and punctuation both separate words. Unknown words are listed in text order, and a
    // repeated word is listed each time.
    m_text->setCrlfText(QStringLiteral("ami xyz tumi.\r\nabc, xyz \u00A1\u00E8"));
    // The 200 passed along is outlasted by the 300 ms wait below, so if no message is answered in
    // that time, none was shown.
    ModalAnswer none(QMessageBox::Ok, 200);
    m_dialog->check(m_text.get());
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(entries(m_wrong), (QStringList{"xyz", "abc", "xyz"}));
    QTest::qWait(300);
    QVERIFY2(!none.answered(), "no message while the dialog is shown");
    // First use copies the shipped list to the user's data folder.
    QCOMPARE(readAll(userPath()), Shipped);
    // The list uses the display font at 14.25 points.
    QCOMPARE(m_wrong->font().family(), QString::fromLatin1(DisplayFont::Family));
    QCOMPARE(m_wrong->font().pointSizeF(), 14.25);
}

void TestSpellCheck::softBreaksAndTables()
{
    // Words as the control's Text shows them: a soft line break (0x0B) is part of a word, and
    // table cells are paragraphs of their own.
    m_text->setCrlfText(QStringLiteral("ami xyz\u000Btumi"));
    QTextCursor c(m_text->document());
    c.movePosition(QTextCursor::End);
    QTextTable *table = c.insertTable(1, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("abc"));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("tumi"));
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("end qq"));
    m_dialog->check(m_text.get());
    // A soft line break (0x0B) does not split a word, but each table cell does.
    const QStringList expected{QStringLiteral("xyz\u000Btumi"), "abc", "end", "qq"};
    QCOMPARE(entries(m_wrong), expected);
    // The dialog's list is exactly what knownWords().unknownWords() returns for the control's CR
    // LF text.
    QCOMPARE(m_dialog->knownWords().unknownWords(m_text->crlfText()), expected);
}

void TestSpellCheck::cleanDocumentSaysComplete()
{
    // Both an empty text and one holding only known words (double spaces, a blank line, a full
    // stop) give the 'complete' message and leave the dialog hidden.
    for (const QString &text : {QString(), QStringLiteral("ami  tumi\r\n\r\nBangla.")}) {
        m_text->setCrlfText(text);
        ModalAnswer ok(QMessageBox::Ok);
        m_dialog->check(m_text.get());
        QVERIFY(ok.answered());
        QCOMPARE(ok.seen().title, QStringLiteral("Spell check"));
        QCOMPARE(ok.seen().text, QStringLiteral("Spell checker is complete"));
        QCOMPARE(ok.seen().icon, QMessageBox::Information);
        QVERIFY(!m_dialog->isVisible());
    }
}

void TestSpellCheck::visibleDialogGivesNoMessage()
{
    m_text->setCrlfText(QStringLiteral("xyz"));
    m_dialog->check(m_text.get());
    QVERIFY(m_dialog->isVisible());
    RichTextBox other;
    other.setCrlfText(QStringLiteral("ami tumi"));
    ModalAnswer none(QMessageBox::Ok, 200);
    // A check while the dialog is visible shows no 'complete' message and keeps the dialog open.
    // The list ends empty because every word of the other text is known.
    m_dialog->check(&other);
    QTest::qWait(300);
    QVERIFY(!none.answered());
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_wrong->count(), 0);
}

void TestSpellCheck::knownWordsKeptUntilQuit()
{
    m_text->setCrlfText(QStringLiteral("ami newword"));
    m_dialog->check(m_text.get());
    QCOMPARE(entries(m_wrong), QStringList{"newword"});
    // While loaded the list is not read again ...
    writeAll(userPath(), "ami\r\nnewword\r\n");
    m_dialog->check(m_text.get());
    QCOMPARE(entries(m_wrong), QStringList{"newword"});
    // ... Quit forgets it, and the next check reads the file again.
    QTest::mouseClick(m_dialog->findChild<QPushButton *>(QStringLiteral("cmdQuit")), Qt::LeftButton);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_wrong->count(), 0);
    ModalAnswer ok(QMessageBox::Ok);
    m_dialog->check(m_text.get());
    QVERIFY(ok.answered());
    QCOMPARE(m_wrong->count(), 0);
}

void TestSpellCheck::skip_data()
{
    QTest::addColumn<int>("selected"); // -1: nothing
    QTest::addColumn<QStringList>("left");
    // Skip removes the selected row, or the first row when nothing is selected. From aa bb cc dd,
    // row 2 takes out cc.
    QTest::newRow("nothing selected") << -1 << QStringList{"bb", "cc", "dd"};
    QTest::newRow("first selected") << 0 << QStringList{"bb", "cc", "dd"};
    QTest::newRow("other selected") << 2 << QStringList{"aa", "bb", "dd"};
}

void TestSpellCheck::skip()
{
    QFETCH(int, selected);
    QFETCH(QStringList, left);
    m_text->setCrlfText(QStringLiteral("aa bb cc dd"));
    m_dialog->check(m_text.get());
    if (selected >= 0)
        m_wrong->setCurrentRow(selected);
    QTest::mouseClick(m_dialog->findChild<QPushButton *>(QStringLiteral("cmdSkip")), Qt::LeftButton);
    QCOMPARE(entries(m_wrong), left);
    // The removed selection leaves nothing selected: the next Skip takes the first entry.
    m_dialog->skip();
    QCOMPARE(entries(m_wrong), left.mid(1));
}

void TestSpellCheck::skipOnEmptyListDisablesItself()
{
    auto *skip = m_dialog->findChild<QPushButton *>(QStringLiteral("cmdSkip"));
    m_text->setCrlfText(QStringLiteral("aa"));
    m_dialog->check(m_text.get());
    // The first Skip removes the only word and leaves the button enabled. The second finds the
    // list empty and disables the button.
    m_dialog->skip();
    QVERIFY(skip->isEnabled());
    m_dialog->skip();
    QVERIFY(!skip->isEnabled());
    m_text->setCrlfText(QStringLiteral("bb"));
    m_dialog->check(m_text.get());
    // A new check does not enable it again. Only quit followed by a check does.
    QVERIFY(!skip->isEnabled()); // until the dialog is loaded again
    m_dialog->quit();
    m_dialog->check(m_text.get());
    QVERIFY(skip->isEnabled());
}

void TestSpellCheck::addToListTakesTopEntry()
{
    m_text->setCrlfText(QStringLiteral("zz Yy xx"));
    m_dialog->check(m_text.get());
    // Add ignores the selection and takes the top entry: zz first, and then Yy from the direct
    // call.
    m_wrong->setCurrentRow(2);
    QTest::mouseClick(m_dialog->findChild<QPushButton *>(QStringLiteral("cmdAdd")), Qt::LeftButton);
    QCOMPARE(entries(m_wrong), (QStringList{"Yy", "xx"}));
    m_dialog->addToList();
    // The file holds every known word, sorted without regard to case, one a line with CR LF;
    // the shipped list stays as it was.
    QCOMPARE(readAll(userPath()), QByteArray("ami\r\nBangla\r\ntumi\r\nYy\r\nzz\r\n\xa1\xe8\r\n"));
    QCOMPARE(readAll(shippedPath()), Shipped);
    auto *sorted = m_dialog->findChild<QComboBox *>(QStringLiteral("cmbSort"));
    // cmbSort holds the six sorted known words, and Yy is fourth after ami, Bangla and tumi.
    QCOMPARE(sorted->count(), 6);
    QCOMPARE(sorted->itemText(3), QStringLiteral("Yy"));
    // Known at once, and after reading the file again.
    m_dialog->check(m_text.get());
    QCOMPARE(entries(m_wrong), QStringList{"xx"});
    m_dialog->quit();
    // After quit the words come from the file again, so both additions were saved.
    m_dialog->check(m_text.get());
    QCOMPARE(entries(m_wrong), QStringList{"xx"});
}

void TestSpellCheck::addSameWordTwice()
{
    m_text->setCrlfText(QStringLiteral("xyz xyz. xyz"));
    m_dialog->check(m_text.get());
    QCOMPARE(m_wrong->count(), 3);
    m_dialog->addToList();
    // Adding removes only the top "xyz". The second add writes xyz again, so the file holds it
    // twice.
    QCOMPARE(entries(m_wrong), (QStringList{"xyz", "xyz"}));
    m_dialog->addToList();
    QCOMPARE(readAll(userPath()), QByteArray("ami\r\nBangla\r\ntumi\r\nxyz\r\nxyz\r\n\xa1\xe8\r\n"));
}

void TestSpellCheck::addWithEmptyListDoesNothing()
{
    m_text->setCrlfText(QStringLiteral("xyz"));
    m_dialog->check(m_text.get());
    // Skipping the only word leaves the list empty.
    m_dialog->skip();
    QCOMPARE(m_wrong->count(), 0);
    m_dialog->addToList();
    // With nothing to add, the user's file stays the copy of the shipped list that the first check
    // made, and four words are still known.
    QCOMPARE(readAll(userPath()), Shipped);
    QCOMPARE(m_dialog->knownWords().words().size(), 4);
}

void TestSpellCheck::missingListSaysSoOnce()
{
    // With no shipped list, the first check shows one message titled "Quillora" that names the
    // missing path, and then reports every word as unknown.
    QFile::remove(shippedPath());
    m_text->setCrlfText(QStringLiteral("ami tumi"));
    {
        ModalAnswer ok(QMessageBox::Ok);
        m_dialog->check(m_text.get());
        QVERIFY(ok.answered());
        QCOMPARE(ok.seen().title, QStringLiteral("Quillora"));
        QVERIFY2(ok.seen().text.contains(shippedPath()), qPrintable(ok.seen().text));
    }
    QCOMPARE(entries(m_wrong), (QStringList{"ami", "tumi"}));
    ModalAnswer none(QMessageBox::Ok, 200);
    // A second check shows no further message, and both words are still listed.
    m_dialog->check(m_text.get());
    QTest::qWait(300);
    QVERIFY(!none.answered());
    QCOMPARE(m_wrong->count(), 2);
    // Adding creates the user's list.
    m_dialog->addToList();
    // The user's list is created holding only the added word.
    QCOMPARE(readAll(userPath()), QByteArray("ami\r\n"));
}

void TestSpellCheck::unwritableList()
{
    // A file where the user's folder should be: no copy can be made and nothing written.
    writeAll(m_user->filePath(QStringLiteral("quillora")), "in the way");
    m_text->setCrlfText(QStringLiteral("ami xyz"));
    m_dialog->check(m_text.get());
    QCOMPARE(entries(m_wrong), QStringList{"xyz"});
    {
        ModalAnswer ok(QMessageBox::Ok);
        // Saving fails with a message naming the user's list path.
        m_dialog->addToList();
        QVERIFY(ok.answered());
        QCOMPARE(ok.seen().title, QStringLiteral("Quillora"));
        QVERIFY2(ok.seen().text.contains(userPath()), qPrintable(ok.seen().text));
    }
    ModalAnswer complete(QMessageBox::Ok);
    // The word was still added in memory, so this check finds nothing unknown and answers the
    // 'complete' message.
    m_dialog->check(m_text.get());
    QCOMPARE(m_wrong->count(), 0); // known for this run
}

void TestSpellCheck::noCloseBoxAndEscStays()
{
    m_text->setCrlfText(QStringLiteral("xyz"));
    m_dialog->check(m_text.get());
    // The dialog is a Tool window without a close button, and Esc neither hides it nor clears its
    // list.
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Spelling"));
    QVERIFY(!(m_dialog->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(m_dialog->windowFlags().testFlag(Qt::Tool));
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_wrong->count(), 1);
}

// The dialog and the text box are widgets, so a full QApplication main is needed.
QTEST_MAIN(TestSpellCheck)
#include "tst_spell_check.moc"
