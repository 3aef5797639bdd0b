/*
 * Keeps the spell checker's words both as the file's lines in order and as an open-addressing hash
 * index of each distinct word, whose characters sit back to back in one buffer. Loading parses the
 * code page 1252 file and rebuilds the index through setWords; add appends and indexes one word.
 * unknownWords splits a text and checks each word against the index, queueing lookups so that slot
 * fetches overlap. Saving sorts the words case-insensitively by code page byte and writes them
 * through a QSaveFile. wordlistfile chooses between the shipped list and the user's copy.
 */
#include "tools/word_list.h"

#include "codepage/cp1252.h"
#include "platform/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// The smallest table. Sizes stay powers of two, so a hash masked with size − 1 picks a slot.
constexpr qsizetype MinSlots = 16;

bool endsInMark(QChar c)
{
    switch (c.unicode()) {
    case '.':
    case '!':
    case ',':
    case '?':
    case '"':
        return true;
    default:
        return false;
    }
}

} // namespace

quint32 WordList::hashOf(QStringView word)
{
    // Four characters at a time: words are short.
    const char16_t *p = word.utf16();
    qsizetype n = word.size();
    // Seeded with the length, so the zero padding of the tail below does not make words of
    // different lengths collide.
    quint64 h = 0x9e3779b97f4a7c15ull ^ quint64(n);
    // Each round folds four UTF-16 units, eight bytes, into the state and mixes it.
    for (; n >= 4; p += 4, n -= 4) {
        quint64 chunk;
        std::memcpy(&chunk, p, sizeof chunk);
        h = (h ^ chunk) * 0xbf58476d1ce4e5b9ull;
        h ^= h >> 31;
    }
    quint64 tail = 0;
    // Copies the last 0 to 3 units and leaves the rest of tail zero. A 6-character word gives one
    // chunk of four units and a tail of two.
    std::memcpy(&tail, p, size_t(n) * sizeof(char16_t));
    h = (h ^ tail) * 0x94d049bb133111ebull;
    h ^= h >> 32;
    return static_cast<quint32>(h);
}

void WordList::grow()
{
    // The new table is twice the old one, or MinSlots when there was none. Old entries are
    // reinserted by linear probing, because their slots depend on the mask.
    std::vector<Slot> old(std::max<size_t>(MinSlots, m_slots.size() * 2));
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot &s : old) {
        if (s.length == 0)
            continue;
        size_t i = s.hash & mask;
        while (m_slots[i].length != 0)
            i = (i + 1) & mask;
        m_slots[i] = s;
    }
}

void WordList::index(const QString &word)
{
    if (word.isEmpty())
        return; // never a document word
    // Keeps the table at most half full: with 16 slots it grows before the ninth distinct word, as
    // (8 + 1) × 2 > 16. The check runs before the duplicate test, so a duplicate can also cause a
    // grow.
    if (size_t(m_distinct + 1) * 2 > m_slots.size())
        grow();
    const quint32 h = hashOf(word);
    const size_t mask = m_slots.size() - 1;
    size_t i = h & mask;
    for (; m_slots[i].length != 0; i = (i + 1) & mask) {
        const Slot &s = m_slots[i];
        // The hash is compared first, so characters are compared only on a hash match.
        if (s.hash == h && QStringView(m_chars.data() + s.offset, s.length) == word)
            return; // a duplicate: indexed already
    }
    // Stores only an offset and length into m_chars. A duplicate never gets here, so m_words may
    // hold a word twice while the index holds it once.
    m_slots[i] = Slot{h, quint32(m_chars.size()), quint32(word.size())};
    m_chars.insert(m_chars.end(), word.utf16(), word.utf16() + word.size());
    ++m_distinct;
}

void WordList::setWords(const QStringList &words)
{
    clear();
    m_words = words;
    size_t chars = 0;
    for (const QString &w : words)
        chars += w.size();
    m_chars.reserve(chars);
    size_t size = MinSlots;
    // Sized so the initial words fill at most half the table: 100 words need 200 slots, so the
    // size doubles from 16 to 256.
    while (size < size_t(words.size()) * 2)
        size *= 2;
    m_slots.assign(size, Slot{});
    for (const QString &w : m_words)
        index(w);
}

void WordList::clear()
{
    m_words.clear();
    // Back to MinSlots empty slots, never zero, since the masks need a power-of-two size of at
    // least one.
    m_slots.assign(MinSlots, Slot{});
    m_chars.clear();
    m_distinct = 0;
}

void WordList::add(const QString &word)
{
    m_words.append(word);
    index(word);
}

bool WordList::contains(QStringView word) const
{
    // An empty word is never indexed, and a length of 0 marks a free slot, so it is refused here
    // without a lookup.
    return !word.isEmpty() && find(word, hashOf(word));
}

bool WordList::find(QStringView word, quint32 hash) const
{
    const size_t mask = m_slots.size() - 1;
    // The table is never more than half full, so probing always reaches a free slot and the loop
    // ends.
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &s = m_slots[i];
        if (s.length == 0)
            return false;
        if (s.hash == hash && s.length == quint32(word.size())
            && std::equal(word.utf16(), word.utf16() + word.size(), m_chars.data() + s.offset))
            return true;
    }
}

