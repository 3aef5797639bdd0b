// The incremental document layout: it must place lines exactly where Qt's own layout places
// them, answer hit tests the same way, and after any run of edits hold the positions a fresh
// layout of the same text would give. A long text starts with estimated heights and must
// reach the same exact layout, whether blocks are asked for, drawn or left to the background.

#include "editor/document_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextList>
#include <QtTest>
#include <functional>

using Recipe = std::function<void(QTextCursor &)>;
// Registering Recipe lets QTest data columns hold it and QFETCH read it back.
Q_DECLARE_METATYPE(Recipe)

namespace {

// The text ends with a space, so repeated copies run on with a word gap. It is long enough to wrap
// several times in the narrow widths used here, and a random prefix of it can stop mid-word.
const QString kWords = QStringLiteral(
    "The quick brown fox jumps over the lazy dog while a long sentence keeps going so that "
    "it has to wrap over several lines in a narrow column of text ");

DocumentLayout *ourLayout(QTextDocument &doc)
{
    // Gives null when the document uses any other layout, as qobject_cast does on a type mismatch.
    return qobject_cast<DocumentLayout *>(doc.documentLayout());
}

// Paragraphs of varied length, enough that a new text gets estimated heights.
QString longText(int paragraphs, quint32 seed)
{
    // Each paragraph is a prefix of kWords shorter than the whole, possibly empty because
    // bounded(n) yields 0 to n-1, repeated one to three times. The same seed always gives the same
    // text, so two documents can be filled identically.
    QStringList paras;
    QRandomGenerator rng(seed);
    for (int i = 0; i < paragraphs; ++i)
        paras << kWords.left(int(rng.bounded(kWords.size()))).repeated(1 + int(rng.bounded(3)));
    return paras.join(QLatin1Char('\n'));
}

void fill(QTextDocument &doc, const Recipe &recipe, qreal width)
{
    // The width is set before the recipe runs, so the content is first laid out at its final
    // width; a width of -1 means no wrapping.
    doc.setTextWidth(width);
    QTextCursor c(&doc);
    recipe(c);
}

// What a document's layout says about every block, in a form two layouts can be compared by.
QStringList describe(QTextDocument &doc)
{
    QStringList out;
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    if (DocumentLayout *ours = qobject_cast<DocumentLayout *>(layout))
        ours->layoutAll(); // else the size holds estimates
    // Sizes and rectangles are printed with two decimals, so the comparison is between these
    // printed strings. Line metrics after the plus use arg's default formatting.
    const QSizeF size = layout->documentSize();
    out << QStringLiteral("size %1 x %2").arg(size.width(), 0, 'f', 2).arg(size.height(), 0, 'f', 2);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QRectF r = layout->blockBoundingRect(b);
        out << QStringLiteral("block %1 at %2,%3 size %4 x %5")
                   .arg(b.blockNumber())
                   .arg(r.x(), 0, 'f', 2)
                   .arg(r.y(), 0, 'f', 2)
                   .arg(r.width(), 0, 'f', 2)
                   .arg(r.height(), 0, 'f', 2);
        // Both layouts fill the block's QTextLayout, so its lines can be read the same way for
        // either document; a block not yet shaped reports no lines.
        const QTextLayout *tl = b.layout();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine l = tl->lineAt(i);
            out << QStringLiteral("  line %1+%2 at %3,%4 width %5 natural %6 height %7")
                           .arg(l.textStart())
                           .arg(l.textLength())
                           .arg(l.x(), 0, 'f', 2)
                           .arg(l.y(), 0, 'f', 2)
                           .arg(l.width(), 0, 'f', 2)
                           .arg(l.naturalTextWidth(), 0, 'f', 2)
                           .arg(l.height(), 0, 'f', 2)
                       + QStringLiteral(" ascent %1 descent %2 leading %3")
                             .arg(l.ascent())
                             .arg(l.descent())
                             .arg(l.leading());
        }
    }
    return out;
}

QImage picture()
{
    // A solid 30 by 20 image that the image rows register as a document resource.
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

} // namespace

