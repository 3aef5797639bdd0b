#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>

namespace rtf {

// Bounds that keep a hostile picture from taking unbounded memory.
constexpr qsizetype MaxPictureBytes = 64 * 1024 * 1024;
constexpr int MaxPictureSide = 10000;
constexpr int MaxDecodedMegabytes = 128;

struct PictureInfo
{
    enum Kind { Unknown, Png, Jpeg, Dib, Metafile };
    Kind kind = Unknown;
    int width = 0; // \picw: pixels, or hundredths of a millimetre for metafiles
    int height = 0;
    int goalWidth = 0; // \picwgoal, twips
    int goalHeight = 0;
    int scaleX = 100; // \picscalex, percent
    int scaleY = 100;
};

struct Picture
{
    QImage image; // a small grey placeholder when the data cannot be shown
    QSizeF displayPixels; // size on the page in logical pixels
};

Picture decodePicture(const QByteArray &data, const PictureInfo &info);

// A name for the document resource of a picture, the same for the same data.
QString pictureKey(const QByteArray &data, const QImage &image);

} // namespace rtf
