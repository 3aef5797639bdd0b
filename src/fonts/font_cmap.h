#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

// Reading and rewriting the character map of a TrueType/OpenType file, kept apart from Qt's
// font machinery: FreeType lets a Mac cmap shadow the Windows ones, so we read the tables
// ourselves. Every read is bounded; bad data gives an error, never a crash.
namespace fontcmap {

// Glyph id drawn for each byte (index = byte); 0 where the font has none.
using ByteGlyphs = std::array<quint16, 256>;

// The glyph the font's maker meant for each byte 0x20-0xFF: the Unicode cmap at the code page
// 1252 code point, else the symbol cmap at U+F000 + byte, else the symbol cmap at the bare
// byte; a font with no Windows cmap at all is read through its Mac cmap at the byte.
std::optional<ByteGlyphs> glyphsForBytes(const QByteArray &font, QString *error = nullptr);

// A cmap table with two format 4 subtables for `glyphs`: (3,0) keyed by U+F000 + byte and
// (3,1) keyed by the code page 1252 code point (U+0081 etc. for the five undefined bytes).
QByteArray buildCmap(const ByteGlyphs &glyphs);

// `font` with its cmap replaced by one built from glyphsForBytes(); empty on error.
QByteArray patchCmap(const QByteArray &font, QString *error = nullptr);

} // namespace fontcmap
