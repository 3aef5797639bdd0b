// The common format of a selection over a QTextCursor, with no widget: what every run or
// paragraph shares, "mixed" where they differ, and changes that reach exactly the selection.

#include "editor/selection_format.h"
#include "rtf/text_format.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

namespace {

// Values SelectionFormat reports where the text sets no colour, family or size of its own; the
// "default colour", "default family" and "default size" rows expect exactly these back, so
// changing one means changing those rows too.
const SelectionFormat::Fallback Defaults{QColor(Qt::black), QStringLiteral("DejaVu Sans"), 12};

// "plain BOLD ital" | "red big" | "second centre" (centred) | "third right" (right-aligned)
// Positions: paragraph 1 is 0..14, paragraph 2 16..22, paragraph 3 24..36, paragraph 4 38..48.
void fill(QTextDocument &doc)
{
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    QTextCharFormat red;
    red.setForeground(QColor(Qt::red));
    QTextCharFormat big;
    big.setFontPointSize(20);
    textformat::setFamily(big, QStringLiteral("DejaVu Serif"));
    c.insertText(QStringLiteral("plain "));
    c.insertText(QStringLiteral("BOLD"), bold);
    // The explicit empty format keeps the space plain; without it insertText would reuse the
    // cursor's current format, taken from the bold run just written, and the space would become
    // part of "BOLD".
    c.insertText(QStringLiteral(" "), QTextCharFormat());
    c.insertText(QStringLiteral("ital"), italic);
    c.insertBlock();
    c.insertText(QStringLiteral("red"), red);
    // Same reason as above: the space after "red" must carry no colour, which the "red and
    // default" row relies on.
    c.insertText(QStringLiteral(" "), QTextCharFormat());
    c.insertText(QStringLiteral("big"), big);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setLeftMargin(30);
    // Passing an empty character format stops the new paragraph from starting in the big serif
    // format of the run before it, so paragraphs 3 and 4 read the fallback family and size.
    c.insertBlock(centred, QTextCharFormat());
    c.insertText(QStringLiteral("second centre"));
    QTextBlockFormat right;
    // AlignAbsolute is added so the "right, absolute, reads right" row can check that only
    // AlignRight is reported back.
    right.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    // Paragraphs 3 and 4 share a left margin of 30 while paragraphs 1 and 2 have none, which the
    // two indent rows depend on.
    right.setLeftMargin(30);
    c.insertBlock(right, QTextCharFormat());
    c.insertText(QStringLiteral("third right"));
}

// The anchor goes to from and the position to to; from == to gives a caret with no selection.
QTextCursor selection(QTextDocument &doc, int from, int to)
{
    QTextCursor c(&doc);
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    return c;
}

template<typename T>
QString shown(const std::optional<T> &v)
{
    // An empty optional is how SelectionFormat reports a value that differs across the selection.
    if (!v)
        return QStringLiteral("mixed");
    // QColor::name gives "#rrggbb" in lowercase, e.g. "#ff0000" for red, and alignment is shown as
    // its integer flag value, matching the QString::number(int(...)) in the data rows.
    if constexpr (std::is_same_v<T, bool>)
        return *v ? QStringLiteral("yes") : QStringLiteral("no");
    else if constexpr (std::is_same_v<T, QColor>)
        return v->name();
    else if constexpr (std::is_same_v<T, QString>)
        return *v;
    else if constexpr (std::is_same_v<T, Qt::Alignment>)
        return QString::number(int(*v));
    else
        return QString::number(*v);
}

QString read(const SelectionFormat &f, const QString &what)
{
    if (what == u"bold")
        return shown(f.bold());
    if (what == u"italic")
        return shown(f.italic());
    if (what == u"colour")
        return shown(f.color());
    if (what == u"family")
        return shown(f.fontFamily());
    if (what == u"size")
        return shown(f.pointSize());
    if (what == u"alignment")
        return shown(f.alignment());
    if (what == u"indent")
        return shown(f.leftIndent());
    if (what == u"bullet")
        return shown(f.bullet());
    // An unknown property name yields "?", which matches no expected value, so a misspelt column
    // fails the comparison instead of passing.
    return QStringLiteral("?");
}

} // namespace

class TestSelectionFormat : public QObject
{
    Q_OBJECT

private slots:
    void commonFormat_data();
    void commonFormat();
    void changesReachExactlyTheSelection_data();
    void changesReachExactlyTheSelection();
    void withoutSelectionChangesWhatIsTypedNext();
    void bulletsOnAndOff();
    void rejectsValuesOutOfRange();
};

