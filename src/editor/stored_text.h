#pragma once

#include <QString>
#include <QTextDocument>
#include <private/qtextdocument_p.h>

#include <algorithm>

namespace storedtext {

// The document's characters in [from, to) read where its piece table keeps them, without a
// copy: f(chars, position, length) for each stretch of one fragment, in order, until f returns
// false. Paragraph separators are U+2029; a table's frames have marks of their own there.
template<typename F>
void forEachSpan(const QTextDocument &doc, int from, int to, F f)
{
    const QTextDocumentPrivate *piece = QTextDocumentPrivate::get(&doc);
    const QString buffer = piece->buffer();
    auto it = piece->find(from);
    int fragStart = int(it.position());
    for (; !it.atEnd() && fragStart < to; ++it) {
        const QTextFragmentData *fragment = *it;
        const int size = int(fragment->size_array[0]);
        const int s = std::max(from, fragStart), e = std::min(to, fragStart + size);
        if (e > s && !f(buffer.constData() + fragment->stringPosition + (s - fragStart), s, e - s))
            return;
        fragStart += size;
    }
}

} // namespace storedtext
