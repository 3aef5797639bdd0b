// A document opened from a file that is not RTF is written back as that file held it: same
// encoding, same line ends; and what plain text cannot keep is noticed before it is lost.

#include "document/document.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

namespace {

// Returns an empty array when the file cannot be opened, so a save that wrote nothing compares
// against the expected bytes instead of failing here.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Inserts at the very end with the document's default character format, so the typed text carries
// no formatting that plain text would have to drop.
void appendText(Document &d, const QString &text)
{
    QTextCursor c(d.textDocument());
    c.movePosition(QTextCursor::End);
    c.insertText(text, d.defaultCharFormat());
}

// Yields every byte from 0x20 through 0xFF, 224 in all, with CR LF after each byte ending in F
// (0x2F, 0x3F, … 0xFF). That gives 14 lines of 16 bytes, each closed by CR LF, so every high byte
// has to come back unchanged.
QByteArray allBytesInLines()
{
    QByteArray out;
    for (int b = 0x20; b <= 0xFF; ++b) {
        out += char(b);
        if (b % 16 == 15)
            out += "\r\n";
    }
    return out;
}

} // namespace

class TestPlainText : public QObject
{
    Q_OBJECT

private slots:
    void writtenBackAsRead_data();
    void writtenBackAsRead();
    void rtfStaysRtf();
    void whatPlainTextLoses_data();
    void whatPlainTextLoses();
};

// Each row gives the bytes loaded, text typed at the end, and the exact bytes expected on disk.
// The row names state the encoding and line end that the typed text has to follow.
void TestPlainText::writtenBackAsRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("typedAtEnd");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("code page, CR LF, untouched") << allBytesInLines() << QString() << allBytesInLines();
    // The typed è is written as the single byte 0xE8, in the same encoding the file was read in,
    // and not as UTF-8.
    QTest::newRow("code page, CR LF") << QByteArray("Amar \xE8\r\nsecond\r\n") << QStringLiteral("\u00E8X")
                                      << QByteArray("Amar \xE8\r\nsecond\r\n\xE8X");
    // In a UTF-8 file with LF line ends, é is written as C3 A9 and the typed line break stays a
    // bare LF.
    QTest::newRow("UTF-8, LF") << QByteArray("one\ntwo") << QStringLiteral("\u00E9\n3")
                               << QByteArray("one\ntwo\xC3\xA9\n3");
    // The byte order mark stays at the front and U+0986 is written as the three UTF-8 bytes E0 A6
    // 86.
    QTest::newRow("UTF-8 with BOM, CR LF") << QByteArray("\xEF\xBB\xBFone\r\n") << QStringLiteral("\u0986")
                                           << QByteArray("\xEF\xBB\xBFone\r\n\xE0\xA6\x86");
    // The only line end in the file is a lone CR, so the typed break is written as CR as well.
    QTest::newRow("lone CR") << QByteArray("a\rb") << QStringLiteral("\nc") << QByteArray("a\rb\rc");
    // A file with no line break at all gets CR LF for a break typed into it.
    QTest::newRow("no line break: CR LF")
        << QByteArray("alone") << QStringLiteral("\nnext") << QByteArray("alone\r\nnext");
    // The literal is split after \x0B because otherwise the following c would be read as another
    // hex digit of the escape.
    QTest::newRow("tab and soft break") << QByteArray("a\tb\x0B"
                                                      "c")
                                        << QString()
                                        << QByteArray("a\tb\x0B"
                                                      "c");
    // Even an empty file is treated as plain text, and it saves as nothing but the typed byte.
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("x") << QByteArray("x");
}

void TestPlainText::writtenBackAsRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, typedAtEnd);
    QFETCH(QByteArray, saved);
    Document d(1);
    d.setContent(file);
    // The format comes from the content read, not from the .txt name used at save.
    QCOMPARE(d.fileFormat(), Document::FileFormat::PlainText);
    appendText(d, typedAtEnd);
    // Text typed in the default format gives plain text nothing to lose.
    QVERIFY(!d.savingLosesSomething());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QString why;
    // On failure, why holds the reason, and it becomes the failure message.
    QVERIFY2(d.save(path, &why), qPrintable(why));
    QCOMPARE(readAll(path), saved);
}

