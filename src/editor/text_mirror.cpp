/*
 * Keeps a copy of a text as a vector of string chunks with prefix sums over their sizes, so a
 * position maps to a chunk and offset by a search of the sums. Inserts grow a chunk in place until
 * it would pass MaxChunk, then split it; removals shrink chunks and erase those they empty. At
 * least one chunk, possibly empty, always exists, which locate needs for the end position.
 */
#include "editor/text_mirror.h"

#include <algorithm>

void TextMirror::reset(const QString &text)
{
    m_chunks.clear();
    // Example: 5000 characters give chunks of 2048, 2048 and 904.
    for (qsizetype i = 0; i < text.size(); i += MaxChunk / 2)
        m_chunks.push_back(text.mid(i, MaxChunk / 2));
    if (m_chunks.empty())
        m_chunks.emplace_back();
    m_size = text.size();
    rebuildIndex();
}

void TextMirror::rebuildIndex()
{
    // Called after any change to the number or order of chunks, since the index is kept per chunk
    // slot.
    m_index.assign(m_chunks.size(), [this](size_t i) { return m_chunks[i].size(); });
}

std::pair<qsizetype, qsizetype> TextMirror::locate(qsizetype pos) const
{
    // The first chunk whose end lies beyond pos.
    const qsizetype n = qsizetype(m_chunks.size());
    qsizetype rest = 0;
    const qsizetype idx = qsizetype(m_index.countBelow(pos, true, &rest));
    if (idx >= n) // pos == size: the end of the last chunk
        return {n - 1, m_chunks[n - 1].size()};
    return {idx, rest};
}

QString TextMirror::mid(qsizetype pos, qsizetype len) const
{
    pos = std::clamp<qsizetype>(pos, 0, m_size);
    len = std::clamp<qsizetype>(len, 0, m_size - pos);
    QString out;
    out.reserve(len);
    auto [c, off] = locate(pos);
    while (len > 0 && c < qsizetype(m_chunks.size())) {
        const QString &chunk = m_chunks[c];
        // With chunks of 2048, mid(2040, 20) takes 8 characters from the first chunk and 12 from
        // the second.
        const qsizetype take = std::min(len, chunk.size() - off);
        out.append(QStringView(chunk).mid(off, take));
        len -= take;
        ++c;
        off = 0;
    }
    return out;
}

QStringView TextMirror::chunkAt(qsizetype pos, qsizetype *start) const
{
    const auto [c, off] = locate(pos);
    *start = pos - off;
    return m_chunks[size_t(c)];
}

void TextMirror::remove(qsizetype pos, qsizetype len)
{
    pos = std::clamp<qsizetype>(pos, 0, m_size);
    len = std::clamp<qsizetype>(len, 0, m_size - pos);
    if (len == 0)
        return;
    m_size -= len;
    auto [c, off] = locate(pos);
    bool structural = false;
    while (len > 0 && c < qsizetype(m_chunks.size())) {
        QString &chunk = m_chunks[c];
        const qsizetype take = std::min(len, chunk.size() - off);
        // A chunk covered whole is erased, unless it is the only one, which is emptied instead; c
        // then stays put, as the next chunk has moved into its slot.
        if (take == chunk.size() && m_chunks.size() > 1) {
            m_chunks.erase(m_chunks.begin() + c);
            structural = true;
        } else {
            chunk.remove(off, take);
            // After an erase the index's slots no longer match the chunks, so single updates stop
            // and the whole index is rebuilt below.
            if (!structural)
                m_index.add(size_t(c), -take);
            ++c;
        }
        len -= take;
        off = 0;
    }
    if (structural)
        rebuildIndex();
}

void TextMirror::insert(qsizetype pos, const QString &text)
{
    if (text.isEmpty())
        return;
    pos = std::clamp<qsizetype>(pos, 0, m_size);
    auto [c, off] = locate(pos);
    QString &chunk = m_chunks[c];
    m_size += text.size();
    // Up to MaxChunk the chunk grows in place and only its own entry in the index changes.
    if (chunk.size() + text.size() <= MaxChunk) {
        chunk.insert(off, text);
        m_index.add(size_t(c), text.size());
        return;
    }
    // Split: the chunk's tail and the new text become chunks of at most half the maximum.
    QString merged = chunk.left(off);
    merged += text;
    merged += QStringView(chunk).mid(off);
    // Example: a 4000-character chunk with 200 inserted at offset 100 gives 4200 characters, split
    // into 2048, 2048 and 104.
    std::vector<QString> pieces;
    for (qsizetype i = 0; i < merged.size(); i += MaxChunk / 2)
        pieces.push_back(merged.mid(i, MaxChunk / 2));
    m_chunks.erase(m_chunks.begin() + c);
    m_chunks.insert(m_chunks.begin() + c, pieces.begin(), pieces.end());
    rebuildIndex();
}
