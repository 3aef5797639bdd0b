/*
 * Reads a font's table directory and cmap through bounds-checked big-endian reads, works out one
 * glyph for each byte from 0x20 to 0xFF, and writes a replacement cmap. glyphsForBytes validates
 * the header, locates cmap and maxp with findTable, picks subtables with readCmaps and resolves
 * each byte through Subtable::lookup. buildCmap turns the resulting array into two format 4
 * subtables via format4. patchCmap appends the new table to a copy of the font and repoints the
 * cmap directory entry at it.
 */
#include "fonts/font_cmap.h"

#include "codepage/cp1252.h"

#include <QList>
#include <QtEndian>
#include <algorithm>
#include <utility>

namespace fontcmap {
namespace {

constexpr int kFirstByte = 0x20;
constexpr quint32 kSymbolBase = 0xF000;

// A bounded view of the font data: reads past the end give 0, which every caller treats as
// "no glyph" or "no table".
class Bytes
{
public:
    // Holds a reference, so the QByteArray must outlive this view.
    explicit Bytes(const QByteArray &data) : m_data(data) { }

    bool has(qint64 offset, qint64 length) const
    {
        // Every read goes through this check, because offsets and counts are taken from the font
        // data itself.
        return offset >= 0 && length >= 0 && offset + length <= m_data.size();
    }
    quint32 u8(qint64 at) const { return has(at, 1) ? quint8(m_data[at]) : 0; }
    quint32 u16(qint64 at) const { return has(at, 2) ? qFromBigEndian<quint16>(m_data.constData() + at) : 0; }
    quint32 u32(qint64 at) const { return has(at, 4) ? qFromBigEndian<quint32>(m_data.constData() + at) : 0; }

private:
    const QByteArray &m_data;
};

struct TableRecord
{
    qint64 recordAt = 0; // where the directory entry is
    qint64 offset = 0;
    qint64 length = 0;
};

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Table records follow the 12-byte offset table, 16 bytes each: tag, checksum, offset, length. A
// matching record whose range runs past fontSize makes the lookup fail instead of falling through
// to a later record with the same tag.
std::optional<TableRecord> findTable(const Bytes &b, const char tag[4], qint64 fontSize)
{
    const quint32 wanted = qFromBigEndian<quint32>(tag);
    const quint32 count = b.u16(4);
    for (quint32 i = 0; i < count; ++i) {
        const qint64 rec = 12 + 16 * qint64(i);
        if (b.u32(rec) != wanted)
            continue;
        TableRecord t{rec, b.u32(rec + 8), b.u32(rec + 12)};
        // Offset and length are 32-bit values held in qint64, so their sum cannot overflow.
        if (t.offset + t.length > fontSize)
            return std::nullopt;
        return t;
    }
    return std::nullopt;
}

// One cmap subtable; lookups return 0 for codes it does not map.
struct Subtable
{
    qint64 at = -1; // absolute offset of the subtable in the font
    quint32 format = 0;

    bool valid() const { return at >= 0; }

    quint32 lookup(const Bytes &b, quint32 code) const
    {
        switch (format) {
        case 0:
            // Format 0 is a 256-byte glyph array that follows the 6-byte header.
            return code < 256 ? b.u8(at + 6 + code) : 0;
        case 4:
            return lookup4(b, code);
        case 6: {
            const quint32 first = b.u16(at + 6), count = b.u16(at + 8);
            // Format 6 is a trimmed array covering codes first through first + count - 1.
            return code >= first && code - first < count ? b.u16(at + 10 + 2 * (code - first)) : 0;
        }
        case 12: {
            const quint32 groups = b.u32(at + 12);
            // Format 12 holds 12-byte groups of start code, end code and start glyph, searched in
            // order. The has() check stops at the end of the data even when the group count claims
            // more.
            for (quint32 i = 0; i < groups && b.has(at + 16 + 12 * qint64(i), 12); ++i) {
                const qint64 g = at + 16 + 12 * qint64(i);
                if (code >= b.u32(g) && code <= b.u32(g + 4))
                    return b.u32(g + 8) + (code - b.u32(g));
            }
            return 0;
        }
        default:
            return 0;
        }
    }

