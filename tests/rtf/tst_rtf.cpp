/*
 * Tests the rtf reader and writer on a QTextDocument. Builder functions fill a document through a
 * cursor, and rtf::write turns it into RTF, which is checked for fragments, compared with a golden
 * file and read back to compare the document model. rtf::read is fed snippets, files written by
 * other programs, plain text and damaged input. Documents are compared as text through describe(),
 * which prints every block and run property, and through verify(), which evaluates short
 * "<property>=<value>:<text>" phrases at the first character of a text. Each *_data function adds
 * QTest columns and rows that its slot fetches by the same names and types, and a last test runs
 * external converters, when installed, on written output.
 */
#include "codepage/cp1252.h"
#include "rtf/rtf.h"
#include "rtf/text_format.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

#include <cctype>
#include <memory>
#include <vector>

namespace {

// The first font family; textformat::family() would call QTextCharFormat::fontFamily(), which
// fails in Qt 6.4 on a format without families.
QString familyOf(const QTextCharFormat &f)
{
    // An empty family list gives an empty string here, because value(0) on an empty list returns a
    // default QString instead of failing.
    return f.fontFamilies().toStringList().value(0);
}

using Build = void (*)(QTextCursor &);

// The path is fixed at compile time from the source directory, so data files are read from the
// source tree; callers append file and folder names directly, which is why it ends in a slash.
QString dataDir()
{
    return QStringLiteral(QUILLORA_SOURCE_DIR "/tests/data/rtf/");
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing data file stops the whole test program through qFatal rather than failing one row.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", qPrintable(path));
    return f.readAll();
}

std::unique_ptr<QTextDocument> newDocument()
{
    auto doc = std::make_unique<QTextDocument>();
    // Built documents and documents read back both start from this default font at 12 pt, so runs
    // that set no family or size compare alike in describe().
    doc->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    return doc;
}

std::unique_ptr<QTextDocument> load(const QByteArray &data)
{
    auto doc = newDocument();
    QTextCursor cursor(doc.get());
    // Reads into an empty document from position 0; the LostContent that read returns is dropped
    // here, so tests that count lost content call rtf::read themselves.
    rtf::read(data, cursor);
    return doc;
}

// Paragraphs joined with '\n'; soft breaks stay U+2028 and pictures U+FFFC.
QString text(const QTextDocument &doc)
{
    QStringList paragraphs;
    // Walks every block in document order, including the blocks of table cells, so each cell
    // paragraph is its own line. Because each paragraph separator counts as one position in the
    // document, just as each '\n' counts as one character here, an index into this string is also
    // a cursor position, which verify() relies on.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        paragraphs << b.text();
    return paragraphs.join(u'\n');
}

QByteArray imageDigest(const QImage &image)
{
    // Converting to ARGB32 first makes the digest independent of the stored pixel format. Each
    // scan line is hashed for width * 4 bytes, the 32-bit pixels of that row, and only the first
    // eight hex digits of the MD5 are kept, enough to tell images apart in describe() output.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (int y = 0; y < argb.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(argb.constScanLine(y)), argb.width() * 4));
    return hash.result().toHex().left(8);
}

// A list item as " list=<style> level <n> start <n> '<prefix>' '<suffix>' <marker>".
QString listOf(const QTextBlock &b)
{
    const QTextList *list = b.textList();
    // Blocks outside a list give an empty string, so describe() appends nothing for them.
    if (!list)
        return QString();
    const QTextListFormat f = list->format();
    // The style is printed as the integer value of QTextListFormat::Style, level and start come
    // from the textformat helpers, and the marker is the one textformat::listMarker computes for
    // this very block, so two items of one list differ only in their marker.
    return QStringLiteral(" list=%1 level %2 start %3 '%4' '%5' %6")
        .arg(int(f.style()))
        .arg(textformat::listLevel(f))
        .arg(textformat::listStart(f))
        .arg(f.numberPrefix(), f.numberSuffix(), textformat::listMarker(list, b));
}

// A table cell as " cell=<row>,<column> of <rows>x<columns>, widths <w>...".
QString cellOf(const QTextDocument &doc, const QTextBlock &b)
{
    // QTextCursor takes a non-const document; this cursor only moves, it never edits.
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    c.setPosition(b.position());
    const QTextTable *t = c.currentTable();
    if (!t)
        return QString();
    // cellAt(position) finds the cell holding the block. Widths are the raw values of the table's
    // column constraints, e.g. fixed widths 96 and 48 print as "widths 96 48".
    const QTextTableCell cell = t->cellAt(b.position());
    QStringList widths;
    for (const QTextLength &w : t->format().columnWidthConstraints())
        widths << QString::number(w.rawValue());
    return QStringLiteral(" cell=%1,%2 of %3x%4, widths %5")
        .arg(cell.row())
        .arg(cell.column())
        .arg(t->rows())
        .arg(t->columns())
        .arg(widths.join(u' '));
}

// The table at `pos` as text: rows apart by "/", cells by "|", a cell's paragraphs by "¶".
QString tableText(const QTextDocument &doc, int pos)
{
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    // The cursor placed at pos reports the innermost table around that position, if any.
    c.setPosition(pos);
    const QTextTable *t = c.currentTable();
    // Positions outside any table give "no table", which checks use as "table=no table:<text>".
    if (!t)
        return QStringLiteral("no table");
    QStringList rows;
    for (int r = 0; r < t->rows(); ++r) {
        QStringList cells;
        for (int col = 0; col < t->columns(); ++col) {
            const QTextTableCell cell = t->cellAt(r, col);
            QStringList paragraphs;
            // The frame iterator also stops on child frames, where currentBlock() is invalid; the
            // test keeps only real paragraphs, so a nested frame adds no text of its own.
            for (auto it = cell.begin(); !it.atEnd(); ++it)
                if (it.currentBlock().isValid())
                    paragraphs << it.currentBlock().text();
            // Paragraphs of a cell are joined by a pilcrow, cells by '|' and rows by '/': the
            // table of buildTable(), with B1 holding two paragraphs and cell (1,0) empty, reads
            // "A1|B1¶more/|B2".
            cells << paragraphs.join(u'\u00B6');
        }
        rows << cells.join(u'|');
    }
    return rows.join(u'/');
}

// Every property of the document model, one line per run, so two documents compare as text.
QString describe(const QTextDocument &doc)
{
    QString out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        // Only the horizontal bits of the alignment are kept, so a vertical alignment flag on the
        // block cannot change the line; list and cell details follow on the same line.
        out += QStringLiteral("P align=%1 left=%2 indent=%3%4%5\n")
                   .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(bf.leftMargin())
                   .arg(bf.textIndent())
                   .arg(listOf(b), cellOf(doc, b));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            // An image run prints its resource's pixel size, its shown size and the pixel digest.
            // The resource is looked up by the format's name, so two images inserted under one
            // name show the same pixels and digest.
            if (f.isImageFormat()) {
                const QTextImageFormat img = f.toImageFormat();
                const QImage image =
                    doc.resource(QTextDocument::ImageResource, QUrl(img.name())).value<QImage>();
                out += QStringLiteral("  image %1x%2 shown %3x%4 %5\n")
                           .arg(image.width())
                           .arg(image.height())
                           .arg(img.width())
                           .arg(img.height())
                           .arg(QString::fromLatin1(imageDigest(image)));
                continue;
            }
            // A link run gets "link <href>" before its bracketed properties, on the same output
            // line.
            if (f.isAnchor())
                out += QStringLiteral("  link ") + f.anchorHref();
            // Bold is written as weight at least DemiBold, so any heavier weight compares as bold;
            // colour is "auto" when no foreground brush is set, which keeps an explicit black
            // apart from no colour at all.
            out += QStringLiteral("  [%1 %2pt b%3 i%4 u%5 s%6 c%7 o%8] ")
                       .arg(familyOf(f))
                       .arg(f.fontPointSize())
                       .arg(f.fontWeight() >= QFont::DemiBold)
                       .arg(f.fontItalic())
                       .arg(f.fontUnderline())
                       .arg(f.fontStrikeOut())
                       .arg(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name()
                                                                        : QStringLiteral("auto"))
                       .arg(textformat::charOffset(f));
            // Fragments end where the character format changes, so adjacent runs of equal format
            // print as one line.
            out += frag.text() + u'\n';
        }
    }
    return out;
}

// With the defaults this is the default family at 16 pt, which the writer emits as \fs32, sizes in
// RTF being half-points.
QTextCharFormat charFormat(const QString &family = QStringLiteral("AdarshaLipiNormal"), qreal points = 16)
{
    QTextCharFormat f;
    // The family is set through textformat::setFamily, the same way the code under test sets it,
    // so familyOf() reads it back the same way.
    textformat::setFamily(f, family);
    f.setFontPointSize(points);
    return f;
}

void addImage(QTextCursor &c, const QString &name, const QImage &image, qreal w, qreal h)
{
    // The image is registered as a document resource under name before the image character is
    // inserted; adding a resource under a name that already exists replaces it, so in buildPicture
    // both image characters show the same pixels at different shown sizes.
    c.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat f;
    f.setName(name);
    f.setWidth(w);
    f.setHeight(h);
    c.insertImage(f);
}

QImage testImage()
{
    // A 5x3 opaque image whose red rises by 40 per column and green by 80 per row, with blue fixed
    // at 200, so a flipped, transposed or wrongly sized decode changes the digest.
    QImage image(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, qRgba(40 * x, 80 * y, 200, 255));
    return image;
}

