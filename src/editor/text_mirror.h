#pragma once

#include "editor/prefix_sums.h"

#include <QString>
#include <vector>

// A copy of a document's characters held in chunks, so that an edit costs the size of the
// edit (plus a logarithmic look-up), not the size of the text. RichTextBox keeps one to know
// what an edit removed: the document itself only reports positions and counts.
class TextMirror
{
public:
    void reset(const QString &text);
    qsizetype size() const { return m_size; }
    QString mid(qsizetype pos, qsizetype len) const;
    void remove(qsizetype pos, qsizetype len);
    void insert(qsizetype pos, const QString &text);
    QString toString() const { return mid(0, m_size); }
    // The chunk holding `pos` (0 <= pos < size()) and, in `start`, where it begins: a search
    // reads the text through these without copying it.
    QStringView chunkAt(qsizetype pos, qsizetype *start) const;

private:
    static constexpr qsizetype MaxChunk = 4096;

    // Index of the chunk holding `pos` and the offset within it.
    std::pair<qsizetype, qsizetype> locate(qsizetype pos) const;
    void rebuildIndex();

    std::vector<QString> m_chunks;
    PrefixSums<qsizetype> m_index; // over chunk sizes
    qsizetype m_size = 0;
};