QStringList WordList::unknownWords(QStringView text) const
{
    QStringList unknown;
    auto finish = [&](QStringView word, quint32 hash) {
        if (word.isEmpty() || find(word, hash))
            return;
        // Only one mark is dropped: "word." is known when "word" is, but "word.." is looked up as
        // "word.".
        if (endsInMark(word.back())) {
            word.chop(1);
            if (contains(word))
                return;
        }
        // A word that was only a mark, such as a lone ",", is dropped rather than reported.
        if (!word.isEmpty())
            unknown.append(word.toString());
    };
    // Words wait in a short queue while the memory of their slot is fetched, so the lookups of
    // the words before them overlap the wait.
    constexpr int Ahead = 8;
    struct Pending
    {
        QStringView word;
        quint32 hash = 0;
    } queue[Ahead];
    int head = 0;
    int queued = 0;
    const size_t mask = m_slots.size() - 1;
    auto push = [&](QStringView word) {
        // An empty word gets hash 0 and is skipped in finish, but it still takes its place in the
        // queue.
        const quint32 hash = word.isEmpty() ? 0 : hashOf(word);
#if defined(__GNUC__)
        __builtin_prefetch(&m_slots[hash & mask]);
#endif
        if (queued < Ahead) {
            queue[(head + queued++) % Ahead] = {word, hash};
            return;
        }
        // When eight words wait, the oldest is finished before its place is reused, so reports
        // keep text order.
        finish(queue[head].word, queue[head].hash);
        queue[head] = {word, hash};
        head = (head + 1) % Ahead;
    };

    qsizetype start = 0;
    const qsizetype n = text.size();
    const char16_t *data = text.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i];
        // Runs of separators give empty words, which finish skips.
        if (c == u' ' || c == u'\r' || c == u'\n' || c == u'\u2029' || c == u'\ufdd0' || c == u'\ufdd1') {
            push(text.mid(start, i - start));
            start = i + 1;
        }
    }
    // The words after the last separator; empty when the text ends in one.
    push(text.mid(start));
    // Finishes the words still queued, oldest first.
    for (int k = 0; k < queued; ++k)
        finish(queue[(head + k) % Ahead].word, queue[(head + k) % Ahead].hash);
    return unknown;
}

QStringList WordList::sortedWords() const
{
    // Sort keys: the lower-case code page bytes of each word.
    std::vector<QByteArray> keys;
    keys.reserve(m_words.size());
    for (const QString &w : m_words) {
        // One byte per character, the code page byte of its lower-case form, so comparisons ignore
        // case.
        QByteArray key(w.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < w.size(); ++i)
            key[i] = char(cp1252::code(cp1252::toLower(w.at(i))));
        keys.push_back(std::move(key));
    }
    std::vector<qsizetype> order(m_words.size());
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps words with equal keys, such as "Word" and "word", in the order of m_words.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return std::lexicographical_compare(keys[a].begin(), keys[a].end(), keys[b].begin(), keys[b].end(),
                                            [](char x, char y) { return uchar(x) < uchar(y); });
    });
    QStringList sorted;
    sorted.reserve(m_words.size());
    for (qsizetype i : order)
        sorted.append(m_words.at(i));
    return sorted;
}

QStringList WordList::parse(const QByteArray &bytes)
{
    QStringList words;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    // Runs to i == n, which acts as a last line end, so a final line without CR or LF is kept.
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        if (i > start)
            words.append(cp1252::decode(bytes.mid(start, i - start)));
        // CR LF counts as one line end; a lone CR or LF ends a line too.
        if (i + 1 < n && bytes[i] == '\r' && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return words;
}

QByteArray WordList::serialize(const QStringList &words)
{
    QByteArray out;
    for (const QString &w : words) {
        // Empty words are not written, as parse would skip the empty line anyway.
        if (w.isEmpty())
            continue;
        for (QChar c : w)
            out += char(cp1252::code(c));
        out += "\r\n";
    }
    return out;
}

bool WordList::load(const QString &path, QString *error)
{
    clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    // A read error after a successful open is reported too, and the list stays empty from clear().
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    setWords(parse(bytes));
    return true;
}

bool WordList::save(const QString &path, QString *error) const
{
    return saveSorted(path, sortedWords(), error);
}

bool WordList::saveSorted(const QString &path, const QStringList &sorted, QString *error)
{
    // Creates the folder first, so saving into a user data folder that does not exist yet can
    // still succeed.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(serialize(sorted));
        // commit replaces the file only after the whole text is written; on failure the old file
        // remains.
        if (f.commit())
            return true;
    }
    if (error)
        *error = f.errorString();
    return false;
}

namespace wordlistfile {

QString shippedPath()
{
    return AppPaths::dataFolder() + QLatin1String("spellcheck/word.lst");
}

QString userPath()
{
    return AppPaths::userDataFolder() + QLatin1String("spellcheck/word.lst");
}

QString prepareUserCopy()
{
    const QString user = userPath();
    // An existing copy is never overwritten by the shipped list.
    if (QFileInfo::exists(user))
        return user;
    const QString shipped = shippedPath();
    QDir().mkpath(QFileInfo(user).absolutePath());
    // When the copy fails, the shipped file is returned for reading.
    if (QFile::copy(shipped, user)) {
        // The shipped file may be read-only; the user's copy is the one "Add to list" writes.
        QFile::setPermissions(user, QFile::permissions(user) | QFileDevice::WriteOwner);
        return user;
    }
    return shipped;
}

} // namespace wordlistfile