// Each slot is one test. Slots with a _data partner run once per row that the partner adds,
// reading the row's values with QFETCH.
class TestDocumentLayout : public QObject
{
    Q_OBJECT

private slots:
    void matchesQtLayout_data();
    void matchesQtLayout();
    void positionsSurviveRandomEdits();
    void longTextStartsEstimated_data();
    void longTextStartsEstimated();
    void estimatesFollowWhatChanged_data();
    void estimatesFollowWhatChanged();
    void typingWhileLayingOut();
    void drivesATextEdit();
    void tablesAreLeftToQt();
};

void TestDocumentLayout::matchesQtLayout_data()
{
    // Every row gives a recipe that fills a document through a cursor, and a text width; the test
    // runs the same recipe on both documents.
    QTest::addColumn<Recipe>("recipe");
    QTest::addColumn<qreal>("width");

    const auto paragraphs = [](QTextCursor &c) {
        c.insertText(kWords + kWords);
        c.insertBlock();
        c.insertText(QStringLiteral("short"));
        c.insertBlock();
        c.insertText(kWords);
    };
    // The same paragraphs are tried once wrapped at 300 and once with no wrapping.
    QTest::newRow("wrapped paragraphs") << Recipe(paragraphs) << qreal(300);
    QTest::newRow("no wrap") << Recipe(paragraphs) << qreal(-1);

    // AlignAbsolute makes right mean the right edge whatever the text direction. Each alignment
    // applies to the first block only, because the second block gets a default format.
    for (const auto &[name, align] : {std::pair{"centre", Qt::Alignment(Qt::AlignHCenter)},
                                      std::pair{"right", Qt::Alignment(Qt::AlignRight)},
                                      std::pair{"justify", Qt::Alignment(Qt::AlignJustify)},
                                      std::pair{"absolute right", Qt::AlignRight | Qt::AlignAbsolute}}) {
        QTest::newRow(name) << Recipe([align](QTextCursor &c) {
            QTextBlockFormat f;
            f.setAlignment(align);
            c.setBlockFormat(f);
            c.insertText(kWords + kWords);
            c.insertBlock(QTextBlockFormat());
            c.insertText(QStringLiteral("left again"));
        }) << qreal(280);
    }

    // With a left margin of 30 and a text indent of -18 the first line starts at 12 and later
    // lines at 30, a hanging indent. The second block keeps the margins and indents its first line
    // by 25, starting it at 55.
    QTest::newRow("margins and hanging indent") << Recipe([](QTextCursor &c) {
        QTextBlockFormat f;
        f.setLeftMargin(30);
        f.setRightMargin(12);
        f.setTextIndent(-18);
        c.setBlockFormat(f);
        c.insertText(kWords + kWords);
        f.setTextIndent(25);
        c.insertBlock(f);
        c.insertText(kWords);
    }) << qreal(320);

    // Four paragraphs with different top and bottom margins: 6 and 9, then 12 and 0, then none,
    // then 2 and 5. The pairs are chosen so that the space between neighbours must add up
    // correctly.
    QTest::newRow("top and bottom margins") << Recipe([](QTextCursor &c) {
        QTextBlockFormat f;
        f.setTopMargin(6);
        f.setBottomMargin(9);
        c.setBlockFormat(f);
        c.insertText(QStringLiteral("first"));
        f.setTopMargin(12);
        f.setBottomMargin(0);
        c.insertBlock(f);
        c.insertText(QStringLiteral("second"));
        c.insertBlock(QTextBlockFormat());
        c.insertText(QStringLiteral("third"));
        f.setTopMargin(2);
        f.setBottomMargin(5);
        c.insertBlock(f);
        c.insertText(QStringLiteral("last"));
    }) << qreal(300);

    // insertList makes the current block the first item; insertBlock without a format stays in the
    // list; the default block format of the last insertBlock takes "after" out of it.
    QTest::newRow("bullets") << Recipe([](QTextCursor &c) {
        c.insertText(QStringLiteral("before"));
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        c.insertList(lf);
        c.insertText(kWords + kWords);
        c.insertBlock();
        c.insertText(QStringLiteral("second item"));
        c.insertBlock(QTextBlockFormat());
        c.insertText(QStringLiteral("after"));
    }) << qreal(300);

    // The first image is drawn at the resource's own 30 by 20; the same format with width and
    // height set draws it scaled to 90 by 60, because f keeps its name.
    QTest::newRow("image") << Recipe([](QTextCursor &c) {
        c.document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic")), picture());
        c.insertText(QStringLiteral("a picture "));
        QTextImageFormat f;
        f.setName(QStringLiteral("pic"));
        c.insertImage(f);
        c.insertText(QStringLiteral(" and a scaled one "));
        f.setWidth(90);
        f.setHeight(60);
        c.insertImage(f);
        c.insertText(QStringLiteral(" then text"));
    }) << qreal(300);

    // LineSeparator breaks a line inside one block. Two insertBlock calls in a row leave an empty
    // paragraph, and the final insertBlock ends the document with another empty one.
    QTest::newRow("soft line break and empty paragraphs") << Recipe([](QTextCursor &c) {
        c.insertText(QStringLiteral("one") + QChar(QChar::LineSeparator) + QStringLiteral("two"));
        c.insertBlock();
        c.insertBlock();
        c.insertText(kWords);
        c.insertBlock();
    }) << qreal(300);

    // The 22-point run makes its line taller than the others. The default char format passed for
    // kWords stops the big size from carrying into the rest.
    QTest::newRow("mixed fonts") << Recipe([](QTextCursor &c) {
        QTextCharFormat big;
        big.setFontPointSize(22);
        c.insertText(QStringLiteral("small "));
        c.insertText(QStringLiteral("BIG words here "), big);
        c.insertText(kWords, QTextCharFormat());
    }) << qreal(250);
}

