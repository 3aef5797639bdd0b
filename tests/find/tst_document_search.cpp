// Finding and replacing in a real text control: positions through the control's mirror of the
// text (pieces, edits, paragraphs), wrapping, and Replace All as one change that keeps each
// replaced word's format.

#include "editor/rich_text_box.h"
#include "find/document_search.h"

#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using documentsearch::Outcome;
using textsearch::Options;

// Registers Outcome so it can serve as a column type in the findMoves rows.
Q_DECLARE_METATYPE(Outcome)

namespace {

// Positions here are document positions, one per character and one per paragraph break; setting
// the control's own cursor makes the search start from that selection.
void selectDocument(RichTextBox &box, int start, int end)
{
    QTextCursor c(box.document());
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    box.setTextCursor(c);
}

// Reads the selection back in document positions, the same scale selectDocument uses.
std::pair<int, int> selection(const RichTextBox &box)
{
    return {box.textCursor().selectionStart(), box.textCursor().selectionEnd()};
}

} // namespace

class TestDocumentSearch : public QObject
{
    Q_OBJECT

private slots:
    void findMoves_data();
    void findMoves();
    void findAcrossPiecesAndEdits();
    void positionsCountParagraphs();
    void selectionMatches_data();
    void selectionMatches();
    void replaceAll_data();
    void replaceAll();
    void replaceAllIsOneChange();
    void replacementsKeepTheirFormat();
};

void TestDocumentSearch::findMoves_data()
{
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selEnd");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("foundAt"); // -1: the selection stays

    // "one two one": the matches of "one" are at 0 and 8.
    QTest::newRow("from the start") << 0 << 0 << false << true << Outcome::Found << 0;
    // Forward searches start at the end of the selection: after 0..3 the next "one" is at 8.
    QTest::newRow("after the first") << 0 << 3 << false << true << Outcome::Found << 8;
    // A match beginning exactly at the caret is found, not skipped.
    QTest::newRow("a match at the caret counts") << 8 << 8 << false << true << Outcome::Found << 8;
    // Nothing follows 11, so the search goes round to the start and reports the wrap apart from a
    // plain find.
    QTest::newRow("past the last, wrapping") << 8 << 11 << false << true << Outcome::FoundAfterWrap << 0;
    QTest::newRow("past the last, not wrapping") << 8 << 11 << false << false << Outcome::NotFound << -1;
    QTest::newRow("backwards") << 5 << 5 << true << true << Outcome::Found << 0;
    // Backward searches look before the selection start: from 8..11 the earlier "one" at 0 is
    // found.
    QTest::newRow("backwards from the last") << 8 << 11 << true << true << Outcome::Found << 0;
    QTest::newRow("backwards past the first, wrapping")
        << 0 << 3 << true << true << Outcome::FoundAfterWrap << 8;
    // From a caret at 1 the match at 0 is not taken because it ends at 3, past the caret; with
    // wrapping off the selection stays 1..1.
    QTest::newRow("backwards past the first, not wrapping")
        << 1 << 1 << true << false << Outcome::NotFound << -1;
}

void TestDocumentSearch::findMoves()
{
    QFETCH(int, selStart);
    QFETCH(int, selEnd);
    QFETCH(bool, backwards);
    QFETCH(bool, wrap);
    QFETCH(Outcome, outcome);
    QFETCH(int, foundAt);
    RichTextBox box;
    box.setCrlfText(QStringLiteral("one two one"));
    selectDocument(box, selStart, selEnd);
    QCOMPARE(documentsearch::findInBox(box, QStringLiteral("one"), backwards, wrap, Options{}), outcome);
    // A negative foundAt means a failed search must leave the selection exactly as it was.
    if (foundAt < 0)
        QCOMPARE(selection(box), std::make_pair(selStart, selEnd));
    else
        QCOMPARE(selection(box), std::make_pair(foundAt, foundAt + 3));
}

