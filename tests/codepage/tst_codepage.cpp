// Plain-text files as characters: which encoding a file is read in, and writing the text back in
// that encoding.

#include "codepage/text_decoding.h"

#include <QtTest>

using codepage::TextEncoding;

class TestCodepage : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void encodeGivesTheBytesBack_data();
    void encodeGivesTheBytesBack();
};

// Each _data slot fills a table of named rows, and QtTest runs the slot of the same name once per
// row, reading the columns back with QFETCH.
void TestCodepage::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::newRow("ascii") << QByteArray("abc\r\n") << QStringLiteral("abc\r\n") << TextEncoding::Utf8;
    QTest::newRow("utf-8") << QByteArray("\xE2\x80\xA6") << QString::fromUtf16(u"\u2026")
                           << TextEncoding::Utf8;
    // A leading byte-order mark is not part of the text; it is reported as Utf8WithBom so that
    // encodeText can write it back.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFz\xC3\xA8") << QString::fromUtf16(u"z\u00E8")
                                     << TextEncoding::Utf8WithBom;
    QTest::newRow("lone high byte is code page 1252")
        << QByteArray("\xE8") << QString::fromUtf16(u"\u00E8") << TextEncoding::Cp1252;
    QTest::newRow("0x85 is the ellipsis")
        << QByteArray("a\x85") << QString::fromUtf16(u"a\u2026") << TextEncoding::Cp1252;
    // One invalid byte anywhere sends the whole input to code page 1252, so even the valid leading
    // sequence comes out as three separate characters.
    QTest::newRow("broken utf-8 is read whole as code page 1252")
        << QByteArray("\xE2\x80\xA6\xE8") << QString::fromUtf16(u"\u00E2\u20AC\u00A6\u00E8")
        << TextEncoding::Cp1252;
    // Empty input gives empty text and counts as plain UTF-8.
    QTest::newRow("empty") << QByteArray() << QString() << TextEncoding::Utf8;
}

void TestCodepage::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    // TextEncoding(-1) is no real encoding, so the check below passes only if decodeText writes
    // the encoding it chose into `used`.
    TextEncoding used = TextEncoding(-1);
    QCOMPARE(codepage::decodeText(bytes, &used), text);
    QCOMPARE(used, encoding);
}

void TestCodepage::encodeGivesTheBytesBack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The bytes 0x01 to 0xFF in order, 255 in all; this is not valid UTF-8, so the round trip goes
    // through code page 1252 and must give back every one of these bytes.
    QTest::newRow("every code page byte") << [] {
        QByteArray all;
        for (int b = 0x01; b <= 0xFF; ++b)
            all += char(b);
        return all;
    }();
    QTest::newRow("utf-8") << QByteArray("\xE0\xA6\x86 x");
    QTest::newRow("utf-8 with byte order mark") << QByteArray("\xEF\xBB\xBF\xE2\x80\xA6");
}

void TestCodepage::encodeGivesTheBytesBack()
{
    QFETCH(QByteArray, bytes);
    TextEncoding used;
    const QString text = codepage::decodeText(bytes, &used);
    // Encoding with the encoding that decoding reported must reproduce the input exactly,
    // including a byte-order mark when one was read.
    QCOMPARE(codepage::encodeText(text, used), bytes);
}

QTEST_MAIN(TestCodepage)
#include "tst_codepage.moc"