void TestDocumentLayout::matchesQtLayout()
{
    QFETCH(Recipe, recipe);
    QFETCH(qreal, width);

    QTextDocument qt;
    fill(qt, recipe, width);
    QTextDocument ours;
    // The layout is installed before fill, so it sees the content arrive the way an editor would.
    ours.setDocumentLayout(new DocumentLayout(&ours));
    fill(ours, recipe, width);

    QCOMPARE(describe(ours), describe(qt));

    // A cursor lands where Qt's would, in text, margins, between lines and off the ends.
    const QSizeF size = qt.documentLayout()->documentSize();
    // The sample rows run from 5 above the document to 10 below it in steps of 3.5. Each line's
    // exact top and bottom are added, where rounding decides between two lines.
    QList<qreal> ys;
    for (qreal y = -5; y < size.height() + 10; y += 3.5)
        ys << y;
    for (QTextBlock b = qt.begin(); b.isValid(); b = b.next()) { // exactly on line edges
        const QRectF r = qt.documentLayout()->blockBoundingRect(b);
        for (int i = 0; i < b.layout()->lineCount(); ++i)
            ys << r.y() + b.layout()->lineAt(i).y() << r.y() + b.layout()->lineAt(i).rect().bottom();
    }
    QStringList differ;
    for (qreal y : ys) {
        // Columns run from 5 left of the text to 10 past the document's width in steps of 11,
        // covering the margins and both ends.
        for (qreal x = -5; x < size.width() + 10; x += 11) {
            const int want = qt.documentLayout()->hitTest(QPointF(x, y), Qt::FuzzyHit);
            const int got = ours.documentLayout()->hitTest(QPointF(x, y), Qt::FuzzyHit);
            if (want != got)
                differ << QStringLiteral("(%1,%2): %3 not %4").arg(x).arg(y).arg(got).arg(want);
        }
    }
    // Only the first ten differing points are printed, to keep the failure message short.
    QVERIFY2(differ.isEmpty(), qPrintable(differ.mid(0, 10).join(QStringLiteral("; "))));
}

