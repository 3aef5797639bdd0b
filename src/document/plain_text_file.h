#pragma once

#include "codepage/text_decoding.h"

#include <QByteArray>
#include <QString>
#include <optional>

class QTextCharFormat;
class QTextDocument;

// A document opened from a file that is not RTF is written back the way the file held it: in
// the same encoding, with the same line ends.
namespace plaintextfile {

struct Format
{
    codepage::TextEncoding encoding = codepage::TextEncoding::Utf8;
    QByteArray lineEnd = "\r\n"; // what the file used between its lines

    friend bool operator==(const Format &, const Format &) = default;
};

// How the file `data` holds its text; none when it is RTF.
std::optional<Format> formatOf(const QByteArray &data);
// How `data` holds its text, read as plain text whatever it holds.
Format textFormatOf(const QByteArray &data);

// The file for `doc`: its paragraphs with `format`'s line end between them, a soft line break
// as 0x0B, in `format`'s encoding.
QByteArray bytesOf(const QTextDocument &doc, const Format &format);

// True when plain text in `encoding` keeps everything `doc` holds: no formatting other than
// `plain` (the look of text nobody formatted) and the look address colouring gives, which
// typing brings back; no pictures, lists or tables; no character the encoding lacks.
bool keepsEverything(const QTextDocument &doc, const QTextCharFormat &plain, codepage::TextEncoding encoding);

} // namespace plaintextfile
