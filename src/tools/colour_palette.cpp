/*
 * Maps a swatch index to its colour and to its place in the palette frame. Colours come from a
 * fixed RGB table in row order, except index 0, which returns the caller's window background. Any
 * index outside 0 to 47 gives an invalid QColor.
 */
#include "tools/colour_palette.h"

#include <array>

namespace colourpalette {

namespace {

struct Rgb
{
    int r, g, b;
};

// Row by row; the first entry stands in for the window background.
constexpr std::array<Rgb, Count> Table = {{
    {0, 0, 0},       {255, 192, 192}, {255, 224, 192}, {255, 255, 192},
    {192, 255, 192}, {192, 255, 255}, {192, 192, 255}, {255, 192, 255},

    {224, 224, 224}, {255, 128, 128}, {255, 192, 128}, {255, 255, 128},
    {128, 255, 128}, {128, 255, 255}, {128, 128, 255}, {255, 128, 255},

    {192, 192, 192}, {255, 0, 0},     {255, 128, 0},   {255, 255, 0},
    {0, 255, 0},     {0, 255, 255},   {0, 0, 255},     {255, 0, 255},

    {128, 128, 128}, {192, 0, 0},     {192, 64, 0},    {192, 192, 0},
    {0, 192, 0},     {0, 192, 192},   {0, 0, 192},     {192, 0, 192},

    {64, 64, 64},    {128, 0, 0},     {128, 64, 0},    {128, 128, 0},
    {0, 128, 0},     {0, 128, 128},   {0, 0, 128},     {128, 0, 128},

    {0, 0, 0},       {64, 0, 0},      {128, 64, 64},   {64, 64, 0},
    {0, 64, 0},      {0, 64, 64},     {0, 0, 64},      {64, 0, 64},
}};

} // namespace

QColor colour(int index, const QColor &windowBackground)
{
    if (index == 0)
        return windowBackground;
    if (index < 0 || index >= Count)
        return {};
    const Rgb &c = Table[size_t(index)];
    // The table's first entry is never read here, because index 0 returns before the lookup.
    return QColor(c.r, c.g, c.b);
}

QPoint position(int index)
{
    // Example: index 10 is column 2, row 1, so its corner is (120 + 480, 240 + 240) = (600, 480)
    // twips. The index is not range-checked.
    return QPoint(120 + SwatchSpacing * (index % Columns), 240 + SwatchSpacing * (index / Columns));
}

} // namespace colourpalette
