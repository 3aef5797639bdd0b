#pragma once

#include "find/text_search.h"

#include <QString>
#include <vector>

class QTextDocument;
class RichTextBox;
class TextMirror;

// A document's characters, read through the chunks of the text control's mirror: positions are
// document positions (one separator, U+2029, per paragraph).
class MirrorHaystack : public textsearch::Haystack
{
public:
    explicit MirrorHaystack(const TextMirror &mirror) : m_mirror(mirror) { }
    qsizetype size() const override;
    QStringView pieceAt(qsizetype pos, qsizetype *start) const override;

private:
    const TextMirror &m_mirror;
};

namespace documentsearch {

// Replaces `length` characters at each of `positions` (document positions, ascending, not
// overlapping) with `replacement`, as one change of the text: the document reports one edit, so
// the undo history takes one step. Each replacement takes the format of the text it replaces.
void replaceAt(QTextDocument &document, const std::vector<qsizetype> &positions, qsizetype length,
               const QString &replacement);

// Finds and selects the next match after the selection of `box` (or the previous one before
// it), going round the end when `wrap` allows. What happened, for the status line.
enum class Outcome { Found, FoundAfterWrap, NotFound };
Outcome findInBox(RichTextBox &box, const QString &needle, bool backwards, bool wrap,
                  const textsearch::Options &options);

// Whether the selection of `box` is exactly one match of `needle`.
bool selectionMatches(const RichTextBox &box, const QString &needle, const textsearch::Options &options);

// Replaces every match in the text of `box`, as one change; returns how many.
int replaceAllInBox(RichTextBox &box, const QString &needle, const QString &replacement,
                    const textsearch::Options &options);

} // namespace documentsearch
