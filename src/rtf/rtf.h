#pragma once

#include <QByteArray>
#include <QString>

class QTextCursor;
class QTextDocument;

// RTF reading and writing for the document model described in rtf/text_format.h.
namespace rtf {

// What a file held that the document model cannot: counted while reading, dropped.
struct LostContent
{
    int footnotes = 0;
    int endnotes = 0;
    int comments = 0;
    int headers = 0; // headers and footers that hold text
    int footers = 0;

    bool isEmpty() const { return !(footnotes || endnotes || comments || headers || footers); }
    bool operator==(const LostContent &) const = default;
};

// "3 footnotes, 1 comment": what `lost` counts, in words; empty when it counts nothing.
QString describe(const LostContent &lost);

// True when `data` starts (after blanks or a UTF-8 byte order mark) with "{\rtf".
bool looksLikeRtf(const QByteArray &data);

// Inserts the document held in `data` at `cursor`, replacing its selection, as one edit block
// (one contentsChange). Data that is not RTF goes in as plain text in the cursor's character
// format. Never fails: malformed RTF yields what can be read of it. Returns what the file held
// that the document cannot.
LostContent read(const QByteArray &data, QTextCursor &cursor);

// The RTF of `doc`, or of the document positions [from, to) when `to` is not -1.
QByteArray write(const QTextDocument &doc, int from = 0, int to = -1);

} // namespace rtf
