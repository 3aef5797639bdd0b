#include "codepage/text_decoding.h"

#include "codepage/cp1252.h"

#include <QStringDecoder>

namespace codepage {

QString decodeText(const QByteArray &bytes, TextEncoding *used)
{
    TextEncoding encoding = TextEncoding::Utf8;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = TextEncoding::Utf8WithBom;
        text = QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError()) {
            encoding = TextEncoding::Cp1252;
            text = cp1252::decode(bytes);
        }
    }
    if (used)
        *used = encoding;
    return text;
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
    QByteArray out(text.size(), Qt::Uninitialized);
    char *d = out.data();
    for (QChar ch : text)
        *d++ = char(cp1252::code(ch));
    return out;
}

} // namespace codepage
