#pragma once

#include <QByteArray>

namespace rtfbench {

// An RTF document of about `bytes` bytes that looks like a long letter or report typed in the
// program: paragraphs of a few hundred characters, runs of tens of characters switching bold,
// italic, colour and size, some bulleted paragraphs, words with code page 1252 characters
// (\'hh), some centred headings. The same seed gives the same document.
QByteArray makeDocument(qsizetype bytes, quint32 seed = 1);

// The same size in the shape the program's own documents have, as the rich-edit control writes
// them: many short paragraphs (about 60 characters), each in one or two runs, most words in the
// legacy font as \'hh bytes, with \pard, \f and \fs repeated on every paragraph.
QByteArray makeParagraphDocument(qsizetype bytes, quint32 seed = 1);

} // namespace rtfbench
