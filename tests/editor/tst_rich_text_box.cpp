// The document control: its CR LF position space, change reporting, formatting that survives
// a save and an open, and loading files that are not what they claim.

#include "editor/document_layout.h"
#include "editor/rich_text_box.h"
#include "editor/text_mirror.h"
#include "fonts/display_font.h"
#include "rtf/rtf.h"
#include "rtf/text_format.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // An empty array when the file cannot be opened, so a missing file and an empty one read
    // alike.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the file opens and every byte is written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool loadFile(RichTextBox &box, const QString &path)
{
    // The box loads the bytes even when reading failed; the result tells the caller whether
    // anything was read.
    const QByteArray bytes = readFile(path);
    box.loadBytes(bytes);
    return !bytes.isEmpty();
}

} // namespace

// Each slot is one test; the _data slots give the rows their partners fetch.
class TestRichTextBox : public QObject
{
    Q_OBJECT

private slots:
    void positionsCountCrLf_data();
    void positionsCountCrLf();
    void textRangeReadsAnyStretch();
    void changesAreReportedOnce();
    void formattingSurvivesSaveAndOpen();
    void loadingOddFiles_data();
    void loadingOddFiles();
    void showsNumberedListsOfTheRichEditForm();
    void showsTablesWithQtsLayout();
    void listStartsShowWithQtsLayout_data();
    void listStartsShowWithQtsLayout();
    void pastedHtmlTableBecomesATable();
    void tellsWhatALoadedFileLost();
    void mirrorFollowsRandomEdits();
    void loadReportsTheWholeText_data();
    void loadReportsTheWholeText();
    void otherScriptsGetAnotherFontAfterLoading_data();
    void otherScriptsGetAnotherFontAfterLoading();
    void altKeysNeverType_data();
    void altKeysNeverType();
};

void TestRichTextBox::positionsCountCrLf_data()
{
    // The text is "ab\r\ncd\r\n\r\nef", 12 long, and the document counts one position per
    // paragraph break. Text position 8, after "ab\r\ncd\r\n", is document position 2+1+2+1 = 6.
    // Position 11, between e and f, is 6+1+1 = 8. The LF of a pair has no document position, so 3
    // maps to 2 and back to the CR at 2.
    QTest::addColumn<int>("textPos");
    QTest::addColumn<int>("docPos");
    QTest::addColumn<int>("backToText");
    // "ab\r\ncd\r\n\r\nef": blocks "ab", "cd", "", "ef"
    QTest::newRow("start") << 0 << 0 << 0;
    QTest::newRow("before CR") << 2 << 2 << 2;
    QTest::newRow("between CR and LF") << 3 << 2 << 2;
    QTest::newRow("after LF") << 4 << 3 << 4;
    QTest::newRow("empty paragraph") << 8 << 6 << 8;
    QTest::newRow("last paragraph") << 11 << 8 << 11;
    QTest::newRow("end") << 12 << 9 << 12;
    // A position past the end maps to the document's end, 9, which reads back as the text's
    // length, 12.
    QTest::newRow("beyond the end") << 40 << 9 << 12;
}

void TestRichTextBox::positionsCountCrLf()
{
    QFETCH(int, textPos);
    QFETCH(int, docPos);
    QFETCH(int, backToText);
    RichTextBox box;
    box.setCrlfText(QStringLiteral("ab\r\ncd\r\n\r\nef"));
    QCOMPARE(box.crlfText(), QStringLiteral("ab\r\ncd\r\n\r\nef"));
    QCOMPARE(box.textLength(), 12);
    QCOMPARE(box.toDocumentPosition(textPos), docPos);
    QCOMPARE(box.toTextPosition(docPos), backToText);
    box.setSelectionStart(textPos);
    // Setting the selection start from a text position snaps it the same way: 3, between CR and
    // LF, reads back as 2.
    QCOMPARE(box.selectionStart(), backToText);
}