QByteArray pngBytes(const QImage &image, const char *format = "PNG")
{
    // Encodes image in the named format into memory; used to embed pictures in hand-made RTF and
    // to make BMP bytes for the bitmap row.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

// The checks of a document are short phrases: "<property>=<value>:<text>" looks at the
// first character of <text>, which holds no colon. "list" is the item's marker, "level" its nesting level, "table"
// the text of the table around it (see tableText()).
void verify(const QTextDocument &doc, const QStringList &checks)
{
    const QString all = text(doc);
    for (const QString &check : checks) {
        const qsizetype colon = check.lastIndexOf(u':'); // values may hold a colon, texts do not
        const QString what = check.left(colon);
        const QString where = check.mid(colon + 1);
        // The text of the whole document is searched and the first occurrence wins, so a check's
        // text must be distinct enough to hit the intended run or paragraph.
        const qsizetype pos = all.indexOf(where);
        QVERIFY2(pos >= 0, qPrintable(QStringLiteral("no text '%1' in '%2'").arg(where, all)));
        QTextCursor c(const_cast<QTextDocument *>(&doc));
        // A cursor's char format is that of the character before it, so placing it one past the
        // match reports the format of the matched first character. A check text starting with '\n'
        // thus lands at the start of the following paragraph, and block-level checks such as
        // "bullet" or "left" see that paragraph.
        c.setPosition(int(pos) + 1);
        const QTextCharFormat f = c.charFormat();
        const QTextBlockFormat bf = c.blockFormat();
        const QString key = what.section(u'=', 0, 0);
        const QString value = what.section(u'=', 1);
        QString actual;
        // Each key turns one property into the same string form as its expected value. "left" and
        // "indent" multiply the document's margin by 15 to get twips, so "left=720" matches a
        // paragraph read from \li720, whose margin is 48. "bullet" is 1 for any list membership,
        // "list" is the drawn marker and "level" is "none" outside a list; "colour" prints "auto"
        // when no foreground brush is set.
        if (key == u"bold")
            actual = QString::number(f.fontWeight() >= QFont::DemiBold);
        else if (key == u"italic")
            actual = QString::number(f.fontItalic());
        else if (key == u"underline")
            actual = QString::number(f.fontUnderline());
        else if (key == u"strike")
            actual = QString::number(f.fontStrikeOut());
        else if (key == u"size")
            actual = QString::number(f.fontPointSize());
        else if (key == u"family")
            actual = familyOf(f);
        else if (key == u"offset")
            actual = QString::number(textformat::charOffset(f));
        else if (key == u"colour")
            actual = f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name()
                                                                 : QStringLiteral("auto");
        else if (key == u"align")
            actual = QString::number(int(bf.alignment() & Qt::AlignHorizontal_Mask));
        else if (key == u"left")
            actual = QString::number(bf.leftMargin() * 15);
        else if (key == u"indent")
            actual = QString::number(bf.textIndent() * 15);
        else if (key == u"bullet")
            actual = QString::number(c.block().textList() != nullptr);
        else if (key == u"list")
            actual = textformat::listMarker(c.block().textList(), c.block());
        else if (key == u"level")
            actual = c.block().textList()
                         ? QString::number(textformat::listLevel(c.block().textList()->format()))
                         : QStringLiteral("none");
        else if (key == u"link")
            actual = f.isAnchor() ? f.anchorHref() : QStringLiteral("none");
        // A list item's number is drawn in its block's character format.
        else if (key == u"markerbold")
            actual = QString::number(c.block().charFormat().fontWeight() >= QFont::DemiBold);
        else if (key == u"table")
            actual = tableText(doc, c.position());
        else
            QFAIL(qPrintable(QStringLiteral("unknown check ") + check));
        // The comparison is textual, so expected numbers must be written as QString::number prints
        // them: "10.5", "12", "1" and "0" for flags.
        QVERIFY2(actual == value, qPrintable(QStringLiteral("%1: got %2").arg(check, actual)));
    }
}

// Documents that exercise every property; each is written, checked for exact fragments and
// read back.
void buildPlain(QTextCursor &c)
{
    c.insertText(QStringLiteral("Hello"), charFormat());
}
void buildEscapes(QTextCursor &c)
{
    // Backslash and both braces must be escaped as \\, \{ and \} in the written text.
    c.insertText(QStringLiteral("a\\b{c}d"), charFormat());
}
void buildBreaks(QTextCursor &c)
{
    // A tab is written as the control word \tab and the soft line break U+2028 as \line, each
    // followed by a space before the next letter.
    c.insertText(QStringLiteral("a\tb\u2028c"), charFormat());
}
void buildCodePage(QTextCursor &c)
{
    c.insertText(QStringLiteral("\u00E9\u20AC\u2026\u00A0\u0081\u00FF"), charFormat());
}
void buildOutside(QTextCursor &c)
{
    c.insertText(QStringLiteral("\u0995\uFFFD") + QString::fromUcs4(U"\U0001F600"), charFormat());
}
void buildDelimiter(QTextCursor &c)
{
    QTextCharFormat bold = charFormat();
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("x"), charFormat());
    c.insertText(QStringLiteral("1 b"), bold);
    c.insertText(QStringLiteral("\t-y"), charFormat());
    c.insertText(QStringLiteral("!z"), bold);
}
void buildStyles(QTextCursor &c)
{
    // The fractional sizes 10.5 and 11.5 are whole half-points, 21 and 23, so this build reads
    // back unchanged; its two colours become entries 1 and 2 of the colour table after the empty
    // automatic entry.
    QTextCharFormat f = charFormat(QStringLiteral("DejaVu Serif"), 10.5);
    f.setFontWeight(QFont::Bold);
    f.setFontItalic(true);
    f.setFontUnderline(true);
    f.setFontStrikeOut(true);
    f.setForeground(QColor(255, 0, 0));
    c.insertText(QStringLiteral("styled"), f);
    QTextCharFormat g = charFormat(QStringLiteral("AdarshaLipiNormal"), 11.5);
    g.setForeground(QColor(0, 128, 0));
    c.insertText(QStringLiteral("green"), g);
}
void buildOffsets(QTextCursor &c)
{
    QTextCharFormat up = charFormat();
    textformat::setCharOffset(up, 55, 16);
    QTextCharFormat down = charFormat();
    textformat::setCharOffset(down, -55, 16);
    QTextCharFormat odd = charFormat();
    textformat::setCharOffset(odd, 7, 16);
    c.insertText(QStringLiteral("base"), charFormat());
    c.insertText(QStringLiteral("up"), up);
    c.insertText(QStringLiteral("down"), down);
    c.insertText(QStringLiteral("odd"), odd);
}
void buildParagraphs(QTextCursor &c)
{
    // Margins times 15 become twips: a left margin of 20 gives \li300 and an indent of -10 gives
    // \fi-150.
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centre);
    c.insertText(QStringLiteral("centre"), charFormat());
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.insertBlock(right);
    c.insertText(QStringLiteral("right"), charFormat());
    QTextBlockFormat justify;
    justify.setAlignment(Qt::AlignJustify);
    justify.setLeftMargin(20);
    justify.setTextIndent(-10);
    c.insertBlock(justify);
    c.insertText(QStringLiteral("hanging"), charFormat());
    QTextBlockFormat odd;
    odd.setAlignment(Qt::AlignLeft);
    // 100 / 15 is not a whole number in the document's unit, yet times 15 it must be written as
    // exactly \li100.
    odd.setLeftMargin(100 / 15.0);
    c.insertBlock(odd);
    c.insertText(QStringLiteral("odd twips"), charFormat());
    // An empty last paragraph with a default format must still be written as its own \pard ...
    // \par before the closing brace.
    c.insertBlock(QTextBlockFormat());
}
void buildBullets(QTextCursor &c)
{
    // The list item's margins 48 and -24 are written as \li720 and \fi-360; the following
    // paragraph with a default block format must leave the list and go back to \li0\fi0.
    c.insertText(QStringLiteral("before"), charFormat());
    QTextBlockFormat indented;
    indented.setLeftMargin(48);
    indented.setTextIndent(-24);
    c.insertBlock(indented);
    c.createList(QTextListFormat::ListDisc);
    c.insertText(QStringLiteral("one"), charFormat());
    c.insertBlock();
    c.insertText(QStringLiteral("two"), charFormat());
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("after"), charFormat());
}
void buildPicture(QTextCursor &c)
{
    // Both images share the resource name "img-a"; shown 5x3, the first is written with
    // \picwgoal75\pichgoal45, and shown 50x30, the second with 750 and 450, at 15 twips per unit.
    c.insertText(QStringLiteral("see "), charFormat());
    addImage(c, QStringLiteral("img-a"), testImage(), 5, 3);
    addImage(c, QStringLiteral("img-a"), testImage(), 50, 30);
    c.insertText(QStringLiteral(" here"), charFormat());
}
void buildOddSizes(QTextCursor &c)
{
    // 11.3 pt is 22.6 half-points and 8.7 pt is 17.4, written as \fs23 and \fs17; they read back
    // as 11.5 and 8.5 pt, which is why the row is not lossless.
    c.insertText(QStringLiteral("a"), charFormat(QStringLiteral("AdarshaLipiNormal"), 11.3));
    c.insertText(QStringLiteral("b"), charFormat(QStringLiteral("AdarshaLipiNormal"), 8.7));
}
void buildNumbered(QTextCursor &c)
{
    // A decimal list with "(" and ")" that starts at 3 through the ListStart property, followed by
    // a separate lower-roman list with an empty prefix and ";" as suffix; the fragments expect the
    // list texts "(3)", "(4)" and "i;" and a second override \ls2 for the second list.
    QTextListFormat f;
    f.setStyle(QTextListFormat::ListDecimal);
    f.setIndent(1);
    f.setNumberPrefix(QStringLiteral("("));
    f.setNumberSuffix(QStringLiteral(")"));
    f.setProperty(textformat::ListStart, 3);
    c.insertText(QStringLiteral("intro"), charFormat());
    c.insertBlock();
    c.createList(f);
    c.insertText(QStringLiteral("three"), charFormat());
    c.insertBlock();
    c.insertText(QStringLiteral("four"), charFormat());
    QTextListFormat roman;
    roman.setStyle(QTextListFormat::ListLowerRoman);
    roman.setIndent(1);
    // An explicitly empty prefix is set, so the list's marker has no text before the number.
    roman.setNumberPrefix(QString());
    roman.setNumberSuffix(QStringLiteral(";"));
    c.insertBlock(QTextBlockFormat());
    c.createList(roman);
    c.insertText(QStringLiteral("roman"), charFormat());
}
void buildNested(QTextCursor &c)
{
    // One disc list at indent 1 and a lettered list at indent 2 with "." as suffix; the fragments
    // expect both in \ls1, the lettered items at \ilvl1 and \li1440.
    QTextListFormat top;
    top.setStyle(QTextListFormat::ListDisc);
    top.setIndent(1);
    QTextListFormat sub;
    sub.setStyle(QTextListFormat::ListLowerAlpha);
    sub.setIndent(2);
    sub.setNumberPrefix(QString());
    sub.setNumberSuffix(QStringLiteral("."));
    QTextList *outer = c.createList(top);
    c.insertText(QStringLiteral("outer one"), charFormat());
    c.insertBlock();
    c.createList(sub);
    c.insertText(QStringLiteral("inner a"), charFormat());
    c.insertBlock();
    c.insertText(QStringLiteral("inner b"), charFormat());
    c.insertBlock();
    // outer->add returns this block to the outer list after the inner items, and the next
    // createList(sub) starts a new inner list, which the fragments expect to restart at "a.".
    outer->add(c.block());
    c.insertText(QStringLiteral("outer two"), charFormat());
    c.insertBlock();
    c.createList(sub);
    c.insertText(QStringLiteral("inner again"), charFormat());
}
void buildTable(QTextCursor &c)
{
    c.insertText(QStringLiteral("before"), charFormat());
    QTextTableFormat tf;
    // Fixed widths 96 and 48 are written as the cumulative right edges \cellx1440 and \cellx2160,
    // at 15 twips per unit; cell (1,0) stays empty.
    tf.setColumnWidthConstraints(
        {QTextLength(QTextLength::FixedLength, 96), QTextLength(QTextLength::FixedLength, 48)});
    QTextTable *t = c.insertTable(2, 2, tf);
    QTextCharFormat bold = charFormat();
    bold.setFontWeight(QFont::Bold);
    t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("A1"), bold);
    QTextCursor b1 = t->cellAt(0, 1).firstCursorPosition();
    b1.insertText(QStringLiteral("B1"), charFormat());
    b1.insertBlock();
    b1.insertText(QStringLiteral("more"), charFormat());
    t->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("B2"), charFormat());
    // Moves the outer cursor just past the table's last position, so "after" goes into the
    // paragraph that follows the table rather than into a cell.
    c.setPosition(t->lastPosition() + 1);
    c.insertText(QStringLiteral("after"), charFormat());
}
void buildLink(QTextCursor &c)
{
    c.insertText(QStringLiteral("see "), charFormat());
    QTextCharFormat link = charFormat();
    link.setAnchor(true);
    // The href holds a space and a backslash: inside the quoted field argument the backslash is
    // doubled, and RTF escaping doubles each again, so the output holds four backslashes before
    // "c".
    link.setAnchorHref(QStringLiteral("https://example.org/a b\\c"));
    link.setForeground(QColor(0, 0, 255));
    link.setFontUnderline(true);
    c.insertText(QStringLiteral("the page"), link);
    c.insertText(QStringLiteral(" end"), charFormat());
}
void buildHyphenAndFallbacks(QTextCursor &c)
{
    // A non-breaking hyphen, written as \_, and characters outside the code page whose fallback
    // byte is a plain letter: U+0151 falls back to 'o' (\'6f) and U+0100 to 'A' (\'41), while
    // U+0995 has no such letter and gets '?' (\'3f).
    c.insertText(QStringLiteral("a\u2011b \u0151\u0100 \u0995 x"), charFormat());
}
void buildBulletListsApart(QTextCursor &c)
{
    // Two disc lists apart from each other with a plain paragraph between; the fragments expect
    // them to share one list definition yet keep two overrides, \ls1 and \ls2.
    c.createList(QTextListFormat::ListDisc);
    c.insertText(QStringLiteral("first"), charFormat());
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("between"), charFormat());
    c.insertBlock(QTextBlockFormat());
    c.createList(QTextListFormat::ListDisc);
    c.insertText(QStringLiteral("second"), charFormat());
}
void buildEmptyParagraphs(QTextCursor &c)
{
    // An empty first paragraph, one paragraph of text and two empty paragraphs; each empty one
    // must still be written with its full \pard property set and its own \par.
    c.insertBlock();
    c.insertText(QStringLiteral("middle"), charFormat());
    c.insertBlock();
    c.insertBlock();
}