void TestDocumentLayout::positionsSurviveRandomEdits()
{
    // The layout is installed before any text, then 2000 paragraphs of random length arrive at
    // once.
    QTextDocument doc;
    doc.setDocumentLayout(new DocumentLayout(&doc));
    doc.setTextWidth(400);
    QStringList paras;
    QRandomGenerator rng(11);
    for (int i = 0; i < 2000; ++i)
        paras << kWords.left(int(rng.bounded(kWords.size())));
    doc.setPlainText(paras.join(QLatin1Char('\n')));
    doc.documentLayout()->documentSize(); // estimates: the edits meet blocks not laid out yet

    QTextCursor c(&doc);
    for (int i = 0; i < 400; ++i) {
        // characterCount counts the final paragraph separator, and bounded yields below its bound,
        // so the position runs from 0 to two before the count and always names a valid cursor
        // position.
        c.setPosition(int(rng.bounded(doc.characterCount() - 1)));
        // Six kinds of edit, the default covering 5; a random position makes them fall on shaped
        // and still-estimated blocks alike.
        switch (rng.bounded(6)) {
        case 0:
            c.insertText(kWords.mid(int(rng.bounded(40)), int(rng.bounded(120))));
            break;
        case 1:
            c.insertBlock();
            break;
        case 2:
            // A selection of up to 299 characters forward, which can reach into following
            // paragraphs.
            c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, int(rng.bounded(300)));
            c.removeSelectedText(); // may join paragraphs
            break;
        case 3: {
            QTextBlockFormat f;
            f.setTopMargin(rng.bounded(8));
            f.setBottomMargin(rng.bounded(8));
            f.setLeftMargin(rng.bounded(40));
            // setBlockFormat replaces the whole block format: integer margins 0 to 7 above and
            // below and 0 to 39 on the left.
            c.setBlockFormat(f);
            break;
        }
        case 4:
            c.insertText(QStringLiteral("x"));
            break;
        default:
            c.deletePreviousChar();
            break;
        }
        // Sometimes look at once, sometimes let several changes pile up.
        if (rng.bounded(3) == 0)
            doc.documentLayout()->blockBoundingRect(
                doc.findBlockByNumber(int(rng.bounded(doc.blockCount()))));
        // Events are processed at edits 0, 50, and so on up to 350, eight times in all.
        if (i % 50 == 0) // a slice or two of background layout between edits
            QCoreApplication::processEvents();
    }

    // The clone carries the edited text and formats into a new document. A new layout at the same
    // width shapes it from nothing and gives the reference positions.
    QScopedPointer<QTextDocument> fresh(doc.clone());
    fresh->setDocumentLayout(new DocumentLayout(fresh.data()));
    fresh->setTextWidth(400);
    QCOMPARE(doc.blockCount(), fresh->blockCount());
    // Both are laid out completely, so the sizes compared are exact and not estimates.
    ourLayout(doc)->layoutAll();
    ourLayout(*fresh)->layoutAll();
    QCOMPARE(doc.documentLayout()->documentSize(), fresh->documentLayout()->documentSize());
    QTextBlock b = doc.begin();
    // The block counts already match, so b stays valid while f walks the clone.
    for (QTextBlock f = fresh->begin(); f.isValid(); f = f.next(), b = b.next()) {
        const QRectF got = doc.documentLayout()->blockBoundingRect(b);
        const QRectF want = fresh->documentLayout()->blockBoundingRect(f);
        // The first differing block fails the test and prints both rectangles.
        if (got != want)
            QFAIL(qPrintable(QStringLiteral("block %1 at %2,%3 %4x%5, fresh layout %6,%7 %8x%9")
                                 .arg(b.blockNumber())
                                 .arg(got.x())
                                 .arg(got.y())
                                 .arg(got.width())
                                 .arg(got.height())
                                 .arg(want.x())
                                 .arg(want.y())
                                 .arg(want.width())
                                 .arg(want.height())));
    }
}

void TestDocumentLayout::longTextStartsEstimated_data()
{
    QTest::addColumn<qreal>("width");
    // One wrapped width and no wrapping, since estimates differ when lines do not wrap.
    QTest::newRow("wrapped") << qreal(350);
    QTest::newRow("no wrap") << qreal(-1);
}