void TestRichTextBox::textRangeReadsAnyStretch()
{
    RichTextBox box;
    // Thirteen characters: è, a, a CR LF pair, b, an ellipsis, two CR LF pairs, c, 0x0B and d.
    const QString text = QString::fromUtf16(u"\u00E8a\r\nb\u2026\r\n\r\nc\u000Bd");
    box.setCrlfText(text);
    QCOMPARE(box.crlfText(), text); // lone LF/CR make breaks; 0x0B is a soft line break
    // Every stretch, including empty ones and ones that split a CR LF pair, must read back as the
    // same slice of the text.
    for (int s = 0; s <= text.size(); ++s)
        for (int l = 0; s + l <= text.size(); ++l)
            QCOMPARE(box.textRange(s, l), text.mid(s, l));
    // select takes a start and a length in text positions; 1 and 4 cover "a\r\nb".
    box.select(1, 4);
    QCOMPARE(box.selectedText(), text.mid(1, 4));
}

void TestRichTextBox::changesAreReportedOnce()
{
    RichTextBox box;
    box.setCrlfText(QStringLiteral("hello\r\nworld"));
    // changed counts text changes, formatChanged format changes, and textEdited reports each
    // edit's start, the removed text and the inserted length.
    QSignalSpy changes(&box, &RichTextBox::changed);
    QSignalSpy formats(&box, &RichTextBox::formatChanged);
    QSignalSpy edits(&box, &RichTextBox::textEdited);

    box.select(3, 6); // "lo\r\nwo"
    box.replaceSelection(QStringLiteral("X"));
    QCOMPARE(changes.size(), 1);
    // The edit starts at 3, removes "lo\r\nwo" with its line break, and inserts 1 character.
    QCOMPARE(edits.last().at(0).toInt(), 3);
    QCOMPARE(edits.last().at(1).toString(), QStringLiteral("lo\r\nwo"));
    QCOMPARE(edits.last().at(2).toInt(), 1);

    box.select(0, 3);
    box.setSelectionBold(true);
    box.setSelectionAlignment(Qt::AlignHCenter);
    // Bold and alignment changes report formatChanged, at least once each, but leave the text
    // change count at 1.
    QCOMPARE(changes.size(), 1);
    QVERIFY(formats.size() >= 2);

    // Replacing characters by the same characters is no change of the text.
    box.select(0, 3);
    box.replaceSelection(QStringLiteral("hel"));
    QCOMPARE(changes.size(), 1);

    // Loading a file counts once.
    box.loadBytes("{\\rtf1 one\\par two\\par three}");
    // A load adds one change; its textEdited reports the whole new text's length as inserted.
    QCOMPARE(changes.size(), 2);
    QCOMPARE(box.crlfText(), QStringLiteral("one\r\ntwo\r\nthree"));
    QCOMPARE(edits.last().at(2).toInt(), box.textLength());
}

