/*
 * Runs one encryption command on a rich text box. A modal key prompt is worded for the direction,
 * then the control's whole CR LF text goes through cipher::encrypt or cipher::decrypt in the given
 * form and replaces the old text.
 */
#include "tools/text_encryption.h"

#include "editor/rich_text_box.h"

#include <QInputDialog>

namespace textencryption {

bool run(RichTextBox *text, cipher::Form form, Direction direction, QWidget *parent)
{
    if (!text)
        return false;
    const bool encrypt = direction == Direction::Encrypt;
    bool ok = false;
    const QString key = QInputDialog::getText(
        parent, encrypt ? QStringLiteral("Encrypt") : QStringLiteral("Decrypt"),
        encrypt ? QStringLiteral(
            "Enter the encryption key.  This key will be vital for decrypting this text later.")
                : QStringLiteral("Enter the decryption key.  This is the key that was typed for encryption."),
        QLineEdit::Normal, QString(), &ok);
    // Returns before the text is read, so Cancel or an empty key leaves the document as it was.
    if (!ok || key.isEmpty())
        return false;
    const QString current = text->crlfText();
    text->setCrlfText(encrypt ? cipher::encrypt(current, key, form) : cipher::decrypt(current, key, form));
    return true;
}

} // namespace textencryption
