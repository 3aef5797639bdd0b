/*
 * Converts between code page 1252 bytes and Unicode characters, and maps letter case within the
 * code page. Only bytes 0x80–0x9F differ from their Unicode value, so they go through a 32-entry
 * table and every other byte maps to the same number. Going back, a character is checked against
 * those ranges first and only then looked up in the table. The case functions turn a character
 * into its byte, shift or swap it there, and turn the byte back into a character.
 */
#include "codepage/cp1252.h"

#include <QByteArray>
#include <array>

namespace cp1252 {
namespace {

// Indexed by byte minus 0x80. The undefined bytes hold their own value, so reverse() maps U+0081
// back to 0x81.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Linear search of the 32 entries. For example, U+20AC sits at index 0 and gives 0x80; any
// character not in the table gives -1.
int reverse(char16_t u)
{
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return 0x80 + i;
    return -1;
}

} // namespace

QChar toUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHigh[byte - 0x80]);
    return QChar(byte);
}

int fromUnicode(QChar ch)
{
    const char16_t u = ch.unicode();
    // U+0080–U+009F are left out here, because their bytes may hold other characters.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    return reverse(u);
}

unsigned char code(QChar ch)
{
    const int b = fromUnicode(ch);
    return b < 0 ? 63 : static_cast<unsigned char>(b);
}

bool isDefined(unsigned char byte)
{
    return byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 && byte != 0x9D;
}

QString decode(const QByteArray &bytes)
{
    // One character per byte, so the string is sized once and filled in place.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (char c : bytes)
        *d++ = toUnicode(static_cast<unsigned char>(c));
    return out;
}

QChar toUpper(QChar ch)
{
    const int b = fromUnicode(ch);
    if (b < 0)
        return ch;
    // Latin-1 lower-case letters sit 0x20 above their capitals; 0xF7 is the division sign and has
    // no partner.
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
        return toUnicode(static_cast<unsigned char>(b - 0x20));
    switch (b) {
    case 0x9A:
        return toUnicode(0x8A); // š -> Š
    case 0x9C:
        return toUnicode(0x8C); // œ -> Œ
    case 0x9E:
        return toUnicode(0x8E); // ž -> Ž
    case 0xFF:
        return toUnicode(0x9F); // ÿ -> Ÿ
    default:
        return ch;
    }
}

QChar toLower(QChar ch)
{
    const int b = fromUnicode(ch);
    if (b < 0)
        return ch;
    // Mirror of toUpper: 0xD7, the multiplication sign, has no partner.
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
        return toUnicode(static_cast<unsigned char>(b + 0x20));
    switch (b) {
    case 0x8A:
        return toUnicode(0x9A);
    case 0x8C:
        return toUnicode(0x9C);
    case 0x8E:
        return toUnicode(0x9E);
    case 0x9F:
        return toUnicode(0xFF);
    default:
        return ch;
    }
}

} // namespace cp1252