void addBuildRows()
{
    // Rows shared by writesFragments and roundTrips: build fills an empty document, fragments are
    // substrings the written RTF must contain, and lossless says whether the document read back
    // must describe exactly like the built one.
    QTest::addColumn<Build>("build");
    QTest::addColumn<QStringList>("fragments");
    // Each fragment is compared as Latin-1 bytes, so newlines inside fragments pin the writer's
    // line breaks as well.
    QTest::addColumn<bool>("lossless");
    QTest::newRow("plain")
        << &buildPlain
        << QStringList{"{\\rtf1\\ansi\\ansicpg1252\\deff0",
                       "{\\fonttbl{\\f0\\fnil\\fcharset0 AdarshaLipiNormal;}}", "{\\colortbl ;}",
                       "\\pard\\ql\\li0\\fi0\\f0\\fs32\\b0\\i0\\ulnone\\strike0\\cf0\\up0 Hello\\par"}
        << true;
    // The expected fragment shows the doubled backslash and the escaped braces followed by the
    // paragraph mark.
    QTest::newRow("escapes") << &buildEscapes << QStringList{"a\\\\b\\{c\\}d\\par"} << true;
    // Both control words are followed by a space before the next letter.
    QTest::newRow("tab and soft break") << &buildBreaks << QStringList{"a\\tab b\\line c\\par"} << true;
    QTest::newRow("code page 1252 as hex")
        << &buildCodePage << QStringList{"\\'e9\\'80\\'85\\'a0\\'81\\'ff\\par"} << true;
    QTest::newRow("outside the code page")
        << &buildOutside << QStringList{"\\u2453\\'3f\\u-3\\'3f\\u-10179\\'3f\\u-8704\\'3f"} << true;
    // The fallback byte of \\uN is a hex escape: a "?" makes some readers drop the space
    // after it. Accented letters fall back to their base letter.
    QTest::newRow("non-breaking hyphen and fallbacks")
        << &buildHyphenAndFallbacks << QStringList{"a\\_b \\u337\\'6f\\u256\\'41 \\u2453\\'3f x\\par"}
        << true;
    // Each list level carries its number format, start, alignment and follow character; the
    // \leveltext bytes give its text length and placeholders, and \levelnumbers where the number
    // sits.
    QTest::newRow("numbered list")
        << &buildNumbered
        << QStringList{"{\\list\\listtemplateid1\\listhybrid{\\listlevel\\levelnfc0\\levelnfcn0\\leveljc0"
                       "\\leveljcn0\\levelfollow0\\levelstartat3\\levelindent0{\\leveltext\\leveltemplateid10"
                       "\\'03(\\'00);}{\\levelnumbers\\'02;}\\fi-360\\li720}",
                       "{\\listlevel\\levelnfc2\\levelnfcn2\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1"
                       "\\levelindent0{\\leveltext\\leveltemplateid20\\'02\\'00\\'3b;}{\\levelnumbers\\'01;}",
                       "{\\listoverride\\listid2\\listoverridecount0\\ls2}",
                       "\\pard\\ls1\\ilvl0{\\listtext (3)\\tab}\\ql",
                       "{\\listtext (4)\\tab}",
                       "\\pard\\ls2\\ilvl0{\\listtext i;\\tab}\\ql"}
        << true;
    QTest::newRow("nested list")
        << &buildNested
        << QStringList{"{\\listlevel\\levelnfc23\\levelnfcn23\\leveljc0\\leveljcn0\\levelfollow0\\levelstarta"
                       "t1"
                       "\\levelindent0{\\leveltext\\leveltemplateid10\\'01\\u8226\\'95;}{\\levelnumbers;}",
                       "{\\listlevel\\levelnfc4\\levelnfcn4\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1"
                       "\\levelindent0{\\leveltext\\leveltemplateid11\\'02\\'01.;}{\\levelnumbers\\'01;}"
                       "\\fi-360\\li1440}",
                       "\\pard\\ls1\\ilvl0{\\listtext\\f1\\'b7\\tab}",
                       "\\pard\\ls1\\ilvl1{\\listtext a.\\tab}",
                       "\\pard\\ls1\\ilvl1{\\listtext b.\\tab}",
                       "\\up0 outer two\\par",
                       "\\pard\\ls1\\ilvl1{\\listtext a.\\tab}"}
        << true;
    // Lists of bullets alike share their definition; each keeps its own \\ls.
    QTest::newRow("bullet lists apart")
        << &buildBulletListsApart
        << QStringList{"\\listid1}\n}",
                       "{\\listoverride\\listid1\\listoverridecount0\\ls1}{\\listoverride\\listid1"
                       "\\listoverridecount0\\ls2}",
                       "\\pard\\ls2\\ilvl0{\\listtext\\f1\\'b7\\tab}"}
        << true;
    // Each row starts with \trowd\trgaph108\trleft0 and its cell edges; an empty cell is written
    // as a \pard\intbl paragraph with nothing before \cell.
    QTest::newRow("table") << &buildTable
                           << QStringList{"before\\par\n\\trowd\\trgaph108\\trleft0\\cellx1440\\cellx2160\n"
                                          "\\pard\\intbl\\ql\\li0\\fi0\\f0\\fs32\\b\\i0",
                                          "A1\\cell\n\\pard\\intbl\\ql\\li0\\fi0",
                                          "B1\\par\n\\pard\\intbl\\ql\\li0\\fi0",
                                          "more\\cell\n\\row\n\\trowd",
                                          "\\pard\\intbl\\ql\\li0\\fi0\\cell\n\\pard\\intbl",
                                          "B2\\cell\n\\row\n\\pard\\ql\\li0\\fi0",
                                          "after\\par\n}"}
                           << true;
    // The link is written as a \field whose \fldinst holds HYPERLINK and the quoted href and whose
    // \fldrslt holds the run with its own font, colour and offset words.
    QTest::newRow("link") << &buildLink
                          << QStringList{"see {\\field{\\*\\fldinst{HYPERLINK \"https://example.org/a "
                                         "b\\\\\\\\c\"}}{\\fldrslt{\\f0",
                                         "\\cf1\\up0 the page}}}\\f0"}
                          << true;
    QTest::newRow("a space ends the control words before text")
        << &buildDelimiter
        << QStringList{"\\up0 x\\f0", "\\b\\i0", "\\up0 1 b\\f0", "\\up0\\tab -y", "\\up0 !z"} << true;
    QTest::newRow("character styles")
        << &buildStyles
        << QStringList{"{\\f0\\fnil\\fcharset0 DejaVu Serif;}{\\f1\\fnil\\fcharset0 AdarshaLipiNormal;}",
                       "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}",
                       "\\f0\\fs21\\b\\i\\ul\\strike\\cf1\\up0 styled",
                       "\\f1\\fs23\\b0\\i0\\ulnone\\strike0\\cf2\\up0 green"}
        << true;
    QTest::newRow("offsets keep their twips")
        << &buildOffsets
        << QStringList{"\\up6{\\*\\qloffset55}up", "\\dn6{\\*\\qloffset-55}down", "\\up1{\\*\\qloffset7}odd"}
        << true;
    // The fragments include the trailing empty paragraph as \pard\ql\li0\fi0\par just before the
    // closing brace.
    QTest::newRow("paragraphs") << &buildParagraphs
                                << QStringList{"\\pard\\qc\\li0\\fi0", "\\par\n\\pard\\qr\\li0\\fi0",
                                               "\\pard\\qj\\li300\\fi-150", "\\pard\\ql\\li100\\fi0",
                                               "odd twips\\par\n\\pard\\ql\\li0\\fi0\\par\n}"}
                                << true;
    // A bullet list adds a symbol-charset font to the font table and a list table; the bullet is
    // \'b7 in that font.
    QTest::newRow("bullets")
        << &buildBullets
        << QStringList{"{\\f1\\fnil\\fcharset0 Symbol;}", "{\\*\\listtable",
                       "\\pard\\ls1\\ilvl0{\\listtext\\f1\\'b7\\tab}\\ql\\li720\\fi-360",
                       "\\pard\\ql\\li0\\fi0\\f0\\fs32\\b0\\i0\\ulnone\\strike0\\cf0\\up0 after"}
        << true;
    // Both pictures show the same 5x3 pixels with different goal sizes; the hex data starts on a
    // new line.
    QTest::newRow("pictures")
        << &buildPicture
        << QStringList{"{\\pict\\pngblip\\picw5\\pich3\\picwgoal75\\pichgoal45\n89504e47",
                       "{\\pict\\pngblip\\picw5\\pich3\\picwgoal750\\pichgoal450\n89504e47"}
        << true;
    // Each empty paragraph is still written with its full \pard property set and its own \par.
    QTest::newRow("empty paragraphs")
        << &buildEmptyParagraphs
        << QStringList{"\\fi0\\par\n\\pard\\ql\\li0\\fi0\\f0", "middle\\par\n\\pard\\ql\\li0\\fi0\\par\n"
                                                               "\\pard\\ql\\li0\\fi0\\par\n}"}
        << true;
    // Sizes are whole half-points in RTF.
    QTest::newRow("sizes round to half-points") << &buildOddSizes << QStringList{"\\fs23", "\\fs17"} << false;
}

// The program's every code page character, in the legacy font.
QString codePageCharacters()
{
    // Collects each byte from 0x20 to 0xFF that cp1252 defines, converted to its Unicode
    // character, in byte order.
    QString s;
    for (int b = 0x20; b <= 0xFF; ++b)
        if (cp1252::isDefined(uchar(b)))
            s += cp1252::toUnicode(uchar(b));
    return s;
}

// Where each word of `words` ends in an RTF file, found in order as text: a match inside a
// control word ("\\up6" for "up") is not the word.
std::vector<qsizetype> wordEnds(const QByteArray &file, const QStringList &words)
{
    // Searches each word after the end of the previous one, so words must be listed in file order;
    // a word that is not found ends the list early, which callers detect by its size.
    std::vector<qsizetype> ends;
    qsizetype from = 0;
    for (const QString &w : words) {
        const QByteArray word = w.toLatin1();
        qsizetype at = file.indexOf(word, from);
        // A match at offset 0 is taken as it is, because only matches with something before them
        // can sit inside a control word.
        while (at > 0) {
            qsizetype letters = at;
            while (letters > 0 && std::isalpha(uchar(file[letters - 1])))
                --letters;
            if (letters == 0 || file[letters - 1] != '\\')
                break;
            at = file.indexOf(word, at + 1);
        }
        // Only the last word searched can be missing here, since the loop stops at the first miss.
        if (at < 0)
            break;
        ends.push_back(at + word.size());
        // The end is the offset just past the word's last byte; a cut at or beyond it keeps the
        // whole word.
        from = at + word.size();
    }
    return ends;
}

bool runTool(const QString &program, const QStringList &args, QByteArray *out, int timeoutMs)
{
    QProcess p;
    // A program that fails to start also makes waitForFinished return false, so a start failure, a
    // timeout and a non-zero exit all give false and leave out unchanged; only standard output is
    // captured.
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs) || p.exitCode() != 0)
        return false;
    *out = p.readAllStandardOutput();
    return true;
}

} // namespace

// Lets a plain function pointer travel in a QTest data column, which QFETCH(Build, build) needs.
Q_DECLARE_METATYPE(Build)

class TstRtf : public QObject
{
    Q_OBJECT

private slots:
    // Each slot named X_data fills the rows that the slot X runs; slots without a _data partner
    // run once.
    void recognisesRtf_data();
    void recognisesRtf();

    void writesFragments_data();
    void writesFragments();
    void roundTrips_data();
    void roundTrips();
    void writerMatchesGolden();
    void codePageRoundTrip_data();
    void codePageRoundTrip();
    void writesRange_data();
    void writesRange();
    void escapesWithinLongText_data();
    void escapesWithinLongText();

    void readsSnippets_data();
    void readsSnippets();
    void readsCodePages_data();
    void readsCodePages();
    void readsLists_data();
    void readsLists();
    void readsTables_data();
    void readsTables();
    void readsTableWidths();
    void readsLinksAndShapes_data();
    void readsLinksAndShapes();
    void countsWhatItCannotKeep_data();
    void countsWhatItCannotKeep();
    void readsGoldenFiles_data();
    void readsGoldenFiles();
    void readsCorpus_data();
    void readsCorpus();
    void readsRegressions_data();
    void readsRegressions();
    void readsPictures_data();
    void readsPictures();
    void readIsOneEdit();
    void replacesSelection();
    void emptyDocumentReadsAsAnyOther_data();
    void emptyDocumentReadsAsAnyOther();
    void loadIntoEmptyDocument();

    void readsPlainText_data();
    void readsPlainText();

    void survivesMalformedInput_data();
    void survivesMalformedInput();

    void otherReadersSeeSameText_data();
    void otherReadersSeeSameText();
};

void TstRtf::recognisesRtf_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("rtf");
    // Leading blanks and a UTF-8 byte order mark before the brace still count as RTF, while text
    // before it, a prefix too short to hold the header and empty input do not.
    QTest::newRow("rtf") << QByteArray("{\\rtf1\\ansi x}") << true;
    QTest::newRow("leading blanks") << QByteArray("\r\n {\\rtf1 x}") << true;
    QTest::newRow("bom") << QByteArray("\xEF\xBB\xBF{\\rtf1 x}") << true;
    QTest::newRow("text") << QByteArray("hello {\\rtf1}") << false;
    QTest::newRow("too short") << QByteArray("{\\rt") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TstRtf::recognisesRtf()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, rtf);
    // Only rtf::looksLikeRtf is exercised here; no document is read.
    QCOMPARE(rtf::looksLikeRtf(data), rtf);
}

void TstRtf::writesFragments_data()
{
    addBuildRows();
}

void TstRtf::writesFragments()
{
    QFETCH(Build, build);
    QFETCH(QStringList, fragments);
    auto doc = newDocument();
    QTextCursor c(doc.get());
    build(c);
    const QByteArray out = rtf::write(*doc);
    // Every fragment of the row must occur somewhere in the written bytes; on failure the whole
    // output is printed for comparison.
    for (const QString &fragment : fragments)
        QVERIFY2(out.contains(fragment.toLatin1()),
                 qPrintable(QStringLiteral("missing %1 in\n%2").arg(fragment, QString::fromLatin1(out))));
    // Every written file must end with the document's closing brace and a newline.
    QVERIFY(out.endsWith("}\n"));
}

void TstRtf::roundTrips_data()
{
    addBuildRows();
}

void TstRtf::roundTrips()
{
    QFETCH(Build, build);
    auto doc = newDocument();
    QTextCursor c(doc.get());
    build(c);
    // Writes the built document once; this output is the reference for both comparisons below.
    const QByteArray first = rtf::write(*doc);
    QFETCH(bool, lossless);
    auto back = load(first);
    if (lossless)
        QCOMPARE(describe(*back), describe(*doc));
    // Whether or not the row is lossless, writing the read-back document must give the same bytes
    // again, so after one write and read the writer's output no longer changes: 11.3 pt gives
    // \fs23, reads as 11.5 and gives \fs23 again.
    QCOMPARE(rtf::write(*back), first);
}

void TstRtf::writerMatchesGolden()
{
    // Chains several builders into one document in a fixed order; the extra blocks keep builders
    // that write into the current paragraph apart from the one before.
    auto doc = newDocument();
    QTextCursor c(doc.get());
    buildStyles(c);
    // Without this break, buildOffsets would add its runs to the paragraph that buildStyles
    // filled.
    c.insertBlock();
    buildOffsets(c);
    buildBullets(c);
    c.insertBlock(QTextBlockFormat());
    buildEscapes(c);
    buildCodePage(c);
    buildOutside(c);
    QCOMPARE(QString::fromLatin1(rtf::write(*doc)), QString::fromLatin1(readFile(dataDir() + "written.rtf")));
}

void TstRtf::codePageRoundTrip_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("legacy display font") << QStringLiteral("AdarshaLipiNormal");
    QTest::newRow("symbol font") << QStringLiteral("Symbol");
    QTest::newRow("ordinary font") << QStringLiteral("DejaVu Sans");
}

void TstRtf::codePageRoundTrip()
{
    QFETCH(QString, family);
    auto doc = newDocument();
    QTextCursor c(doc.get());
    const QString all = codePageCharacters();
    // The 224 bytes from 0x20 to 0xFF, minus the five that cp1252::isDefined rejects, give 219
    // characters.
    QCOMPARE(all.size(), 251 - 32);
    c.insertText(all, charFormat(family));
    const QByteArray out = rtf::write(*doc);
    // Every byte of the written file must be 7-bit, so characters above 0x7F can only appear as
    // escapes.
    for (char ch : out)
        QVERIFY2(uchar(ch) < 0x80, "the file is 7-bit");
    auto back = load(out);
    QCOMPARE(text(*back), all);
    verify(*back, {QStringLiteral("family=%1:%2").arg(family, all.left(3))});

    // Another writer's symbol-charset font also reads as code page characters.
    QByteArray symbol = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset2 " + family.toLatin1() + ";}}\\f0 ";
    // The hand-made file declares a symbol charset (\fcharset2) font and gives each defined byte
    // as a bare \'hh escape; reading it must give the same characters as the writer's own output.
    for (int b = 0x20; b <= 0xFF; ++b)
        if (cp1252::isDefined(uchar(b)))
            symbol += "\\'" + QByteArray::number(b, 16);
    QCOMPARE(text(*load(symbol + "}")), all);
}

void TstRtf::writesRange_data()
{
    // Source positions: "abc def" covers 0 to 6, its paragraph mark is 7 and "ghi" covers 8 to 10;
    // the part is pasted between the X and Y of a left-aligned "XY".
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("alignment");

    // Source "abc def" (centred) / "ghi"; pasted at 1 into "XY" (left aligned).
    QTest::newRow("inside a paragraph") << 4 << 7 << "XdefY" << int(Qt::AlignLeft);
    // The range 0 to 8 includes the mark, so the source paragraph arrives whole: "X" gains "abc
    // def" and centre alignment, and "Y" moves to a new paragraph.
    QTest::newRow("paragraph with its mark") << 0 << 8 << "Xabc def\nY" << int(Qt::AlignHCenter);
    // The range 5 to 10 spans the mark, giving "ef", a paragraph break and "gh"; the first target
    // paragraph takes the centred format of the source paragraph it came from.
    QTest::newRow("across the mark") << 5 << 10 << "Xef\nghY" << int(Qt::AlignHCenter);
    QTest::newRow("nothing") << 3 << 3 << "XY" << int(Qt::AlignLeft);
}

