#pragma once

#include <QString>
#include <QStringView>

// The document cipher: every character's 8-bit code is XORed with the next digit character of
// the key's digit string, cycling; the result is written as hexadecimal or binary digits.
// A character outside code page 1252 counts as code 63. No length limit.
namespace cipher {

enum class Form { Hex, Binary };

// The decimal codes of the key's characters, joined: "A!" -> "6533".
QString keyDigits(QStringView key);

QString encrypt(QStringView text, QStringView key, Form form);
// Reads the ciphertext in groups of two (hex) or eight (binary) characters, a last shorter
// group alone; never fails: characters that are not digits of the form read as 0 as the
// hex reading or bitsToByte() say.
QString decrypt(QStringView cipherText, QStringView key, Form form);

// Eight characters "0"/"1", most significant bit first, for 0-255.
QString byteToBits(int value);
// The value of up to eight characters: the i-th (from 0) weighs 2^(7-i) when it is "1";
// anything else, and every position past the end, counts 0.
int bitsToByte(QStringView bits);

} // namespace cipher