void TestDocumentLayout::longTextStartsEstimated()
{
    QFETCH(qreal, width);
    // 3000 paragraphs from a fixed seed give both documents the same text.
    const QString text = longText(3000, 5);
    QTextDocument qt;
    qt.setTextWidth(width);
    qt.setPlainText(text);
    QTextDocument ours;
    DocumentLayout *layout = new DocumentLayout(&ours);
    ours.setDocumentLayout(layout);
    // The layout is installed and the width set before the text, so the first sizes it reports can
    // be estimates.
    ours.setTextWidth(width);
    ours.setPlainText(text);
    // The spy is attached after the text is set, so it records only the sizes announced from here
    // on.
    QSignalSpy sizes(layout, &QAbstractTextDocumentLayout::documentSizeChanged);

    // Asking for the size, as a view does for its scroll bars, does not shape everything.
    const QSizeF estimate = layout->documentSize();
    QVERIFY(!layout->isFullyLaidOut());
    const QSizeF exact = qt.documentLayout()->documentSize();
    // The estimate must fall within a factor of two of the exact height: for an exact 60000
    // anything between 30000 and 120000 passes.
    QVERIFY2(estimate.height() > exact.height() / 2 && estimate.height() < exact.height() * 2,
             qPrintable(QStringLiteral("estimated %1, exact %2").arg(estimate.height()).arg(exact.height())));

    // A block asked about is laid out exactly; one far from it is not touched.
    const QTextBlock middle = ours.findBlockByNumber(1500);
    const QRectF r = layout->blockBoundingRect(middle);
    // Only the size is compared, since the block's position still depends on estimated blocks
    // above it.
    QCOMPARE(r.size(), qt.documentLayout()->blockBoundingRect(qt.findBlockByNumber(1500)).size());
    QVERIFY(middle.layout()->lineCount() > 0);
    // The last block, far from block 1500, still has no lines.
    QCOMPARE(ours.lastBlock().layout()->lineCount(), 0);
    // A hit test far down lands in a block it lays out, and in that block's text.
    const int hit = layout->hitTest(QPointF(20, layout->documentSize().height() * 0.8), Qt::FuzzyHit);
    const QTextBlock hitBlock = ours.findBlock(hit);
    QVERIFY(hitBlock.isValid());
    QVERIFY(hitBlock.layout()->lineCount() > 0);

    // Left alone, the background finishes and announces the exact size last.
    QTRY_VERIFY_WITH_TIMEOUT(layout->isFullyLaidOut(), 20000);
    QCoreApplication::processEvents();
    // The spy must have seen at least one size, and the last one announced must equal Qt's exact
    // size.
    QVERIFY(!sizes.isEmpty());
    QCOMPARE(sizes.last().at(0).toSizeF(), exact);
    QCOMPARE(describe(ours), describe(qt));
}

void TestDocumentLayout::typingWhileLayingOut()
{
    QTextEdit edit;
    edit.resize(400, 300);
    // The text edit's document gets the layout before any text, and the scroll bar is handed over
    // before the long text is set.
    edit.document()->setDocumentLayout(new DocumentLayout(edit.document()));
    DocumentLayout *layout = ourLayout(*edit.document());
    layout->keepViewStill(edit.verticalScrollBar());
    edit.setPlainText(longText(4000, 9));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));

    // Type at the middle and at the end before the background is done; the caret stays in view.
    for (const QTextCursor::MoveOperation where : {QTextCursor::End, QTextCursor::Start}) {
        edit.moveCursor(where);
        if (where == QTextCursor::Start) {
            QTextCursor c = edit.textCursor();
            c.setPosition(edit.document()->characterCount() / 2);
            edit.setTextCursor(c);
        }
        // What follows the caret in its paragraph ends up after the new paragraph's "more".
        const QTextCursor before = edit.textCursor();
        // The remainder of the caret's paragraph; at the end of the text it is empty.
        const QString rest = before.block().text().mid(before.positionInBlock());
        // Return splits the paragraph after "typed words ", so "more" starts a new paragraph
        // followed by the remainder.
        QTest::keyClicks(&edit, QStringLiteral("typed words "));
        QTest::keyClick(&edit, Qt::Key_Return);
        QTest::keyClicks(&edit, QStringLiteral("more"));
        // Estimates above settle meanwhile; the text in view must not slide away.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            const QRect caret = edit.cursorRect();
            QVERIFY2(
                edit.viewport()->rect().contains(caret),
                qPrintable(QStringLiteral("caret at y %1 after %2 event passes").arg(caret.y()).arg(i + 1)));
        }
        const QTextCursor c = edit.textCursor();
        QCOMPARE(c.block().text(), QStringLiteral("more") + rest);
        // right(12) takes exactly the twelve characters of "typed words ".
        QCOMPARE(c.block().previous().text().right(12), QStringLiteral("typed words "));
    }
    QTRY_VERIFY_WITH_TIMEOUT(layout->isFullyLaidOut(), 20000);
    QCoreApplication::processEvents();
    // The scroll bar ends up covering the exact height, and positions match a fresh layout.
    const qreal height = layout->documentSize().height();
    // The maximum is the rounded height less the viewport height: a height of 90000.4 with a
    // viewport 280 high gives 89720.
    QCOMPARE(edit.verticalScrollBar()->maximum(), qRound(height) - edit.viewport()->height());

    QScopedPointer<QTextDocument> fresh(edit.document()->clone());
    fresh->setDocumentLayout(new DocumentLayout(fresh.data()));
    // The clone gets the edit's text width, so describe, which lays both out fully, compares like
    // with like.
    fresh->setTextWidth(edit.document()->textWidth());
    QCOMPARE(describe(*edit.document()), describe(*fresh));
}

