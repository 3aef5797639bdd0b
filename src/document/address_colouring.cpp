#include "document/address_colouring.h"

#include "editor/rich_text_box.h"

#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace addresscolouring {
namespace {

bool isBoundary(QChar ch)
{
    return ch == QLatin1Char(' ') || ch == QLatin1Char('\n');
}

// The longest prefix: "mailto:".
constexpr int PrefixReach = 7;

} // namespace

std::optional<Span> findAddress(QStringView text, qsizetype caret, int key)
{
    if (key != SpaceKey && key != EnterKey)
        return std::nullopt;
    if (caret < 1 || caret > text.size())
        return std::nullopt;
    bool sawAt = false;
    qsizetype i = caret - 2;
    for (; i >= 0 && !isBoundary(text.at(i)); --i)
        sawAt = sawAt || text.at(i) == QLatin1Char('@');
    const qsizetype w = i + 1;
    const QStringView from = text.mid(w);
    const bool address = sawAt || from.startsWith(u"http:") || from.startsWith(u"www.")
                         || from.startsWith(u"mailto:");
    const qsizetype length = caret - 1 - w;
    // An empty span would colour the typing format at the caret instead of any text.
    if (!address || length <= 0)
        return std::nullopt;
    return Span{w, length};
}

bool wordStartsWithin(QStringView text, qsizetype caret)
{
    const QStringView before = text.first(std::clamp<qsizetype>(caret - 1, 0, text.size()));
    return before.contains(QLatin1Char(' ')) || before.contains(QLatin1Char('\n'));
}

void colourFinishedWord(RichTextBox &box, int key)
{
    if (key != SpaceKey && key != EnterKey)
        return;
    const int caret = box.selectionStart();
    // Whatever happens, the caret ends at c with nothing selected.
    const auto collapse = qScopeGuard([&box, caret] {
        if (box.selectionLength() > 0)
            box.setSelectionStart(caret);
    });

    // A word never crosses a paragraph break. Right after Enter the caret starts a new
    // paragraph and the word ends the one before.
    const int docPos = box.toDocumentPosition(caret);
    QTextBlock block = box.document()->findBlock(docPos);
    if (docPos == block.position() && block.previous().isValid())
        block = block.previous();
    const int paragraphStart = box.toTextPosition(block.position());

    // Read back only as far as the word reaches, widening the window while it holds no
    // boundary before the word.
    int reach = 64;
    int from = 0;
    QString window;
    for (;;) {
        from = std::max(paragraphStart, caret - reach);
        window = box.textRange(from, caret - from + PrefixReach);
        if (from == paragraphStart || wordStartsWithin(window, caret - from))
            break;
        reach *= 4;
    }
    const std::optional<Span> span = findAddress(window, caret - from, key);
    if (!span)
        return;

    // Formatted straight in the document, in one step: the caret, the selection and the
    // format the next typed character takes are never touched, so the space and what follows
    // keep their look, and the text is laid out once, as for a typed character.
    const int start = from + int(span->start);
    QTextCursor word(box.document());
    word.setPosition(box.toDocumentPosition(start));
    word.setPosition(box.toDocumentPosition(start + int(span->length)), QTextCursor::KeepAnchor);
    QTextCharFormat address;
    address.setForeground(QColor(0, 0, 255));
    address.setFontUnderline(true);
    word.mergeCharFormat(address);
}

void installAddressColouring(RichTextBox &box)
{
    QObject::connect(&box, &RichTextBox::keyReleased, &box,
                     [&box](int key, Qt::KeyboardModifiers) { colourFinishedWord(box, key); });
}

} // namespace addresscolouring
