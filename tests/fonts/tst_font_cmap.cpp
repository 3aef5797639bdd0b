// The cmap rewrite, checked through Qt's own reading of the result (QRawFont), without
// fontconfig: every flavour of legacy cmap must come out answering every byte with its glyph,
// and no damaged file may crash it.

#include "codepage/cp1252.h"
#include "fonts/display_font.h"
#include "support/standin_font.h"

#include <QFile>
#include <QRawFont>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <functional>
#include <map>

using standin::Flavour;

// Lets Flavour serve as a QTest data column.
Q_DECLARE_METATYPE(Flavour)

namespace {

// Offset of the table directory record for `tag`, or -1.
qsizetype tableRecord(const QByteArray &font, const char *tag)
{
    // The sfnt header keeps the table count as a big-endian 16-bit value at offset 4. The 16-byte
    // directory records follow from offset 12, each starting with its 4-byte tag. Only the
    // well-formed built fonts are passed in here.
    const int count = qFromBigEndian<quint16>(font.constData() + 4);
    for (int i = 0; i < count; ++i)
        if (font.mid(12 + 16 * i, 4) == tag)
            return 12 + 16 * i;
    return -1;
}

quint32 u32At(const QByteArray &data, qsizetype at)
{
    // The four bytes from `at` must lie inside the data.
    return qFromBigEndian<quint32>(data.constData() + at);
}

void setU16(QByteArray &data, qsizetype at, quint16 v)
{
    // Writes in place in big-endian order, the byte order font tables use.
    qToBigEndian(v, data.data() + at);
}
void setU32(QByteArray &data, qsizetype at, quint32 v)
{
    qToBigEndian(v, data.data() + at);
}

} // namespace

class TestFontCmap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyByteDrawsItsGlyphAfterPatching_data();
    void everyByteDrawsItsGlyphAfterPatching();
    void damagedFontsAreRejected_data();
    void damagedFontsAreRejected();
    void damagedFontsNeverCrash();

private:
    // Holds the built font files for the whole run; their bytes are kept in memory below.
    QTemporaryDir m_dir;
    // Unpatched bytes of each flavour's built font, filled once by initTestCase().
    std::map<Flavour, QByteArray> m_fonts;
};

void TestFontCmap::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (Flavour f :
         {Flavour::Unicode, Flavour::Symbol, Flavour::SymbolMac, Flavour::SymbolDirect, Flavour::Unusable}) {
        QString error;
        // On failure build() leaves the reason in `error`, which becomes the failure message.
        const auto font = standin::build(m_dir.filePath(standin::flavourName(f)), f, &error);
        QVERIFY2(font, qPrintable(error));
        QFile file(font->file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_fonts[f] = file.readAll();
    }
}

void TestFontCmap::everyByteDrawsItsGlyphAfterPatching_data()
{
    QTest::addColumn<Flavour>("flavour");
    for (Flavour f : {Flavour::Unicode, Flavour::Symbol, Flavour::SymbolMac, Flavour::SymbolDirect})
        QTest::newRow(qPrintable(standin::flavourName(f))) << f;
}

