/*
 * Loads file bytes into a QTextDocument within one edit block, after clearing its text, and
 * returns what the RTF reader could not keep.
 */
#include "editor/document_content.h"

#include "rtf/plain_text.h"
#include "rtf/rtf.h"

#include <QTextCursor>
#include <QTextDocument>

namespace documentcontent {

rtf::LostContent replace(QTextDocument &doc, const QByteArray &data, const QTextCharFormat &format,
                         bool plainText)
{
    QTextCursor c(&doc);
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    // Old paragraph formats must not carry into the new text; `format` is what format-less text
    // inherits.
    c.setBlockFormat(QTextBlockFormat());
    c.setCharFormat(format);
    rtf::LostContent lost;
    if (plainText)
        rtf::insertPlainText(data, c);
    else
        lost = rtf::read(data, c);
    c.endEditBlock();
    return lost;
}

} // namespace documentcontent
