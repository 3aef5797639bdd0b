// The display font through the whole real path: fontconfig finds the stand-in in a private
// folder, DisplayFont::install() registers the fixed copy, and Qt lays out, draws and prints
// the document's code page characters. QUILLORA_FONT_CASE picks the case of this process:
// a stand-in flavour ("unicode", "symbol", "symbol-mac", "symbol-direct", "unusable") or
// "missing" (no such family on the machine).
//
// QUILLORA_TEST_WITHOUT_FIX=1 leaves install() out, to see which codes Qt alone gets wrong.

#include "codepage/cp1252.h"
#include "fonts/display_font.h"
#include "support/glyph_check.h"
#include "support/standin_font.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontDatabase>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <optional>

using glyphcheck::CharGlyphs;
using standin::Flavour;

namespace {

enum class Surface { Layout, Document };

const QString kFamily = QString::fromLatin1(DisplayFont::Family);

// Bytes 0x20-0xFF as the document holds them, 16 to a paragraph so a printed page fits them.
QStringList codeRows()
{
    QStringList rows;
    for (int row = 0x20; row <= 0xF0; row += 16) {
        QString text;
        for (int byte = row; byte < row + 16; ++byte)
            text += cp1252::toUnicode(uchar(byte));
        rows.append(text);
    }
    return rows;
}

// The codes whose printed glyph reads back as the code itself: those the stand-in maps, less
// the two spaces, which pdftotext trims or turns into plain spaces.
QStringList printedRows(Flavour flavour)
{
    QStringList rows(1);
    for (int byte = 0x21; byte <= 0xFF; ++byte) {
        if (byte == 0xA0 || standin::expectedGlyph(flavour, uchar(byte)) == 0)
            continue;
        if (rows.last().size() == 16)
            rows.append(QString());
        rows.last() += cp1252::toUnicode(uchar(byte));
    }
    return rows;
}

void fillDocument(QTextDocument &doc, const QStringList &rows)
{
    QTextCharFormat format;
    format.setFontFamilies({kFamily});
    format.setFontPointSize(12); // a pixel size prints microscopically
    QTextCursor cursor(&doc);
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(rows[i], format);
    }
}

QString hex(int byte)
{
    return QStringLiteral("0x%1").arg(byte, 2, 16, QLatin1Char('0'));
}

} // namespace

Q_DECLARE_METATYPE(Surface)

class TestDisplayFont : public QObject
{
    Q_OBJECT

public:
    explicit TestDisplayFont(std::optional<Flavour> flavour) : m_flavour(flavour) { }

private slots:
    void initTestCase();
    void installReportsTheFamilysState();
    void missingFontNoticeSaysHowToInstall();
    void eachCodeDrawsItsOwnGlyph_data();
    void eachCodeDrawsItsOwnGlyph();
    void printedPdfEmbedsOnlyTheDisplayFont();
    void fixSurvivesFontListReload();

private:
    bool drawsStandin() const { return m_flavour && *m_flavour != Flavour::Unusable; }

    std::optional<Flavour> m_flavour;
    std::optional<DisplayFont::Status> m_status;
    QList<CharGlyphs> m_layoutGlyphs; // by byte - 0x20
    QList<CharGlyphs> m_documentGlyphs; // by byte - 0x20
};

void TestDisplayFont::initTestCase()
{
    if (!m_flavour && QFontDatabase::hasFamily(kFamily))
        QSKIP("a font named AdarshaLipiNormal is installed on this machine");
    if (!qEnvironmentVariableIsSet("QUILLORA_TEST_WITHOUT_FIX"))
        m_status = DisplayFont::install();

    m_layoutGlyphs = glyphcheck::glyphIdsFor(codeRows().join(QString()), QFont(kFamily, 12));

    QTextDocument doc;
    fillDocument(doc, codeRows());
    doc.setTextWidth(10000);
    doc.documentLayout(); // glyphIdsFor() lays each block out
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        m_documentGlyphs += glyphcheck::glyphIdsFor(block);
}

void TestDisplayFont::installReportsTheFamilysState()
{
    if (!m_status)
        QSKIP("install() left out");
    if (!m_flavour) {
        QCOMPARE(*m_status, DisplayFont::Status::NotInstalled);
        QVERIFY(!DisplayFont::isAvailable());
    } else if (*m_flavour == Flavour::Unusable) {
        // The system's copy stays in use as it is.
        QCOMPARE(*m_status, DisplayFont::Status::Failed);
        QVERIFY(DisplayFont::isAvailable());
    } else {
        QCOMPARE(*m_status, DisplayFont::Status::Installed);
        QVERIFY(DisplayFont::isAvailable());
        QCOMPARE(DisplayFont::install(), DisplayFont::Status::Installed);
    }
}

