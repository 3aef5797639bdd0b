/*
 * Tests WordList: finding unknown words in text against a known list, growing that list with
 * add(), reading and writing the CR LF word file, sorting, and what load and save leave behind
 * when they fail. The unknownWords rows all use the list from known(). parse and serialize are
 * static and are tested on bytes alone, while load and save go through real files in a temporary
 * folder.
 */
#include "tools/word_list.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList known()
{
    return {"ami", "tumi", "Bangla", "e.g.", QStringLiteral("\u00A1\u00E8")};
}

} // namespace

class TestWordList : public QObject
{
    Q_OBJECT
private slots:
    void unknownWords_data();
    void unknownWords();
    void addedWordsAndGrowth();
    void parse_data();
    void parse();
    void sortedAndSerialized();
    void saveThenLoad();
    void loadFailure_data();
    void loadFailure();
    void saveFailure();
};

void TestWordList::unknownWords_data()
{
    // The rows show how a word is cut. Only space, CR, LF and the paragraph and frame characters
    // split words; tab and the soft line break stay inside one. One trailing . ! , ? or double
    // quote is dropped, both for the lookup and in the reported word. Leading marks stay, case
    // matters, and every unknown occurrence is reported, repeats included.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("unknown");
    QTest::newRow("empty text") << "" << QStringList{};
    QTest::newRow("all known") << "ami tumi Bangla" << QStringList{};
    QTest::newRow("one unknown") << "ami xyz tumi" << QStringList{"xyz"};
    QTest::newRow("two spaces make an empty word") << "ami  tumi " << QStringList{};
    QTest::newRow("line break") << "ami\r\ntumi\nBangla\rami" << QStringList{};
    QTest::newRow("known without full stop") << "ami." << QStringList{};
    QTest::newRow("each trailing mark") << "ami! tumi, ami? tumi\"" << QStringList{};
    QTest::newRow("only one mark removed") << "ami.." << QStringList{"ami."};
    QTest::newRow("reported without the mark") << "xyz." << QStringList{"xyz"};
    QTest::newRow("other marks stay") << "ami; tumi:" << QStringList{"ami;", "tumi:"};
    QTest::newRow("leading bracket stays") << "(ami" << QStringList{"(ami"};
    QTest::newRow("leading quote stays") << "\"ami\"" << QStringList{"\"ami"};
    QTest::newRow("tab joins words") << "ami\ttumi" << QStringList{"ami\ttumi"};
    QTest::newRow("case counts") << "Ami tumi BANGLA" << QStringList{"Ami", "BANGLA"};
    QTest::newRow("every place") << "xyz abc xyz. xyz" << QStringList{"xyz", "abc", "xyz", "xyz"};
    // A mark on its own leaves an empty word, which is never reported.
    QTest::newRow("mark alone is empty") << ". ! \"" << QStringList{};
    // Found as written: dropping its full stop would leave "e.g", which is not in the list.
    QTest::newRow("known as written") << "e.g." << QStringList{};
    QTest::newRow("raw paragraph and frame marks split")
        << QStringLiteral("ami\u2029xyz\ufdd0tumi\ufdd1abc") << QStringList{"xyz", "abc"};
    QTest::newRow("soft line break joins")
        << QStringLiteral("ami\u000Btumi") << QStringList{QStringLiteral("ami\u000Btumi")};
    QTest::newRow("code page letters")
        << QStringLiteral("\u00A1\u00E8, \u00E8\u00A1") << QStringList{QStringLiteral("\u00E8\u00A1")};
}

void TestWordList::unknownWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, unknown);
    WordList list;
    list.setWords(known());
    QCOMPARE(list.unknownWords(text), unknown);
}

void TestWordList::addedWordsAndGrowth()
{
    // Words added one by one past many regrowths of the index stay found, duplicates kept.
    WordList list;
    // An empty list reports every word, with the full stop after b removed.
    QCOMPARE(list.unknownWords(QStringLiteral("a b.")), (QStringList{"a", "b"}));
    QStringList all;
    for (int i = 0; i < 3000; ++i) {
        // 10007 is prime and does not divide 7919, so i from 0 to 2999 gives 3000 distinct numbers
        // below 10007. For example, i = 2 gives 15838 - 10007 = 5831, which is w5831.
        const QString w = QStringLiteral("w%1").arg(i * 7919 % 10007);
        list.add(w);
        all.append(w);
    }
    // w0 is already in from i = 0, so adding it again makes 3001 entries: duplicates are kept.
    list.add(QStringLiteral("w0"));
    QCOMPARE(list.words().size(), 3001);
    for (const QString &w : all)
        QVERIFY2(list.contains(w), qPrintable(w));
    // A prefix, a case variant and the empty string are not matches.
    QVERIFY(!list.contains(QStringLiteral("w")));
    QVERIFY(!list.contains(QStringLiteral("W0")));
    QVERIFY(!list.contains(QString()));
    // w7919 comes from i = 1. w10007 is never added, because every value stays below 10007.
    QCOMPARE(list.unknownWords(QStringLiteral("w0 w10007 w7919")), QStringList{"w10007"});
    list.clear();
    QVERIFY(!list.contains(QStringLiteral("w0")));
}

