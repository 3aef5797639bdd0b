#include "rtf/plain_text.h"

#include "codepage/text_decoding.h"
#include "rtf/text_format.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace rtf {

QString decodePlainText(const QByteArray &data)
{
    const QString text = codepage::decodeText(data);

    QString out(text.size(), Qt::Uninitialized);
    QChar *d = out.data();
    const QChar *s = text.constData();
    const QChar *end = s + text.size();
    for (; s < end; ++s) {
        const char16_t u = s->unicode();
        if (u == u'\r') {
            *d++ = u'\n';
            if (s + 1 < end && s[1] == u'\n')
                ++s;
        } else if (u == u'\n' || u == u'\t' || u >= 0x20) {
            // Characters that would make frames or objects in the document are dropped.
            if (u == 0xFDD0 || u == 0xFDD1 || u == QChar::ObjectReplacementCharacter)
                continue;
            *d++ = u == QChar::ParagraphSeparator ? QChar(u'\n') : *s;
        } else if (u == 0x0B) {
            *d++ = QChar(QChar::LineSeparator);
        }
    }
    out.truncate(d - out.constData());
    return out;
}

void insertPlainText(const QByteArray &data, QTextCursor &cursor)
{
    const QString text = decodePlainText(data);
    if (!text.isEmpty())
        cursor.insertText(text, cursor.charFormat());
}

QString documentText(const QTextDocument &doc)
{
    QString out;
    if (doc.isEmpty())
        return out;
    out.reserve(doc.characterCount());
    QHash<const QTextList *, int> items; // the number of the item before, by list
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (const QTextList *list = b.textList()) {
            // Counted along: asking the list for each item's number walks the list.
            auto n = items.find(list);
            n = n == items.end() ? items.insert(list, list->itemNumber(b)) : (++*n, n);
            out += textformat::listMarker(list->format(), *n);
            out += u'\t';
        }
        out += b.text();
        out += u'\n';
    }
    // Soft line breaks and pictures, in one pass each rather than a test per character.
    out.replace(QChar::LineSeparator, u'\n');
    out.remove(QChar::ObjectReplacementCharacter);
    return out;
}

} // namespace rtf
