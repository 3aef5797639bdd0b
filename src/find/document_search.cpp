/*
 * Connects the text search to a RichTextBox: the haystack reads the box's text mirror, and the
 * functions below select, test or replace matches in the box's document. Searches read the mirror;
 * only edits go to the document, through a cursor.
 */
#include "find/document_search.h"

#include "editor/rich_text_box.h"
#include "editor/text_mirror.h"

#include <QTextCursor>
#include <QTextDocument>

qsizetype MirrorHaystack::size() const
{
    return m_mirror.size();
}

QStringView MirrorHaystack::pieceAt(qsizetype pos, qsizetype *start) const
{
    return m_mirror.chunkAt(pos, start);
}

namespace documentsearch {

using textsearch::Options;

void replaceAt(QTextDocument &document, const std::vector<qsizetype> &positions, qsizetype length,
               const QString &replacement)
{
    if (positions.empty())
        return;
    // Inside one edit block the document reports a single change, from the first replacement to
    // the end of the last. Going from the end keeps the positions still to come valid.
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // Example: positions 5 and 20, length 3, replacement "abcd": done from 5 first, the second
    // match would have moved to 21.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        cursor.setPosition(int(*it));
        cursor.setPosition(int(*it + length), QTextCursor::KeepAnchor);
        cursor.insertText(replacement);
    }
    cursor.endEditBlock();
}

Outcome findInBox(RichTextBox &box, const QString &needle, bool backwards, bool wrap, const Options &options)
{
    const MirrorHaystack text(box.textMirror());
    const QTextCursor current = box.textCursor();
    const qsizetype n = needle.size();
    qsizetype found = -1;
    bool wrapped = false;
    if (!backwards) {
        const qsizetype from = current.selectionEnd();
        found = textsearch::findForward(text, needle, from, text.size(), options);
        if (found < 0 && wrap) {
            // The end bound is where a match must end, so from + n - 1 admits matches that start
            // before from and run across it, which the first pass missed; with n = 3 and from = 10
            // the last start allowed is 9.
            found = textsearch::findForward(text, needle, 0, from + n - 1, options);
            wrapped = true;
        }
    } else {
        const qsizetype from = current.selectionStart();
        found = textsearch::findBackward(text, needle, 0, from, options);
        if (found < 0 && wrap) {
            // Starting at from - n + 1 likewise admits matches that straddle from, which [0, from)
            // excluded.
            found = textsearch::findBackward(text, needle, from - n + 1, text.size(), options);
            wrapped = true;
        }
    }
    if (found < 0)
        return Outcome::NotFound;
    QTextCursor select(box.document());
    select.setPosition(int(found));
    select.setPosition(int(found + n), QTextCursor::KeepAnchor);
    box.setTextCursor(select);
    return wrapped ? Outcome::FoundAfterWrap : Outcome::Found;
}

bool selectionMatches(const RichTextBox &box, const QString &needle, const Options &options)
{
    const QTextCursor current = box.textCursor();
    const int start = current.selectionStart();
    const int end = current.selectionEnd();
    // The length test rejects most selections without searching; the search then only has to
    // confirm a match starting exactly at start.
    if (needle.isEmpty() || end - start != needle.size())
        return false;
    return textsearch::findForward(MirrorHaystack(box.textMirror()), needle, start, end, options) == start;
}

int replaceAllInBox(RichTextBox &box, const QString &needle, const QString &replacement,
                    const Options &options)
{
    // Positions are taken from the mirror before any edit; replaceAt then applies them to the
    // document from the end.
    const std::vector<qsizetype> positions = textsearch::findAll(MirrorHaystack(box.textMirror()), needle,
                                                                 options);
    replaceAt(*box.document(), positions, needle.size(), replacement);
    return int(positions.size());
}

} // namespace documentsearch
