#pragma once

#include "tools/text_cipher.h"

class QWidget;
class RichTextBox;

// The four encryption commands of a document window: ask for the key, then replace the whole
// text of the control with its cipher (or the cipher with its text). Cancel and an empty key
// leave the document as it was. Returns true when the text was replaced.
namespace textencryption {

enum class Direction { Encrypt, Decrypt };

bool run(RichTextBox *text, cipher::Form form, Direction direction, QWidget *parent);

} // namespace textencryption
