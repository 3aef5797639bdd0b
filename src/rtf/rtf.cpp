/*
 * Entry points that check whether bytes look like RTF, insert them at a text cursor, and put
 * lost-content counts into words. read() wraps everything in one edit block: RTF goes to parse()
 * through a CursorOutput bound to the cursor, anything else goes in as plain text.
 */
#include "rtf/rtf.h"

#include "rtf/output.h"
#include "rtf/plain_text.h"
#include "rtf/reader.h"

#include <QStringList>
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
    // Skips a UTF-8 byte order mark and then spaces, tabs, CR and LF before looking for "{\rtf".
    qsizetype i = afterBom(data);
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return QByteArrayView(data).sliced(i).startsWith("{\\rtf");
}

QString describe(const LostContent &lost)
{
    QStringList parts;
    const auto add = [&](int n, const char *one, const char *many) {
        if (n > 0)
            parts << QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    add(lost.footnotes, "footnote", "footnotes");
    add(lost.endnotes, "endnote", "endnotes");
    add(lost.comments, "comment", "comments");
    add(lost.headers, "header", "headers");
    add(lost.footers, "footer", "footers");
    return parts.join(QLatin1String(", "));
}

LostContent read(const QByteArray &data, QTextCursor &cursor)
{
    LostContent lost;
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    if (looksLikeRtf(data)) {
        qsizetype start = afterBom(data);
        // Stops on its own: looksLikeRtf() found "{\rtf" after these blanks, so the brace is
        // there. This drops the leading blanks so parse() starts at the brace.
        while (data[start] != '{')
            ++start;
        CursorOutput out(cursor);
        lost = parse(std::string_view(data.constData() + start, size_t(data.size() - start)), out);
    } else {
        insertPlainText(data, cursor);
    }
    cursor.endEditBlock();
    return lost;
}

} // namespace rtf
