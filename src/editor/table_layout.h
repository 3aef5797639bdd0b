#pragma once

class QAbstractTextDocumentLayout;
class QTextDocument;

namespace tablelayout {

// The layout for documents our own (DocumentLayout) cannot lay out, those with tables: Qt's,
// with the number of a list item drawn as the document holds it. Qt 6.4's lists know no start
// number, so on its own it draws "I." for the first item of a list that starts at three.
QAbstractTextDocumentLayout *create(QTextDocument *doc);
bool isTableLayout(const QAbstractTextDocumentLayout *layout);

} // namespace tablelayout
