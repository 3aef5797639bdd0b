/*
 * Holds a copy of a text as a vector of chunks, with a Fenwick tree over their lengths so that a
 * position maps to a chunk and offset in logarithmic steps. reset() cuts the text into half-size
 * chunks. insert() grows one chunk, or splits it when it would pass MaxChunk. remove() shortens or
 * erases chunks. Edits that keep the chunk count update the tree in place; edits that change it
 * rebuild the tree. The vector is never left empty, so locate() always has a last chunk.
 */
#include "platform/text_mirror.h"

#include <algorithm>

void TextMirror::reset(const QString &text)
{
    m_chunks.clear();
    // Chunks start half full, which leaves room for inserts before a split is needed.
    for (qsizetype i = 0; i < text.size(); i += MaxChunk / 2)
        m_chunks.push_back(text.mid(i, MaxChunk / 2));
    if (m_chunks.empty())
        m_chunks.emplace_back();
    m_size = text.size();
    rebuildIndex();
}

void TextMirror::rebuildIndex()
{
    const qsizetype n = qsizetype(m_chunks.size());
    m_fenwick.assign(n + 1, 0);
    for (qsizetype i = 0; i < n; ++i) {
        m_fenwick[i + 1] += m_chunks[i].size();
        // This is a linear build. Each node adds its total to its parent, i plus its lowest set
        // bit: node 3 passes to 4, and node 4 to 8.
        const qsizetype parent = (i + 1) + ((i + 1) & -(i + 1));
        if (parent <= n)
            m_fenwick[parent] += m_fenwick[i + 1];
    }
}

void TextMirror::addToIndex(qsizetype chunk, qsizetype delta)
{
    for (qsizetype i = chunk + 1; i < qsizetype(m_fenwick.size()); i += i & -i)
        m_fenwick[i] += delta;
}

qsizetype TextMirror::prefix(qsizetype chunkCount) const
{
    qsizetype sum = 0;
    // Sums the first chunkCount chunk lengths. For example, 6 adds node 6 (chunks 5 and 6) and
    // node 4 (chunks 1 to 4).
    for (qsizetype i = chunkCount; i > 0; i -= i & -i)
        sum += m_fenwick[i];
    return sum;
}

std::pair<qsizetype, qsizetype> TextMirror::locate(qsizetype pos) const
{
    // Descend the Fenwick tree to the first chunk whose end lies beyond pos.
    const qsizetype n = qsizetype(m_chunks.size());
    qsizetype idx = 0;
    qsizetype rest = pos;
    qsizetype step = 1;
    while (step * 2 <= n)
        step *= 2;
    for (; step > 0; step /= 2) {
        const qsizetype next = idx + step;
        // A node is taken only when pos lies beyond all its chunks. Example with chunks of 5, 5
        // and 5 and pos 7: node 2 holds 10 and is skipped; node 1 holds 5 and is taken, giving
        // chunk 1, offset 2. A position on a boundary lands at the start of the later chunk.
        if (next <= n && m_fenwick[next] <= rest) {
            idx = next;
            rest -= m_fenwick[next];
        }
    }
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
        const qsizetype take = std::min(len, chunk.size() - off);
        out.append(QStringView(chunk).mid(off, take));
        len -= take;
        ++c;
        off = 0;
    }
    return out;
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
        // A chunk that is wholly removed is erased unless it is the only one. The next chunk then
        // slides into index c. After an erase the tree's nodes no longer match the chunks, so
        // later steps skip addToIndex() and the tree is rebuilt at the end.
        if (take == chunk.size() && m_chunks.size() > 1) {
            m_chunks.erase(m_chunks.begin() + c);
            structural = true;
        } else {
            chunk.remove(off, take);
            if (!structural)
                addToIndex(c, -take);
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
    // The insert goes into the chunk that locate() picks, which is the later chunk on a boundary,
    // or the last chunk at the end of the text.
    if (chunk.size() + text.size() <= MaxChunk) {
        chunk.insert(off, text);
        addToIndex(c, text.size());
        return;
    }
    // Split: the chunk's tail and the new text become chunks of at most half the maximum.
    QString merged = chunk.left(off);
    merged += text;
    merged += QStringView(chunk).mid(off);
    std::vector<QString> pieces;
    for (qsizetype i = 0; i < merged.size(); i += MaxChunk / 2)
        pieces.push_back(merged.mid(i, MaxChunk / 2));
    m_chunks.erase(m_chunks.begin() + c);
    m_chunks.insert(m_chunks.begin() + c, pieces.begin(), pieces.end());
    rebuildIndex();
}
