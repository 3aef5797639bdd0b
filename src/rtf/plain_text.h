#pragma once

#include <QByteArray>
#include <QString>

class QTextCursor;
class QTextDocument;

namespace rtf {

// Decodes a file that is not RTF: UTF-8 when it has a byte order mark or is valid UTF-8,
// else code page 1252. CR LF, lone CR and lone LF become '\n'; control characters other than
// tab are dropped (vertical tab, the control's soft break, becomes U+2028).
QString decodePlainText(const QByteArray &data);

// Inserts decoded plain text at the cursor in its current character format.
void insertPlainText(const QByteArray &data, QTextCursor &cursor);

// The text of a document as a plain-text file holds it: every paragraph ends with '\n', a soft
// line break is '\n' too, pictures, which have no text, are left out, and a list item starts
// with its marker and a tab ("1.\t", "•\t"), as word processors export text. A table cell's
// paragraphs are paragraphs of their own.
QString documentText(const QTextDocument &doc);

} // namespace rtf
