/*
 * XORs each character's code with the key's digit characters in turn and writes each result as two
 * hex or eight binary digits. Decrypt reads the same groups back and applies the same masks in the
 * same order, which undoes the XOR.
 */
#include "tools/text_cipher.h"

#include "codepage/cp1252.h"
#include "codepage/hex_digit.h"

namespace cipher {

namespace {

// A group read as the platform reads "&H" and the group: spaces, tabs and line feeds are
// skipped, hex digits count up to the first other character, no digit gives 0.
int hexGroupValue(QStringView group)
{
    int value = 0;
    for (QChar c : group) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            continue;
        const int d = hexDigit(c.unicode());
        if (d < 0)
            break;
        // In decrypt a group has at most two characters, so the value stays at most 255.
        value = value * 16 + d;
    }
    return value;
}

} // namespace

QString keyDigits(QStringView key)
{
    QString digits;
    for (QChar c : key)
        digits += QString::number(cp1252::code(c));
    return digits;
}

QString encrypt(QStringView text, QStringView key, Form form)
{
    const QString masks = keyDigits(key);
    // Only an empty key gives no digits, and then the text passes through unchanged.
    if (masks.isEmpty())
        return text.toString();
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size() * (form == Form::Hex ? 2 : 8));
    qsizetype m = 0;
    for (QChar c : text) {
        // The mask is the digit's character code, 48 to 57, not its value: 'A' (65) with the key
        // "A!" meets '6' (54), which gives 119, written "77".
        const int v = cp1252::code(c) ^ masks.at(m).unicode();
        // Wraps back to the first digit after the last, one digit per character.
        m = m + 1 == masks.size() ? 0 : m + 1;
        if (form == Form::Hex) {
            out += QLatin1Char(hex[v >> 4]);
            out += QLatin1Char(hex[v & 15]);
        } else {
            out += byteToBits(v);
        }
    }
    return out;
}

QString decrypt(QStringView cipherText, QStringView key, Form form)
{
    const QString masks = keyDigits(key);
    if (masks.isEmpty())
        return cipherText.toString();
    const qsizetype width = form == Form::Hex ? 2 : 8;
    QString out;
    out.reserve(cipherText.size() / width + 1);
    qsizetype m = 0;
    for (qsizetype i = 0; i < cipherText.size(); i += width) {
        const QStringView group = cipherText.mid(i, width);
        const int value = form == Form::Hex ? hexGroupValue(group) : bitsToByte(group);
        // XORing again with the same mask restores the code, as 119 ^ 54 = 65; the cast keeps only
        // the low 8 bits.
        out += cp1252::toUnicode(static_cast<unsigned char>(value ^ masks.at(m).unicode()));
        m = m + 1 == masks.size() ? 0 : m + 1;
    }
    return out;
}

QString byteToBits(int value)
{
    // For 5 this gives "00000101".
    QString bits(8, QLatin1Char('0'));
    for (int i = 0; i < 8; ++i)
        if (value & (1 << (7 - i)))
            bits[i] = QLatin1Char('1');
    return bits;
}

int bitsToByte(QStringView bits)
{
    int value = 0;
    for (qsizetype i = 0; i < 8 && i < bits.size(); ++i)
        if (bits[i] == QLatin1Char('1'))
            value |= 1 << (7 - i);
    return value;
}

} // namespace cipher