void TestRichTextBox::formattingSurvivesSaveAndOpen()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("formatted.rtf"));
    RichTextBox box;
    // Text offsets: name 0, size 5, bold 10, ital 15, under 20, strike 26, colour 33, up 40, down
    // 43. With two characters per line break, the paragraphs start at centre 49, right 57,
    // indented 64 and bullet 74, and "picture " at 82.
    box.setCrlfText(QStringLiteral("name size bold ital under strike colour up "
                                   "down\r\ncentre\r\nright\r\nindented\r\nbullet\r\npicture "));
    auto sel = [&](int s, int l) { box.select(s, l); };
    sel(0, 4);
    box.setSelectionFontFamily(QStringLiteral("DejaVu Serif"));
    sel(5, 4);
    box.setSelectionPointSize(24);
    sel(10, 4);
    box.setSelectionBold(true);
    sel(15, 4);
    box.setSelectionItalic(true);
    sel(20, 5);
    box.setSelectionUnderline(true);
    sel(26, 6);
    box.setSelectionStrikeOut(true);
    sel(33, 6);
    box.setSelectionColor(QColor(0x12, 0x80, 0xEF));
    sel(40, 2);
    // A positive offset raises "up", and the negative one lowers "down" by the same amount.
    box.setSelectionCharOffset(55);
    sel(43, 4);
    box.setSelectionCharOffset(-55);
    // A selection of length zero puts the caret in a paragraph, and paragraph formats apply to
    // that paragraph.
    sel(49, 0);
    box.setSelectionAlignment(Qt::AlignHCenter);
    sel(57, 0);
    box.setSelectionAlignment(Qt::AlignRight);
    sel(64, 0);
    QVERIFY(box.setSelectionIndent(40));
    box.setSelectionHangingIndent(12);
    sel(74, 0);
    box.setSelectionBullet(true);
    // The picture goes into the document directly, as a named resource and an image character with
    // its size, at the very end.
    QImage image(12, 7, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 40));
    box.document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic:1")), image);
    QTextImageFormat pic;
    pic.setName(QStringLiteral("pic:1"));
    pic.setWidth(12);
    pic.setHeight(7);
    QTextCursor end(box.document());
    end.movePosition(QTextCursor::End);
    end.insertImage(pic);
    // The text is read after the picture is inserted, so it includes the picture's character.
    const QString text = box.crlfText();
    QVERIFY(writeFile(file, rtf::write(*box.document())));

    RichTextBox back;
    // The saved bytes go back in through loadBytes, the same path as opening a file.
    back.loadBytes(readFile(file));
    QCOMPARE(back.crlfText(), text);
    auto at = [&](int s, int l) { back.select(s, l); };
    at(0, 4);
    QCOMPARE(back.selectionFontFamily(), std::optional<QString>(QStringLiteral("DejaVu Serif")));
    at(5, 4);
    QCOMPARE(back.selectionPointSize(), std::optional<double>(24));
    at(10, 4);
    QCOMPARE(back.selectionBold(), std::optional<bool>(true));
    at(15, 4);
    QCOMPARE(back.selectionItalic(), std::optional<bool>(true));
    at(20, 5);
    QCOMPARE(back.selectionUnderline(), std::optional<bool>(true));
    at(26, 6);
    QCOMPARE(back.selectionStrikeOut(), std::optional<bool>(true));
    at(33, 6);
    QCOMPARE(back.selectionColor(), std::optional<QColor>(QColor(0x12, 0x80, 0xEF)));
    at(40, 2);
    QCOMPARE(back.selectionCharOffset(), std::optional<int>(55));
    at(43, 4);
    QCOMPARE(back.selectionCharOffset(), std::optional<int>(-55));
    // "name" must not have turned bold, so bold has not spread beyond "bold".
    at(0, 4);
    QCOMPARE(back.selectionBold(), std::optional<bool>(false));
    at(49, 0);
    QCOMPARE(back.selectionAlignment(), std::optional<Qt::Alignment>(Qt::AlignHCenter));
    at(57, 0);
    QCOMPARE(back.selectionAlignment(), std::optional<Qt::Alignment>(Qt::AlignRight));
    at(64, 0);
    QCOMPARE(back.selectionIndent(), std::optional<int>(40));
    QCOMPARE(back.selectionHangingIndent(), std::optional<int>(12));
    at(74, 0);
    QCOMPARE(back.selectionBullet(), std::optional<bool>(true));
    // The indented paragraph must not have picked up the bullet of the paragraph after it.
    at(64, 0);
    QCOMPARE(back.selectionBullet(), std::optional<bool>(false));
    // The picture: one object character drawing the same pixels.
    const QTextBlock last = back.document()->lastBlock();
    QTextImageFormat found;
    // Any image fragment in the last paragraph is taken; the size and one pixel then show the
    // decoded picture matches.
    for (auto it = last.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            found = it.fragment().charFormat().toImageFormat();
    QVERIFY(found.isValid());
    QCOMPARE(qRound(found.width()), 12);
    QCOMPARE(qRound(found.height()), 7);
    const QImage img =
        back.document()->resource(QTextDocument::ImageResource, QUrl(found.name())).value<QImage>();
    QCOMPARE(img.size(), QSize(12, 7));
    QCOMPARE(img.pixelColor(3, 3), QColor(200, 30, 40));
}

void TestRichTextBox::loadingOddFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Each row pairs a file's bytes with the text expected after loading.
    QTest::newRow("utf-8 with BOM") << QByteArray("\xEF\xBB\xBFz\xC3\xA8") << QString::fromUtf16(u"z\u00E8");
    QTest::newRow("valid utf-8") << QByteArray("\xE2\x80\xA6\r\nx") << QString::fromUtf16(u"\u2026\r\nx");
    // A lone CR in these bytes comes back as a CR LF pair.
    QTest::newRow("code page 1252") << QByteArray("\x85\xE8\rq") << QString::fromUtf16(u"\u2026\u00E8\r\nq");
    QTest::newRow("rtf") << QByteArray("{\\rtf1\\ansi \\'e8}") << QString::fromUtf16(u"\u00E8");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestRichTextBox::loadingOddFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    RichTextBox box;
    box.loadBytes(bytes);
    QCOMPARE(box.crlfText(), text);
    // After any load the caret sits at the start.
    QCOMPARE(box.selectionStart(), 0);

    // Binary data loads without crashing.
    QByteArray binary(70000, '\0');
    QRandomGenerator rng(3);
    for (char &c : binary)
        c = char(rng.bounded(256));
    box.loadBytes(binary);
    QVERIFY(box.textLength() > 0);
}