    quint32 lookup4(const Bytes &b, quint32 code) const
    {
        // Format 4 layout: segCountX2 at offset 6, the endCode array at 14, a 2-byte pad, then the
        // startCode, idDelta and idRangeOffset arrays of segCount entries each.
        const quint32 segCount = b.u16(at + 6) / 2;
        const qint64 ends = at + 14, starts = ends + 2 * segCount + 2;
        const qint64 deltas = starts + 2 * segCount, ranges = deltas + 2 * segCount;
        for (quint32 i = 0; i < segCount && b.has(ranges + 2 * i, 2); ++i) {
            // Segments are sorted by endCode, so the first one ending at or after the code is the
            // only candidate; a code below that segment's start is unmapped.
            if (b.u16(ends + 2 * i) < code)
                continue;
            const quint32 start = b.u16(starts + 2 * i);
            if (code < start)
                return 0;
            const quint32 delta = b.u16(deltas + 2 * i);
            const quint32 range = b.u16(ranges + 2 * i);
            if (range == 0)
                return (code + delta) & 0xFFFF;
            // A nonzero idRangeOffset counts from its own slot: the glyph lies `range` bytes past
            // that slot, plus two bytes per code past start. A zero entry stays 0 and does not
            // take the delta.
            const quint32 g = b.u16(ranges + 2 * i + range + 2 * (code - start));
            return g == 0 ? 0 : (g + delta) & 0xFFFF;
        }
        return 0;
    }
};

struct Cmaps
{
    Subtable unicode, symbol, mac;
};

// Keeps the first subtable of each wanted kind. Unsupported formats, and subtables whose offset
// points outside the cmap table, are skipped; a record that runs off the table ends the scan.
Cmaps readCmaps(const Bytes &b, const TableRecord &cmap)
{
    Cmaps found;
    const quint32 count = b.u16(cmap.offset + 2);
    Subtable unicodeFallback; // (3,10) or platform 0, used only without (3,1)
    for (quint32 i = 0; i < count; ++i) {
        const qint64 rec = cmap.offset + 4 + 8 * qint64(i);
        if (!b.has(rec, 8) || rec + 8 > cmap.offset + cmap.length)
            break;
        const quint32 platform = b.u16(rec), encoding = b.u16(rec + 2);
        const qint64 at = cmap.offset + b.u32(rec + 4);
        if (at + 2 > cmap.offset + cmap.length)
            continue;
        const Subtable st{at, b.u16(at)};
        if (st.format != 0 && st.format != 4 && st.format != 6 && st.format != 12)
            continue;
        // (3,1) is Unicode BMP, (3,0) is symbol and (1,0) is Mac Roman.
        if (platform == 3 && encoding == 1 && !found.unicode.valid())
            found.unicode = st;
        else if (platform == 3 && encoding == 0 && !found.symbol.valid())
            found.symbol = st;
        else if (platform == 1 && encoding == 0 && !found.mac.valid())
            found.mac = st;
        else if ((platform == 0 || (platform == 3 && encoding == 10)) && !unicodeFallback.valid())
            unicodeFallback = st;
    }
    if (!found.unicode.valid())
        found.unicode = unicodeFallback;
    return found;
}

void putU16(QByteArray &out, quint32 v)
{
    out.append(char((v >> 8) & 0xFF));
    out.append(char(v & 0xFF));
}

// A format 4 subtable for `map` (sorted by code, all codes below U+FFFF). Each run of
// consecutive codes is one segment reading its glyphs from the glyph id array.
QByteArray format4(const QList<std::pair<quint32, quint32>> &map)
{
    QList<std::pair<qsizetype, qsizetype>> runs; // [first, last] indexes into map
    for (qsizetype i = 0; i < map.size(); ++i) {
        // A run grows while each code is one more than the last code in the run: codes 0x20, 0x21,
        // 0x23 give the runs [0,1] and [2,2].
        if (!runs.isEmpty() && map[i].first == map[runs.last().second].first + 1)
            runs.last().second = i;
        else
            runs.append({i, i});
    }
    const quint32 segCount = quint32(runs.size()) + 1; // plus the closing 0xFFFF segment
    quint32 entrySelector = 0;
    // entrySelector ends as the largest e with 2^e <= segCount, and searchRange is 2 * 2^e. With 5
    // segments, e = 2, searchRange = 8 and rangeShift = 10 - 8 = 2.
    while ((2u << entrySelector) <= segCount)
        ++entrySelector;
    const quint32 searchRange = 2u << entrySelector;

    QByteArray out;
    putU16(out, 4);
    putU16(out, 0); // length, filled in below
    putU16(out, 0); // language
    putU16(out, 2 * segCount);
    putU16(out, searchRange);
    putU16(out, entrySelector);
    putU16(out, 2 * segCount - searchRange);
    for (const auto &r : runs)
        putU16(out, map[r.second].first);
    putU16(out, 0xFFFF);
    putU16(out, 0); // reservedPad
    for (const auto &r : runs)
        putU16(out, map[r.first].first);
    putU16(out, 0xFFFF);
    for (qsizetype i = 0; i < runs.size(); ++i)
        putU16(out, 0); // idDelta
    putU16(out, 1); // 0xFFFF + 1 wraps to glyph 0
    for (qsizetype i = 0; i < runs.size(); ++i)
        putU16(out, 2 * (segCount - quint32(i) + quint32(runs[i].first)));
    putU16(out, 0);
    for (const auto &entry : map)
        putU16(out, entry.second);
    // The length field is written last because the size of the glyph array is known only now.
    qToBigEndian<quint16>(quint16(out.size()), out.data() + 2);
    return out;
}

// The table checksum used by the sfnt directory: the sum of big-endian 32-bit words, the last one
// zero-padded, wrapping modulo 2^32.
quint32 checksum(const QByteArray &table)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < table.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < table.size() ? quint8(table[i + k]) : 0);
        sum += word;
    }
    return sum;
}

} // namespace