void TstRtf::writesRange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, pasted);
    QFETCH(int, alignment);
    auto source = newDocument();
    QTextCursor c(source.get());
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centre);
    c.insertText(QStringLiteral("abc def"), charFormat());
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("ghi"), charFormat());
    // write with a range writes only the characters from from to to.
    const QByteArray part = rtf::write(*source, from, to);

    auto target = newDocument();
    QTextCursor t(target.get());
    t.insertText(QStringLiteral("XY"));
    // Reading at position 1 of "XY" inserts the part between X and Y.
    t.setPosition(1);
    rtf::read(part, t);
    QCOMPARE(text(*target), pasted);
    // Only the first paragraph's alignment is checked: it shows whether a paragraph mark in the
    // range carried the source paragraph's format.
    QCOMPARE(int(target->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask), alignment);
}

// Plain characters are copied several at a time; each escape must come out where it stands in
// a long run, at the edges of those groups and next to another escape, and a control word
// must still be parted from the text after it.
void TstRtf::escapesWithinLongText_data()
{
    // The expected bytes come after the run's last control word, so they include the space that
    // parts it from text, e.g. " abc" for a run that starts with letters.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written"); // what follows the run's last control word
    QTest::addColumn<bool>("lossless");

    struct Special
    {
        char16_t ch;
        const char *escape;
        bool word; // a control word: a space parts it from a letter after it
    };
    const Special specials[] = {
        {u'\\', "\\\\", false},
        {u'{', "\\{", false},
        {u'}', "\\}", false},
        {u'\x7f', "\\'7f", false},
        {u'\u00e9', "\\'e9", false},
        {u'\u2014', "\\'97", false},
        {u'\u0081', "\\'81", false},
        {u'\u0080', "\\u128\\'3f", false},
        {u'\u0100', "\\u256\\'41", false},
        {u'\u0995', "\\u2453\\'3f", false},
        {u'\u8000', "\\u-32768\\'3f", false},
        {u'\ufffd', "\\u-3\\'3f", false},
        {u'\u2011', "\\_", false},
        {u'\t', "\\tab", true},
        {u'\u2028', "\\line", true},
    };
    const QString run = QStringLiteral("abcdefghijklmnopq");
    for (const Special &sp : specials) {
        // Offsets 0, 1, 7, 8, 9, 15, 16 and 17 put the special character at both ends of the
        // 17-letter run and just before, on and after offsets 8 and 16.
        for (int at : {0, 1, 7, 8, 9, 15, 16, 17}) {
            const QString before = run.left(at), after = run.mid(at);
            QByteArray written = before.isEmpty() ? QByteArray() : " " + before.toLatin1();
            written += sp.escape;
            // A control word such as \tab needs a space before a letter that follows it; at offset
            // 3 a tab gives " abc\tab defghijklmnopq".
            if (sp.word && !after.isEmpty())
                written += ' ';
            written += after.toLatin1();
            QTest::addRow("U+%04X at %d", unsigned(sp.ch), at)
                << before + QChar(sp.ch) + after << written << true;
        }
    }
    QTest::newRow("escapes side by side in a long run")
        << QStringLiteral("abcdefg{}\\\u00e9\u2014\u0995\tabcdefghijklmnop")
        << QByteArray(" abcdefg\\{\\}\\\\\\'e9\\'97\\u2453\\'3f\\tab abcdefghijklmnop") << true;
    QTest::newRow("only plain, longer than a group")
        << QStringLiteral("the quick brown fox jumps over the lazy dog")
        << QByteArray(" the quick brown fox jumps over the lazy dog") << true;
    // Control characters are left out and change nothing about the space after a word.
    QTest::newRow("control character inside a run")
        << QStringLiteral("abcdefg\u0001hijklmnop") << QByteArray(" abcdefghijklmnop") << false;
    QTest::newRow("control character first")
        << QStringLiteral("\u0001abcdefghijklmnop") << QByteArray(" abcdefghijklmnop") << false;
    QTest::newRow("control character after a word")
        << QStringLiteral("x\t\u001fy") << QByteArray(" x\\tab y") << false;
    QTest::newRow("control character after a symbol")
        << QStringLiteral("x\\\u0002y") << QByteArray(" x\\\\y") << false;
}

void TstRtf::escapesWithinLongText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, written);
    QFETCH(bool, lossless);
    auto doc = newDocument();
    QTextCursor c(doc.get());
    c.insertText(text, charFormat(QStringLiteral("DejaVu Sans")));
    const QByteArray out = rtf::write(*doc);
    const QByteArray expected = "\\up0" + written + "\\par\n}\n";
    QVERIFY2(out.endsWith(expected),
             qPrintable(QStringLiteral("expected %1 at the end of\n%2")
                            .arg(QString::fromLatin1(expected), QString::fromLatin1(out))));
    if (lossless)
        QCOMPARE(::text(*load(out)), text);
}

// Rows of a snippet table: the RTF body (after a font and colour table) and the text and
// checks of what it reads as.
void addSnippetColumns()
{
    // The rtf column holds a whole document, expected its text as text() joins it, and checks the
    // verify() phrases for it.
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("checks");
}

void snippet(const char *name, const QByteArray &body, const QString &expected,
             const QStringList &checks = {})
{
    // Every snippet gets the same header: f0 is a font without a charset, f1 a font with the
    // symbol charset \fcharset2, and colour 1 is pure blue, which checks see as "#0000ff"; the
    // body follows, and one closing brace ends the document.
    QTest::newRow(name) << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 "
                                      "Wingdings;}}{\\colortbl;\\red0\\green0\\blue255;}")
                               + body + "}"
                        << expected << checks;
}

void checkSnippet()
{
    // QFETCH works in a free function too, as it reads the current test's row; callers must have
    // added the columns of addSnippetColumns.
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QFETCH(QStringList, checks);
    auto doc = load(rtf);
    QCOMPARE(text(*doc), expected);
    verify(*doc, checks);
}

void TstRtf::readsSnippets_data()
{
    addSnippetColumns();
    // The lambda takes const char* so rows can pass string literals directly; they become
    // QByteArray and QString in snippet().
    const auto row = [](const char *name, const char *body, const QString &expected,
                        const QStringList &checks = {}) { snippet(name, body, expected, checks); };
    row("default size is 12 pt", "abc", "abc", {"size=12:abc", "family=Arial:abc"});
    row("unicode, default skip", "a\\u8364?b", "a\u20ACb");
    row("unicode, skip 0", "\\uc0\\u8364 b", "\u20ACb");
    row("unicode, skip 2 with hex", "\\uc2\\u8364\\'80\\'80b", "\u20ACb");
    row("unicode, skip stops at group", "{\\uc3\\u8364 a}b", "\u20ACb");
    row("unicode, negative", "\\u-3913?", "\uF0B7");
    row("unicode, surrogate pair", "\\u-10179?\\u-8704?", QString::fromUcs4(U"\U0001F600"));
    row("unicode, skip scoped to group", "{\\uc2 x}\\u8364?y", "x\u20ACy");
    // Escapes in the symbol-charset font f1 are read through code page 1252 like any other run.
    row("symbol charset hex is code page", "\\f1\\'b7\\'85\\'e0", "\u00B7\u2026\u00E0",
        {"family=Wingdings:\u00B7"});
    row("raw 8-bit text", "caf\xe9 \x85", "caf\u00E9 \u2026");
    row("unknown destination skipped", "a{\\*\\unknown hidden {nested}}b", "ab");
    // The unknown word, its numeric parameter and the space that delimits them are all dropped.
    row("unknown control word ignored", "a\\foobar12 b", "ab");
    row("pntext skipped", "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}item", "item",
        {"bullet=1:item"});
    row("list override makes a bullet", "\\pard\\ls1 item\\par\\pard plain", "item\nplain",
        {"bullet=1:item", "bullet=0:plain"});
    row("field keeps its result", "{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}} after", "7 after",
        {"link=none:7"});
    row("special characters", "\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\~\\-\\_",
        "\u2014\u2013\u2018\u2019\u201C\u201D\u2022\u00A0\u00AD\u2011");
    row("escaped symbols", "\\\\\\{\\}", "\\{}");
    row("tab and line", "a\\tab b\\line c", "a\tb\u2028c");
    // A last \par adds no empty paragraph, but a second one does; \page and \sect right after \par
    // do not end another paragraph.
    row("final paragraph mark adds nothing", "a\\par", "a");
    row("empty last paragraph", "a\\par\\par", "a\n");
    row("backslash newline is a paragraph", "a\\\nb", "a\nb");
    row("section and page end a paragraph once", "a\\par\\page b\\sect c", "a\nb\nc");
    // \bin3 takes the three bytes after its delimiting space, "{}\", as binary data, so the "b"
    // after them is plain text.
    row("binary data skipped", "a\\bin3 {}\\b", "ab");
    row("font table without groups", "{\\fonttbl\\f5\\fswiss Helvetica;\\f6 Courier;}\\f6 x\\f5 y", "xy",
        {"family=Courier:x", "family=Helvetica:y"});
    row("stylesheet and info skipped", "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\header h}body",
        "body");
    // \fs21 is 10.5 pt; the group {\b\fs40 g} makes "g" bold at 20 pt, and after it "n" is back to
    // 10.5 pt and not bold.
    row("character properties",
        "\\b b\\b0\\i i\\i0\\ul u\\ulnone\\strike s\\strike0\\cf1 c\\cf0 "
        "\\fs21 z{\\b\\fs40 g}n",
        "biuscz"
        "gn",
        {"bold=1:b", "italic=1:i", "underline=1:u", "strike=1:s", "colour=#0000ff:c", "colour=auto:z",
         "size=10.5:z", "bold=1:g", "size=20:g", "bold=0:n", "size=10.5:n"});
    row("plain resets", "\\b\\i\\fs40 x\\plain y", "xy", {"bold=0:y", "size=12:y"});
    row("offsets", "\\up6 a\\dn4 b\\up0 c\\super d\\nosupersub\\sub e\\up6{\\*\\qloffset55}f", "abcdef",
        {"offset=60:a", "offset=-40:b", "offset=0:c", "offset=55:d", "offset=-55:e", "offset=55:f"});
    // The align values are Qt flags: AlignHCenter is 4, AlignRight 2 and AlignJustify 8; \li720
    // and \fi-360 are compared in twips.
    row("paragraph properties", "\\qc c\\par\\pard\\qr r\\par\\pard\\qj\\li720\\fi-360 j", "c\nr\nj",
        {"align=4:c", "align=2:r", "align=8:j", "left=720:j", "indent=-360:j"});
    row("unterminated paragraph takes its properties", "\\qc x", "x", {"align=4:x"});
    row("control characters dropped", "a\\'00\\'07\\u13?b\\u11?c", "ab\u2028c");
}

void TstRtf::readsSnippets()
{
    checkSnippet();
}

// The code page of a run's bytes: the font's \cpg, else its \fcharset, else the document's.
void TstRtf::readsCodePages_data()
{
    addSnippetColumns();
    const auto file = [](const char *name, const QByteArray &header, const QByteArray &body,
                         const QString &expected, const QStringList &checks = {}) {
        // Unlike snippet(), the header is given per row, so each row sets its own code page words
        // and font table.
        QTest::newRow(name) << "{\\rtf1" + header + body + "}" << expected << checks;
    };
    // The font names no charset, so the document's \ansicpg1251 decides and the bytes read as
    // Cyrillic.
    file("\\ansicpg1251, font without a charset", "\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}",
         "\\f0\\'ce\\'c1\\'d0\\'c0\\'c7\\'c5\\'d6", u"ОБРАЗЕЦ"_qs);
    file("\\ansicpg1251, default charset 1", "\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset1 Arial;}}",
         "\\f0\\'ce\\'c1", u"ОБ"_qs);
    // \fcharset0 pins code page 1252 even in a 1251 document, so the same bytes read as Latin
    // letters.
    file("charset 0 stays code page 1252 in a 1251 document",
         "\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 AdarshaLipiNormal;}}", "\\f0\\'ce\\'c1\\'85",
         u"\u00CE\u00C1\u2026"_qs);
    file("symbol charset stays code page 1252", "\\ansi\\ansicpg1253{\\fonttbl{\\f0\\fcharset2 Symbol;}}",
         "\\f0\\'e1", u"\u00E1"_qs);
    // \pc, \pca and \mac pick the document's code page without \ansicpg.
    file("\\pc is code page 437", "\\pc{\\fonttbl{\\f0 Courier;}}", "\\f0\\'f1\\'f2\\'f3",
         u"\u00B1\u2265\u2264"_qs);
    file("\\pca is code page 850", "\\pca{\\fonttbl{\\f0 Courier;}}", "\\f0\\'f1\\'a4", u"\u00B1\u00F1"_qs);
    file("\\mac is Mac Roman", "\\mac{\\fonttbl{\\f0 Geneva;}}", "\\f0\\'8e\\'a5", u"\u00E9\u2022"_qs);
    file("a font's \\cpg", "\\ansi{\\fonttbl{\\f0\\fcharset0\\cpg1253 Arial;}}", "\\f0\\'e1", u"\u03B1"_qs);
    file("unknown \\ansicpg reads as 1252", "\\ansi\\ansicpg99999{\\fonttbl{\\f0 Arial;}}", "\\f0\\'e1",
         u"\u00E1"_qs);
    file("unicode between bytes keeps its place", "\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}",
         "\\f0\\'ce\\u945?\\'c1 x", u"О\u03B1Б x"_qs);
    file("formatting inside a run of bytes", "\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}",
         "\\f0\\'ce{\\b\\'c1}\\'d0", u"ОБР"_qs, {u"bold=1:Б"_qs, u"bold=0:Р"_qs});
    file("double-byte fallback skipped after \\u", "\\ansi{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}",
         "\\f0\\uc2\\u12354\\'82\\'a0x", u"\u3042x"_qs);
    struct Charset
    {
        const char *name;
        int charset;
        const char *bytes;
        const char16_t *text;
    };
    // The rows marked "trail byte as plain text" give a double-byte lead byte as \'hh and its
    // trail byte as a literal character, which must still join into one character.
    const Charset charsets[] = {
        {"Central European 238", 238, "\\'e8\\'b9", u"\u010D\u0105"},
        {"Cyrillic 204", 204, "\\'ce\\'c1", u"\u041E\u0411"},
        {"Greek 161", 161, "\\'e1\\'e2\\'e3", u"\u03B1\u03B2\u03B3"},
        {"Turkish 162", 162, "\\'f0\\'fe", u"\u011F\u015F"},
        {"Hebrew 177", 177, "\\'e0\\'e1", u"\u05D0\u05D1"},
        {"Arabic 178", 178, "\\'c7\\'e1", u"\u0627\u0644"},
        {"Baltic 186", 186, "\\'e0\\'f0", u"\u0105\u0161"},
        {"Vietnamese 163", 163, "\\'e3\\'f5", u"\u0103\u01A1"},
        {"Thai 222", 222, "\\'a1\\'a2", u"\u0E01\u0E02"},
        {"Shift_JIS 128", 128, "\\'82\\'a0", u"\u3042"},
        {"Shift_JIS 128, trail byte as plain text", 128, "\\'82`", u"\uFF21"},
        {"Korean 129", 129, "\\'b0\\'a1", u"\uAC00"},
        {"simplified Chinese 134", 134, "\\'c4\\'e3", u"\u4F60"},
        {"traditional Chinese 136, trail byte as plain text", 136, "\\'a7A", u"\u4F60"},
        {"unknown charset reads as 1252", 99, "\\'e1", u"\u00E1"},
    };
    // Each row switches from an \fcharset0 font to f3 for the bytes and back, so the check sees
    // the decoded bytes between "a" and "z" in the second font's family.
    for (const Charset &c : charsets)
        file(c.name,
             "\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f3\\fcharset" + QByteArray::number(c.charset)
                 + " Other;}}",
             QByteArray("\\f0 a\\f3 ") + c.bytes + "\\f0 z", u"a"_qs + QString::fromUtf16(c.text) + u"z"_qs,
             {u"family=Other:"_qs + QString::fromUtf16(c.text)});
}