void TestDisplayFont::missingFontNoticeSaysHowToInstall()
{
    const QString notice = DisplayFont::missingNotice();
    QVERIFY(notice.contains(QStringLiteral("\"AdarshaLipiNormal\"")));
    QVERIFY(notice.contains(QStringLiteral("Latin letters")));
    QVERIFY(notice.contains(QStringLiteral("~/.local/share/fonts")));
    QVERIFY(notice.contains(QStringLiteral("fc-cache -f")));
    QVERIFY(DisplayFont::missingStatusText().contains(kFamily));
}

void TestDisplayFont::eachCodeDrawsItsOwnGlyph_data()
{
    if (!drawsStandin())
        QSKIP("no usable stand-in in this run");
    QTest::addColumn<Surface>("surface");
    QTest::addColumn<int>("byte");
    for (auto [surface, name] :
         {std::pair{Surface::Layout, "layout"}, std::pair{Surface::Document, "document"}}) {
        for (int byte = 0x20; byte <= 0xFF; ++byte)
            QTest::addRow("%s %s U+%04X", name, qPrintable(hex(byte)),
                          cp1252::toUnicode(uchar(byte)).unicode())
                << surface << byte;
    }
}

// Glyph 0 is right only where the stand-in itself has nothing for the byte; even then it must
// be the display font's box, not a glyph taken from another font.
void TestDisplayFont::eachCodeDrawsItsOwnGlyph()
{
    QFETCH(Surface, surface);
    QFETCH(int, byte);
    const QList<CharGlyphs> &all = surface == Surface::Layout ? m_layoutGlyphs : m_documentGlyphs;
    QCOMPARE(all.size(), 0x100 - 0x20);
    const CharGlyphs got = all[byte - 0x20];
    const CharGlyphs want{{kFamily, quint32(standin::expectedGlyph(*m_flavour, uchar(byte)))}};
    QVERIFY2(
        got == want,
        qPrintable(
            QStringLiteral("drew %1, want %2").arg(glyphcheck::describe(got), glyphcheck::describe(want))));
}

void TestDisplayFont::printedPdfEmbedsOnlyTheDisplayFont()
{
    if (!drawsStandin())
        QSKIP("no usable stand-in in this run");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("codes.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QTextDocument doc;
        doc.setDefaultFont(QFont(kFamily, 12)); // the page number too
        fillDocument(doc, printedRows(*m_flavour));
        doc.print(&printer);
    }
    QProcess pdffonts;
    pdffonts.start(QStringLiteral("pdffonts"), {pdf});
    QVERIFY(pdffonts.waitForFinished());
    const QStringList lines =
        QString::fromUtf8(pdffonts.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == 3, qPrintable(lines.join(QLatin1Char('\n')))); // header, rule, font
    QVERIFY2(lines[2].contains(kFamily), qPrintable(lines[2]));
    QVERIFY2(lines[2].contains(QStringLiteral(" yes ")), qPrintable(lines[2])); // embedded

    // The PDF maps each glyph back to the first character our cmap gives it, so reading the
    // text back shows which glyph was printed at each place.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished());
    const QStringList printed = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\n'));
    const QStringList rows = printedRows(*m_flavour);
    QVERIFY(printed.size() >= rows.size());
    QStringList wrong;
    for (int r = 0; r < rows.size(); ++r) {
        if (printed[r] != rows[r])
            wrong.append(QStringLiteral("printed %1 for %2").arg(printed[r], rows[r]));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

// Adding or removing any application font makes Qt reload its font list; the fixed copy must
// still win over the system's.
void TestDisplayFont::fixSurvivesFontListReload()
{
    if (!drawsStandin() || !m_status)
        QSKIP("no fixed stand-in in this run");
    const int id = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/lohit-bengali/Lohit-Bengali.ttf"));
    QVERIFY(id >= 0);
    QVERIFY(QFontDatabase::removeApplicationFont(id));

    const QList<CharGlyphs> glyphs = glyphcheck::glyphIdsFor(codeRows().join(QString()), QFont(kFamily, 12));
    QCOMPARE(glyphs.size(), 0x100 - 0x20);
    QStringList wrong;
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        const CharGlyphs want{{kFamily, quint32(standin::expectedGlyph(*m_flavour, uchar(byte)))}};
        if (glyphs[byte - 0x20] != want)
            wrong.append(hex(byte) + QLatin1Char(' ') + glyphcheck::describe(glyphs[byte - 0x20]));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

int main(int argc, char *argv[])
{
    return standin::runForFontCase<TestDisplayFont, QApplication>(argc, argv);
}

#include "tst_display_font.moc"