void TestDocumentSearch::findAcrossPiecesAndEdits()
{
    // The control keeps its text in chunks of a few thousand characters; the word is put across
    // the join of the first two.
    RichTextBox box;
    // The word sits at 2045..2050 and the text ends at 8051.
    box.setCrlfText(QString(2045, u'x') + QStringLiteral("needle") + QString(6000, u'x'));
    selectDocument(box, 0, 0);
    QCOMPARE(documentsearch::findInBox(box, QStringLiteral("needle"), false, false, Options{}),
             Outcome::Found);
    QCOMPARE(selection(box), std::make_pair(2045, 2051));
    // Searching backwards from the very end must find the same split word.
    selectDocument(box, 8051, 8051);
    QCOMPARE(documentsearch::findInBox(box, QStringLiteral("needle"), true, false, Options{}),
             Outcome::Found);
    QCOMPARE(selection(box), std::make_pair(2045, 2051));

    // Edits before it reshape the chunks; the search follows.
    QTextCursor c(box.document());
    // The new cursor is at 0, so 5000 characters go in front and "needle" moves to 7045..7050.
    c.insertText(QString(5000, u'y'));
    // 7048 is 7045 + 3, between "nee" and "dle", so the hyphen splits the word.
    c.setPosition(7048);
    c.insertText(QStringLiteral("-"));
    selectDocument(box, 0, 0);
    // After the edit the old word must no longer be found anywhere.
    QCOMPARE(documentsearch::findInBox(box, QStringLiteral("needle"), false, false, Options{}),
             Outcome::NotFound);
    QCOMPARE(documentsearch::findInBox(box, QStringLiteral("nee-dle"), false, false, Options{}),
             Outcome::Found);
    // "nee-dle" is seven characters, 7045..7051, so the selection ends at 7052.
    QCOMPARE(selection(box), std::make_pair(7045, 7052));
}

void TestDocumentSearch::positionsCountParagraphs()
{
    RichTextBox box;
    box.setCrlfText(QStringLiteral("one\r\ntwo\r\nthree two"));
    selectDocument(box, 0, 0);
    QCOMPARE(documentsearch::findInBox(box, QStringLiteral("two"), false, false, Options{}), Outcome::Found);
    // In the control's Text every paragraph ends with CR LF.
    QCOMPARE(box.selectionStart(), 5);
    QCOMPARE(box.selectionLength(), 3);
    QCOMPARE(box.selectedText(), QStringLiteral("two"));
    // The second search starts after the first match; "two\r\n" ends at 9, "three " takes 10..15,
    // so the "two" in the last line starts at 16.
    QCOMPARE(documentsearch::findInBox(box, QStringLiteral("two"), false, false, Options{}), Outcome::Found);
    QCOMPARE(box.selectionStart(), 16);
}

void TestDocumentSearch::selectionMatches_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("matches");
    // "cat concat cat"
    QTest::newRow("exactly a match") << 0 << 3 << false << true;
    QTest::newRow("inside a longer word") << 7 << 10 << false << true;
    // With whole words on, the same text is refused because it is part of a longer word.
    QTest::newRow("inside a longer word, whole words") << 7 << 10 << true << false;
    // 0..4 is "cat ": a selection must be exactly one match, not merely contain one.
    QTest::newRow("one character too many") << 0 << 4 << false << false;
    // An empty selection never matches, even at the start of a match.
    QTest::newRow("nothing selected") << 0 << 0 << false << false;
}

void TestDocumentSearch::selectionMatches()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(bool, wholeWord);
    QFETCH(bool, matches);
    RichTextBox box;
    box.setCrlfText(QStringLiteral("cat concat cat"));
    selectDocument(box, start, end);
    // The first option is fixed to true for every row; only the whole-word flag varies.
    QCOMPARE(documentsearch::selectionMatches(box, QStringLiteral("cat"), Options{true, wholeWord}), matches);
}