void TestSelectionFormat::commonFormat_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");
    // In paragraph 1 "plain " is 0..5, "BOLD" 6..9, the space 10 and "ital" 11..14, so 6..10
    // covers exactly the bold run.
    QTest::newRow("bold word") << 6 << 10 << "bold"
                               << "yes";
    // 4..8 covers "n BO": two plain characters and two bold ones.
    QTest::newRow("bold and plain") << 4 << 8 << "bold"
                                    << "mixed";
    QTest::newRow("plain only") << 0 << 5 << "bold"
                                << "no";
    // With no selection the reported format is what would be typed at the caret; position 8 is
    // inside "BOLD", so typing there continues bold.
    QTest::newRow("caret in a bold run types bold") << 8 << 8 << "bold"
                                                    << "yes";
    // 11..18 takes "ital", the paragraph break at 15 and "re" of the next paragraph, which is not
    // italic.
    QTest::newRow("italic across a paragraph break") << 11 << 18 << "italic"
                                                     << "mixed";
    QTest::newRow("red run") << 16 << 19 << "colour"
                             << "#ff0000";
    QTest::newRow("default colour where none is set") << 0 << 3 << "colour"
                                                      << "#000000";
    // 16..20 is "red " and the space at 19 has no colour, so it falls back to black and differs
    // from red.
    QTest::newRow("red and default") << 16 << 20 << "colour"
                                     << "mixed";
    QTest::newRow("family of a run") << 20 << 23 << "family"
                                     << "DejaVu Serif";
    QTest::newRow("default family") << 0 << 4 << "family"
                                    << "DejaVu Sans";
    QTest::newRow("size of a run") << 20 << 23 << "size"
                                   << "20";
    QTest::newRow("default size") << 0 << 4 << "size"
                                  << "12";
    // Paragraph 1 sets no alignment and still reads back as AlignLeft rather than mixed.
    QTest::newRow("left paragraph") << 2 << 2 << "alignment" << QString::number(int(Qt::AlignLeft));
    QTest::newRow("centred paragraph") << 25 << 30 << "alignment" << QString::number(int(Qt::AlignHCenter));
    QTest::newRow("right, absolute, reads right")
        << 40 << 40 << "alignment" << QString::number(int(Qt::AlignRight));
    // 30..42 starts in paragraph 3 (24..36) and ends in paragraph 4 (38..48).
    QTest::newRow("centred and right") << 30 << 42 << "alignment"
                                       << "mixed";
    QTest::newRow("same indent in two paragraphs") << 30 << 42 << "indent"
                                                   << "30";
    // 10..30 touches paragraphs 1 and 2 with no margin and paragraph 3 with 30.
    QTest::newRow("indents differ") << 10 << 30 << "indent"
                                    << "mixed";
    // Position 38 is where paragraph 4 begins, so only paragraph 3 is counted and its
    // right-aligned neighbour does not make the result mixed.
    QTest::newRow("selection ending at a paragraph start leaves it out")
        << 24 << 38 << "alignment" << QString::number(int(Qt::AlignHCenter));
    // 0..49 runs over the whole document, whose last character is at 48.
    QTest::newRow("no bullets") << 0 << 49 << "bullet"
                                << "no";
}

void TestSelectionFormat::commonFormat()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    QTextDocument doc;
    fill(doc);
    // Each row fills a fresh document, so nothing another row or test changed can affect the
    // reading.
    QCOMPARE(read(SelectionFormat(selection(doc, from, to), Defaults), what), expected);
}

void TestSelectionFormat::changesReachExactlyTheSelection_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("inside");
    QTest::newRow("bold") << "bold"
                          << "bold"
                          << "yes";
    QTest::newRow("colour") << "colour"
                            << "colour"
                            << "#0000ff";
    QTest::newRow("family") << "family"
                            << "family"
                            << "DejaVu Sans Mono";
    QTest::newRow("size") << "size"
                          << "size"
                          << "9";
}

