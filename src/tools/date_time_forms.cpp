/*
 * Builds the fifteen date and time strings for the Insert Date - Time list. The long time, the
 * short date and the AM/PM text come from the given locale. The separators are taken from the
 * locale's short format strings and placed as quoted literals in fixed patterns, which are
 * formatted with the C locale so the numbers use its digits. separatorAfter serves both separator
 * functions, which forms calls.
 */
#include "tools/date_time_forms.h"

namespace datetimeforms {

namespace {

// The text between the first field of `format` that starts with one of `fields` and the next
// field: the separator the locale writes there. Quoted text counts as a field.
QString separatorAfter(const QString &format, QLatin1String fields, const QString &fallback)
{
    qsizetype i = 0;
    // Example: "dd/MM/yyyy" with fields "dMy" stops at the first d. The second loop passes "dd",
    // and the third collects "/" up to the M.
    while (i < format.size() && !fields.contains(format.at(i)))
        ++i;
    while (i < format.size() && format.at(i).isLetter())
        ++i;
    const qsizetype start = i;
    // A quote ends the run just as a letter does, so quoted literal text is never taken as part of
    // a separator.
    while (i < format.size() && !format.at(i).isLetter() && format.at(i) != QLatin1Char('\''))
        ++i;
    // Spaces alone separate words ("5 Mar 2004"), not numbers.
    const QString run = format.mid(start, i - start).trimmed();
    return run.isEmpty() ? fallback : run;
}

} // namespace

QString longTimeFormat(const QLocale &locale)
{
    // Drop the zone fields ("t"); the rest of the long format is the time itself.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        // The quote characters are kept in the output, so a quoted literal 't' survives. Only an
        // unquoted t is dropped.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    // simplified closes up the space left behind, e.g. "h:mm:ss AP t" becomes "h:mm:ss AP".
    return out.simplified();
}

QString dateSeparator(const QLocale &locale)
{
    return separatorAfter(locale.dateFormat(QLocale::ShortFormat), QLatin1String("dMy"), QStringLiteral("/"));
}

QString timeSeparator(const QLocale &locale)
{
    return separatorAfter(locale.timeFormat(QLocale::ShortFormat), QLatin1String("hH"), QStringLiteral(":"));
}

QStringList forms(const QDateTime &now, const QLocale &locale)
{
    const QDate date = now.date();
    const QTime time = now.time();
    const QLocale digits = QLocale::c();
    const QString ds = dateSeparator(locale);
    const QString ts = timeSeparator(locale);
    auto onDate = [&](const QString &pattern) { return digits.toString(date, pattern); };
    auto onTime = [&](const QString &pattern) { return digits.toString(time, pattern); };

    const QString longTime = locale.toString(time, longTimeFormat(locale));
    const QString shortDate = locale.toString(date, QLocale::ShortFormat);
    // Hours 0 and 12 both become 12: midnight reads 12 with the AM text, and hour 13 reads 1.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    // Example: 14:05 with ":" gives "02:05" followed by the locale's PM text.
    const QString mediumTime = QStringLiteral("%1%2%3 %4")
                                   .arg(hour12, 2, 10, QLatin1Char('0'))
                                   .arg(ts)
                                   .arg(time.minute(), 2, 10, QLatin1Char('0'))
                                   .arg(time.hour() < 12 ? locale.amText() : locale.pmText());
    return {
        longTime,
        onTime(QStringLiteral("HH'%1'mm").arg(ts)),
        mediumTime,
        shortDate + QLatin1Char(' ') + longTime,
        shortDate,
        shortDate,
        onDate(QStringLiteral("dd - MM - yyyy")),
        onDate(QStringLiteral("dd-MM-yy")),
        onDate(QStringLiteral("dd'%1'MM'%1'yy").arg(ds)),
        onDate(QStringLiteral("dd'%1'MM'%1'yyyy").arg(ds)),
        onDate(QStringLiteral("dd'%1'MM").arg(ds)),
        onDate(QStringLiteral("dd")),
        onTime(QStringLiteral("HH-mm-ss")),
        onTime(QStringLiteral("HH.mm.ss")),
        onTime(QStringLiteral("HH-mm")),
    };
}

} // namespace datetimeforms