void TestDocumentSearch::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("count");

    QTest::newRow("longer") << "a cat, a cat."
                            << "cat"
                            << "tiger" << false << "a tiger, a tiger." << 2;
    QTest::newRow("shorter") << "tiger tiger"
                             << "tiger"
                             << "ox" << false << "ox ox" << 2;
    QTest::newRow("deleting") << "a-b-c"
                              << "-"
                              << "" << false << "abc" << 2;
    // Matches are taken left to right without overlap: "aaaa" holds two, at 0 and 2, not three.
    QTest::newRow("next to each other") << "aaaa"
                                        << "aa"
                                        << "b" << false << "bb" << 2;
    // Inserted text is not searched again, so each "a" is replaced once and the count stays 2.
    QTest::newRow("the replacement holds the needle") << "a a"
                                                      << "a"
                                                      << "aa" << false << "aa aa" << 2;
    QTest::newRow("whole words") << "cat concat cat"
                                 << "cat"
                                 << "dog" << true << "dog concat dog" << 2;
    // A match in each paragraph is replaced while the CR LF breaks between them stay.
    QTest::newRow("in every paragraph") << "cat\r\ncat\r\ncat"
                                        << "cat"
                                        << "dog" << false << "dog\r\ndog\r\ndog" << 3;
    // The needle is two characters and the replacement one, so the second match shifts left after
    // the first replacement.
    QTest::newRow("legacy text") << QString::fromLatin1("\xE8\xA1L \xE8\xA1")
                                 << QString::fromLatin1("\xE8\xA1") << QString::fromLatin1("\xFE") << false
                                 << QString::fromLatin1("\xFEL \xFE") << 2;
    // With no match the count is 0 and the text is unchanged.
    QTest::newRow("none") << "abc"
                          << "x"
                          << "y" << false << "abc" << 0;
}

void TestDocumentSearch::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(QString, replacement);
    QFETCH(bool, wholeWord);
    QFETCH(QString, result);
    QFETCH(int, count);
    RichTextBox box;
    box.setCrlfText(text);
    // The returned count is the number of replacements made.
    QCOMPARE(documentsearch::replaceAllInBox(box, needle, replacement, Options{true, wholeWord}), count);
    QCOMPARE(box.crlfText(), result);
}

void TestDocumentSearch::replaceAllIsOneChange()
{
    RichTextBox box;
    QString text;
    // Each line "word other\r\n" is 12 characters, giving 3000 paragraphs and a large document.
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("word other\r\n");
    box.setCrlfText(text);
    // Both signals are watched to show that 3000 replacements arrive as a single change and a
    // single edit, not one per match.
    QSignalSpy changes(&box, &RichTextBox::changed);
    QSignalSpy edits(&box, &RichTextBox::textEdited);
    QCOMPARE(documentsearch::replaceAllInBox(box, QStringLiteral("word"), QStringLiteral("w"), Options{}),
             3000);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(edits.count(), 1);
    // The one edit reaches from the first character replaced ("w" stays) to the end of the last.
    QCOMPARE(edits.at(0).at(0).toInt(), 1);
    QCOMPARE(box.textRange(0, 16), QStringLiteral("w other\r\nw other"));
    // Each replacement drops three characters, so every 12-character line becomes 9.
    QCOMPARE(box.textLength(), 3000 * 9); // "w other\r\n" 3000 times
}

void TestDocumentSearch::replacementsKeepTheirFormat()
{
    RichTextBox box;
    box.setCrlfText(QStringLiteral("plain cat and cat"));
    QTextCursor c(box.document());
    c.setPosition(6);
    c.setPosition(9, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Only the first "cat", at 6..8, is made bold; the second, at 14..16, stays plain.
    c.mergeCharFormat(bold);

    documentsearch::replaceAllInBox(box, QStringLiteral("cat"), QStringLiteral("tiger"), Options{});
    // In "plain tiger and tiger" the first "tiger" covers 6..10, the space is 11 and the second
    // "tiger" covers 16..20.
    QCOMPARE(box.crlfText(), QStringLiteral("plain tiger and tiger"));
    auto boldAt = [&](int pos) {
        QTextCursor at(box.document());
        at.setPosition(pos + 1); // the format of the character before the cursor
        return at.charFormat().fontWeight() == QFont::Bold;
    };
    // The space before the first word stays plain.
    QVERIFY(!boldAt(5));
    // The whole longer replacement takes the bold of the word it replaced, including the two
    // characters past the old length.
    for (int i = 6; i < 11; ++i)
        QVERIFY2(boldAt(i), qPrintable(QString::number(i)));
    // The space after it is not bold, so the format does not spread beyond the replacement.
    QVERIFY(!boldAt(11));
    // The second replacement stays plain, like the word it replaced.
    for (int i = 16; i < 21; ++i)
        QVERIFY(!boldAt(i));
}

QTEST_MAIN(TestDocumentSearch)
#include "tst_document_search.moc"
