/*
 * Reads numbers from text and writes them back. scanNumber reads hexadecimal after an "&H" prefix
 * and decimal otherwise, and reports a value, a status and how many characters it used.
 * strictValue trims blanks and requires the number to fill the text. lenientValue first removes
 * spaces, tabs and newlines and takes the number that leads the text. numberText and roundHalfEven
 * convert doubles to text and to int.
 */
#include "tools/number_text.h"

#include "codepage/hex_digit.h"

#include <charconv>
#include <cmath>
#include <string>

namespace numbertext {

namespace {

struct Scan
{
    Reading reading;
    qsizetype used = 0; // characters that belong to the number
};

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// "&H" and hex digits; the width of the value follows the number of significant digits.
Scan scanHex(QStringView s)
{
    Scan out;
    qsizetype i = 2;
    quint64 v = 0;
    int significant = 0;
    for (; i < s.size(); ++i) {
        const int d = hexDigit(s[i].unicode());
        if (d < 0)
            break;
        // Leading zeros are neither significant nor counted toward the eight-digit limit, so
        // "&H000000001" reads as 1.
        if (v == 0 && d == 0)
            continue;
        if (++significant > 8) {
            out.reading.status = Reading::Overflow;
            return out;
        }
        v = v * 16 + d;
    }
    if (i == 2) {
        out.reading.status = Reading::NotANumber;
        return out;
    }
    out.used = i;
    // Four significant digits or fewer give a 16-bit value and more give a 32-bit one, each
    // keeping its sign bit: "&HFFFF" is -1, "&H1FFFF" is 131071.
    if (significant <= 4)
        out.reading.value = static_cast<qint16>(static_cast<quint16>(v));
    else
        out.reading.value = static_cast<qint32>(static_cast<quint32>(v));
    return out;
}

Scan scanDecimal(QStringView s)
{
    Scan out;
    std::string ascii;
    qsizetype i = 0;
    // Only a minus is copied; a plus sign adds nothing to the text handed to from_chars.
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        if (s[i] == QLatin1Char('-'))
            ascii += '-';
        ++i;
    }
    // leadingZeros counts zeros after the point before the first nonzero digit; integerDigits
    // counts integer digits from the first nonzero one.
    int leadingZeros = 0; // of the whole mantissa, to tell overflow from underflow
    int integerDigits = 0;
    bool nonZeroSeen = false;
    int mantissaDigits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i, ++mantissaDigits) {
        ascii += char(s[i].unicode());
        nonZeroSeen = nonZeroSeen || s[i] != QLatin1Char('0');
        if (nonZeroSeen)
            ++integerDigits;
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        // A mantissa with no integer digits gets a leading 0, so ".5" is passed on as "0.5".
        ascii += mantissaDigits == 0 ? "0." : ".";
        for (++i; i < s.size() && isDigit(s[i]); ++i, ++mantissaDigits) {
            ascii += char(s[i].unicode());
            if (!nonZeroSeen && s[i] == QLatin1Char('0'))
                ++leadingZeros;
            nonZeroSeen = nonZeroSeen || s[i] != QLatin1Char('0');
        }
    }
    if (mantissaDigits == 0) {
        out.reading.status = Reading::NotANumber;
        return out;
    }
    long long exponent = 0;
    if (i < s.size() && (s[i] == QLatin1Char('E') || s[i] == QLatin1Char('e'))) {
        qsizetype j = i + 1;
        bool negative = false;
        if (j < s.size() && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+')))
            negative = s[j++] == QLatin1Char('-');
        // An E without digits is not part of the number, so "12E" stops before it and uses 2
        // characters.
        if (j < s.size() && isDigit(s[j])) {
            for (; j < s.size() && isDigit(s[j]); ++j)
                exponent = std::min<long long>(exponent * 10 + (s[j].unicode() - '0'), 1'000'000);
            if (negative)
                exponent = -exponent;
            ascii += 'e' + std::to_string(exponent);
            i = j;
        }
    }
    out.used = i;
    if (!nonZeroSeen) {
        // An all-zero mantissa gives zero, signed like the text, whatever the exponent: "-0E999"
        // is -0.
        out.reading.value = ascii.front() == '-' ? -0.0 : 0.0;
        return out;
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Too small underflows to 0; too large cannot be read.
        const long long magnitude = (integerDigits > 0 ? integerDigits - 1 : -(leadingZeros + 1)) + exponent;
        if (magnitude >= 0)
            out.reading.status = Reading::Overflow;
        else
            out.reading.value = 0;
        return out;
    }
    if (ec != std::errc() || std::isinf(v)) {
        out.reading.status = Reading::Overflow;
        return out;
    }
    out.reading.value = v;
    return out;
}

Scan scanNumber(QStringView s)
{
    if (s.size() >= 2 && s[0] == QLatin1Char('&') && (s[1] == QLatin1Char('H') || s[1] == QLatin1Char('h')))
        return scanHex(s);
    return scanDecimal(s);
}

} // namespace

Reading lenientValue(QStringView text)
{
    QString compact;
    compact.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            compact += c;
    // Blanks anywhere are dropped, so "1 2 3" reads as 123; text after the number is ignored.
    Scan scan = scanNumber(compact);
    if (scan.reading.status == Reading::NotANumber)
        return Reading{};
    return scan.reading;
}

Reading strictValue(QStringView text)
{
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (!text.isEmpty() && blank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    const Scan scan = scanNumber(text);
    // A number followed by anything else, such as "12abc" or "12 34", reads as no number; an
    // overflow is returned as it is.
    if (scan.reading.status == Reading::Ok && scan.used != text.size())
        return Reading{0, Reading::NotANumber};
    return scan.reading;
}

QString numberText(double value)
{
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral(" 0");
    char buf[40];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    QString out = QString::fromLatin1(buf, result.ptr - buf).toUpper();
    // The zero before the point is dropped: 0.25 gives " .25" and -0.25 gives "-.25". Non-negative
    // values get a space where a minus would go.
    if (out.startsWith(QLatin1String("0.")))
        out.remove(0, 1);
    else if (out.startsWith(QLatin1String("-0.")))
        out.remove(1, 1);
    if (!out.startsWith(QLatin1Char('-')))
        out.prepend(QLatin1Char(' '));
    return out;
}

std::optional<int> roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(value); // the default rounding mode sends halves to even
    // The rounded value is range-checked so that out-of-int values give nullopt instead of being
    // cast.
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return static_cast<int>(r);
}

} // namespace numbertext