void TstRtf::readsCodePages()
{
    checkSnippet();
}

namespace {

// A list table: list 1 numbers "1." with "a)" below; list 2 upper letters from 5; list 3
// shows "1.1." text for its second level; list 4 has a level without a marker.
const char ListTable[] =
    "{\\*\\listtable"
    "{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
    "{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01);}"
    "{\\levelnumbers\\'01;}}\\listid10}"
    "{\\list\\listtemplateid2{\\listlevel\\levelnfc3\\levelstartat5{\\leveltext\\'02\\'00.;}}\\listid20}"
    "{\\list\\listtemplateid3{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}{\\listlevel\\levelnfc2"
    "{\\leveltext\\'04\\'00.\\'01.;}}\\listid30}"
    "{\\list\\listtemplateid4{\\listlevel\\levelnfc255{\\leveltext\\'00;}}{\\listlevel\\levelnfc23"
    "{\\leveltext\\'01\\u9702 ?;}}\\listid40}}"
    "{\\*\\listoverridetable{\\listoverride\\listid10\\ls1}{\\listoverride\\listid20\\ls2}"
    "{\\listoverride\\listid30\\ls3}{\\listoverride\\listid40\\ls4}}";

QByteArray pn(const char *words)
{
    // Wraps control words in an older-style paragraph numbering destination, \*\pn, for list
    // snippets.
    return QByteArray("{\\*\\pn") + words + "}";
}

} // namespace

void TstRtf::readsLists_data()
{
    addSnippetColumns();
    // Decimal numbering at body level, starting at 1, with "." after the number.
    const QByteArray dec = pn("\\pnlvlbody\\pnindent0\\pnstart1\\pndec{\\pntxta.}");
    // Each paragraph repeats \pn and carries the visible number in a {\pntext} group; the
    // paragraph after \pard without \pn is outside any list.
    snippet("rich-edit numbers",
            "{\\pntext 1.\\tab}" + dec + "One\\par{\\pntext 2.\\tab}" + dec + "Two\\par\\pard after",
            "One\nTwo\nafter", {"list=1.:One", "list=2.:Two", "list=:after", "level=0:One"});
    snippet("rich-edit letters, start, text before and after",
            pn("\\pnlvlbody\\pnlcltr\\pnstart3{\\pntxtb (}{\\pntxta )}") + "c item", "c item",
            {"list=(c):c item"});
    // Two paragraphs with identical upper-roman numbering from 4 continue one list, so the second
    // shows "V.".
    snippet("rich-edit roman",
            pn("\\pnlvlbody\\pnucrm\\pnstart4{\\pntxta .}") + "four\\par"
                + pn("\\pnlvlbody\\pnucrm\\pnstart4{\\pntxta .}") + "five",
            "four\nfive", {"list=IV.:four", "list=V.:five"});
    snippet("rich-edit lower roman", pn("\\pnlvlbody\\pnlcrm\\pnstart1{\\pntxta .}") + "x", "x",
            {"list=i.:x"});
    // A list item's number is drawn in the paragraph's own character format: "One" after the bold
    // heading is not bold, while the bold "Two" makes its number bold.
    snippet("number not bold after a bold heading",
            "{\\b Report}\\par{\\pntext 1.\\tab}" + dec + "One\\par{\\pntext 2.\\tab}" + dec + "{\\b Two}",
            "Report\nOne\nTwo", {"markerbold=0:One", "bold=0:One", "markerbold=1:Two"});
    // A plain paragraph between items ends the older-style list, so the next item starts again at
    // "1.".
    snippet("items apart are separate lists", dec + "one\\par\\pard plain\\par" + dec + "again",
            "one\nplain\nagain", {"list=1.:one", "list=1.:again"});
    // \pnlvl1 and \pnlvl2 give list levels 0 and 1, and the lower-letter level shows "a)".
    snippet("outline levels",
            pn("\\pnlvl1\\pndec{\\pntxta.}") + "top\\par\\pard" + pn("\\pnlvl2\\pnlcltr{\\pntxta)}")
                + "below",
            "top\nbelow", {"level=0:top", "level=1:below", "list=a):below"});
    // Bullets come from the \pntxtb text: \'b7 in the symbol font f1 shows a disc, a plain "o" a
    // circle and \'a7 in f1 a square.
    snippet("rich-edit bullets of three kinds",
            pn("\\pnlvlblt\\pnf1{\\pntxtb\\'b7}") + "disc\\par\\pard" + pn("\\pnlvlblt{\\pntxtb o}")
                + "circle\\par\\pard" + pn("\\pnlvlblt\\pnf1{\\pntxtb\\'a7}") + "square",
            "disc\ncircle\nsquare",
            {u"list=\u2022:disc"_qs, u"list=\u25E6:circle"_qs, u"list=\u25AA:square"_qs});
    // \pnlvlcont gives a paragraph that follows an item but shows no marker.
    snippet("continued item shows no number", dec + "one\\par\\pard" + pn("\\pnlvlcont") + "more",
            "one\nmore", {"list=1.:one", "list=:more"});
    const QByteArray lt(ListTable);
    // Level 1 of list 1 starts again at "a)" under each new level-0 item, while level 0 goes on
    // from "1." to "2.".
    snippet("list table, nested levels restart",
            lt
                + "\\pard\\ls1 One\\par\\pard\\ls1\\ilvl1 sub a\\par\\pard\\ls1\\ilvl1 sub b\\par"
                  "\\pard\\ls1 Two\\par\\pard\\ls1\\ilvl1 sub again",
            "One\nsub a\nsub b\nTwo\nsub again",
            {"list=1.:One", "list=a):sub a", "list=b):sub b", "list=2.:Two", "list=a):sub again",
             "level=1:sub a"});
    // Numbers of a list-table list go on across a plain paragraph, unlike the older \pn form.
    snippet("list table numbers go on past other paragraphs",
            lt + "\\pard\\ls1 One\\par\\pard plain\\par\\pard\\ls1 Two", "One\nplain\nTwo",
            {"list=1.:One", "list=:plain", "list=2.:Two"});
    snippet("list table start and letters", lt + "\\pard\\ls2 e item", "e item", {"list=E.:e item"});
    // The second level's text holds both numbers, but only the level's own number is shown, in its
    // lower-roman style.
    snippet("list table shows a level's own number", lt + "\\pard\\ls3 top\\par\\pard\\ls3\\ilvl1 mid",
            "top\nmid", {"list=1.:top", "list=i.:mid"});
    snippet("list table level without a marker", lt + "\\pard\\ls4 plain\\par\\pard\\ls4\\ilvl1 sub",
            "plain\nsub", {"list=:plain", u"list=\u25E6:sub"_qs});
    // When a paragraph has both \ls and an older \pn group, the list table's definition wins.
    snippet("list table before the older form", lt + "\\pard\\ls2" + dec + "x", "x", {"list=E.:x"});
    // An \ls with no matching override still makes the paragraph a bullet item.
    snippet("list the file does not describe", "\\pard\\ls7 item", "item", {u"list=\u2022:item"_qs});
}

void TstRtf::readsLists()
{
    checkSnippet();
}

void TstRtf::readsTables_data()
{
    addSnippetColumns();
    // The expected text opens with an empty paragraph before the table; a \par that ends a cell's
    // text adds no empty paragraph to the cell.
    snippet("paragraph mark that ends a cell",
            "\\trowd\\cellx100\\cellx200\\intbl{\\pard\\intbl A1\\par}\\cell{\\pard\\intbl B1"
            "\\par two\\par}\\cell\\intbl\\row\\pard end",
            "\nA1\nB1\ntwo\nend", {u"table=A1|B1\u00B6two:A1"_qs, "table=no table:end"});
    // A second row with one cell leaves the table's second column empty in that row, shown as
    // "A2|".
    snippet("rows of fewer cells",
            "\\trowd\\cellx100\\cellx200\\intbl A1\\cell B1\\cell\\row"
            "\\trowd\\cellx100\\intbl A2\\cell\\row\\pard end",
            "\nA1\nB1\nA2\n\nend", {"table=A1|B1/A2|:A1"});
    // A row with more cells than the first widens the table, and the earlier row gets an empty
    // cell, shown as "A|".
    snippet("a row gives its table more cells",
            "\\trowd\\cellx100\\intbl A\\cell\\row"
            "\\intbl B\\cell C\\cell\\row\\pard z",
            "\nA\n\nB\nC\nz", {"table=A|/B|C:A"});
    snippet("a table follows the paragraph before it",
            "before\\par\\trowd\\cellx1440\\intbl x\\cell\\row\\pard after", "before\nx\nafter",
            {"table=x:x", "table=no table:before", "bold=0:x"});
    // Cell text is placed in the table even without \intbl, once \trowd and \cellx define the row.
    snippet("row without \\intbl", "\\trowd\\cellx100 A\\cell\\row\\pard z", "\nA\nz", {"table=A:A"});
    snippet(
        "cell text keeps its formatting",
        "\\trowd\\cellx100\\cellx200\\pard\\intbl\\qc{\\b bold}\\cell\\pard\\intbl\\li720 plain\\cell\\row",
        "\nbold\nplain\n", {"bold=1:bold", "align=4:bold", "left=720:plain"});
    snippet("text after the last cell of a row", "\\trowd\\cellx100\\cellx200\\intbl A\\cell B\\row\\pard z",
            "\nA\nB\nz", {"table=A|B:A"});
    // The inner table is not kept as a table: its text ends up in the outer cell as one paragraph
    // "i1", tab, "i2".
    snippet("table inside a table keeps its text",
            "\\trowd\\cellx5000\\intbl outer{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
            "\\par\\itap2 i1\\nestcell i2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000"
            "\\nestrow}\\nestrow\\itap1 \\cell\\row{\\*\\nonesttables i1\\tab i2\\par}\\pard end",
            "\nouter\ni1\ti2\nend", {u"table=outer\u00B6i1\ti2:outer"_qs});
    // Two tables apart stay two tables, and the paragraph between them belongs to neither.
    snippet("two tables",
            "\\trowd\\cellx100\\intbl first\\cell\\row\\pard between\\par"
            "\\trowd\\cellx100\\intbl second\\cell\\row\\pard end",
            "\nfirst\nbetween\nsecond\nend",
            {"table=first:first", "table=second:second", "table=no table:between"});
}

void TstRtf::readsTables()
{
    checkSnippet();
}

void TstRtf::readsTableWidths()
{
    // \trleft-108 moves the row's left edge: the first cell spans -108 to 1332, 1440 twips or 96
    // at 15 twips per unit, and the second 1332 to 2052, 720 twips or 48.
    auto doc = load("{\\rtf1\\trowd\\trleft-108\\cellx1332\\cellx2052\\intbl a\\cell b\\cell\\row"
                    "\\pard end}");
    // Block 0 is the empty paragraph before the table, so block 1 is the first cell.
    const QTextBlock a = doc->findBlockByNumber(1);
    QCOMPARE(a.text(), QStringLiteral("a"));
    QCOMPARE(cellOf(*doc, a), QStringLiteral(" cell=0,0 of 1x2, widths 96 48"));
}

void TstRtf::readsLinksAndShapes_data()
{
    addSnippetColumns();
    // A link result that sets no colour and no underline of its own still shows as blue and
    // underlined, and only the field result carries the href.
    snippet("hyperlink",
            "see {\\field{\\*\\fldinst{HYPERLINK \"https://example.org/a\"}}"
            "{\\fldrslt{\\ul the page}}} after",
            "see the page after",
            {"link=https://example.org/a:the page", "link=none: after", "link=none:see",
             "colour=#0000ff:the page", "underline=1:the page"});
    // A result that sets its own colour and bold keeps them and gets no underline.
    snippet("hyperlink keeps its own colour and look",
            "{\\field{\\*\\fldinst HYPERLINK \"x\"}"
            "{\\fldrslt\\cf1\\b red}}",
            "red", {"link=x:red", "bold=1:red", "underline=0:red"});
    // \\l adds its place after '#' to the href, or alone gives "#top"; the \\o tip text is not
    // part of the href.
    snippet("hyperlink to a place",
            "{\\field{\\*\\fldinst HYPERLINK \"doc.html\" \\\\l \"part\" \\\\o \"tip\"}"
            "{\\fldrslt there}}{\\field{\\*\\fldinst HYPERLINK \\\\l \"top\"}{\\fldrslt up}}",
            "thereup", {"link=doc.html#part:there", "link=#top:up"});
    snippet("field that is no link", "{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}", "7", {"link=none:7"});
    // The box's text from \shptxt is kept once; the copy under \shprslt is not read again.
    snippet("text box",
            "before{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt inside\\par}}"
            "{\\shprslt{\\*\\do\\dptxbx{\\dptxbxtext inside\\par}}}} after",
            "before\ninside\n after");
    // A paragraph mark that opens the box's text adds no empty paragraph.
    snippet("text box opening with a paragraph mark",
            "text{\\shp{\\*\\shpinst{\\shptxt\\par"
            "\\pard box}}}\\par next",
            "text\nbox\nnext");
    snippet("old-style text box", "{\\*\\do\\dobxcolumn\\dptxbx{\\dptxbxtext\\pard box text\\par}}rest",
            "box text\nrest");
    // Each shape inside a group keeps its text, in order.
    snippet("shapes in a group",
            "{\\shpgrp{\\*\\shpinst{\\shp{\\*\\shpinst{\\shptxt one\\par}}}"
            "{\\shp{\\*\\shpinst{\\shptxt two\\par}}}}}",
            "one\ntwo");
    // Without \shptxt, the \shprslt result is the text that is kept.
    snippet("shape without text keeps what it shows",
            "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv x}}}"
            "{\\shprslt shown}}",
            "shown");
}

