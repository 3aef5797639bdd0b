#pragma once

#include <QByteArray>
#include <QString>

namespace codepage {

// How the bytes of a plain-text file were read, so that saving can write them back the same way.
enum class TextEncoding { Utf8, Utf8WithBom, Cp1252 };

// How `bytes` hold their text: UTF-8 with a byte order mark, valid UTF-8, else code page 1252.
TextEncoding encodingOf(QByteArrayView bytes);
// Reads the bytes of a plain-text file in the encoding encodingOf() finds (code page 1252 can
// read any bytes). Line ends are left as they are.
QString decodeText(const QByteArray &bytes, TextEncoding *used = nullptr);

// The bytes of `text` in `encoding`; characters code page 1252 lacks become "?" there.
QByteArray encodeText(const QString &text, TextEncoding encoding);

} // namespace codepage
