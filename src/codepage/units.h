#pragma once

// Layout units. Forms are laid out in twips (1440 to the inch); the screen has 96 logical dots
// per inch, so 15 twips make one logical pixel (Qt scales logical pixels on HiDPI screens).
// Printing takes one millimetre as exactly 57 twips.
namespace units {

constexpr int TwipsPerInch = 1440;
constexpr int TwipsPerPixel = 15;
constexpr int TwipsPerMillimetre = 57;
constexpr int TwipsPerPoint = 20;

constexpr int twipsToPixels(int twips)
{
    return twips / TwipsPerPixel;
}
constexpr double twipsToPixelsF(double twips)
{
    return twips / TwipsPerPixel;
}
constexpr int pixelsToTwips(int px)
{
    return px * TwipsPerPixel;
}
constexpr double twipsToPoints(double twips)
{
    return twips / TwipsPerPoint;
}
constexpr double pointsToTwips(double pt)
{
    return pt * TwipsPerPoint;
}

} // namespace units
