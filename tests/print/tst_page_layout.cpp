// The text control's page layout: where pages break, compared with Qt's own layout of the whole
// document, what a page draws, and pages that cannot hold what comes next.

#include "editor/rich_text_box.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>
#include <memory>

namespace {

using Builder = void (*)(RichTextBox &);

// Picks `count` words from a fixed pool with the given generator. A seeded generator therefore
// always gives the same text, which keeps the expected page breaks repeatable.
QString words(QRandomGenerator &rng, int count)
{
    // Twenty entries, matching the bound used below; growing the pool needs that bound changed
    // too.
    static const char *const Pool[] = {
        "amar",  "sonar", "bangla", "ami",    "tomay", "bhalobashi", "chirodin", "tomar", "akash", "tomar",
        "batas", "prane", "bajay",  "banshi", "o",     "ma",         "phagune",  "tor",   "amer",  "bone"};
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString::fromLatin1(Pool[rng.bounded(20)]);
    return out.join(QLatin1Char(' '));
}

// Every builder names one font family and an explicit size, so the box and the reference layout
// measure the same glyphs.
QTextCharFormat baseFormat(double points)
{
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("DejaVu Sans")});
    f.setFontPointSize(points);
    return f;
}

// Builds 300 paragraphs of 1 to 59 words each, since bounded(1, 60) excludes 60. The first
// paragraph reuses the document's initial block, hence no insertBlock when i is 0.
void plainParagraphs(RichTextBox &box)
{
    QRandomGenerator rng(7);
    QTextCursor c(box.document());
    for (int i = 0; i < 300; ++i) {
        if (i)
            c.insertBlock();
        c.insertText(words(rng, rng.bounded(1, 60)), baseFormat(12));
    }
}

// Varies margins, alignment, bullet lists and four runs per paragraph with different size, weight
// and slant. Every choice follows from i by a fixed modulus, so the text is the same on each run.
void mixedFormats(RichTextBox &box)
{
    QRandomGenerator rng(11);
    QTextCursor c(box.document());
    for (int i = 0; i < 200; ++i) {
        QTextBlockFormat bf;
        bf.setLeftMargin(i % 5 == 0 ? 40 : 0);
        bf.setBottomMargin(i % 3 == 0 ? 6 : 0);
        bf.setAlignment(i % 7 == 0 ? Qt::AlignHCenter : (i % 11 == 0 ? Qt::AlignJustify : Qt::AlignLeft));
        // The first block already exists, so its format is set instead of inserting a new block
        // before it.
        if (i)
            c.insertBlock(bf);
        else
            c.setBlockFormat(bf);
        // Every fourth paragraph, starting with the second, becomes a new one-level disc list.
        if (i % 4 == 1) {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDisc);
            lf.setIndent(1);
            c.createList(lf);
        }
        for (int run = 0; run < 4; ++run) {
            QTextCharFormat f = baseFormat(run == 2 ? 18 : 11);
            f.setFontWeight(run == 1 ? QFont::Bold : QFont::Normal);
            f.setFontItalic(run == 3);
            c.insertText(words(rng, rng.bounded(1, 15)) + QLatin1Char(' '), f);
        }
    }
}

// One block of 6000 words, so every page break falls inside the same paragraph.
void oneLongParagraph(RichTextBox &box)
{
    QRandomGenerator rng(3);
    QTextCursor(box.document()).insertText(words(rng, 6000), baseFormat(12));
}

// A 5-point font puts many lines on each page: 40 paragraphs of 400 words each.
void tinyFont(RichTextBox &box)
{
    QRandomGenerator rng(5);
    QTextCursor c(box.document());
    for (int i = 0; i < 40; ++i) {
        if (i)
            c.insertBlock();
        c.insertText(words(rng, 400), baseFormat(5));
    }
}

// One laid-out line. textPos is where the line starts in the box's text; top and bottom are device
// pixels within the whole document.
struct Line
{
    int textPos;
    qreal top;
    qreal bottom;
};

// Qt's layout of the whole document at the page's width, line by line.
QList<Line> wholeLayout(const QTextDocument &source, QPaintDevice &device, qreal width)
{
    // Works on a clone, so the box's own document keeps its options, margin and layout.
    std::unique_ptr<QTextDocument> doc(source.clone());
    QTextOption option = doc->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc->setDefaultTextOption(option);
    // With no document margin, lines start at the edge of the given width and all of that width
    // holds text.
    doc->setDocumentMargin(0);
    // Measuring against the page image makes font metrics follow its dots per inch, so the 300 dpi
    // rows compare at that resolution.
    doc->documentLayout()->setPaintDevice(&device);
    doc->setTextWidth(width);
    QList<Line> lines;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // Called only for its effect: it gets the block laid out, so its QTextLayout holds the
        // lines read below.
        doc->documentLayout()->blockBoundingRect(b);
        const QTextLayout *tl = b.layout();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            const qreal top = tl->position().y() + line.y();
            // Adding the block number turns a document position into a position in the box's text,
            // where each paragraph break counts as CR LF, two characters. A second block at
            // document position 4, after "abc", starts at 5 in "abc\r\ndef".
            lines.append({b.position() + line.textStart() + b.blockNumber(), top, top + line.height()});
        }
    }
    return lines;
}

