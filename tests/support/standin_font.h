#pragma once

// Stand-ins for the legacy display font "AdarshaLipiNormal", built at test time from Lohit
// Bengali outlines by make_standin_font.py, and made visible to fontconfig in a private folder.
//
// Fontconfig reads its configuration once, so the stand-in must be set up in main() before the
// Q(Gui)Application exists; QUILLORA_STANDIN_FONT_TEST_MAIN does that.

#include <QString>
#include <QStringView>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <optional>

namespace standin {

// The cmap flavours legacy fonts ship, each of which Qt alone draws wrongly somewhere.
enum class Flavour {
    Unicode, // only (3,1) by code page 1252 code point; 0x81 0x8D 0x8F 0x90 0x9D unmapped
    Symbol, // only (3,0) at U+F000 + byte
    SymbolMac, // (1,0) Mac Roman plus (3,0) at U+F000 + byte
    SymbolDirect, // only (3,0) at the bare byte
    Unusable, // maps no code page character: DisplayFont cannot fix it and must say so
};

// The names make_standin_font.py takes: "unicode", "symbol", "symbol-mac", "symbol-direct",
// "unusable".
QString flavourName(Flavour flavour);
std::optional<Flavour> flavourFromName(QStringView name);

// The stand-in's own glyph for `byte`: byte - 0x1F, or 0 where the flavour's cmap leaves the
// byte unmapped (the five undefined bytes of the Unicode flavour, every byte of Unusable).
int expectedGlyph(Flavour flavour, unsigned char byte);

struct Font
{
    Flavour flavour = Flavour::Symbol;
    QString file; // the .ttf
    QString fontsConf; // the system configuration plus the stand-in's folder
    std::array<int, 256> glyphOfByte{}; // as the builder recorded it; 0 = unmapped
};

// Builds the stand-in into `dir`/fonts and writes `dir`/fonts.conf. Checks that the recorded
// glyphs agree with expectedGlyph(). Works before any application object exists.
std::optional<Font> build(const QString &dir, Flavour flavour, QString *error = nullptr);

// Points fontconfig at `font.fontsConf` (FONTCONFIG_FILE); only before the application exists.
void activate(const Font &font);

// For main(): builds and activates a stand-in in a temporary folder that lives as long as this.
class Setup
{
public:
    explicit Setup(Flavour flavour);
    bool ok() const { return m_font.has_value(); }
    QString error() const { return m_error; }
    const Font &font() const { return *m_font; }

private:
    QTemporaryDir m_dir;
    std::optional<Font> m_font;
    QString m_error;
};

} // namespace standin

// main() for a Qt Test object built from this process's font case, QUILLORA_FONT_CASE: "missing"
// (no display font at all) or a flavour name, whose stand-in is set up before the application.
namespace standin {

template<typename Test, typename Application>
int runForFontCase(int argc, char *argv[])
{
    const QString fontCase = qEnvironmentVariable("QUILLORA_FONT_CASE", QStringLiteral("missing"));
    const std::optional<standin::Flavour> flavour = standin::flavourFromName(fontCase);
    if (!flavour && fontCase != QLatin1String("missing")) {
        qCritical("unknown QUILLORA_FONT_CASE %s", qPrintable(fontCase));
        return 2;
    }
    std::optional<standin::Setup> setup;
    if (flavour) {
        setup.emplace(*flavour);
        if (!setup->ok()) {
            qCritical("stand-in font: %s", qPrintable(setup->error()));
            return 1;
        }
    }
    Application app(argc, argv);
    Test test(flavour);
    return QTest::qExec(&test, argc, argv);
}

} // namespace standin

// main() for a Qt Test object whose application sees the stand-in of `flavour` as the installed
// "AdarshaLipiNormal". The test still calls DisplayFont::install() itself, as the program does.
#define QUILLORA_STANDIN_FONT_TEST_MAIN(TestObject, Application, flavour) \
    int main(int argc, char *argv[]) \
    { \
        standin::Setup standinSetup(flavour); \
        if (!standinSetup.ok()) { \
            qCritical("stand-in font: %s", qPrintable(standinSetup.error())); \
            return 1; \
        } \
        Application app(argc, argv); \
        QTEST_SET_MAIN_SOURCE_PATH \
        TestObject tc; \
        return QTest::qExec(&tc, argc, argv); \
    }