// Both keys the new cmap promises: the code page character the document holds, and U+F000 +
// byte that symbol-font text elsewhere uses.
void TestFontCmap::everyByteDrawsItsGlyphAfterPatching()
{
    QFETCH(Flavour, flavour);
    QString error;
    // patchCmap() signals failure with an empty result and a reason in `error`.
    const QByteArray patched = DisplayFont::patchCmap(m_fonts.at(flavour), &error);
    QVERIFY2(!patched.isEmpty(), qPrintable(error));
    const QRawFont raw(patched, 12);
    QVERIFY(raw.isValid());
    QCOMPARE(raw.familyName(), QString::fromLatin1(DisplayFont::Family));

    QStringList wrong;
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        const int want = standin::expectedGlyph(flavour, uchar(byte));
        // For byte 0x41, the second key is U+F041.
        const QString keys[] = {QString(cp1252::toUnicode(uchar(byte))), QString(QChar(0xF000 + byte))};
        for (const QString &key : keys) {
            const auto got = raw.glyphIndexesForString(key);
            if (got.size() != 1 || int(got[0]) != want)
                wrong.append(QStringLiteral("0x%1 as U+%2: glyph %3, want %4")
                                 .arg(byte, 2, 16)
                                 .arg(key[0].unicode(), 4, 16, QLatin1Char('0'))
                                 .arg(got.value(0))
                                 .arg(want));
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

void TestFontCmap::damagedFontsAreRejected_data()
{
    QTest::addColumn<QByteArray>("font");

    const QByteArray good = m_fonts.at(Flavour::SymbolMac);
    const qsizetype cmap = tableRecord(good, "cmap");
    const qsizetype maxp = tableRecord(good, "maxp");
    QVERIFY(cmap > 0 && maxp > 0);
    // Within a directory record, offset 8 holds the table's offset and offset 12 its length.
    const qsizetype cmapAt = u32At(good, cmap + 8);
    const int numTables = qFromBigEndian<quint16>(good.constData() + 4);

    const auto damaged = [&](const char *name, const std::function<void(QByteArray &)> &edit) {
        QByteArray font = good;
        edit(font);
        QTest::newRow(name) << font;
    };
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("AdarshaLipiNormal is not a font file");
    QTest::newRow("header only") << good.left(12);
    // One byte short of the records that the table count promises.
    QTest::newRow("directory cut short") << good.left(12 + 16 * numTables - 1);
    // Replacing the sfnt version with "ttcf" makes the file claim to be a collection.
    QTest::newRow("collection") << (QByteArray("ttcf") + good.mid(4));
    QTest::newRow("Unicode font without the code page") << m_fonts.at(Flavour::Unusable);
    damaged("no cmap table", [&](QByteArray &f) { f.replace(cmap, 4, "cmaq"); });
    damaged("no maxp table", [&](QByteArray &f) { f.replace(maxp, 4, "maxq"); });
    // The cmap offset is set to the file's size, so the table would start exactly at the end.
    damaged("cmap past the end", [&](QByteArray &f) { setU32(f, cmap + 8, quint32(f.size())); });
    // Offset plus length wraps past 2^32 when taken as a 32-bit sum.
    damaged("cmap length overflows", [&](QByteArray &f) { setU32(f, cmap + 12, 0xFFFFFFF0u); });
    damaged("subtables point past the cmap", [&](QByteArray &f) {
        // Encoding records are 8 bytes each and start after the 4-byte cmap header; the subtable
        // offset sits at +4 within a record. The first two records are edited.
        for (int i = 0; i < 2; ++i)
            setU32(f, cmapAt + 4 + 8 * i + 4, 0xFFFFFF00u);
    });
    damaged("unknown subtable formats", [&](QByteArray &f) {
        // A subtable's first 16 bits are its format.
        for (int i = 0; i < 2; ++i)
            setU16(f, cmapAt + u32At(f, cmapAt + 4 + 8 * i + 4), 99);
    });
    // numGlyphs is maxp's 16-bit field at offset 4; setting it to 1 puts the cmap's glyph ids past
    // the count.
    damaged("glyph ids beyond the glyph count", [&](QByteArray &f) { setU16(f, u32At(f, maxp + 8) + 4, 1); });
}

void TestFontCmap::damagedFontsAreRejected()
{
    QFETCH(QByteArray, font);
    QString error;
    QVERIFY(DisplayFont::patchCmap(font, &error).isEmpty());
    // A rejection must also give a reason.
    QVERIFY(!error.isEmpty());
}

// A cut anywhere, or any 16-bit field of the cmap set to its largest value (counts, lengths,
// offsets, segment bounds), gives either an error or a font Qt reads; it never reads outside
// the data.
void TestFontCmap::damagedFontsNeverCrash()
{
    const QByteArray good = m_fonts.at(Flavour::SymbolMac);
    const qsizetype cmapAt = u32At(good, tableRecord(good, "cmap") + 8);
    const qsizetype cmapEnd = cmapAt + u32At(good, tableRecord(good, "cmap") + 12);
    const auto check = [](const QByteArray &font, const QString &what) {
        QString error;
        const QByteArray patched = DisplayFont::patchCmap(font, &error);
        if (patched.isEmpty())
            QVERIFY2(!error.isEmpty(), qPrintable(what));
        else
            QVERIFY2(QRawFont(patched, 12).isValid(), qPrintable(what));
    };
    // Every length is tried up to the end of the cmap, then every 509th byte for the rest of the
    // file.
    for (qsizetype length = 0; length < good.size(); length += (length < cmapEnd ? 1 : 509)) {
        check(good.left(length), QStringLiteral("cut at %1").arg(length));
        // QVERIFY2 inside the lambda returns only from the lambda, so this stops the loop at the
        // first failure.
        if (QTest::currentTestFailed())
            return;
    }
    // Each 16-bit position from the start of the cmap to its end is set in turn, on a fresh copy
    // of the font.
    for (qsizetype at = cmapAt; at + 2 <= cmapEnd; at += 2) {
        QByteArray font = good;
        setU16(font, at, 0xFFFF);
        check(font, QStringLiteral("0xFFFF at %1").arg(at));
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(TestFontCmap)
#include "tst_font_cmap.moc"