void TstRtf::readsLinksAndShapes()
{
    checkSnippet();
}

// Notes, comments, headers and footers are counted and dropped; a note's mark stays as its
// number.
void TstRtf::countsWhatItCannotKeep_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("lost");
    const auto row = [](const char *name, const QByteArray &body, const QString &expected,
                        const QString &lost) {
        QTest::newRow(name) << "{\\rtf1\\ansi " + body + "}" << expected << lost;
    };
    // Each note's \chftn mark stays in the text as its sequence number, 1 then 2, while the note's
    // own text is dropped.
    row("footnotes as LibreOffice writes them",
        "a{\\super\\chftn{\\*\\footnote\\chftn\\pard note one}} b{\\super\\chftn{\\*\\footnote\\chftn x}}",
        "a1 b2", "2 footnotes");
    row("footnote as Word writes it", "a{\\cs15\\super\\chftn}{\\footnote\\pard{\\super\\chftn} text} b",
        "a1 b", "1 footnote");
    // \ftnalt marks endnotes, numbered in lower roman: "x" followed by "i" and "ii" reads "xiii".
    row("endnotes count in lower roman",
        "x{\\super\\chftn{\\*\\footnote\\ftnalt\\chftn e}}"
        "{\\super\\chftn{\\*\\footnote\\ftnalt\\chftn f}}",
        "xiii", "2 endnotes");
    // \ftnnalc with \ftnstart3 numbers footnotes in lower letters from "c", and \aftnnar numbers
    // endnotes in Arabic from 1, giving "ac1".
    row("note numbering the file asks for",
        "\\ftnnalc\\ftnstart3\\aftnnar a{\\chftn{\\footnote x}}"
        "{\\chftn{\\footnote\\ftnalt y}}",
        "ac1", "1 footnote, 1 endnote");
    // A note without \chftn keeps the "*" typed before it as ordinary text.
    row("a note with its own mark", "a*{\\footnote\\pard * note} b", "a* b", "1 footnote");
    row("comment", "a{\\*\\atnid R}{\\*\\atnauthor Reviewer}\\chatn{\\*\\annotation{\\*\\atndate 0} text}b",
        "ab", "1 comment");
    // Only a header or footer that holds text counts; the empty footer adds nothing.
    row("header with text, empty footer", "{\\header\\pard Head\\par}{\\footerl\\pard\\par}body", "body",
        "1 header");
    row("headers and footers", "{\\headerl L}{\\headerr R}{\\footer F}body", "body", "2 headers, 1 footer");
    row("everything",
        "{\\chftn{\\footnote a}}{\\chftn{\\footnote b}}{\\chftn{\\footnote c}}"
        "{\\*\\annotation d}",
        "123", "3 footnotes, 1 comment");
    row("nothing lost", "{\\info{\\title T}}plain", "plain", QString());
}

void TstRtf::countsWhatItCannotKeep()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QFETCH(QString, lost);
    auto doc = newDocument();
    QTextCursor c(doc.get());
    // read returns what it dropped; rtf::describe words the counts, and isEmpty must agree with an
    // empty description.
    const rtf::LostContent counted = rtf::read(rtf, c);
    QCOMPARE(text(*doc), expected);
    QCOMPARE(rtf::describe(counted), lost);
    QCOMPARE(counted.isEmpty(), lost.isEmpty());
}

void TstRtf::readsGoldenFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("checks");
    QTest::newRow("rich-edit control")
        << "richedit.rtf"
        << "Ab\u00E7\u2026\u0178 bold italic under gone redgreen\n"
           "centreup down\u2028next\ttabbed\none\ntwo\nhang \u0995\u0996 sym\u00B7\u00E0"
        << QStringList{"family=AdarshaLipiNormal:Ab",
                       "size=14:Ab",
                       "bold=1:bold",
                       "bold=0: italic",
                       "italic=1:italic",
                       "underline=1:under",
                       "strike=1:gone",
                       "colour=#ff0000:red",
                       "colour=#008000:green",
                       "align=4:centre",
                       "family=Arial:centre",
                       "size=10:centre",
                       "offset=60:up",
                       "offset=-40:down",
                       "offset=0:next",
                       "bullet=1:\none",
                       "bullet=1:\ntwo",
                       "left=720:\none",
                       "indent=-360:\ntwo",
                       "bullet=0:hang",
                       "left=1440:hang",
                       "indent=-720:hang",
                       "family=Symbol:\u00B7\u00E0"};
    QTest::newRow("word processor with tables, fields, lists")
        << "office.rtf"
        << "First \u201Cquoted\u201D words and bold.\nBulleted item\n"
           "link text\u2014\u20AC donenamed\nA1\nB1\n\uFFFCafter picture"
        << QStringList{"bold=1:and bold",       "bullet=1:Bulleted",
                       "left=720:Bulleted",     "table=A1|B1:A1",
                       "underline=1:link",      "colour=#0000ff:link",
                       "family=AnsiName:named", "family=Times New Roman:First"};
    QTest::newRow("pandoc")
        << "pandoc.rtf"
        << "Plain bold italic text with caf\u00E9 and \u201Cquotes\u201D \u2014 dash.\n"
           "\u2022\tfirst item\n\u2022\tsecond item\nLast paragraph with H2O and x2."
        << QStringList{"bold=1:bold",  "italic=1:italic",        "family=Helvetica:Plain",   "offset=-55:2O",
                       "offset=55:2.", "left=360:\u2022\tfirst", "indent=-360:\u2022\tfirst"};
    QTest::newRow("LibreOffice") << "libreoffice.rtf"
                                 << "Normal bold italic under struck red caf\u00E9 \u20AC \u0995\n"
                                    "Centered\nalpha\nbeta\nc1\nc2\nEndsupsub"
                                 << QStringList{"table=c1|c2:c1",   "bold=1:bold",
                                                "italic=1:italic",  "underline=1:under",
                                                "strike=1:struck",  "colour=#ff0000:red",
                                                "align=4:Centered", "bullet=1:alpha",
                                                "bullet=1:beta",    "left=709:alpha",
                                                "indent=-283:beta", "offset=80:sup",
                                                "offset=-20:sub",   "family=DejaVu Serif:Normal"};
}

void TstRtf::readsGoldenFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QFETCH(QStringList, checks);
    auto doc = load(readFile(dataDir() + file));
    QCOMPARE(text(*doc), expected);
    verify(*doc, checks);

    // Our own output of it reads back as the same document.
    auto again = load(rtf::write(*doc));
    QCOMPARE(describe(*again), describe(*doc));
}

// Files other programs wrote (see tests/data/rtf/corpus/make-corpus.sh); the interop test
// compares their text with what those programs read, this one the formatting.
void TstRtf::readsCorpus_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("checks");
    QTest::addColumn<QStringList>("images"); // "width x height shown w x h", in order

    const QStringList styles = {"bold=1:bold", "bold=0:Plain", "italic=1:italic", "underline=1:underlined",
                                "bold=1:both", "italic=1:both"};
    const QStringList htmlLook = {"colour=#c00000:red", "family=DejaVu Serif:serif large",
                                  "size=16:serif large", "align=4:Centred line"};
    QTest::newRow("pandoc, formatting")
        << "pandoc-formatting.rtf" << styles + QStringList{"family=Helvetica:Plain"} << QStringList();
    QTest::newRow("AbiWord, formatting") << "abiword-formatting.rtf" << styles + htmlLook << QStringList();
    QTest::newRow("LibreOffice, formatting")
        << "libreoffice-formatting.rtf" << styles + htmlLook << QStringList();
    const QStringList bullets = {"bullet=1:first bullet", "bullet=1:third bullet", "bullet=0:Before the list",
                                 "bullet=0:After the list", "bold=1:bold"};
    // pandoc writes a bullet as text and a hanging indent, not as a list.
    QTest::newRow("pandoc, lists") << "pandoc-lists.rtf"
                                   << QStringList{"left=360:\u2022\tfirst", "indent=-360:\u2022"}
                                   << QStringList();
    QTest::newRow("AbiWord, lists") << "abiword-lists.rtf" << bullets << QStringList();
    QTest::newRow("LibreOffice, lists") << "libreoffice-lists.rtf" << bullets << QStringList();
    QTest::newRow("rich-edit, lists")
        << "richedit-bullets.rtf"
        << QStringList{"bullet=1:first bullet", "bullet=1:second", "bold=1:bullet\nthird", "left=720:third",
                       "indent=-360:third",     "bullet=0:Before", "bullet=0:After"}
        << QStringList();
    const QStringList table = {"underline=1:the example"};
    QTest::newRow("pandoc, table") << "pandoc-table.rtf" << table << QStringList();
    QTest::newRow("AbiWord, table") << "abiword-table.rtf" << QStringList() << QStringList();
    QTest::newRow("LibreOffice, table") << "libreoffice-table.rtf" << QStringList() << QStringList();
    const QStringList dot = {"12x8 shown 12x8"};
    QTest::newRow("pandoc, picture") << "pandoc-picture.rtf" << QStringList() << dot;
    // Shown sizes are printed by QString::arg with six significant digits, so a fractional size
    // appears as, e.g., 10.494 or 13.3333.
    QTest::newRow("AbiWord, picture")
        << "abiword-picture.rtf" << QStringList() << QStringList{"12x8 shown 16x10.494"};
    QTest::newRow("LibreOffice, picture") << "libreoffice-picture.rtf" << QStringList() << dot;
    // Pictures are listed in document order, each as pixel size and shown size.
    QTest::newRow("rich-edit, pictures")
        << "richedit-pictures.rtf" << QStringList()
        << QStringList{"8x8 shown 20x13.3333", "2x2 shown 2x2", "12x8 shown 12x8", "12x8 shown 12x8"};
    // Numbered and nested lists: the numbers and levels each file gives.
    const QStringList numbered = {"list=:Before the list",
                                  "list=1.:One",
                                  "list=2.:Two",
                                  "list=3.:Three",
                                  "level=0:One",
                                  "level=1:Two a",
                                  u"list=\u2022:Outer bullet"_qs,
                                  "level=1:Inner bullet",
                                  u"list=\u2022:Second outer"_qs,
                                  "list=:After the lists"};
    QTest::newRow("LibreOffice, numbered")
        << "libreoffice-numbered.rtf"
        << numbered
               + QStringList{"list=a.:Two a", "list=b.:Two b", u"list=\u2022:Inner bullet"_qs,
                             "list=IV.:Roman four", "list=V.:Roman five"}
        << QStringList();
    // AbiWord writes the nested numbers as "1.1." (shown as the level's own "1.") and the
    // roman list as decimal.
    QTest::newRow("AbiWord, numbered")
        << "abiword-numbered.rtf"
        << numbered
               + QStringList{"list=1.:Two a", "list=2.:Two b", u"list=\u2022:Inner bullet"_qs,
                             "list=1.:Roman four", "list=2.:Roman five"}
        << QStringList();
    // pandoc writes the markers as text and the levels as indents.
    QTest::newRow("pandoc, numbered")
        << "pandoc-numbered.rtf"
        << QStringList{"list=:1.\tOne", "left=360:1.\tOne", "left=720:a.\tTwo a", "indent=-360:a.\tTwo a",
                       "list=:IV.\tRoman"}
        << QStringList();
    QTest::newRow("rich-edit, numbered and objects")
        << "richedit-objects.rtf"
        << QStringList{"list=1.:One",
                       "list=2.:Two",
                       "list=a):Nested a",
                       "list=b):Nested b",
                       "left=1440:Nested a",
                       "list=III.:Roman three",
                       "list=:A table",
                       "table=A1|B1/A2|B2:A1",
                       "link=https://example.org/richedit:the site",
                       "link=none: now",
                       "list=:Boxed text",
                       "family=Vrinda:\u0986\u09AE",
                       "family=Arial Greek:\u03B1\u03B2\u03B3"}
        << QStringList();
    // Text in three scripts, and links.
    const QStringList scripts = {u"bold=0:\u0986\u09AE\u09BE\u09B0 \u09B8\u09CB\u09A8\u09BE\u09B0"_qs,
                                 u"link=none:\u0420\u0443\u0441\u0441\u043A\u0438\u0439"_qs,
                                 u"link=none:\u03B1\u03B2\u03B3 \u03B4"_qs,
                                 "link=https://example.org/bn:the Bengali page",
                                 "link=https://example.org/el?q=1:the Greek one",
                                 "link=none: and "};
    QTest::newRow("LibreOffice, scripts") << "libreoffice-scripts.rtf" << scripts << QStringList();
    QTest::newRow("AbiWord, scripts") << "abiword-scripts.rtf" << scripts << QStringList();
    QTest::newRow("pandoc, scripts") << "pandoc-scripts.rtf" << scripts << QStringList();
    QTest::newRow("rich-edit, Cyrillic code page")
        << "richedit-cyrillic.rtf"
        << QStringList{u"family=Calibri:\u041E\u0411\u0420\u0410\u0417\u0415\u0426 \u0442\u0435\u043A\u0441\u0442\u0430."_qs,
                       u"family=Times New Roman:\u0412\u0442\u043E\u0440\u043E\u0439"_qs,
                       u"family=Arial:Latin caf\u00E9"_qs}
        << QStringList();
    // Text boxes, notes and a comment: the box's text is kept, a note's mark stays.
    const QStringList objects = {"list=:Inside the box.", "offset=55:1 and another",
                                 u"family=Arial Greek:\u03B1\u03B2\u03B3"_qs};
    QTest::newRow("LibreOffice, objects")
        << "libreoffice-objects.rtf" << objects + QStringList{"list=:herei and"} << QStringList();
    QTest::newRow("AbiWord, objects")
        << "abiword-objects.rtf" << QStringList{"list=:Inside the box.", "list=:note1 and another2"}
        << QStringList();
    QTest::newRow("rich-edit, text") << "richedit-text.rtf"
                                     << QStringList{"family=AdarshaLipiNormal:Plain",
                                                    "size=16:Plain",
                                                    "bold=1:bold",
                                                    "italic=1:italic",
                                                    "underline=1:underlined",
                                                    "strike=1:struck",
                                                    "colour=#c00000:red",
                                                    "colour=#0000ff:blue",
                                                    "family=Arial:small",
                                                    "size=10:small",
                                                    "family=Symbol:\u00B7\u00D7",
                                                    "family=Wingdings:J\u00FC",
                                                    "align=4:Centred",
                                                    "offset=60:raised",
                                                    "offset=-60:lowered",
                                                    "left=1440:Hanging",
                                                    "indent=-720:Hanging"}
                                     << QStringList();
}

