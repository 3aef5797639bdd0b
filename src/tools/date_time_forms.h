#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

// The fifteen texts of one moment that the date and time dialog offers, in its order:
//  1 long time, 2 short time (24-hour), 3 medium time (12-hour with AM/PM), 4 general date,
//  5 short date, 6 the date's default text (short date), 7 "dd - mm - yyyy", 8 "dd-mm-yy",
//  9 "dd/mm/yy", 10 "dd/mm/yyyy", 11 "dd/mm", 12 "dd", 13 "hh-mm-ss", 14 "hh.mm.ss", 15 "hh-mm".
// "/" is the locale's date separator; hh is 00-23. The named forms come from the locale; the
// numeric patterns always use the digits 0-9, which every document font can draw.
namespace datetimeforms {

QStringList forms(const QDateTime &now, const QLocale &locale);

// The locale's long time format without its time zone, e.g. "h:mm:ss AP".
QString longTimeFormat(const QLocale &locale);
// The separators of the locale's short date and time formats ("/" and ":" for most).
QString dateSeparator(const QLocale &locale);
QString timeSeparator(const QLocale &locale);

} // namespace datetimeforms
