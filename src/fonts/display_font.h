#pragma once

#include <QByteArray>
#include <QString>

// The legacy display font draws each code page 1252 character of the document as a Bengali
// glyph. Qt alone picks wrong glyphs for such fonts (boxes for U+2026 and friends in symbol
// fonts, Mac cmaps winning over symbol ones, a hidden soft hyphen, fallback to other fonts),
// so at start-up we load a copy of the font whose cmap answers every character the way the
// font's maker meant, under the same family name.
class DisplayFont
{
public:
    static constexpr const char *Family = "AdarshaLipiNormal";

    enum class Status {
        Installed, // the fixed copy is registered and wins the family's matches
        NotInstalled, // fontconfig has no font of the family
        Failed, // a file of the family could not be read or fixed; Qt uses it as is
    };

    // The font with a new cmap for bytes 0x20-0xFF: (3,1) by code page 1252 code point and
    // (3,0) by U+F000 + byte, each drawing the glyph the old cmaps meant for that byte.
    // Empty on data that is not a usable TrueType/OpenType font, with a reason in `error`.
    static QByteArray patchCmap(const QByteArray &fontData, QString *error = nullptr);

    // Finds the family's files through fontconfig, fixes them and registers the results as
    // application fonts. Call once, after the QGuiApplication exists and before the family
    // is first drawn (Qt caches font engines). Later calls return the first result.
    static Status install();

    // True when text in the family is drawn with the family itself, not a substitute.
    static bool isAvailable();

    // The one-time start-up message when the family is not installed.
    static QString missingNotice();
    // The short notice the status bar keeps meanwhile.
    static QString missingStatusText();
};