// A numbered list as the rich-edit control writes it shows with its numbers: the blocks are
// items of numbered lists, drawn by the control's layout with the list's own markers.
void TestRichTextBox::showsNumberedListsOfTheRichEditForm()
{
    RichTextBox box;
    box.resize(500, 400);
    box.show();
    // The corpus file contains a table, so the box drops its own layout; the next load of
    // paragraphs only must bring it back.
    QVERIFY(loadFile(box, QStringLiteral(QUILLORA_TEST_DATA "/rtf/corpus/richedit-objects.rtf")));
    QVERIFY(qobject_cast<DocumentLayout *>(box.document()->documentLayout()) == nullptr); // a table
    // Three numbered paragraphs: two decimal items with the text "1." and "2.", then, after \pard,
    // a lower-roman list starting at 4 whose item reads "iv)". The final \pard paragraph "plain"
    // has no numbering.
    box.loadBytes("{\\rtf1{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pnindent0\\pnstart1\\pndec{\\pntxta.}}"
                  "\\fi-360\\li720 One\\par{\\pntext 2.\\tab}Two\\par\\pard{\\pntext iv)\\tab}"
                  "{\\*\\pn\\pnlvlbody\\pnlcrm\\pnstart4{\\pntxta)}}Four\\par\\pard plain}");
    QVERIFY(qobject_cast<DocumentLayout *>(box.document()->documentLayout()) != nullptr);
    const struct
    {
        int block;
        QTextListFormat::Style style;
        const char *marker;
    } items[] = {{0, QTextListFormat::ListDecimal, "1."},
                 {1, QTextListFormat::ListDecimal, "2."},
                 {2, QTextListFormat::ListLowerRoman, "iv)"}};
    for (const auto &item : items) {
        const QTextBlock b = box.document()->findBlockByNumber(item.block);
        QVERIFY(b.textList());
        QCOMPARE(b.textList()->format().style(), item.style);
        QCOMPARE(textformat::listMarker(b.textList(), b), QString::fromLatin1(item.marker));
    }
    QVERIFY(!box.document()->findBlockByNumber(3).textList());
    // A numbered paragraph is no bullet; ToggleBullet's reading of it.
    box.setSelectionStart(0);
    QCOMPARE(box.selectionBullet(), std::optional<bool>(false));
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The numbering texts are not part of the text; only the paragraphs' own words are.
    QCOMPARE(box.crlfText(), QStringLiteral("One\r\nTwo\r\nFour\r\nplain"));
}

void TestRichTextBox::showsTablesWithQtsLayout()
{
    RichTextBox box;
    box.loadBytes(
        "{\\rtf1 before\\par\\trowd\\cellx1440\\cellx2880\\intbl A\\cell B\\cell\\row\\pard after}");
    QTextCursor c(box.document());
    c.setPosition(box.document()->findBlockByNumber(1).position());
    QTextTable *t = c.currentTable();
    QVERIFY(t);
    QCOMPARE(t->columns(), 2);
    QVERIFY(qobject_cast<DocumentLayout *>(box.document()->documentLayout()) == nullptr);
    // Typing in a cell is an ordinary change.
    QSignalSpy changes(&box, &RichTextBox::changed);
    // Inserting at the start of the first cell's block adds a single text change.
    c.insertText(QStringLiteral("x"));
    QCOMPARE(changes.count(), 1);
    // Table cells read as paragraphs in the CR LF text: "x" now leads the first cell.
    QCOMPARE(box.crlfText(), QStringLiteral("before\r\nxA\r\nB\r\nafter"));
    // A document of paragraphs gets the control's own layout back.
    box.loadBytes("{\\rtf1 plain}");
    QVERIFY(qobject_cast<DocumentLayout *>(box.document()->documentLayout()) != nullptr);
}

