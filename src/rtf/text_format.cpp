/*
 * Turns list numbers into the marker text readers show. numberText() writes a number in a list
 * style, using roman() or letters() and falling back to decimal. The two listMarker() overloads
 * add the prefix and suffix to it, counting from the list's start; bullet styles give a fixed
 * symbol instead.
 */
#include "rtf/text_format.h"

#include <QTextBlock>
#include <QTextList>

namespace textformat {

namespace {

QString roman(int n)
{
    static const struct
    {
        int value;
        const char *text;
    } Digits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
                  {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    QString out;
    // Greedy: takes the largest value that fits, again and again, so 14 gives "x" and then "iv".
    // numberText() only passes 1 to 3999.
    for (const auto &d : Digits)
        while (n >= d.value) {
            out += QLatin1String(d.text);
            n -= d.value;
        }
    return out;
}

QString letters(int n)
{
    QString out;
    // Letters with no zero digit: 1 is "a", 26 is "z", 27 is "aa". For 28, n becomes 27, and 27 %
    // 26 = 1 gives "b"; then n = 1 becomes 0, giving "a"; the result is "ab".
    while (n > 0) {
        --n;
        out.prepend(QChar(u'a' + n % 26));
        n /= 26;
    }
    return out;
}

} // namespace

QString numberText(QTextListFormat::Style style, int n)
{
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
        if (n > 0) {
            const QString s = letters(n);
            return style == QTextListFormat::ListUpperAlpha ? s.toUpper() : s;
        }
        break;
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        if (n > 0 && n < 4000) {
            const QString s = roman(n);
            return style == QTextListFormat::ListUpperRoman ? s.toUpper() : s;
        }
        break;
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
        return QString();
    default:
        break;
    }
    // Numbers that a style cannot write, such as 0 in an alpha style or 4000 in roman, come out as
    // decimal.
    return QString::number(n);
}

QString listMarker(const QTextListFormat &f, int index)
{
    switch (f.style()) {
    case QTextListFormat::ListDisc:
        return QStringLiteral("\u2022");
    case QTextListFormat::ListCircle:
        return QStringLiteral("\u25E6");
    case QTextListFormat::ListSquare:
        return QStringLiteral("\u25AA");
    default:
        break;
    }
    // A missing suffix means "."; with start 3, index 1 and lower roman the marker is "iv.".
    const QString suffix = f.hasProperty(QTextFormat::ListNumberSuffix) ? f.numberSuffix()
                                                                        : QStringLiteral(".");
    return f.numberPrefix() + numberText(f.style(), listStart(f) + index) + suffix;
}

QString listMarker(const QTextList *list, const QTextBlock &block)
{
    if (!list)
        return QString();
    const QTextListFormat f = list->format();
    if (isBulletStyle(f.style()))
        return listMarker(f, 0);
    const int index = list->itemNumber(block);
    // itemNumber() below 0 means the block is not an item of this list, so there is no marker.
    return index < 0 ? QString() : listMarker(f, index);
}

} // namespace textformat
