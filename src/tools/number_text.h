#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Numbers as the program's forms read and write them, independent of the locale: "." is
// always the decimal point.
namespace numbertext {

struct Reading
{
    enum Status { Ok, NotANumber, Overflow };
    double value = 0;
    Status status = Ok;
    bool ok() const { return status == Ok; }
};

// Lenient reading: the longest leading number of `text`. Spaces, tabs and line feeds anywhere
// are ignored; a leading sign, a fraction, an exponent ("E" and digits) and the prefix "&H"
// for hexadecimal are accepted; reading stops at the first character that cannot continue the
// number; a text without a number is 0. Fails only with Overflow (too large for a double).
// Up to four hex digits read as a 16-bit and up to eight as a 32-bit signed value.
Reading lenientValue(QStringView text);

// Strict reading: the whole text, leading and trailing spaces aside, must be one number of a
// form lenientValue() accepts, with nothing else around it; NotANumber otherwise.
Reading strictValue(QStringView text);

// The text of a number with a reserved sign position: " 5", "-5", " .5", " 0"; at most 15
// significant digits; exponent form ("1E+15", "1.5E-05") from 1E+15 up and below 1E-04.
QString numberText(double value);

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Empty when the result does not fit in 32 bits.
std::optional<int> roundHalfEven(double value);

} // namespace numbertext