void TestPlainText::rtfStaysRtf()
{
    Document d(1);
    d.setContent("{\\rtf1\\ansi plain words}");
    QCOMPARE(d.fileFormat(), Document::FileFormat::Rtf);
    // Asking for plain text is ignored when the document was read as RTF, as the next compare
    // checks.
    d.setFileFormat(Document::FileFormat::PlainText); // no plain text file behind it
    QCOMPARE(d.fileFormat(), Document::FileFormat::Rtf);
    QTemporaryDir dir;
    // Even under a .txt name the saved bytes are RTF, so the file name does not choose the format.
    QVERIFY(d.save(dir.filePath(QStringLiteral("a.txt"))));
    QVERIFY(readAll(dir.filePath(QStringLiteral("a.txt"))).startsWith("{\\rtf1"));

    // A document that never read any content starts out as RTF.
    Document fresh(2);
    QCOMPARE(fresh.fileFormat(), Document::FileFormat::Rtf);
}

void TestPlainText::whatPlainTextLoses_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("loses");
    // Both files hold the same text and differ only in how é is encoded: one byte in the code
    // page, two in UTF-8.
    const QByteArray cp1252("caf\xE9 au lait\r\nsecond line\r\n");
    const QByteArray utf8("caf\xC3\xA9 au lait\r\nsecond line\r\n");
    QTest::newRow("typed text") << cp1252 << "type" << false;
    QTest::newRow("bold") << cp1252 << "bold" << true;
    QTest::newRow("another font") << cp1252 << "font" << true;
    QTest::newRow("another size") << cp1252 << "size" << true;
    QTest::newRow("red") << cp1252 << "red" << true;
    // A foreground of plain black, as a font dialog reports it, is not counted as formatting.
    QTest::newRow("black, as the font dialog gives it") << cp1252 << "black" << false;
    // Blue with an underline (set below) is likewise not reported as something plain text loses.
    QTest::newRow("an address's look") << cp1252 << "address" << false;
    QTest::newRow("centred paragraph") << cp1252 << "centre" << true;
    QTest::newRow("bullet") << cp1252 << "bullet" << true;
    QTest::newRow("picture") << cp1252 << "picture" << true;
    // Bengali cannot be held by a code-page file, so the check reports a loss. The UTF-8 row below
    // holds it without loss.
    QTest::newRow("Bengali in a code page file") << cp1252 << "bengali" << true;
    QTest::newRow("Bengali in a UTF-8 file") << utf8 << "bengali" << false;
}

void TestPlainText::whatPlainTextLoses()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, change);
    QFETCH(bool, loses);
    Document d(1);
    d.setContent(file);
    QTextCursor c(d.textDocument());
    c.setPosition(0);
    // Selects the first four characters, "café", in both files. Every change below acts on this
    // stretch.
    c.setPosition(4, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    if (change == QLatin1String("type")) {
        c.insertText(QStringLiteral("tea"), d.defaultCharFormat());
    } else if (change == QLatin1String("bold")) {
        f.setFontWeight(QFont::Bold);
    } else if (change == QLatin1String("font")) {
        f.setFontFamilies({QStringLiteral("DejaVu Serif")});
    } else if (change == QLatin1String("size")) {
        f.setFontPointSize(24);
    } else if (change == QLatin1String("red")) {
        f.setForeground(QColor(Qt::red));
    } else if (change == QLatin1String("black")) {
        f.setForeground(QColor(Qt::black));
    } else if (change == QLatin1String("address")) {
        f.setForeground(QColor(0, 0, 255));
        f.setFontUnderline(true);
    } else if (change == QLatin1String("centre")) {
        c.mergeBlockFormat(centred);
    } else if (change == QLatin1String("bullet")) {
        c.createList(QTextListFormat::ListDisc);
    } else if (change == QLatin1String("picture")) {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::green);
        // The image is registered under the name "pic" so that the image format inserted below can
        // refer to it by that name.
        d.textDocument()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic")), img);
        QTextImageFormat image;
        image.setName(QStringLiteral("pic"));
        c.insertImage(image);
    } else if (change == QLatin1String("bengali")) {
        c.insertText(QStringLiteral("\u0986\u09AE\u09BE\u09B0"), d.defaultCharFormat());
    }
    if (f.propertyCount() > 0)
        c.mergeCharFormat(f);
    QCOMPARE(d.savingLosesSomething(), loses);
    // After one acceptLoss the same document no longer reports a loss, so the question is asked
    // only once.
    if (loses) {
        d.acceptLoss(); // asked once
        QVERIFY(!d.savingLosesSomething());
    }
}

QTEST_MAIN(TestPlainText)
#include "tst_plain_text.moc"
