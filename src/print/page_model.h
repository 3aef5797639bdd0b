#pragma once

#include <QDateTime>
#include <QLocale>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

// What printing knows beyond the document: paper names, header and footer placeholders, the
// framed text of the preview, the margin limit and the page setup thumbnail. No widgets.
namespace pagemodel {

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int roundHalfEven(double value);

// Printing takes one millimetre as exactly 57 twips.
int twipsFromMillimetres(int millimetres);
// A length in twips as whole millimetres (divided by 57, halves to even): A4 is 209 x 295.
int millimetresFromTwips(int twips);

// The display name of a platform paper code ("A4, 210 x 297 mm"); unlisted codes give their
// own number.
QString paperSizeName(int code);

// The text after the last "/" of `path`, or the whole text when it has none.
QString fileNameOf(const QString &path);

// Replaces ^N ^n (file name of `caption`), ^P ^p (`caption`), ^D ^d (date "dd mmmm yyyy",
// month in `locale`'s language) and ^T ^t (time "hh:mm"), one placeholder after the other, each
// over the result of the one before. `now` is asked again for every date and time replacement.
QString expandHeaderFooter(const QString &text, const QString &caption, const QLocale &locale,
                           const std::function<QDateTime()> &now);
// The same with the user's locale and the clock.
QString expandHeaderFooter(const QString &text, const QString &caption);

// Header, two line breaks, the document's text, two line breaks, footer (CR LF each).
QString framedText(const QString &header, const QString &documentText, const QString &footer);

enum class Margin { Left, Right, Top, Bottom };
// "Left", "Right", "Top", "Bottom".
QString marginName(Margin margin);
// Left and right margins lie across the page's width, top and bottom across its height.
bool isHorizontal(Margin margin);

// Reading a margin box: the integer part of the number at its start (0 when there is none),
// and the value stored from it (rounded, halves to even). Both are capped at 32767.
int marginValue(QStringView text);
int storedMargin(QStringView text);

// A margin may take at most 35% of the page dimension across which it lies, counted in halves
// of a millimetre.
struct MarginLimit
{
    bool exceeded = false;
    QString message; // for the information box, when exceeded
    QString correctedText; // the limit as the box shows it: "73", "75.5"
};
MarginLimit checkMarginLimit(Margin margin, int value, int pageDimension);

// The text area of the page setup thumbnail (a `thumb`-sized picture, twips) for the four
// margins on a pWidth x pHeight millimetre page; clamped inside the picture, never negative.
// None without a page size (no printer).
std::optional<QRectF> thumbnailTextArea(const QSizeF &thumb, int left, int right, int top, int bottom,
                                        int pageWidth, int pageHeight);

} // namespace pagemodel