// Where pages start when each takes as many whole lines as fit into `height`.
QList<int> pageStarts(const QList<Line> &lines, qreal height)
{
    // Each page takes lines while a line's bottom stays within `height` of the page's first top,
    // with 0.01 of slack for rounding. Example: with height 100 and 20-pixel lines at 0, 20, 40
    // and so on, five lines fit; the sixth ends at 120, so its textPos starts the next page.
    QList<int> starts{0};
    qsizetype i = 0;
    while (i < lines.size()) {
        const qreal top = lines[i].top;
        qsizetype j = i;
        while (j < lines.size() && lines[j].bottom - top <= height + 0.01)
            ++j;
        // Stops when the rest fits on one page. It also stops when a single line is taller than
        // the page, since it could never advance past that line.
        if (j == lines.size() || j == i)
            break;
        starts.append(lines[j].textPos);
        i = j;
    }
    return starts;
}

// 96 dpi divided by 0.0254 metres per inch is about 3779.5, rounded to 3780 dots per metre.
QImage pageImage(int dpi, QSize size = QSize(900, 1200))
{
    QImage image(size, QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    return image;
}

// The non-white part of an image.
QRect inked(const QImage &image)
{
    // Grows a rectangle around every pixel that is not pure white; a blank image gives a null
    // rectangle.
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

class TestPageLayout : public QObject
{
    Q_OBJECT

private slots:
    void pagesBreakAsTheWholeLayout_data();
    void pagesBreakAsTheWholeLayout();
    void pageDrawsInsideItsRectangle();
    void laterPagesStartAtTheirFirstLine();
    void emptyAndFinishedText();
    void pictureTallerThanThePage();
};

void TestPageLayout::pagesBreakAsTheWholeLayout_data()
{
    QTest::addColumn<Builder>("build");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QRect>("twips"); // left, top and size of the text rectangle
    // An 11906 by 16838 twip sheet, less a 1425-twip margin on each side.
    const QRect a4Text(1425, 1425, 11906 - 2 * 1425, 16838 - 2 * 1425);
    QTest::newRow("paragraphs, screen") << Builder(plainParagraphs) << 96 << a4Text;
    QTest::newRow("paragraphs, 300 dpi") << Builder(plainParagraphs) << 300 << a4Text;
    QTest::newRow("mixed formats and bullets") << Builder(mixedFormats) << 96 << a4Text;
    QTest::newRow("mixed formats, 300 dpi") << Builder(mixedFormats) << 300 << a4Text;
    QTest::newRow("one paragraph over many pages") << Builder(oneLongParagraph) << 96 << a4Text;
    QTest::newRow("narrow and short pages") << Builder(oneLongParagraph) << 96 << QRect(100, 100, 2000, 1500);
    QTest::newRow("tiny font, more than a first window") << Builder(tinyFont) << 96 << a4Text;
}

void TestPageLayout::pagesBreakAsTheWholeLayout()
{
    QFETCH(Builder, build);
    QFETCH(int, dpi);
    QFETCH(QRect, twips);
    RichTextBox box;
    build(box);
    QImage device = pageImage(dpi);
    // There are 1440 twips per inch, so at 96 dpi one pixel is 15 twips.
    const qreal scale = dpi / 1440.0;
    const QList<int> expected = pageStarts(wholeLayout(*box.document(), device, twips.width() * scale),
                                           twips.height() * scale);
    // Requires at least two page breaks, so every row really tests breaking.
    QVERIFY(expected.size() > 2);

    RichTextBox::PageRange range;
    range.target = &device;
    range.left = twips.left();
    range.top = twips.top();
    range.right = twips.left() + twips.width();
    range.bottom = twips.top() + twips.height();
    QList<int> got{0};
    // Prints page after page. formatRange returns the first position of the next page, and the
    // loop ends once that reaches the end of the text.
    for (;;) {
        const int next = box.formatRange(range);
        if (next >= box.textLength())
            break;
        // A page that did not move the start would repeat forever.
        QVERIFY2(next > range.start, "no progress");
        got.append(next);
        range.start = next;
    }
    QCOMPARE(got, expected);
}

void TestPageLayout::pageDrawsInsideItsRectangle()
{
    RichTextBox box;
    mixedFormats(box);
    QImage image = pageImage(96);
    QPainter painter(&image);
    RichTextBox::PageRange range;
    range.painter = &painter;
    range.target = &image;
    // At 96 dpi, 15 twips make a pixel, which gives the pixel values noted on these lines.
    range.left = 1500; // 100 px
    range.top = 750; // 50 px
    range.right = 9000; // 600 px
    range.bottom = 6000; // 400 px
    const int next = box.formatRange(range);
    painter.end();
    QVERIFY(next > 0 && next < box.textLength());
    const QRect ink = inked(image);
    // Two pixels of slack are allowed on either side horizontally; the bottom must stay strictly
    // above the rectangle's edge.
    QVERIFY2(ink.left() >= 98 && ink.top() >= 50 && ink.right() <= 602 && ink.bottom() < 400,
             qPrintable(QStringLiteral("ink %1,%2 - %3,%4")
                            .arg(ink.left())
                            .arg(ink.top())
                            .arg(ink.right())
                            .arg(ink.bottom())));
    QVERIFY(ink.height() > 300); // the page is full, not one line
}

void TestPageLayout::laterPagesStartAtTheirFirstLine()
{
    // A page that begins inside a paragraph draws from the top of its rectangle.
    RichTextBox box;
    oneLongParagraph(box);
    QImage first = pageImage(96);
    RichTextBox::PageRange range;
    range.target = &first;
    range.left = 0;
    range.top = 1500;
    range.right = 6000;
    range.bottom = 4500;
    // No painter is set yet, so this call only measures and returns where the second page begins.
    range.start = box.formatRange(range);
    QImage second = pageImage(96);
    QPainter painter(&second);
    range.painter = &painter;
    range.target = &second;
    const int after = box.formatRange(range);
    painter.end();
    QVERIFY(after > range.start);
    const QRect ink = inked(second);
    // 1500 twips is 100 pixels, so the first ink must lie within a few pixels of the rectangle's
    // top, not where that line sat inside the paragraph.
    QVERIFY2(ink.top() >= 100 && ink.top() < 106, qPrintable(QString::number(ink.top())));
    // 4500 twips is 300 pixels, the rectangle's bottom.
    QVERIFY(ink.bottom() < 300);
}

// Empty text returns 0. Otherwise the result never passes the text's length, even for starts at or
// past the end. A rectangle with no height returns the start unchanged.
void TestPageLayout::emptyAndFinishedText()
{
    RichTextBox box;
    QImage image = pageImage(96);
    RichTextBox::PageRange range;
    range.target = &image;
    range.right = 3000;
    range.bottom = 3000;
    QCOMPARE(box.formatRange(range), 0);
    box.setCrlfText(QStringLiteral("abc\r\ndef"));
    // "abc", CR LF and "def" make 8 characters, and all of them fit on one page.
    QCOMPARE(box.formatRange(range), 8);
    range.start = 8;
    QCOMPARE(box.formatRange(range), 8);
    range.start = 50;
    QCOMPARE(box.formatRange(range), 8);
    range.start = 0;
    range.bottom = range.top; // nothing fits into no height
    QCOMPARE(box.formatRange(range), 0);
}

void TestPageLayout::pictureTallerThanThePage()
{
    RichTextBox box;
    QTextDocument *doc = box.document();
    // The picture is 600 pixels tall and the rectangle 300, so it can never fit.
    QImage tall(40, 600, QImage::Format_RGB32);
    tall.fill(Qt::red);
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("tall")), tall);
    QTextCursor c(doc);
    c.insertText(QStringLiteral("before"), baseFormat(12));
    c.insertBlock();
    QTextImageFormat pic;
    pic.setName(QStringLiteral("tall"));
    c.insertImage(pic);
    c.insertBlock();
    c.insertText(QStringLiteral("after"));

    QImage image = pageImage(96);
    QPainter painter(&image);
    RichTextBox::PageRange range;
    range.painter = &painter;
    range.target = &image;
    range.right = 6000;
    range.bottom = 4500; // 300 px
    QCOMPARE(box.formatRange(range), 8); // "before" CR LF: the picture does not fit
    range.start = 8;
    // Cleared before the second call, so any ink found afterwards would come from that call; none
    // is expected.
    image.fill(Qt::white);
    QCOMPARE(box.formatRange(range), 8); // and never will
    painter.end();
    QVERIFY(inked(image).isNull());
}

QTEST_MAIN(TestPageLayout)
#include "tst_page_layout.moc"
