/*
 * Helpers for printing that touch no widgets: unit conversion, paper names, header and footer
 * placeholders, the preview's framed text, and margin reading, limiting and thumbnail geometry.
 * Every rounding goes through roundHalfEven, so millimetre conversions, stored margins and the 35%
 * limit all send halves to the even neighbour. A margin box's text is parsed once by
 * leadingNumber; marginValue floors that value and storedMargin rounds it. checkMarginLimit and
 * thumbnailTextArea then work on those integers against the page size in millimetres.
 */
#include "print/page_model.h"

#include "codepage/units.h"
#include "platform/shell_info.h"

#include <QHash>
#include <cmath>

namespace pagemodel {

int roundHalfEven(double value)
{
    return int(std::nearbyint(value)); // the default rounding mode rounds halves to even
}

int twipsFromMillimetres(int millimetres)
{
    return millimetres * units::TwipsPerMillimetre;
}

int millimetresFromTwips(int twips)
{
    // The division is done in double so the rounding sees the fraction: an A4 width of 11906 twips
    // gives about 208.9, so 209, where integer division would give 208.
    return roundHalfEven(double(twips) / units::TwipsPerMillimetre);
}

namespace {

// One row of the name table: a platform paper code and the text shown for it.
struct PaperName
{
    int code;
    const char *name;
};

// The platform's paper codes 1-41, 50, 51, 53, 64, 65 and 256; 257-267 are named here only.
constexpr PaperName PaperNames[] = {
    {1, "Letter, 8 1/2 x 11 in."},
    {2, "Letter Small, 8 1/2 x 11 in."},
    {3, "Tabloid, 11 x 17 in."},
    {4, "Ledger, 17 x 11 in."},
    {5, "Legal, 8 1/2 x 14 in."},
    {6, "Statement, 5 1/2 x 8 1/2 in."},
    {7, "Executive, 7 1/2 x 10 1/2 in."},
    {8, "A3, 297 x 420 mm"},
    {9, "A4, 210 x 297 mm"},
    {10, "A4 Small, 210 x 297 mm"},
    {11, "A5, 148 x 210 mm"},
    {12, "B4, 250 x 354 mm"},
    {13, "B5, 182 x 257 mm"},
    {14, "Folio, 8 1/2 x 13 in."},
    {15, "Quarto, 215 x 275 mm"},
    {16, "10 x 14 in."},
    {17, "11 x 17 in."},
    {18, "Note, 8 1/2 x 11 in."},
    {19, "Envelope #9, 3 7/8 x 8 7/8 in."},
    {20, "Envelope #10, 4 1/8 x 9 1/2 in."},
    {21, "Envelope #11, 4 1/2 x 10 3/8 in."},
    {22, "Envelope #12, 4 1/2 x 11 in."},
    {23, "Envelope #14, 5 x 11 1/2 in."},
    {24, "C size sheet"},
    {25, "D size sheet"},
    {26, "E size sheet"},
    {27, "Envelope DL, 110 x 220 mm"},
    {28, "Envelope C3, 324 x 458 mm"},
    {29, "Envelope C4, 229 x 324 mm"},
    {30, "Envelope C5, 162 x 229 mm"},
    {31, "Envelope C6, 114 x 162 mm"},
    {32, "Envelope C65, 114 x 229 mm"},
    {33, "Envelope B4, 250 x 353 mm"},
    {34, "Envelope B5, 176 x 250 mm"},
    {35, "Envelope B6, 176 x 125 mm"},
    {36, "Envelope, 110 x 230 mm"},
    {37, "Envelope Monarch, 3 7/8 x 7 1/2 in."},
    {38, "Envelope, 3 5/8 x 6 1/2 in."},
    {39, "U.S. Standard Fanfold, 14 7/8 x 11 in."},
    {40, "German Standard Fanfold, 8 1/2 x 12 in."},
    {41, "German Legal Fanfold, 8 1/2 x 13 in."},
    {50, "Letter Extra"},
    {51, "Legal Extra"},
    {53, "A4 Extra"},
    {64, "A5 Extra"},
    {65, "B5 Extra"},
    {256, "User-defined"},
    {257, "Commercial, 210 x 270 mm"},
    {258, "Foolscap, 203 x  330 mm"},
    {259, "Legal Small, 8,5 x 13 in."},
    {260, "Tabloid Extra"},
    {261, "A5 Tranverse"},
    {262, "B5 Tranverse Extra"},
    {263, "B5 Tranverse"},
    {265, "A4 Tranverse"},
    {266, "A4 Tranverse Extra"},
    {267, "Large"},
};

// Codes that fall in the gaps of the table are reported as unknown; other unlisted codes, such as
// 52, 0, a negative code or 268, are not in these ranges and come back as their own number.
bool isUnknownFormat(int code)
{
    return (code >= 42 && code <= 49) || (code >= 54 && code <= 63) || (code >= 66 && code <= 255)
           || code == 264;
}

} // namespace

QString paperSizeName(int code)
{
    // A linear search over the table; the codes in it are distinct, so the first match is the only
    // one.
    for (const PaperName &p : PaperNames) {
        if (p.code == code)
            return QString::fromLatin1(p.name);
    }
    if (isUnknownFormat(code))
        return QStringLiteral("Unknown format");
    return QString::number(code);
}

QString fileNameOf(const QString &path)
{
    return ShellInfo::fileTitle(path);
}

namespace {

// Day padded to two digits, the month's long name in the given locale, year padded to four: day 5
// becomes "05", year 987 becomes "0987".
QString dateText(const QDateTime &now, const QLocale &locale)
{
    const QDate d = now.date();
    return QStringLiteral("%1 %2 %3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(locale.monthName(d.month(), QLocale::LongFormat))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

// QTime::hour runs 0 to 23, so the text is a 24-hour clock: nine hours and five minutes give
// "09:05".
QString timeText(const QDateTime &now)
{
    const QTime t = now.time();
    return QStringLiteral("%1:%2")
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace

QString expandHeaderFooter(const QString &text, const QString &caption, const QLocale &locale,
                           const std::function<QDateTime()> &now)
{
    // One replacement after the other: a file name holding "^D" gets the date, as it always has.
    QString out = text;
    // The file name is worked out once and used for both letter cases.
    const QString name = fileNameOf(caption);
    out.replace(QLatin1String("^N"), name);
    out.replace(QLatin1String("^n"), name);
    // ^N has already been replaced at this point, so a "^N" inside the inserted caption stays as
    // it is.
    out.replace(QLatin1String("^P"), caption);
    out.replace(QLatin1String("^p"), caption);
    // The date and time texts are built even when the text holds no placeholder for them.
    out.replace(QLatin1String("^D"), dateText(now(), locale));
    out.replace(QLatin1String("^d"), dateText(now(), locale));
    out.replace(QLatin1String("^T"), timeText(now()));
    out.replace(QLatin1String("^t"), timeText(now()));
    return out;
}

QString expandHeaderFooter(const QString &text, const QString &caption)
{
    // QDateTime::currentDateTime gives local time, so the printed time follows the machine's time
    // zone.
    return expandHeaderFooter(text, caption, QLocale::system(), [] { return QDateTime::currentDateTime(); });
}

QString framedText(const QString &header, const QString &documentText, const QString &footer)
{
    // An empty header or footer still keeps its two line breaks, so the document text starts on
    // the third line of the preview.
    const QLatin1String twoBreaks("\r\n\r\n");
    return header + twoBreaks + documentText + twoBreaks + footer;
}

QString marginName(Margin margin)
{
    switch (margin) {
    case Margin::Left:
        return QStringLiteral("Left");
    case Margin::Right:
        return QStringLiteral("Right");
    case Margin::Top:
        return QStringLiteral("Top");
    case Margin::Bottom:
        return QStringLiteral("Bottom");
    }
    // Reached only for a value outside the four enumerators, such as one cast from an int; it
    // gives an empty name.
    return QString();
}

bool isHorizontal(Margin margin)
{
    return margin == Margin::Left || margin == Margin::Right;
}

namespace {

// The upper bound of every margin read from a box.
constexpr int MaxMargin = 32767;

// The number at the start of a margin box: digits, then optionally "." and digits.
double leadingNumber(QStringView text)
{
    // Leading white space is skipped; any other character ends the number, so "-5" and "+5" both
    // read as 0.
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    double value = 0;
    bool any = false;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        // Digits past the cap stop growing the value, which stays just above MaxMargin: "99999"
        // holds at 32768, and the callers bring it to 32767.
        value = std::min(value * 10 + (text.at(i).unicode() - '0'), double(MaxMargin) + 1);
        any = true;
    }
    // A fraction without integer digits counts: ".5" reads as 0.5, while "." alone reads as 0,
    // since no digit was seen.
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        double scale = 0.1;
        for (++i; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
            value += (text.at(i).unicode() - '0') * scale;
            scale /= 10;
            any = true;
        }
    }
    // With no digits at all, as in "" or "abc", the result is 0.
    return any ? value : 0;
}

} // namespace

int marginValue(QStringView text)
{
    // leadingNumber is never negative, so floor cuts off the fraction: "12.9" gives 12.
    return std::min(int(std::floor(leadingNumber(text))), MaxMargin);
}

int storedMargin(QStringView text)
{
    // "12.5" gives 12 and "13.5" gives 14, both halves going to the even neighbour.
    return std::min(roundHalfEven(leadingNumber(text)), MaxMargin);
}

// Example: a 210 mm wide page gives 147 half-millimetres, a limit of 73.5; a left margin of 73
// doubles to 146 and passes, 74 doubles to 148 and is over, and the corrected text is "73.5". A
// page dimension of 0 makes the limit 0, so any margin above 0 exceeds it.
MarginLimit checkMarginLimit(Margin margin, int value, int pageDimension)
{
    // The limit in halves of a millimetre: 35% is half of 70%.
    const int twiceLimit = roundHalfEven(pageDimension * 70 / 100.0);
    MarginLimit result;
    // The doubling is done in 64 bits so a large value cannot overflow int.
    if (2 * qint64(value) <= twiceLimit)
        return result;
    result.exceeded = true;
    result.message =
        marginName(margin)
        + (isHorizontal(margin)
               ? QLatin1String(" margin bigger than 35% of page width or overlapping! Adjusting.")
               : QLatin1String(" margin bigger than 35% of page height or overlapping! Adjusting."));
    // An odd count of halves ends in half a millimetre and is written with ".5"; an even one is
    // written as a whole number.
    result.correctedText = twiceLimit % 2 == 0 ? QString::number(twiceLimit / 2)
                                               : QStringLiteral("%1.5").arg(twiceLimit / 2);
    return result;
}

// Each margin becomes a whole percentage of its page dimension, which is then scaled to the
// thumbnail: a left margin of 25 on a 210 mm page is 11.9%, so 12%, and on a 1335-twip thumbnail x
// is 160.2 twips. The clamps keep the rectangle inside the picture; margins that together pass
// 100% give a width or height of 0 rather than a negative one.
std::optional<QRectF> thumbnailTextArea(const QSizeF &thumb, int left, int right, int top, int bottom,
                                        int pageWidth, int pageHeight)
{
    // A page size of zero or below, as when no printer is found, gives no area, and the caller
    // then leaves the thumbnail unchanged.
    if (pageWidth <= 0 || pageHeight <= 0)
        return std::nullopt;
    const int pl = roundHalfEven(left * 100.0 / pageWidth);
    const int pr = roundHalfEven(right * 100.0 / pageWidth);
    const int pt = roundHalfEven(top * 100.0 / pageHeight);
    const int pb = roundHalfEven(bottom * 100.0 / pageHeight);
    const double w = thumb.width();
    const double h = thumb.height();
    const double x = std::clamp(w / 100 * pl, 0.0, w);
    const double y = std::clamp(h / 100 * pt, 0.0, h);
    const double width = std::clamp(w - x - w / 100 * pr, 0.0, w - x);
    const double height = std::clamp(h - y - h / 100 * pb, 0.0, h - y);
    return QRectF(x, y, width, height);
}

} // namespace pagemodel