std::optional<ByteGlyphs> glyphsForBytes(const QByteArray &font, QString *error)
{
    const Bytes b(font);
    const quint32 version = b.u32(0);
    if (version == 0x74746366) { // 'ttcf'
        fail(error, QStringLiteral("font collections are not supported"));
        return std::nullopt;
    }
    // Accepts 0x00010000 for TrueType outlines, 'OTTO' for CFF outlines, and 'true'.
    if (version != 0x00010000 && version != 0x4F54544F && version != 0x74727565) {
        fail(error, QStringLiteral("not a TrueType or OpenType font"));
        return std::nullopt;
    }
    // The whole directory must fit before findTable walks it.
    if (!b.has(0, 12 + 16 * qint64(b.u16(4)))) {
        fail(error, QStringLiteral("the table directory is cut short"));
        return std::nullopt;
    }
    const auto cmap = findTable(b, "cmap", font.size());
    const auto maxp = findTable(b, "maxp", font.size());
    if (!cmap || cmap->length < 4) {
        fail(error, QStringLiteral("the font has no readable cmap table"));
        return std::nullopt;
    }
    if (!maxp || maxp->length < 6) {
        fail(error, QStringLiteral("the font has no readable maxp table"));
        return std::nullopt;
    }
    // numGlyphs sits at offset 4 of maxp; glyph ids at or above it are treated as missing.
    const quint32 glyphCount = b.u16(maxp->offset + 4);
    const Cmaps cmaps = readCmaps(b, *cmap);
    // A Mac cmap is consulted only when the font has no Windows cmap at all.
    const bool windows = cmaps.unicode.valid() || cmaps.symbol.valid();

    ByteGlyphs glyphs{};
    bool any = false;
    // For each byte the lookup order is the Unicode subtable at the code page 1252 code point,
    // then the symbol subtable at U+F000 + byte, then the symbol subtable at the bare byte. The
    // first nonzero glyph wins.
    for (int byte = kFirstByte; byte <= 0xFF; ++byte) {
        quint32 g = 0;
        if (cmaps.unicode.valid())
            g = cmaps.unicode.lookup(b, cp1252::toUnicode(uchar(byte)).unicode());
        if (g == 0 && cmaps.symbol.valid())
            g = cmaps.symbol.lookup(b, kSymbolBase + byte);
        if (g == 0 && cmaps.symbol.valid())
            g = cmaps.symbol.lookup(b, byte);
        if (g == 0 && !windows && cmaps.mac.valid())
            g = cmaps.mac.lookup(b, byte);
        if (g >= glyphCount)
            g = 0;
        glyphs[byte] = quint16(g);
        any = any || g != 0;
    }
    // A font that maps none of the bytes is rejected, so buildCmap is never given an all-zero
    // array from here.
    if (!any) {
        fail(error, QStringLiteral("the font maps none of the code page's characters"));
        return std::nullopt;
    }
    return glyphs;
}