void TestSelectionFormat::changesReachExactlyTheSelection()
{
    QFETCH(QString, change);
    QFETCH(QString, what);
    QFETCH(QString, inside);
    QTextDocument doc;
    fill(doc);
    // The neighbours 0..2 ("pl") and 3..5 ("in") are read before the single character at 2 ("a")
    // is changed, so the test can show nothing outside it moved.
    const QString before0 = read(SelectionFormat(selection(doc, 0, 2), Defaults), what);
    const QString before1 = read(SelectionFormat(selection(doc, 3, 5), Defaults), what);
    SelectionFormat f(selection(doc, 2, 3), Defaults);
    // The family is passed with spaces around it yet read back as "DejaVu Sans Mono", so the
    // setter trims it; family and size setters return whether the value was accepted.
    if (change == u"bold")
        f.setBold(true);
    else if (change == u"colour")
        f.setColor(QColor(Qt::blue));
    else if (change == u"family")
        QVERIFY(f.setFontFamily(QStringLiteral(" DejaVu Sans Mono ")));
    else if (change == u"size")
        QVERIFY(f.setPointSize(9));
    QCOMPARE(read(SelectionFormat(selection(doc, 2, 3), Defaults), what), inside);
    QCOMPARE(read(SelectionFormat(selection(doc, 0, 2), Defaults), what), before0);
    QCOMPARE(read(SelectionFormat(selection(doc, 3, 5), Defaults), what), before1);
    // The text itself must stay the same; only formats may change.
    QCOMPARE(doc.toPlainText().left(5), QStringLiteral("plain"));
}

void TestSelectionFormat::withoutSelectionChangesWhatIsTypedNext()
{
    QTextDocument doc;
    fill(doc);
    // A caret at 2 with no selection: character formats then go to what is typed next, not to
    // existing text.
    SelectionFormat f(selection(doc, 2, 2), Defaults);
    f.setItalic(true);
    f.setAlignment(Qt::AlignJustify); // a paragraph format reaches the caret's paragraph
    // The pending italic format is carried by the cursor f returns; a new cursor at position 2
    // would take the format of the character before it instead.
    QTextCursor typing = f.cursor();
    typing.insertText(QStringLiteral("x"));
    QCOMPARE(read(SelectionFormat(selection(doc, 2, 3), Defaults), QStringLiteral("italic")),
             QStringLiteral("yes"));
    // The existing "pl" before the caret keeps its plain format.
    QCOMPARE(read(SelectionFormat(selection(doc, 0, 2), Defaults), QStringLiteral("italic")),
             QStringLiteral("no"));
    // The alignment is masked to its horizontal bits before comparing.
    QCOMPARE(doc.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
}

void TestSelectionFormat::bulletsOnAndOff()
{
    QTextDocument doc;
    fill(doc);
    // 25..42 covers part of paragraph 3 and part of paragraph 4, so both paragraphs become list
    // items.
    SelectionFormat on(selection(doc, 25, 42), Defaults);
    on.setBullet(true);
    QCOMPARE(read(SelectionFormat(selection(doc, 25, 42), Defaults), QStringLiteral("bullet")),
             QStringLiteral("yes"));
    // 0..42 adds paragraphs 1 and 2, which are not in the list.
    QCOMPARE(read(SelectionFormat(selection(doc, 0, 42), Defaults), QStringLiteral("bullet")),
             QStringLiteral("mixed"));
    // A caret at 40 in paragraph 4 is enough to act on that whole paragraph.
    SelectionFormat off(selection(doc, 40, 40), Defaults);
    off.setBullet(false);
    // Paragraph 3 stays in the list; only the caret's paragraph leaves it, and its block indent
    // returns to 0.
    QVERIFY(doc.findBlock(25).textList());
    QVERIFY(!doc.findBlock(40).textList());
    QCOMPARE(doc.findBlock(40).blockFormat().indent(), 0);
}

void TestSelectionFormat::rejectsValuesOutOfRange()
{
    QTextDocument doc;
    fill(doc);
    // Every rejected setter must leave "plain" (0..5) untouched, which the reads at the end
    // confirm against the fallback values.
    SelectionFormat f(selection(doc, 0, 5), Defaults);
    QVERIFY(!f.setFontFamily(QStringLiteral("  ")));
    // A size far below and one far above are both refused, while 9 is accepted in the test above.
    QVERIFY(!f.setPointSize(0.5));
    QVERIFY(!f.setPointSize(2000));
    // Values just below zero and just above 20000 are refused.
    QVERIFY(!f.setLeftIndent(-1));
    QVERIFY(!f.setLeftIndent(20001));
    QCOMPARE(read(SelectionFormat(selection(doc, 0, 5), Defaults), QStringLiteral("family")),
             QStringLiteral("DejaVu Sans"));
    QCOMPARE(read(SelectionFormat(selection(doc, 0, 5), Defaults), QStringLiteral("size")),
             QStringLiteral("12"));
}

QTEST_MAIN(TestSelectionFormat)
#include "tst_selection_format.moc"
