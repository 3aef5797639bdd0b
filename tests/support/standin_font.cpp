/*
 * Builds a test font with a Python script into a given folder, checks the byte-to-glyph map the
 * script leaves beside it against expectedGlyph(), and writes a fontconfig file that adds the font
 * folder to the system configuration. build() does this work and reports any failure through an
 * optional error string. activate() then exports that file through FONTCONFIG_FILE, and Setup runs
 * both steps inside a temporary folder it owns. activate() has to run before any application
 * object exists, because fontconfig reads its configuration only once.
 */
#include "support/standin_font.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace standin {
namespace {

constexpr auto kPython = "/usr/bin/python3"; // the one with python3-fonttools

// Stores the message only when the caller passed an error pointer. build() ignores the false
// result and returns std::nullopt itself.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

bool isUndefinedInCodePage(unsigned char byte)
{
    // These are the five bytes that the Unicode flavour leaves out of its cmap, and
    // expectedGlyph() maps them to glyph 0.
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

QString fontsConfText(const QString &fontsDir, const QString &cacheDir)
{
    // Includes the system configuration first, with ignore_missing so that a host without it still
    // works, then adds the font and cache folders. The paths are escaped because they go into XML
    // text.
    return QStringLiteral("<?xml version=\"1.0\"?>\n"
                          "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                          "<fontconfig>\n"
                          "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                          "  <dir>%1</dir>\n"
                          "  <cachedir>%2</cachedir>\n"
                          "</fontconfig>\n")
        .arg(fontsDir.toHtmlEscaped(), cacheDir.toHtmlEscaped());
}

} // namespace

QString flavourName(Flavour flavour)
{
    switch (flavour) {
    case Flavour::Unicode:
        return QStringLiteral("unicode");
    case Flavour::Symbol:
        return QStringLiteral("symbol");
    case Flavour::SymbolMac:
        return QStringLiteral("symbol-mac");
    case Flavour::SymbolDirect:
        return QStringLiteral("symbol-direct");
    case Flavour::Unusable:
        return QStringLiteral("unusable");
    }
    // Reached only for a value outside the enumerators. flavourFromName() never matches this empty
    // result, because it compares only against the five real names.
    return {};
}

std::optional<Flavour> flavourFromName(QStringView name)
{
    // Inverts flavourName() by trying all five flavours in turn. Any other name, "missing"
    // included, gives std::nullopt.
    for (Flavour f :
         {Flavour::Unicode, Flavour::Symbol, Flavour::SymbolMac, Flavour::SymbolDirect, Flavour::Unusable})
        if (name == flavourName(f))
            return f;
    return std::nullopt;
}

int expectedGlyph(Flavour flavour, unsigned char byte)
{
    // Byte 0x20 gives glyph 1 and 0x41 gives 0x22. Every byte below 0x20 gives 0.
    if (byte < 0x20 || flavour == Flavour::Unusable
        || (flavour == Flavour::Unicode && isUndefinedInCodePage(byte)))
        return 0;
    return byte - 0x1F;
}

std::optional<Font> build(const QString &dir, Flavour flavour, QString *error)
{
    const QString fontsDir = dir + QStringLiteral("/fonts");
    if (!QDir().mkpath(fontsDir) || !QDir().mkpath(dir + QStringLiteral("/cache"))) {
        fail(error, QStringLiteral("cannot create folders in ") + dir);
        return std::nullopt;
    }
    Font font;
    font.flavour = flavour;
    font.file = fontsDir + QStringLiteral("/AdarshaLipiNormal.ttf");

    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QString::fromLatin1(kPython),
                 {QStringLiteral(QUILLORA_STANDIN_SCRIPT), flavourName(flavour), font.file});
    // The output channels are merged, so the error text also carries the script's stderr. A run
    // longer than 60 s, a crash or a non-zero exit code all make the build fail.
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit
        || python.exitCode() != 0) {
        fail(error, QStringLiteral("make_standin_font.py failed: ") + QString::fromLocal8Bit(python.readAll())
                        + python.errorString());
        return std::nullopt;
    }

    QFile json(fontsDir + QStringLiteral("/AdarshaLipiNormal.json"));
    if (!json.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("no glyph map beside the stand-in"));
        return std::nullopt;
    }
    const QJsonObject map = QJsonDocument::fromJson(json.readAll()).object();
    for (auto it = map.begin(); it != map.end(); ++it) {
        bool ok = false;
        // Keys are hexadecimal byte values. Non-numeric or out-of-range keys are skipped, and any
        // byte the map leaves out stays 0 from the value-initialised array.
        const int byte = it.key().toInt(&ok, 16);
        if (ok && byte >= 0 && byte < 256)
            font.glyphOfByte[byte] = it.value().toInt();
    }
    // All 256 bytes must agree, so a byte missing from the map passes only where expectedGlyph()
    // also gives 0.
    for (int byte = 0; byte < 256; ++byte) {
        if (font.glyphOfByte[byte] != expectedGlyph(flavour, uchar(byte))) {
            fail(error, QStringLiteral("stand-in glyph map disagrees at byte %1").arg(byte, 0, 16));
            return std::nullopt;
        }
    }

    font.fontsConf = dir + QStringLiteral("/fonts.conf");
    QFile conf(font.fontsConf);
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || conf.write(fontsConfText(fontsDir, dir + QStringLiteral("/cache")).toUtf8()) < 0) {
        fail(error, QStringLiteral("cannot write ") + font.fontsConf);
        return std::nullopt;
    }
    return font;
}

void activate(const Font &font)
{
    qputenv("FONTCONFIG_FILE", QFile::encodeName(font.fontsConf));
}

Setup::Setup(Flavour flavour)
{
    // QTemporaryDir creates its folder when it is constructed. If that failed, nothing is built
    // and ok() stays false.
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    // The folder goes away with m_dir when Setup is destroyed, so Setup must outlive the
    // application that uses the font.
    m_font = build(m_dir.path(), flavour, &m_error);
    if (m_font)
        activate(*m_font);
}

} // namespace standin
