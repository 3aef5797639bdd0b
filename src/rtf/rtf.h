#pragma once

#include <QByteArray>

class QTextCursor;
class QTextDocument;

// RTF reading and writing for the document model described in platform/text_format.h.
namespace rtf {

// True when `data` starts (after blanks or a UTF-8 byte order mark) with "{\rtf".
bool looksLikeRtf(const QByteArray &data);

// Inserts the document held in `data` at `cursor`, replacing its selection, as one edit block
// (one contentsChange). Data that is not RTF goes in as plain text in the cursor's character
// format. Never fails: malformed RTF yields what can be read of it.
void read(const QByteArray &data, QTextCursor &cursor);

// The RTF of `doc`, or of the document positions [from, to) when `to` is not -1.
QByteArray write(const QTextDocument &doc, int from = 0, int to = -1);

} // namespace rtf