void TstRtf::readsCorpus()
{
    QFETCH(QString, file);
    // Nothing is lost silently: what a file holds that the document cannot is counted.
    const QHash<QString, QString> lost = {
        {"libreoffice-objects.rtf", "2 footnotes, 1 endnote, 1 comment, 1 header"},
        {"abiword-objects.rtf", "2 footnotes, 1 endnote, 1 comment, 1 header"},
    };
    {
        auto doc = newDocument();
        QTextCursor c(doc.get());
        // The first read is only for the loss count; files missing from the table must lose
        // nothing, since value() gives an empty string for them.
        QCOMPARE(rtf::describe(rtf::read(readFile(dataDir() + "corpus/" + file), c)), lost.value(file));
    }
    // The document is read a second time, so that it reaches the checks in the same state that
    // load() gives.
    QFETCH(QStringList, checks);
    QFETCH(QStringList, images);
    auto doc = load(readFile(dataDir() + "corpus/" + file));
    verify(*doc, checks);
    QStringList shown;
    // Collects every image run in document order as "WxH shown wxh", the form of the images
    // column.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
            // toImageFormat() on a text run's format gives an invalid format, which is how text
            // runs are skipped.
            if (!f.isValid())
                continue;
            const QImage image = doc->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
            shown << QStringLiteral("%1x%2 shown %3x%4")
                         .arg(image.width())
                         .arg(image.height())
                         .arg(f.width())
                         .arg(f.height());
        }
    // The list must match in count and order, so a lost or extra picture fails the row.
    QCOMPARE(shown, images);
    // Saved by us and read again, the text stays; after that first save (picture sizes round
    // to whole twips) nothing the document model holds changes.
    auto again = load(rtf::write(*doc));
    QCOMPARE(text(*again), text(*doc));
    // A second write and read must describe exactly like the first read-back document.
    QCOMPARE(describe(*load(rtf::write(*again))), describe(*again));
}

// Inputs that once crashed, hung or blew up the reader (found by fuzz/run-fuzz.sh), with the
// text each holds.
void TstRtf::readsRegressions_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // Files listed here give their expected text; others in the folder fall back to a marker text
    // below.
    const QHash<QString, QString> texts = {
        // \u-99999999 is no character; \uc99999999 skips at most 16 fallback characters.
        {"absurd-numbers.rtf", QStringLiteral("bignegx\uFFFDA")},
        {"absurd-picture.rtf", QStringLiteral("a\uFFFCb")},
        {"bin-beyond-end.rtf", QStringLiteral("before")},
        // Text after the closing brace of the document is kept.
        {"unbalanced.rtf", QStringLiteral("abc def ghi  jkl")},
    };
    // Hand-made bad inputs; they also seed the fuzzer. A new one needs its text here.
    const QDir dir(dataDir() + "regressions");
    // Every file in the folder becomes a row named after it; a file without an entry expects "<no
    // text given>", which fails until its text is added to the table.
    for (const QFileInfo &f : dir.entryInfoList(QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(f.fileName()))
            << f.filePath() << texts.value(f.fileName(), QStringLiteral("<no text given>"));
}

void TstRtf::readsRegressions()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    const QByteArray data = readFile(path);
    auto doc = load(data);
    QCOMPARE(text(*doc), expected);
    // Whatever was read, the writer must still produce a document that starts with the RTF header.
    QVERIFY(rtf::write(*doc).startsWith("{\\rtf1"));
}

void TstRtf::readsPictures_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<QSizeF>("shown");
    QTest::addColumn<QByteArray>("digest"); // empty: a placeholder

    const QImage image = testImage();
    const QByteArray digest = imageDigest(image);
    const QByteArray png = pngBytes(image);
    // A BMP file minus its 14-byte file header is the bitmap data that \dibitmap carries.
    QByteArray dib = pngBytes(image.convertToFormat(QImage::Format_RGB32), "BMP").mid(14);
    // The bitmap was saved from the RGB32 conversion, so its digest is taken from that image.
    const QByteArray rgbDigest = imageDigest(image.convertToFormat(QImage::Format_RGB32));
    QByteArray oddHex = png.toHex();
    // Puts a line break and spaces after the first 40 hex digits; with the digit the row appends,
    // the reader must skip whitespace inside hex data and drop a lone last digit.
    oddHex.insert(40, "\r\n  ");

    // \picwgoal150 and \pichgoal90 are twips, 10 and 6 at 15 twips per unit.
    QTest::newRow("png with goal size")
        << "{\\rtf1{\\pict\\pngblip\\picw5\\pich3\\picwgoal150\\pichgoal90 " + png.toHex() + "}}"
        << QSize(5, 3) << QSizeF(10, 6) << digest;
    // Without goal sizes, \picscalex200 and \picscaley50 scale the 5x3 pixel size to 5 * 2 = 10 by
    // 3 / 2 = 1.5.
    QTest::newRow("png without goal, scaled")
        << "{\\rtf1{\\pict\\pngblip\\picscalex200\\picscaley50 " + png.toHex() + "}}" << QSize(5, 3)
        << QSizeF(10, 1.5) << digest;
    // \binN takes exactly N raw bytes after its delimiting space, so the count is the PNG data's
    // exact size.
    QTest::newRow("png as binary") << "{\\rtf1{\\pict\\pngblip\\bin" + QByteArray::number(png.size()) + " "
                                          + png + "}}"
                                   << QSize(5, 3) << QSizeF(5, 3) << digest;
    // Without goal sizes or scaling, the picture is shown at its pixel size.
    QTest::newRow("hex with line breaks and an odd digit")
        << "{\\rtf1{\\pict\\pngblip " + oddHex + "a}}" << QSize(5, 3) << QSizeF(5, 3) << digest;
    // Goals 75 and 45 give a shown size of 5x3; JPEG is lossy, so the row gives no digest.
    QTest::newRow("jpeg") << "{\\rtf1{\\pict\\jpegblip\\picwgoal75\\pichgoal45 "
                                 + pngBytes(image, "JPEG").toHex() + "}}"
                          << QSize(5, 3) << QSizeF(5, 3) << QByteArray();
    QTest::newRow("device-independent bitmap")
        << "{\\rtf1{\\pict\\dibitmap0\\picw5\\pich3 " + dib.toHex() + "}}" << QSize(5, 3) << QSizeF(5, 3)
        << rgbDigest;
    // A metafile becomes an 8x8 placeholder image shown at its goal size: 1500 and 750 twips give
    // 100 and 50.
    QTest::newRow("metafile placeholder")
        << QByteArray("{\\rtf1{\\pict\\wmetafile8\\picw2000\\pich1000\\picwgoal1500"
                      "\\pichgoal750 0100090000}}")
        << QSize(8, 8) << QSizeF(100, 50) << QByteArray();
    // Without goals, the metafile's \picw and \pich are hundredths of a millimetre: 2540 is one
    // inch, shown as 96, and 1270 half of that, 48.
    QTest::newRow("metafile without goal") << QByteArray("{\\rtf1{\\pict\\emfblip\\picw2540\\pich1270 0100}}")
                                           << QSize(8, 8) << QSizeF(96, 48) << QByteArray();
    // Inside \shppict the PNG is used, and the \nonshppict picture is not added as a second image,
    // so the text still holds a single object character.
    QTest::newRow("preferred picture of a shape") << "{\\rtf1{\\*\\shppict{\\pict\\pngblip " + png.toHex()
                                                         + "}}{\\nonshppict{\\pict\\wmetafile8 0100}}}"
                                                  << QSize(5, 3) << QSizeF(5, 3) << digest;
    // The cut-off image data cannot be decoded, so the 8x8 placeholder is shown at 300 / 15 by 150
    // / 15, 20x10.
    QTest::newRow("broken data") << QByteArray(
        "{\\rtf1{\\pict\\pngblip\\picwgoal300\\pichgoal150 89504e470d0a}}")
                                 << QSize(8, 8) << QSizeF(20, 10) << QByteArray();
}

void TstRtf::readsPictures()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QSize, imageSize);
    QFETCH(QSizeF, shown);
    QFETCH(QByteArray, digest);
    auto doc = load(rtf);
    // The document must hold exactly one object replacement character and nothing else.
    QCOMPARE(text(*doc), QString(QChar::ObjectReplacementCharacter));
    QTextCursor c(doc.get());
    // Position 1 puts the cursor after the image character, so its char format is the image's
    // format.
    c.setPosition(1);
    const QTextImageFormat f = c.charFormat().toImageFormat();
    QVERIFY(f.isValid());
    const QImage image = doc->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    QCOMPARE(image.size(), imageSize);
    QCOMPARE(QSizeF(f.width(), f.height()), shown);
    // An empty digest skips the pixel comparison, for placeholders and lossy images.
    if (!digest.isEmpty())
        QCOMPARE(imageDigest(image), digest);
}

void TstRtf::readIsOneEdit()
{
    auto doc = newDocument();
    QTextCursor c(doc.get());
    // The existing text gives the read a place in the middle of a paragraph, position 3 between
    // "exi" and "sting".
    c.insertText(QStringLiteral("existing"));
    c.setPosition(3);
    doc->documentLayout(); // the document reports changes only to a layout, as in an editor
    QSignalSpy changes(doc.get(), &QTextDocument::contentsChange);
    QSignalSpy undoSteps(doc.get(), &QTextDocument::undoCommandAdded);
    rtf::read(readFile(dataDir() + "richedit.rtf"), c);
    // The whole read must reach the document as one contents change and one undo command.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(undoSteps.count(), 1);
    // The file's first text, "Ab", follows "exi", and its last characters run straight into
    // "sting", so the file's first and last paragraphs merge with the text around the cursor.
    QVERIFY(text(*doc).startsWith(QStringLiteral("exiAb")));
    QVERIFY(text(*doc).endsWith(QStringLiteral("\u00B7\u00E0sting")));
    // One undo must restore the document as it was before the read.
    doc->undo();
    QCOMPARE(text(*doc), QStringLiteral("existing"));
}

// Opening a file takes a faster way into an empty document than inserting into one that has
// text; both must build the same document.
// Many short paragraphs switching format, alignment and list membership, so that the pieces of
// an opened document are many and change in every way between two paragraph marks.
QByteArray manyParagraphs()
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 AdarshaLipiNormal;}{\\f1 Arial;}}"
                     "{\\colortbl ;\\red192\\green0\\blue0;}\n";
    for (int i = 0; i < 3000; ++i) {
        // From paragraph 7 on, every 50th is an older-style bullet item, sixty in all over 3000
        // paragraphs.
        if (i % 50 == 7) {
            rtf += "\\pard{\\pntext\\'B7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}\\fi-360\\li720 item "
                   + QByteArray::number(i) + "\\par\n";
            continue;
        }
        // Every tenth paragraph from the third is centred, so the alignment changes between
        // neighbouring paragraphs.
        rtf += i % 10 == 3 ? "\\pard\\qc\\f0\\fs32 " : "\\pard\\f0\\fs32 ";
        rtf += "w\\'e0rd " + QByteArray::number(i);
        // Every third paragraph gets a bold word inside it, so formats change within a paragraph
        // as well.
        if (i % 3 == 0)
            rtf += " \\b bold\\b0  after";
        // Every fourth paragraph from the second gets two coloured groups, the second starting
        // with a space.
        if (i % 4 == 1)
            rtf += " {\\cf1 red}{\\cf1  also red} plain";
        // From paragraph 2 on, every seventh adds an empty paragraph before its own mark.
        if (i % 7 == 2)
            rtf += "\\par\\par"; // an empty paragraph
        rtf += "\\par\n";
    }
    // The last text has no paragraph mark after it, so the final paragraph ends at the closing
    // brace.
    rtf += "last words}";
    return rtf;
}

