#pragma once

#include <QByteArray>

namespace rtfbench {

// An RTF document of about `bytes` bytes that looks like a long letter or report typed in the
// program: paragraphs of a few hundred characters, runs of tens of characters switching bold,
// italic, colour and size, some bulleted paragraphs, words with code page 1252 characters
// (\'hh), some centred headings. The same seed gives the same document.
QByteArray makeDocument(qsizetype bytes, quint32 seed = 1);

} // namespace rtfbench