void TestDocumentLayout::drivesATextEdit()
{
    QTextEdit edit;
    edit.resize(300, 200);
    edit.document()->setDocumentLayout(new DocumentLayout(edit.document()));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));

    // kWords wraps over several lines in a 300-pixel-wide edit.
    QTest::keyClicks(&edit, kWords);
    QCOMPARE(edit.toPlainText(), kWords);
    // The caret's rectangle at the end of the typed paragraph, kept to be clicked later with the
    // view scrolled back to the top.
    const QRect firstLine = edit.cursorRect();
    // Thirty empty paragraphs are more than a 200-pixel viewport shows, so the view has to scroll
    // to follow the caret.
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(&edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The view follows the caret down and the scroll bar covers the new paragraphs.
    QVERIFY(edit.verticalScrollBar()->maximum() > 0);
    QVERIFY(edit.viewport()->rect().contains(edit.cursorRect()));
    QVERIFY(edit.verticalScrollBar()->value() > 0);

    // Up and down move by display lines, clicks land on text.
    edit.moveCursor(QTextCursor::Start);
    // Down from the start must land on the paragraph's second display line: after position 0 but
    // before the end of kWords.
    QTest::keyClick(&edit, Qt::Key_Down);
    QVERIFY(edit.textCursor().position() > 0);
    QVERIFY(edit.textCursor().position() < kWords.size());
    QCoreApplication::processEvents();
    edit.verticalScrollBar()->setValue(0);
    // The click must land in block 0, the long paragraph.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, firstLine.center() + QPoint(0, 0));
    QCOMPARE(edit.textCursor().block().blockNumber(), 0);

    // Switching wrapping off lays out again: the long paragraph becomes one line.
    edit.setLineWrapMode(QTextEdit::NoWrap);
    // Asking for the size makes the layout shape the document again without wrapping.
    edit.document()->documentLayout()->documentSize();
    QCOMPARE(edit.document()->firstBlock().layout()->lineCount(), 1);
    QVERIFY(edit.horizontalScrollBar()->maximum() > 0);
}

void TestDocumentLayout::tablesAreLeftToQt()
{
    QTextDocument doc;
    // An empty document and one of plain paragraphs are accepted; adding a table makes the same
    // document refused.
    QVERIFY(DocumentLayout::canHandle(&doc));
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("text"));
    QVERIFY(DocumentLayout::canHandle(&doc));
    c.insertTable(2, 2);
    QVERIFY(!DocumentLayout::canHandle(&doc));
}

using Change = std::function<void(QTextDocument &)>;
// Registering Change lets a QTest column carry a function that alters a document.
Q_DECLARE_METATYPE(Change)

