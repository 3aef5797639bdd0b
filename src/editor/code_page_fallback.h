#pragma once

#include <QObject>

class QTextBlock;
class QTextDocument;

// Text in the display font that lies outside code page 1252 (Bengali in Unicode pasted from a
// web page, Greek, CJK, emoji) is drawn from a font that has it. The display font carries a
// symbol character map so that every code page character draws its own glyph, and Qt never
// falls back from a symbol font to another: without this such text shows as empty boxes. The
// display font covers the whole code page, so no character it draws is ever replaced.
//
// The other font is given to each paragraph's layout, never to the document: nothing of it is
// saved, copied or undone, and text typed next to it keeps the display font.
class CodePageFallback : public QObject
{
    Q_OBJECT
public:
    // Looks after `doc` from now on (once per document; later calls do nothing).
    static void install(QTextDocument *doc);

private:
    explicit CodePageFallback(QTextDocument *doc);
    void update(int from, int to);
    void updateBlock(const QTextBlock &block);

    QTextDocument *m_doc;
};
