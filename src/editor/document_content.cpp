#include "editor/document_content.h"

#include "rtf/rtf.h"

#include <QTextCursor>
#include <QTextDocument>

namespace documentcontent {

rtf::LostContent replace(QTextDocument &doc, const QByteArray &data, const QTextCharFormat &format)
{
    QTextCursor c(&doc);
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    c.setBlockFormat(QTextBlockFormat());
    c.setCharFormat(format);
    const rtf::LostContent lost = rtf::read(data, c);
    c.endEditBlock();
    return lost;
}

} // namespace documentcontent