namespace {

// Paragraphs of every kind an estimate reads: margins, indents, a list, no wrapping, a larger
// first run.
void fillVaried(QTextDocument &doc)
{
    // Paragraph i takes its kind from i % 6: 0 plain, 1 left and right margins, 2 indent level 2
    // with a top margin, 3 no line breaking, 4 list item, 5 a 20-point first run.
    QTextCursor c(&doc);
    QRandomGenerator rng(9);
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    lf.setIndent(1);
    QTextList *list = nullptr;
    for (int i = 0; i < 300; ++i) {
        // A block is inserted only before paragraphs after the first, so the document ends with
        // exactly 300 blocks.
        if (i > 0)
            c.insertBlock();
        QTextBlockFormat bf;
        switch (i % 6) {
        case 1:
            bf.setLeftMargin(40);
            bf.setRightMargin(25);
            break;
        case 2:
            bf.setIndent(2);
            bf.setTopMargin(6);
            break;
        case 3:
            bf.setNonBreakableLines(true);
            break;
        default:
            break;
        }
        // setBlockFormat replaces whatever insertBlock carried over, so the paragraph after a list
        // item leaves the list unless it is itself an item.
        c.setBlockFormat(bf);
        // The first kind-4 paragraph creates the list; later ones join it with add, so all items
        // belong to one list.
        if (i % 6 == 4) {
            if (list)
                list->add(c.block());
            else
                list = c.createList(lf);
        }
        // The default char format keeps the 20-point size to kind-5 paragraphs.
        QTextCharFormat cf;
        if (i % 6 == 5)
            cf.setFontPointSize(20);
        // Text lengths come from the seeded generator, so two documents filled this way are
        // identical.
        c.insertText(kWords.left(int(rng.bounded(kWords.size()))).repeated(1 + int(rng.bounded(3))), cf);
    }
}

} // namespace

void TestDocumentLayout::estimatesFollowWhatChanged_data()
{
    QTest::addColumn<Change>("change");
    // Each row changes one thing that estimates depend on: width, font, indent width, wrapping, or
    // the text itself.
    QTest::newRow("narrower") << Change([](QTextDocument &d) { d.setTextWidth(200); });
    QTest::newRow("wider, twice") << Change([](QTextDocument &d) {
        d.setTextWidth(500);
        // Two width changes in a row; only the final 640 is what the fresh document sees.
        d.setTextWidth(640);
    });
    QTest::newRow("no width") << Change([](QTextDocument &d) { d.setTextWidth(-1); });
    QTest::newRow("default font") << Change([](QTextDocument &d) {
        QFont f = d.defaultFont();
        f.setPointSizeF(f.pointSizeF() * 1.5);
        d.setDefaultFont(f);
    });
    QTest::newRow("indent width") << Change([](QTextDocument &d) { d.setIndentWidth(90); });
    QTest::newRow("no wrapping") << Change([](QTextDocument &d) {
        QTextOption o = d.defaultTextOption();
        o.setWrapMode(QTextOption::NoWrap);
        d.setDefaultTextOption(o);
    });
    QTest::newRow("every paragraph longer, then narrower") << Change([](QTextDocument &d) {
        QTextCursor c(&d);
        // One edit block wraps the insertion at the start of every paragraph, after which the
        // width changes too.
        c.beginEditBlock();
        for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
            c.setPosition(b.position());
            c.insertText(kWords);
        }
        c.endEditBlock();
        d.setTextWidth(300);
    });
}

void TestDocumentLayout::estimatesFollowWhatChanged()
{
    // A document estimated once and then changed holds the estimates of one that only ever
    // saw the change.
    QFETCH(Change, change);
    QTextDocument ours;
    ours.setDocumentLayout(new DocumentLayout(&ours));
    // The width is set before filling, and the size asked for once, so ours holds estimates at 350
    // when the change comes.
    ours.setTextWidth(350);
    fillVaried(ours);
    ours.documentLayout()->documentSize();
    QVERIFY(!ourLayout(ours)->isFullyLaidOut());
    change(ours);

    QTextDocument fresh;
    fresh.setTextWidth(350);
    fillVaried(fresh);
    change(fresh);
    // The fresh document gets its layout only after its content and the change, so its first
    // estimates already see the final state.
    fresh.setDocumentLayout(new DocumentLayout(&fresh));
    // The sizes are compared while both may still be estimates; describe then lays both out fully.
    QCOMPARE(ours.documentLayout()->documentSize(), fresh.documentLayout()->documentSize());
    QCOMPARE(describe(ours), describe(fresh)); // and both reach the same exact layout
}

// QTEST_MAIN builds the application object and runs every private slot in order.
QTEST_MAIN(TestDocumentLayout)
#include "tst_document_layout.moc"
