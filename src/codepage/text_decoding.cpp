/*
 * Finds how plain-text bytes are encoded, decodes them, and encodes text again for saving.
 * decodeText reports the encoding it found through `used`, so a caller can pass the same value
 * back to encodeText. A byte order mark is dropped when reading and written again for Utf8WithBom.
 * Code page 1252 is the fallback, because it can decode any byte sequence.
 */
#include "codepage/text_decoding.h"

#include "codepage/cp1252.h"

#include <QStringDecoder>

namespace codepage {

TextEncoding encodingOf(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return TextEncoding::Utf8WithBom;
    return bytes.isValidUtf8() ? TextEncoding::Utf8 : TextEncoding::Cp1252;
}

QString decodeText(const QByteArray &bytes, TextEncoding *used)
{
    const TextEncoding encoding = encodingOf(bytes);
    if (used)
        *used = encoding;
    switch (encoding) {
    case TextEncoding::Utf8WithBom:
        // sliced(3) skips the three byte-order-mark bytes.
        return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    case TextEncoding::Utf8:
        return QString::fromUtf8(bytes);
    default:
        return cp1252::decode(bytes);
    }
}

QByteArray encodeText(const QString &text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8WithBom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Cp1252:
        break;
    }
    // One byte per UTF-16 unit. cp1252::code turns each character outside the code page into 63
    // ("?"), so a surrogate pair becomes two.
    QByteArray out(text.size(), Qt::Uninitialized);
    char *d = out.data();
    for (QChar ch : text)
        *d++ = char(cp1252::code(ch));
    return out;
}

} // namespace codepage
