#pragma once

#include <QChar>
#include <QString>

// Windows code page 1252: the document holds one Unicode character per code page byte.
namespace cp1252 {

// The Unicode character code page 1252 assigns to `byte`. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to U+0081 etc., as Windows does.
QChar toUnicode(unsigned char byte);

// The byte for `ch`, or -1 when the code page has no byte for it.
int fromUnicode(QChar ch);

// The 8-bit code the program uses for `ch`: its byte, or 63 ("?") outside the code page.
unsigned char code(QChar ch);

// True for the 251 bytes 0x00-0xFF the code page defines (all but the five gaps above).
bool isDefined(unsigned char byte);

// Decodes bytes as code page 1252.
QString decode(const QByteArray &bytes);

// Upper- and lower-case partner within the code page; characters without a partner in the
// code page (or outside it) come back unchanged, so a conversion never changes the length.
QChar toUpper(QChar ch);
QChar toLower(QChar ch);

} // namespace cp1252
