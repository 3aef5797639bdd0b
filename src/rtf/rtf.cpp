#include "rtf/rtf.h"

#include "rtf/output.h"
#include "rtf/plain_text.h"
#include "rtf/reader.h"

#include <QTextCursor>

namespace rtf {

namespace {

qsizetype afterBom(const QByteArray &data)
{
    return data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

} // namespace

bool looksLikeRtf(const QByteArray &data)
{
    qsizetype i = afterBom(data);
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return QByteArrayView(data).sliced(i).startsWith("{\\rtf");
}

void read(const QByteArray &data, QTextCursor &cursor)
{
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    if (looksLikeRtf(data)) {
        qsizetype start = afterBom(data);
        while (data[start] != '{')
            ++start;
        CursorOutput out(cursor);
        parse(std::string_view(data.constData() + start, size_t(data.size() - start)), out);
    } else {
        insertPlainText(data, cursor);
    }
    cursor.endEditBlock();
}

} // namespace rtf
