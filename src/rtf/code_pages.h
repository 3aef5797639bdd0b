#pragma once

#include <QByteArray>
#include <QString>

// The code pages RTF text can be written in, and decoding bytes in them through the platform's
// converters (Qt's QStringDecoder, backed by ICU).
namespace rtf::codepages {

constexpr int Ansi = 1252;

// The code page of a font character set (\fcharsetN). The ANSI set 0 and the symbol set 2
// are code page 1252 (the document's characters, drawn by whatever the font holds); the
// default set 1, and sets nobody knows, are `documentCodePage`.
int forCharset(int charset, int documentCodePage);

// True when bytes of `codePage` can be decoded here; code page 1252 always can.
bool isKnown(int codePage);

// Decodes `bytes` of `codePage`; an unknown code page reads as 1252.
QString decode(const QByteArray &bytes, int codePage);

// True for code pages where a lead byte and the byte after it make one character.
bool isDoubleByte(int codePage);

} // namespace rtf::codepages