void TestRichTextBox::listStartsShowWithQtsLayout_data()
{
    // Each row gives the RTF words for one numbering kind and the number its list starts from.
    QTest::addColumn<QByteArray>("numbering"); // the \\pn words of the list's kind
    QTest::addColumn<int>("start");
    QTest::newRow("upper roman from three") << QByteArray("\\pnucrm") << 3;
    QTest::newRow("decimal from twelve") << QByteArray("\\pndec") << 12;
}

// A document with a table is drawn by Qt's layout, whose lists know no start number. The last
// item of a list starting at `start` must look as the same item of a list that counts up to it
// from 1, and not as the first item of a list from 1.
void TestRichTextBox::listStartsShowWithQtsLayout()
{
    QFETCH(QByteArray, numbering);
    QFETCH(int, start);
    // The marker strip of the paragraph "Item", left of its text, as the window shows it.
    const auto markerOf = [](int from, int items, const QByteArray &kind) {
        // A one-cell table comes first so that Qt's layout draws the document. Then a list starts
        // at from, with items - 1 filler paragraphs before "Item".
        QByteArray rtf = "{\\rtf1\\trowd\\cellx1440\\intbl A\\cell\\row\\pard{\\*\\pn\\pnlvlbody" + kind
                         + "\\pnstart" + QByteArray::number(from) + "{\\pntxta.}}\\fi-360\\li1440 ";
        for (int i = 1; i < items; ++i)
            rtf += "x" + QByteArray::number(i) + "\\par ";
        rtf += "Item\\par\\pard end}";
        RichTextBox box;
        box.resize(400, 600);
        box.loadBytes(rtf);
        box.show();
        // A null image here fails the isNull check below.
        if (!QTest::qWaitForWindowExposed(&box))
            return QImage();
        QTextBlock item = box.document()->begin();
        while (item.isValid() && item.text() != u"Item")
            item = item.next();
        const QRectF at = box.document()->documentLayout()->blockBoundingRect(item);
        const QTextLine line = item.layout()->lineAt(0);
        // The strip runs from the viewport's left edge to where the line's text begins. It is
        // placed at the line's top less the scroll offset, one line high.
        const QRect strip(0, qRound(at.top() + line.y()) - box.verticalScrollBar()->value(),
                          qRound(at.left() + line.naturalTextRect().left()), qRound(line.height()));
        return box.viewport()->grab().toImage().copy(strip);
    };
    // For start 3: a list from 3 with "Item" alone must look like a list from 1 where "Item" is
    // third, and unlike a list from 1 where it is first.
    const QImage shown = markerOf(start, 1, numbering);
    QVERIFY(!shown.isNull());
    QVERIFY(shown == markerOf(1, start, numbering));
    QVERIFY(shown != markerOf(1, 1, numbering));
}

// A table pasted from a web page or another program comes in as a table of the document: its
// cells with their text and formatting, nothing the document cannot save.
void TestRichTextBox::pastedHtmlTableBecomesATable()
{
    RichTextBox box;
    box.setCrlfText(QStringLiteral("start end"));
    // The caret goes between "start " and "end", where the table is pasted.
    box.setSelectionStart(6);
    // The HTML holds a two by two table with one bold cell and one red cell; the plain text is
    // offered as well.
    auto *mime = new QMimeData;
    mime->setHtml(QStringLiteral("<table border=1><tr><td>A1</td><td><b>B1</b></td></tr>"
                                 "<tr><td style=\"background:red\">A2</td><td>B2</td></tr></table>"));
    mime->setText(QStringLiteral("A1 B1 A2 B2"));
    // The clipboard takes ownership of the mime data.
    QApplication::clipboard()->setMimeData(mime);
    QSignalSpy changes(&box, &RichTextBox::changed);
    box.paste();
    QVERIFY(changes.count() >= 1);
    QTextTable *table = nullptr;
    for (QTextFrame *f : box.document()->rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable *>(f)))
            break;
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 2);
    const auto cellText = [&](int r, int c) {
        // The text runs from a cell's first position to its last.
        QTextCursor cur = table->cellAt(r, c).firstCursorPosition();
        cur.setPosition(table->cellAt(r, c).lastPosition(), QTextCursor::KeepAnchor);
        return cur.selectedText();
    };
    QCOMPARE(cellText(0, 0), QStringLiteral("A1"));
    QCOMPARE(cellText(0, 1), QStringLiteral("B1"));
    QCOMPARE(cellText(1, 0), QStringLiteral("A2"));
    QTextCursor b1 = table->cellAt(0, 1).firstCursorPosition();
    // A cursor's char format is that of the character before it, so the cursor steps past the
    // first character of "B1".
    b1.movePosition(QTextCursor::NextCharacter);
    QVERIFY(b1.charFormat().fontWeight() >= QFont::Bold);
    // The cell's background is not kept: the document cannot save it.
    QVERIFY(!table->cellAt(1, 0).format().hasProperty(QTextFormat::BackgroundBrush));
    QVERIFY(box.crlfText().startsWith(QStringLiteral("start ")));
    QVERIFY(box.crlfText().endsWith(QStringLiteral("end")));
    // Once it holds a table, the document is drawn by Qt's layout.
    QVERIFY(qobject_cast<DocumentLayout *>(box.document()->documentLayout()) == nullptr);
    // The saved RTF ends the first row's second cell, holding "B1", followed by the end of the
    // row.
    QVERIFY(rtf::write(*box.document()).contains("B1\\cell\n\\row"));
}

