/*
 * Turns the bytes and size words of an RTF picture into an image and a size on the page.
 * decodePicture lets the image reader detect PNG and JPEG data, puts a BMP file header in front of
 * a DIB first, and does not decode metafiles. It then takes the display size from the goal size,
 * the decoded pixels or \picw, in that order, and puts a grey placeholder in place of anything
 * that did not decode. pictureKey names the result by hashing the data.
 */
#include "rtf/picture.h"

#include "codepage/units.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QtEndian>

namespace rtf {
namespace {

// A packed DIB lacks the 14-byte file header a BMP reader wants; build one in front.
QByteArray dibToBmp(const QByteArray &dib)
{
    if (dib.size() < 16)
        return {};
    const auto *p = reinterpret_cast<const uchar *>(dib.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(p);
    // A header size under 12, or one larger than the data, leaves no usable header; the empty
    // result then fails to decode.
    if (headerSize < 12 || headerSize > quint32(dib.size()))
        return {};
    quint32 paletteBytes = 0;
    if (headerSize >= 40 && dib.size() >= 40) {
        const quint16 bits = qFromLittleEndian<quint16>(p + 14);
        const quint32 compression = qFromLittleEndian<quint32>(p + 16);
        const quint32 used = qFromLittleEndian<quint32>(p + 32);
        // Without a colours-used count, 2^bits entries are assumed for 8 bits or fewer; e.g. an
        // 8-bit pixel format with a 40-byte header gives 256 × 4 = 1024 palette bytes, so pixels
        // start at 14 + 40 + 1024 = 1078.
        const quint32 entries = used ? qMin<quint32>(used, 256) : (bits <= 8 ? 1u << bits : 0);
        paletteBytes = entries * 4;
        if (compression == 3 && headerSize == 40)
            paletteBytes += 12; // the three colour masks of BI_BITFIELDS
    } else if (headerSize == 12) {
        const quint16 bits = qFromLittleEndian<quint16>(p + 10);
        // The 12-byte core header has three-byte palette entries.
        paletteBytes = bits <= 8 ? (1u << bits) * 3 : 0;
    }
    QByteArray bmp;
    bmp.reserve(dib.size() + 14);
    uchar header[14] = {'B', 'M'};
    qToLittleEndian<quint32>(quint32(dib.size() + 14), header + 2);
    qToLittleEndian<quint32>(14 + headerSize + paletteBytes, header + 10);
    bmp.append(reinterpret_cast<const char *>(header), 14);
    bmp.append(dib);
    return bmp;
}

QImage decode(const QByteArray &bytes, const char *format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAllocationLimit(MaxDecodedMegabytes);
    // The declared size is checked before any pixel is decoded, and the decoded size is checked
    // again after reading, which also covers data whose size could not be read up front.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > MaxPictureSide || size.height() > MaxPictureSide))
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    if (image.width() > MaxPictureSide || image.height() > MaxPictureSide)
        return {};
    return image;
}

QImage placeholder()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(0xC0, 0xC0, 0xC0));
    return image;
}

qreal clampSide(qreal px)
{
    return qBound<qreal>(1.0, px, MaxPictureSide);
}

} // namespace

Picture decodePicture(const QByteArray &data, const PictureInfo &info)
{
    Picture out;
    switch (info.kind) {
    case PictureInfo::Png:
    case PictureInfo::Jpeg:
        // Trust the data over the label; some writers mislabel their blips.
        out.image = decode(data, nullptr);
        break;
    case PictureInfo::Dib:
        out.image = decode(dibToBmp(data), "BMP");
        break;
    case PictureInfo::Metafile:
    case PictureInfo::Unknown:
        break;
    }

    // Scales are clamped to 1–10000 percent, which gives factors from 0.01 to 100.
    const qreal sx = qBound(1, info.scaleX, 10000) / 100.0;
    const qreal sy = qBound(1, info.scaleY, 10000) / 100.0;
    QSizeF size;
    // The goal size wins over the decoded pixels, and those win over \picw; a goal counts only
    // when both of its sides are positive.
    if (info.goalWidth > 0 && info.goalHeight > 0) {
        size = QSizeF(units::twipsToPixelsF(info.goalWidth) * sx,
                      units::twipsToPixelsF(info.goalHeight) * sy);
    } else if (!out.image.isNull()) {
        size = QSizeF(out.image.width() * sx, out.image.height() * sy);
    } else if (info.kind == PictureInfo::Metafile) {
        // \picw of a metafile is in hundredths of a millimetre.
        size = QSizeF(info.width * 96.0 / 2540.0 * sx, info.height * 96.0 / 2540.0 * sy);
    } else {
        size = QSizeF(info.width * sx, info.height * sy);
    }
    // A zero or negative size, e.g. from a negative \picw, falls back to the image's own size, or
    // to 32 × 32 when nothing decoded.
    if (size.width() <= 0 || size.height() <= 0)
        size = out.image.isNull() ? QSizeF(32, 32) : QSizeF(out.image.size());
    out.displayPixels = QSizeF(clampSide(size.width()), clampSide(size.height()));
    if (out.image.isNull())
        out.image = placeholder();
    return out;
}

QString pictureKey(const QByteArray &data, const QImage &image)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(data);
    // The key covers the bytes and the image's size together.
    hash.addData(QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height()));
    return QStringLiteral("rtf-picture-") + QString::fromLatin1(hash.result().toHex());
}

} // namespace rtf