void TstRtf::emptyDocumentReadsAsAnyOther_data()
{
    QTest::addColumn<QByteArray>("data");
    // Every .rtf file in the three data folders becomes a row, named by its path relative to the
    // main data folder.
    QStringList dirs = {dataDir(), dataDir() + "corpus/", dataDir() + "regressions/"};
    for (const QString &dir : dirs)
        for (const QFileInfo &f : QDir(dir).entryInfoList({"*.rtf"}, QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(QDir(dataDir()).relativeFilePath(f.filePath())))
                << readFile(f.filePath());
    QTest::newRow("many paragraphs") << manyParagraphs();
}

void TstRtf::emptyDocumentReadsAsAnyOther()
{
    QFETCH(QByteArray, data);
    // The reference: the same data read into an empty document.
    auto empty = load(data);

    // The same file read after a first paragraph of other text.
    auto filled = newDocument();
    QTextCursor c(filled.get());
    c.insertText(QStringLiteral("before"));
    // The read starts in a new, empty paragraph after "before", so its paragraphs should match
    // those of the empty-document read.
    c.insertBlock();
    rtf::read(data, c);
    QString expected = describe(*empty);
    QString got = describe(*filled);
    // Removes everything up to the end of the line that holds "before", i.e. the first paragraph's
    // block line and its run line, leaving only the lines of the read data.
    got.remove(0, got.indexOf(u'\n', got.indexOf(QLatin1String("before"))) + 1);
    QCOMPARE(got, expected);
    // characterCount includes the document's final paragraph separator, so the last position a
    // cursor can take is one less.
    QCOMPARE(c.position(), filled->characterCount() - 1);

    // Opened as the editor opens a file: a document without an undo history of its own.
    auto opened = newDocument();
    opened->setUndoRedoEnabled(false);
    QTextCursor oc(opened.get());
    rtf::read(data, oc);
    // A document read with undo disabled must describe exactly like the reference.
    QCOMPARE(describe(*opened), expected);
    QCOMPARE(oc.position(), opened->characterCount() - 1);
    // Each paragraph is found at its own position, and the paragraphs cover the text.
    int at = 0;
    // Block positions must cover the document without gaps: each block starts where the previous
    // one ended, findBlock maps its first and last position back to it, and the lengths sum to
    // characterCount.
    for (QTextBlock b = opened->begin(); b.isValid(); b = b.next()) {
        QCOMPARE(b.position(), at);
        QCOMPARE(opened->findBlock(at), b);
        QCOMPARE(opened->findBlock(at + b.length() - 1), b);
        at += b.length();
    }
    QCOMPARE(at, opened->characterCount());
}

void TstRtf::loadIntoEmptyDocument()
{
    auto doc = newDocument();
    QTextCursor other(doc.get());
    QTextCursor c(doc.get());
    doc->documentLayout();
    QSignalSpy changes(doc.get(), &QTextDocument::contentsChange);
    rtf::read(readFile(dataDir() + "richedit.rtf"), c);
    QCOMPARE(changes.count(), 1);
    // The single change starts at 0 and reports as added every character of the final document,
    // including its last paragraph separator.
    QCOMPARE(changes.at(0).at(0).toInt(), 0);
    // The third argument of contentsChange is the count of characters added.
    QCOMPARE(changes.at(0).at(2).toInt(), doc->characterCount());
    // The reading cursor ends after the text; one already in the document stays at its start.
    QCOMPARE(c.position(), doc->characterCount() - 1);
    QCOMPARE(other.position(), 0);
    // Still ordinary text: it can be edited and the load undone as one step.
    c.insertText(QStringLiteral("!"));
    QVERIFY(text(*doc).endsWith(QStringLiteral("\u00E0!")));
    // The first undo removes the typed "!", the second the whole read, leaving an empty document;
    // redo then brings the read text back.
    doc->undo();
    doc->undo();
    QCOMPARE(text(*doc), QString());
    doc->redo();
    QVERIFY(text(*doc).startsWith(QStringLiteral("Ab")));
}

void TstRtf::replacesSelection()
{
    auto doc = newDocument();
    QTextCursor c(doc.get());
    c.insertText(QStringLiteral("one two three"));
    // Positions 4 to 7 select "two", which the read replaces.
    c.setPosition(4);
    c.setPosition(7, QTextCursor::KeepAnchor);
    rtf::read("{\\rtf1 {\\b 2}}", c);
    QCOMPARE(text(*doc), QStringLiteral("one 2 three"));
    // After the first read the cursor sits after "2" with no selection, so the plain-text read
    // inserts "plain" right there.
    rtf::read("plain", c);
    QCOMPARE(text(*doc), QStringLiteral("one 2plain three"));
}

void TstRtf::readsPlainText_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected");
    // "\r\n", "\r" and "\n" each end a paragraph, and two "\r\n" in a row give an empty paragraph.
    QTest::newRow("ascii, every line break")
        << QByteArray("a\r\nb\rc\nd\r\n\r\ne") << QStringLiteral("a\nb\nc\nd\n\ne");
    QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBFzo\xC3\xAB \xE0\xA6\x95")
                                    << QStringLiteral("zo\u00EB \u0995");
    QTest::newRow("valid utf-8 without bom") << QByteArray("caf\xC3\xA9") << QStringLiteral("caf\u00E9");
    QTest::newRow("code page 1252") << QByteArray("caf\xE9 \x80\x85")
                                    << QStringLiteral("caf\u00E9 \u20AC\u2026");
    // The size 9 keeps the NUL byte in the data; NUL, \x01 and \x1f are dropped, the tab stays and
    // \x0b becomes a soft line break.
    QTest::newRow("control bytes") << QByteArray("a\0b\tc\x01\x0b\x1f"
                                                 "d",
                                                 9)
                                   << QStringLiteral("ab\tc\u2028d");
    // A last line break makes a last, empty paragraph, unlike a last \par in RTF.
    QTest::newRow("trailing break") << QByteArray("line\r\n") << QStringLiteral("line\n");
}

void TstRtf::readsPlainText()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, expected);
    auto doc = newDocument();
    QTextCursor c(doc.get());
    QTextCharFormat f = charFormat(QStringLiteral("AdarshaLipiNormal"), 20);
    f.setFontItalic(true);
    // Plain text takes the cursor's current char format, here italic at 20 pt, which the checks
    // look for on the first character.
    c.setCharFormat(f);
    rtf::read(data, c);
    QCOMPARE(text(*doc), expected);
    // Rows that expect no text have no first character to check.
    if (!expected.isEmpty())
        verify(*doc, {"family=AdarshaLipiNormal:" + expected.left(1), "size=20:" + expected.left(1),
                      "italic=1:" + expected.left(1)});
}

void TstRtf::survivesMalformedInput_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("kept"); // text the document must still hold, in order

    // Rows with nothing to keep still test that reading ends, the document stays usable and
    // writing gives output.
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("missing closing braces")
        << QByteArray("{\\rtf1 {\\b abc {\\i def") << QStringLiteral("abcdef");
    QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 abc}} def}}}") << QStringLiteral("abc def");
    // Groups of 100 000 braces are tested nested and closed, left open and inside a skipped
    // destination.
    const QByteArray deep(100000, '{');
    const QByteArray shut(100000, '}');
    QTest::newRow("100 000 nested groups")
        << "{\\rtf1 a" + deep + "deep" + shut + "z}" << QStringLiteral("adeepz");
    QTest::newRow("100 000 open groups") << "{\\rtf1 a" + deep + "deep" << QStringLiteral("adeep");
    QTest::newRow("nested groups in a skipped destination")
        << "{\\rtf1 a{\\*\\x" + deep + shut + "}z}" << QStringLiteral("az");
    // A \bin count past the end of the data ends at the file's end and keeps the text before it.
    QTest::newRow("binary longer than the file")
        << QByteArray("{\\rtf1 before\\bin999999999 after}") << QStringLiteral("before");
    // A negative \bin count takes no bytes, so "b" stays text.
    QTest::newRow("negative binary") << QByteArray("{\\rtf1 a\\bin-5 b}") << QStringLiteral("ab");
    // Absurd picture sizes and scales must still give one object character between "a" and "b".
    QTest::newRow("absurd picture size")
        << QByteArray("{\\rtf1 a{\\pict\\pngblip\\picw999999999\\pich999999999"
                      "\\picwgoal999999999\\pichgoal-999999999\\picscalex99999 0123}b}")
        << QStringLiteral("a\uFFFCb");
    QTest::newRow("absurd numbers") << QByteArray(
        "{\\rtf1\\fs999999999\\f99999999999999\\cf-2147483648\\up999999999"
        "\\li99999999999999999999\\uc999999999 big\\u99999999999 x}")
                                    << QStringLiteral("big");
    // A control word of 100 000 letters is dropped as a whole, with its delimiting space.
    QTest::newRow("long control word")
        << "{\\rtf1 a\\" + QByteArray(100000, 'x') + " b}" << QStringLiteral("ab");
    // Data cut inside a hex escape or right after a backslash keeps the text before it.
    QTest::newRow("cut escapes") << QByteArray("{\\rtf1 ok\\'e") << QStringLiteral("ok");
    QTest::newRow("lone backslash") << QByteArray("{\\rtf1 ok\\") << QStringLiteral("ok");
    QTest::newRow("nul bytes") << QByteArray("{\\rtf1 a\0b}", 11) << QStringLiteral("ab");

    // A fixed seed gives the same random bytes on every run, so a failing row can be repeated.
    QRandomGenerator random(20240611);
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    for (char &ch : noise)
        ch = char(random.bounded(256));
    QTest::newRow("random bytes") << "{\\rtf1 hello " + noise << QStringLiteral("hello");
    QByteArray rtfNoise = "{\\rtf1 hello ";
    // Characters that matter in RTF, so the noise forms braces, escapes, hex digits and parts of
    // words such as \pict, \bin and \fs; sizeof minus one leaves out the terminating NUL.
    const char alphabet[] = "{}\\\\\\'0a9fbu-*pictbinfs ;";
    for (int i = 0; i < 64 * 1024; ++i)
        rtfNoise += alphabet[random.bounded(int(sizeof alphabet) - 1)];
    QTest::newRow("random control words") << rtfNoise << QStringLiteral("hello");
    // Data that is not RTF goes the plain-text way, and the letters "PNG" among its bytes must
    // survive.
    QTest::newRow("png file") << pngBytes(testImage()) << QStringLiteral("PNG");

    // Cut a real file at every 97th byte: every word the cut file holds whole is kept. The
    // words are the file's visible text, in order, written out by hand.
    const struct
    {
        const char *file;
        QStringList words;
    } cutFiles[] = {
        {"richedit.rtf",
         {"Ab", "bold", "italic", "under", "gone", "red", "green", "centre", "up", "down", "next", "tabbed",
          "one", "two", "hang", "sym"}},
        {"office.rtf",
         {"First", "quoted", "words", "and bold", "Bulleted item", "link text", "done", "named", "A1", "B1",
          "after picture"}},
    };
    for (const auto &cut : cutFiles) {
        const QByteArray file = readFile(dataDir() + cut.file);
        const std::vector<qsizetype> ends = wordEnds(file, cut.words);
        // Every word must be found in the whole file first, or the expected texts of the cut rows
        // would be short.
        QVERIFY2(ends.size() == size_t(cut.words.size()), cut.file);
        // Cuts at 97, 194 and so on; a word whose end lies at or before the cut is expected, so a
        // word ending at byte 150 is kept from the cut at 194 on.
        for (qsizetype at = 97; at < file.size(); at += 97) {
            QString kept;
            for (size_t i = 0; i < ends.size() && ends[i] <= at; ++i)
                kept += cut.words[qsizetype(i)];
            // The row gets the file's first at bytes and the kept words joined in order.
            QTest::addRow("%s cut at %lld", cut.file, qlonglong(at)) << file.left(at) << kept;
        }
    }
}

void TstRtf::survivesMalformedInput()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, kept);
    auto doc = load(data);
    const QString got = text(*doc);
    qsizetype from = 0;
    // kept is checked as a subsequence of characters, not a substring, so text the reader adds
    // between kept characters is allowed as long as the order holds.
    for (QChar ch : kept) {
        from = got.indexOf(ch, from);
        QVERIFY2(from >= 0, qPrintable(QStringLiteral("'%1' lost from '%2'").arg(kept, got.left(200))));
        ++from;
    }
    // The document may hold no more characters than the data has bytes, plus one.
    QVERIFY(got.size() <= data.size() + 1);
    // The document is usable afterwards.
    QTextCursor c(doc.get());
    // Typing at the end and writing again show the document is still in a usable state.
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("!"));
    QVERIFY(!rtf::write(*doc).isEmpty());
}

void TstRtf::otherReadersSeeSameText_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("outside"); // characters outside the code page
    // pandoc 2.17 reads a surrogate pair written as two \u as two replacement characters.
    QTest::newRow("pandoc") << QStringLiteral("pandoc") << QStringLiteral("\u0995\u0996 \u2211");
    QTest::newRow("LibreOffice") << QStringLiteral("soffice")
                                 << QStringLiteral("\u0995\u0996 \u2211") + QString::fromUcs4(U"\U0001F600");
}

void TstRtf::otherReadersSeeSameText()
{
    QFETCH(QString, tool);
    QFETCH(QString, outside);
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        QSKIP("not installed");

    // Every code page character, one paragraph per row of 16, some outside the code page.
    auto doc = newDocument();
    QTextCursor c(doc.get());
    const QString all = codePageCharacters();
    QStringList lines;
    for (qsizetype i = 0; i < all.size(); i += 16)
        lines << all.mid(i, 16).replace(u'\u00A0', u'_').replace(u'\u00AD', u'_');
    lines << outside;
    QTextCharFormat bold = charFormat();
    bold.setFontWeight(QFont::Bold);
    // Odd lines are bold, so the converters also meet formatting changes between paragraphs.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i)
            c.insertBlock();
        c.insertText(lines[i], i % 2 ? bold : charFormat());
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("doc.rtf"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(rtf::write(*doc));
    f.close();

    QByteArray out;
    if (tool == u"pandoc") {
        QVERIFY(runTool(program, {"-f", "rtf", "-t", "plain", "--wrap=none", file}, &out, 60000));
    } else {
        // The converter's user installation points into the temporary directory, and it writes a
        // UTF-8 text file next to the RTF file instead of to standard output.
        const QStringList args = {"-env:UserInstallation=file://" + dir.filePath(QStringLiteral("profile")),
                                  "--headless",
                                  "--convert-to",
                                  "txt:Text (encoded):UTF8",
                                  file,
                                  "--outdir",
                                  dir.path()};
        QVERIFY(runTool(program, args, &out, 120000));
        QFile txt(dir.filePath(QStringLiteral("doc.txt")));
        QVERIFY(txt.open(QIODevice::ReadOnly));
        out = txt.readAll();
    }
    QString got = QString::fromUtf8(out);
    // A byte order mark at the start of the converter's output is not text and is removed.
    got.remove(QChar(0xFEFF));
    // Compare characters only: the tools lay out paragraphs and escape markup their own way.
    QString expected = lines.join(QString());
    // Whitespace and characters the converters may add as markup or escapes are removed from both
    // strings before comparing.
    for (QString *s : {&got, &expected})
        s->remove(QRegularExpression(QStringLiteral("[\\s\\\\*_`#<>\\[\\]|~^-]")));
    // Finds the first position where the strings differ; comparing 20 characters from there shows
    // where they part, and equal strings compare two empty tails.
    qsizetype same = 0;
    while (same < got.size() && same < expected.size() && got[same] == expected[same])
        ++same;
    QCOMPARE(got.mid(same, 20), expected.mid(same, 20));
}

QTEST_MAIN(TstRtf)
#include "tst_rtf.moc"