void TestRichTextBox::tellsWhatALoadedFileLost()
{
    RichTextBox box;
    QVERIFY(loadFile(box, QStringLiteral(QUILLORA_TEST_DATA "/rtf/corpus/libreoffice-objects.rtf")));
    // The corpus file has content the document cannot hold; lostContent lists it, and
    // rtf::describe turns that into counts.
    QCOMPARE(rtf::describe(box.lostContent()), QStringLiteral("2 footnotes, 1 endnote, 1 comment, 1 header"));
    // A later plain load clears the list.
    box.loadBytes("{\\rtf1 plain}");
    QVERIFY(box.lostContent().isEmpty());
}

void TestRichTextBox::mirrorFollowsRandomEdits()
{
    TextMirror mirror;
    // A plain QString takes the same edits and serves as the reference.
    QString reference = QStringLiteral("start");
    mirror.reset(reference);
    QRandomGenerator rng(11);
    for (int i = 0; i < 20000; ++i) {
        // The position runs from 0 to the size itself, so inserts can append.
        const qsizetype pos = rng.bounded(int(reference.size()) + 1);
        if (rng.bounded(3) == 0 && !reference.isEmpty()) {
            // About one edit in three removes, and only when text is left. The length runs from 0
            // to the smaller of 300 and what remains after pos, so a removal never runs past the
            // end.
            const qsizetype len = rng.bounded(int(std::min<qsizetype>(reference.size() - pos, 300)) + 1);
            QCOMPARE(mirror.mid(pos, len), reference.mid(pos, len));
            mirror.remove(pos, len);
            reference.remove(pos, len);
        } else {
            // Inserts are 1 to 699 copies of one letter, cycling a to z with i.
            const QString piece = QString(int(rng.bounded(1, 700)), QChar(u'a' + i % 26));
            mirror.insert(pos, piece);
            reference.insert(pos, piece);
        }
        // Sizes are checked after every edit; the whole text only at the end.
        QCOMPARE(mirror.size(), reference.size());
    }
    QCOMPARE(mirror.toString(), reference);
}

void TestRichTextBox::altKeysNeverType_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text"); // what the keyboard reports the key types
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    const int alt = Qt::AltModifier;
    // Alt and Alt+Shift must type nothing. AltGr, arriving as Ctrl+Alt, and a plain key replace
    // the selected text with what they type.
    QTest::newRow("Alt+O, no menu has it") << int(Qt::Key_O) << "o" << alt << "hello world";
    QTest::newRow("Alt+Shift+O") << int(Qt::Key_O) << "O" << int(alt | Qt::ShiftModifier) << "hello world";
    QTest::newRow("Alt+1") << int(Qt::Key_1) << "1" << alt << "hello world";
    QTest::newRow("Alt+space") << int(Qt::Key_Space) << " " << alt << "hello world";
    // AltGr comes as Ctrl+Alt on some layouts, and types.
    QTest::newRow("AltGr+E") << int(Qt::Key_E) << "\u20AC" << int(alt | Qt::ControlModifier) << "\u20AC";
    QTest::newRow("O alone types") << int(Qt::Key_O) << "o" << 0 << "o";
}