void TestWordList::parse_data()
{
    // parse splits on CR LF, a lone CR or a lone LF, drops empty lines, keeps spaces and
    // duplicates, and decodes the bytes as the code page.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("CR LF") << QByteArray("ami\r\ntumi\r\n") << QStringList{"ami", "tumi"};
    QTest::newRow("CR alone") << QByteArray("ami\rtumi") << QStringList{"ami", "tumi"};
    QTest::newRow("LF alone") << QByteArray("ami\ntumi\n") << QStringList{"ami", "tumi"};
    QTest::newRow("empty lines skipped") << QByteArray("\r\n\r\nami\r\n\r\n\n") << QStringList{"ami"};
    QTest::newRow("nothing trimmed") << QByteArray(" ami\r\na b\r\n") << QStringList{" ami", "a b"};
    QTest::newRow("duplicates kept") << QByteArray("ami\r\nami\r\n") << QStringList{"ami", "ami"};
    QTest::newRow("code page bytes") << QByteArray("\xa1\xe8\r\n\x85\x80\r\n")
                                     << QStringList{QStringLiteral("\u00A1\u00E8"),
                                                    QStringLiteral("\u2026\u20AC")};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
}

void TestWordList::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, words);
    QCOMPARE(WordList::parse(bytes), words);
}

void TestWordList::sortedAndSerialized()
{
    WordList list;
    list.setWords({"tumi", "Ami", "ami", "Bangla", QStringLiteral("\u2026x"), "zed", "ami", "_x"});
    // Case-insensitive by code page byte (0x85 after "z"; "_" before the letters once folded
    // to lower case); words equal but for case keep their order.
    const QStringList sorted{"_x", "Ami", "ami", "ami", "Bangla", "tumi", "zed", QStringLiteral("\u2026x")};
    QCOMPARE(list.sortedWords(), sorted);
    // serialize writes each word as code-page bytes followed by CR LF, the last word included.
    QCOMPARE(WordList::serialize(sorted),
             QByteArray("_x\r\nAmi\r\nami\r\nami\r\nBangla\r\ntumi\r\nzed\r\n\x85x\r\n"));
}

void TestWordList::saveThenLoad()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("spellcheck/word.lst"));
    WordList list;
    list.setWords({"tumi", "ami"});
    list.add(QStringLiteral("Bangla"));
    QVERIFY(list.save(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // save writes the words sorted, so the file order differs from the insertion order tumi, ami,
    // Bangla.
    QCOMPARE(f.readAll(), QByteArray("ami\r\nBangla\r\ntumi\r\n"));
    WordList back;
    QVERIFY(back.load(path));
    QCOMPARE(back.words(), (QStringList{"ami", "Bangla", "tumi"}));
    QVERIFY(back.contains(QStringLiteral("Bangla")));
}

void TestWordList::loadFailure_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "none.lst";
    QTest::newRow("a folder") << "folder";
}

void TestWordList::loadFailure()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    // The "a folder" row needs a real folder, so it is made for every row.
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    WordList list;
    list.setWords({"ami"});
    QString why;
    // A failed load fills in why and empties the list, dropping the words set before it.
    QVERIFY(!list.load(dir.filePath(name), &why));
    QVERIFY(!why.isEmpty());
    QVERIFY(list.words().isEmpty());
    QVERIFY(!list.contains(QStringLiteral("ami")));
}

void TestWordList::saveFailure()
{
    QTemporaryDir dir;
    // A plain file named spellcheck stands where save must create a folder, so save cannot make
    // the path.
    QFile blocker(dir.filePath(QStringLiteral("spellcheck")));
    QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    WordList list;
    list.setWords({"ami"});
    QString why;
    QVERIFY(!list.save(dir.filePath(QStringLiteral("spellcheck/word.lst")), &why));
    QVERIFY(!why.isEmpty());
    // A failed save leaves the words in memory untouched.
    QVERIFY(list.contains(QStringLiteral("ami")));
}

// These tests build no widgets, so no application object is created.
QTEST_APPLESS_MAIN(TestWordList)
#include "tst_word_list.moc"
