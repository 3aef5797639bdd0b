// The search over a text kept in pieces: the same hand-written answers whether the text is one
// string or cut into pieces of every size (matches that straddle the joins included), case and
// whole words in code page 1252 text, and the word rule itself.

#include "codepage/cp1252.h"
#include "find/text_search.h"

#include <QtTest>

using namespace textsearch;

namespace {

// A string read in pieces of `pieceSize` characters, the last one shorter.
class PiecesHaystack : public Haystack
{
public:
    PiecesHaystack(const QString &text, qsizetype pieceSize) : m_text(text), m_size(pieceSize) { }
    qsizetype size() const override { return m_text.size(); }
    QStringView pieceAt(qsizetype pos, qsizetype *start) const override
    {
        // Callers must ask only for a position inside the text, never for the end itself.
        Q_ASSERT(pos >= 0 && pos < m_text.size());
        *start = pos - pos % m_size;
        // The start is rounded down to a multiple of the piece size, and mid() clamps at the end,
        // so the last piece is shorter. With "abcdefghij" and size 3, position 7 gives start 6 and
        // "ghi", and position 9 gives "j".
        return QStringView(m_text).mid(*start, m_size);
    }

private:
    QString m_text;
    // Must be positive, because pieceAt() takes the position modulo it.
    qsizetype m_size;
};

// Code page 1252 bytes as the document holds them.
QString text(const QByteArray &bytes)
{
    // The expected positions in the rows below count bytes, so they hold only while each byte
    // comes back as one character.
    return cp1252::decode(bytes);
}

} // namespace

// Each data slot feeds the slot of the same name without the suffix, one row at a time.
class TestTextSearch : public QObject
{
    Q_OBJECT

private slots:
    void find_data();
    void find();
    void findAll_data();
    void findAll();
    void wordCharacters_data();
    void wordCharacters();
    void readAcrossPieces();
};