void TestRichTextBox::altKeysNeverType()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    RichTextBox box;
    box.show();
    box.setCrlfText(QStringLiteral("hello world"));
    // The whole text is selected, so anything typed replaces it all and "after" is the complete
    // result.
    box.select(0, box.textLength());
    QSignalSpy changes(&box, &RichTextBox::changed);
    // The event carries the row's text as a keyboard would report it, along with the modifiers.
    QTest::sendKeyEvent(QTest::Click, &box, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(box.crlfText(), after);
    // A key that types counts one change; one that does not counts none.
    QCOMPARE(changes.size(), after == QLatin1String("hello world") ? 0 : 1);
}

void TestRichTextBox::loadReportsTheWholeText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    // Rows include a line break inside a paragraph, a trailing empty paragraph and a table between
    // paragraphs.
    QTest::newRow("paragraphs") << QByteArray("{\\rtf1 one\\par two \\'e8\\line three\\par\\par four}");
    QTest::newRow("ends with an empty paragraph") << QByteArray("{\\rtf1 one\\par two\\par}");
    QTest::newRow("table between paragraphs")
        << QByteArray("{\\rtf1 before\\par\\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row after\\par}");
}

void TestRichTextBox::loadReportsTheWholeText()
{
    QFETCH(QByteArray, rtf);
    RichTextBox box;
    // The earlier text is what the single edit must report as removed.
    box.setCrlfText(QStringLiteral("zz\r\nqq"));
    QSignalSpy edits(&box, &RichTextBox::textEdited);
    box.loadBytes(rtf);
    QCOMPARE(edits.size(), 1);
    QCOMPARE(edits[0].at(0).toInt(), 0);
    QCOMPARE(edits[0].at(1).toString(), QStringLiteral("zz\r\nqq"));
    // The edit starts at 0, removes the old text and inserts the whole new length.
    QCOMPARE(edits[0].at(2).toInt(), box.textLength());
    // The mirror holds the document's characters, one U+2029 ending each paragraph.
    QString raw;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
        raw += b.text() + QChar(QChar::ParagraphSeparator);
    QCOMPARE(box.textMirror().toString(), raw);
}

void TestRichTextBox::otherScriptsGetAnotherFontAfterLoading_data()
{
    // Greek in the display font is drawn from another font; the same in an ordinary font is not.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("expected"); // "paragraph: start+length" of each range
    const QByteArray alpha = "\\u945?\\u946?";
    QByteArray many;
    for (int i = 0; i < 100; ++i)
        many += "Avgvi \\'e8\\'a1L\\par ";
    // In "ab " the letters start at 3 and take 2.
    QTest::newRow("first paragraph") << QByteArray("ab " + alpha + "\\par " + many + "end")
                                     << QStringList{"0: 3+2"};
    // Paragraph 100 is "x", the letters at 1, "y z " from 3 to 6, and the letters again at 7.
    QTest::newRow("a middle paragraph")
        << QByteArray(many + "x" + alpha + "y z " + alpha + "\\par " + many + "end")
        << QStringList{"100: 1+2", "100: 7+2"};
    // The last paragraph, "end " followed by the letters, has them at 4 to its end.
    QTest::newRow("last paragraph, at its end")
        << QByteArray(many + "end " + alpha) << QStringList{"100: 4+2"};
    // In font 1, an ordinary font, the same letters get no other font.
    QTest::newRow("ordinary font") << QByteArray(many + "{\\f1 " + alpha + "}\\par " + many + "end")
                                   << QStringList();
    QTest::newRow("code page text only") << QByteArray(many + "\\'80\\'85\\'99\\par end") << QStringList();
}

void TestRichTextBox::otherScriptsGetAnotherFontAfterLoading()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, expected);
    RichTextBox box;
    // Font 0, the display font, is the default; font 1 is DejaVu Sans.
    box.loadBytes("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 " + QByteArray(DisplayFont::Family)
                  + ";}{\\f1 DejaVu Sans;}}\\f0 " + body + "}");
    // A range drawn from another font is recognised by having exactly the system general font's
    // families.
    const QStringList other = QFontDatabase::systemFont(QFontDatabase::GeneralFont).families();
    QStringList got;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
        for (const QTextLayout::FormatRange &r : b.layout()->formats())
            if (r.format.fontFamilies().toStringList() == other)
                got << QStringLiteral("%1: %2+%3").arg(b.blockNumber()).arg(r.start).arg(r.length);
    QCOMPARE(got, expected);
}

QTEST_MAIN(TestRichTextBox)
#include "tst_rich_text_box.moc"