QByteArray buildCmap(const ByteGlyphs &glyphs)
{
    // The symbol list comes out in code order because U+F000 + byte rises with the byte. The
    // Unicode list needs sorting because code page 1252 sends bytes 0x80 to 0x9F to scattered code
    // points above U+00FF.
    QList<std::pair<quint32, quint32>> symbol, unicode;
    for (int byte = kFirstByte; byte <= 0xFF; ++byte) {
        if (glyphs[byte] == 0)
            continue;
        symbol.append({kSymbolBase + byte, glyphs[byte]});
        unicode.append({cp1252::toUnicode(uchar(byte)).unicode(), glyphs[byte]});
    }
    std::sort(unicode.begin(), unicode.end());
    const QByteArray sub30 = format4(symbol), sub31 = format4(unicode);

    QByteArray out;
    putU16(out, 0); // version
    putU16(out, 2);
    // The subtables start after the 4-byte header and two 8-byte encoding records; (3,0) comes
    // first and (3,1) follows it directly, keeping the records in encoding order.
    const quint32 first = 4 + 2 * 8;
    for (const auto &[encoding, offset] :
         {std::pair{0u, first}, std::pair{1u, first + quint32(sub30.size())}}) {
        putU16(out, 3);
        putU16(out, encoding);
        putU16(out, offset >> 16);
        putU16(out, offset & 0xFFFF);
    }
    return out + sub30 + sub31;
}

QByteArray patchCmap(const QByteArray &font, QString *error)
{
    const auto glyphs = glyphsForBytes(font, error);
    if (!glyphs)
        return {};
    // Directory offsets are 32-bit, so the appended table has to land within that range.
    if (font.size() > 0x7FFF0000) {
        fail(error, QStringLiteral("the font file is too large"));
        return {};
    }
    const QByteArray table = buildCmap(*glyphs);
    // glyphsForBytes has already found this record in the same data, so `record` holds a value
    // here.
    const auto record = findTable(Bytes(font), "cmap", font.size());

    // The new table goes at the end; the old one stays as unreferenced bytes.
    QByteArray out = font;
    // Tables start on four-byte boundaries: a 1001-byte font gets 3 zero bytes, and the new table
    // starts at 1004. The padding after the table keeps the file length a multiple of four.
    out.append(QByteArray((4 - out.size() % 4) % 4, '\0'));
    const quint32 offset = quint32(out.size());
    out.append(table);
    out.append(QByteArray((4 - out.size() % 4) % 4, '\0'));
    // Only the directory entry changes: the checksum, offset and length at bytes 4, 8 and 12 of
    // the record.
    char *rec = out.data() + record->recordAt;
    qToBigEndian<quint32>(checksum(table), rec + 4);
    qToBigEndian<quint32>(offset, rec + 8);
    qToBigEndian<quint32>(quint32(table.size()), rec + 12);
    return out;
}

} // namespace fontcmap