void TestTextSearch::find_data()
{
    QTest::addColumn<QByteArray>("haystack");
    QTest::addColumn<QByteArray>("needle");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to"); // -1: the end
    // Start of the first match found searching forward from `from`, or -1.
    QTest::addColumn<int>("forward");
    // Start of the last match that lies wholly between `from` and `to`, or -1.
    QTest::addColumn<int>("backward");

    //            0         1
    //            01234567890123456
    const QByteArray abc = "abc abcd xabc abc";
    // Searching backward from the end finds 14, the match that ends exactly at the text's end of
    // 17.
    QTest::newRow("first and last") << abc << QByteArray("abc") << true << false << 0 << -1 << 0 << 14;
    // The match at 0 starts before `from`, so the forward search lands on the "abc" inside "abcd".
    QTest::newRow("from inside the first") << abc << QByteArray("abc") << true << false << 1 << -1 << 4 << 14;
    // The match at 4 would end at 7, past the limit of 6, so neither direction finds anything.
    QTest::newRow("a match must end by the limit")
        << abc << QByteArray("abc") << true << false << 1 << 6 << -1 << -1;
    QTest::newRow("ending exactly at the limit")
        << abc << QByteArray("abc") << true << false << 1 << 7 << 4 << 4;
    // The last match starts at 14, before `from`, so nothing is left.
    QTest::newRow("nothing after the last")
        << abc << QByteArray("abc") << true << false << 15 << -1 << -1 << -1;
    // The match at 4 runs on into 'd' and the one at 10 follows 'x', so only 14 is a whole word.
    QTest::newRow("whole words skip abcd and xabc")
        << abc << QByteArray("abc") << true << true << 1 << -1 << 14 << 14;
    // With the limit at 13, the match at 14 is out, 10 follows 'x' and 4 runs into 'd', so only 0
    // remains.
    QTest::newRow("whole words backwards before the last")
        << abc << QByteArray("abc") << true << true << 0 << 13 << 0 << 0;
    QTest::newRow("case must match") << abc << QByteArray("ABC") << true << false << 0 << -1 << -1 << -1;
    QTest::newRow("case ignored") << abc << QByteArray("ABC") << false << false << 0 << -1 << 0 << 14;
    // Backward gives 2, the latest start whose match still fits, and not 1; findAll below skips
    // overlaps instead.
    QTest::newRow("overlapping candidates")
        << QByteArray("aaaa") << QByteArray("aa") << true << false << 0 << -1 << 0 << 2;
    QTest::newRow("longer than the text")
        << QByteArray("ab") << QByteArray("abc") << true << false << 0 << -1 << -1 << -1;
    // An empty needle answers -1 rather than matching at `from`.
    QTest::newRow("empty needle finds nothing")
        << abc << QByteArray() << true << false << 0 << -1 << -1 << -1;
    QTest::newRow("punctuation ends a word")
        << QByteArray("x,abc.") << QByteArray("abc") << true << true << 0 << -1 << 2 << 2;
    QTest::newRow("a line break ends a word")
        << QByteArray("ab\ncd\tef") << QByteArray("cd") << true << true << 0 << -1 << 3 << 3;

    // Bengali as the keyboard panel types it: code page 1252 letters, signs and the soft hyphen.
    //                               0   1   2 3 4   5   6 7 8   9   10 11
    const QByteArray bengali = "\xE8\xA1L \x85\xD1m \xE8\xA1L\xAD";
    QTest::newRow("legacy text as typed")
        << bengali << QByteArray("\xE8\xA1L") << true << false << 0 << -1 << 0 << 8;
    // The match at 8 runs on into 0xAD, which counts as a word character, so only the one at 0 is
    // whole.
    QTest::newRow("legacy whole word: 0xAD is a letter")
        << bengali << QByteArray("\xE8\xA1L") << true << true << 0 << -1 << 0 << 0;
    // 0x85 counts as a letter, so the word starts at 4, right after the space.
    QTest::newRow("legacy word beginning with 0x85")
        << bengali << QByteArray("\x85\xD1m") << true << true << 0 << -1 << 4 << 4;
    QTest::newRow("0xC8 is another letter than 0xE8")
        << bengali << QByteArray("\xC8\xA1L") << true << false << 0 << -1 << -1 << -1;
    // Ignoring case makes the decoded 0xC8 and 0xE8 partners, so both occurrences match.
    QTest::newRow("unless case is ignored")
        << bengali << QByteArray("\xC8\xA1L") << false << false << 0 << -1 << 0 << 8;
    // Both pairs must fold: 'a' with 'A', and the decoded 0xFF with 0x9F.
    QTest::newRow("0x9F and 0xFF are partners")
        << QByteArray("a\xFF") << QByteArray("A\x9F") << false << false << 0 << -1 << 0 << 0;
}

void TestTextSearch::find()
{
    QFETCH(QByteArray, haystack);
    QFETCH(QByteArray, needle);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, forward);
    QFETCH(int, backward);
    // The needle is decoded the same way, so both sides compare as the document holds them.
    const QString hay = text(haystack);
    const QString what = text(needle);
    const Options options{matchCase, wholeWord};
    // A `to` of -1 in the rows stands for the text's size.
    const qsizetype end = to < 0 ? hay.size() : to;

    const StringHaystack whole(hay);
    QCOMPARE(findForward(whole, what, from, end, options), forward);
    QCOMPARE(findBackward(whole, what, from, end, options), backward);
    // Every cut of the text into pieces gives the same answers.
    for (qsizetype size : {1, 2, 3, 4, 5, 7}) {
        const PiecesHaystack pieces(hay, size);
        QCOMPARE(findForward(pieces, what, from, end, options), forward);
        QCOMPARE(findBackward(pieces, what, from, end, options), backward);
    }
}

