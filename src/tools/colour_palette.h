#pragma once

#include <QColor>
#include <QPoint>

// The colour palette's 48 swatches: six rows of eight, element 8 × row + column. Swatch 0 is
// the system's window background (the colour text windows are painted with), so it follows
// the colour scheme; the others are fixed.
namespace colourpalette {

constexpr int Rows = 6;
constexpr int Columns = 8;
constexpr int Count = Rows * Columns;
constexpr int SwatchSize = 255; // twips
constexpr int SwatchSpacing = 240; // twips: neighbours overlap by 15

// The colour of swatch `index`; `windowBackground` stands for swatch 0.
QColor colour(int index, const QColor &windowBackground);

// The swatch's top-left corner in its frame, in twips.
QPoint position(int index);

} // namespace colourpalette