void TestTextSearch::findAll_data()
{
    QTest::addColumn<QByteArray>("haystack");
    QTest::addColumn<QByteArray>("needle");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QList<qsizetype>>("expected");

    // After each match the search resumes at its end, so "aaaaa" gives 0 and 2, and the lone 'a'
    // at 4 is left over.
    QTest::newRow("none overlaps the one before")
        << QByteArray("aaaaa") << QByteArray("aa") << false << QList<qsizetype>{0, 2};
    QTest::newRow("every occurrence")
        << QByteArray("abc abcd xabc abc") << QByteArray("abc") << false << QList<qsizetype>{0, 4, 10, 14};
    QTest::newRow("whole words only")
        << QByteArray("abc abcd xabc abc") << QByteArray("abc") << true << QList<qsizetype>{0, 14};
    // The matches at 3 and 5 touch each other and both count, because whole words are off.
    QTest::newRow("legacy text") << QByteArray("\xE8\xA1 \xE8\xA1\xE8\xA1") << QByteArray("\xE8\xA1") << false
                                 << QList<qsizetype>{0, 3, 5};
    QTest::newRow("nothing") << QByteArray("abc") << QByteArray("x") << false << QList<qsizetype>{};
}

void TestTextSearch::findAll()
{
    QFETCH(QByteArray, haystack);
    QFETCH(QByteArray, needle);
    QFETCH(bool, wholeWord);
    QFETCH(QList<qsizetype>, expected);
    const QString hay = text(haystack);
    // Size 1000 is larger than every text here, so that run reads a single piece.
    for (qsizetype size : {1, 2, 3, 1000}) {
        // Case always matters in these rows; only the word rule varies.
        const std::vector<qsizetype> found = textsearch::findAll(PiecesHaystack(hay, size), text(needle),
                                                                 {true, wholeWord});
        QCOMPARE(QList<qsizetype>(found.begin(), found.end()), expected);
    }
}

void TestTextSearch::wordCharacters_data()
{
    QTest::addColumn<QChar>("c");
    QTest::addColumn<bool>("word");
    // Turns a byte into the character the document holds for it.
    auto b = [](unsigned char byte) { return cp1252::toUnicode(byte); };
    QTest::newRow("letter") << QChar(u'a') << true;
    QTest::newRow("digit") << QChar(u'7') << true;
    QTest::newRow("space") << QChar(u' ') << false;
    QTest::newRow("tab") << QChar(u'\t') << false;
    QTest::newRow("full stop") << QChar(u'.') << false;
    QTest::newRow("hyphen-minus") << QChar(u'-') << false;
    QTest::newRow("underscore") << QChar(u'_') << false;
    // These three are punctuation in Unicode but count as word characters here, following what the
    // row names say they draw.
    QTest::newRow("0x85 ellipsis draws a letter") << b(0x85) << true;
    QTest::newRow("0x96 en dash draws a letter") << b(0x96) << true;
    QTest::newRow("0xAD soft hyphen draws a letter") << b(0xAD) << true;
    QTest::newRow("0xE8") << b(0xE8) << true;
    // The no-break space still separates words.
    QTest::newRow("0xA0 no-break space") << b(0xA0) << false;
    QTest::newRow("paragraph separator") << QChar(QChar::ParagraphSeparator) << false;
    QTest::newRow("line separator") << QChar(QChar::LineSeparator) << false;
    QTest::newRow("picture") << QChar(QChar::ObjectReplacementCharacter) << false;
}

void TestTextSearch::wordCharacters()
{
    QFETCH(QChar, c);
    QFETCH(bool, word);
    QCOMPARE(isWordCharacter(c), word);
}

void TestTextSearch::readAcrossPieces()
{
    const PiecesHaystack pieces(QStringLiteral("abcdefghij"), 3);
    // The third argument counts characters: from 2, six characters cross two joins and give
    // "cdefgh".
    QCOMPARE(read(pieces, 2, 6), QStringLiteral("cdefgh"));
    // A count that runs past the end stops at the end.
    QCOMPARE(read(pieces, 8, 10), QStringLiteral("ij"));
    // A negative start reads from 0 and still returns three characters.
    QCOMPARE(read(pieces, -2, 3), QStringLiteral("abc"));
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestTextSearch)
#include "tst_text_search.moc"
