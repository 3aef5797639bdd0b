#include "tools/word_list.h"

#include "codepage/cp1252.h"
#include "platform/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <numeric>

namespace {

constexpr qsizetype MinSlots = 16;

bool endsInMark(QChar c)
{
    switch (c.unicode()) {
    case '.': case '!': case ',': case '?': case '"': return true;
    default: return false;
    }
}

} // namespace

quint32 WordList::hashOf(QStringView word)
{
    // FNV-1a over the UTF-16 units, then a final mix: words are short.
    quint64 h = 1469598103934665603ull;
    for (QChar c : word) {
        h ^= c.unicode();
        h *= 1099511628211ull;
    }
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 32;
    return static_cast<quint32>(h);
}

void WordList::insertIndex(qint32 index)
{
    const QString &word = m_words.at(index);
    const quint32 h = hashOf(word);
    const size_t mask = m_slots.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        Slot &s = m_slots[i];
        if (s.index < 0) {
            s = Slot{h, index};
            ++m_distinct;
            return;
        }
        if (s.hash == h && m_words.at(s.index) == word)
            return; // a duplicate: the first is indexed already
    }
}

void WordList::rebuildIndex()
{
    size_t size = MinSlots;
    while (size < size_t(m_words.size()) * 2)
        size *= 2;
    m_slots.assign(size, Slot{});
    m_distinct = 0;
    for (qint32 i = 0; i < m_words.size(); ++i)
        insertIndex(i);
}

void WordList::setWords(const QStringList &words)
{
    m_words = words;
    rebuildIndex();
}

void WordList::clear()
{
    m_words.clear();
    m_slots.assign(MinSlots, Slot{});
    m_distinct = 0;
}

void WordList::add(const QString &word)
{
    m_words.append(word);
    if (m_slots.empty() || size_t(m_distinct + 1) * 2 > m_slots.size())
        rebuildIndex();
    else
        insertIndex(qint32(m_words.size() - 1));
}

bool WordList::contains(QStringView word) const
{
    if (m_slots.empty())
        return false;
    const quint32 h = hashOf(word);
    const size_t mask = m_slots.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        const Slot &s = m_slots[i];
        if (s.index < 0)
            return false;
        if (s.hash == h && QStringView(m_words.at(s.index)) == word)
            return true;
    }
}

QStringList WordList::unknownWords(QStringView text) const
{
    QStringList unknown;
    auto check = [&](QStringView word) {
        if (word.isEmpty() || contains(word))
            return;
        if (endsInMark(word.back())) {
            word.chop(1);
            if (word.isEmpty() || contains(word))
                return;
        }
        unknown.append(word.toString());
    };
    qsizetype start = 0;
    const qsizetype n = text.size();
    const QChar *data = text.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c == u' ' || c == u'\r' || c == u'\n') {
            check(text.mid(start, i - start));
            start = i + 1;
        }
    }
    check(text.mid(start));
    return unknown;
}

QStringList WordList::sortedWords() const
{
    // Sort keys: the lower-case code page bytes of each word.
    std::vector<QByteArray> keys;
    keys.reserve(m_words.size());
    for (const QString &w : m_words) {
        QByteArray key(w.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < w.size(); ++i)
            key[i] = char(cp1252::code(cp1252::toLower(w.at(i))));
        keys.push_back(std::move(key));
    }
    std::vector<qsizetype> order(m_words.size());
    std::iota(order.begin(), order.end(), 0);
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
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        if (i > start)
            words.append(cp1252::decode(bytes.mid(start, i - start)));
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
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(serialize(sortedWords()));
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
    if (QFileInfo::exists(user))
        return user;
    const QString shipped = shippedPath();
    QDir().mkpath(QFileInfo(user).absolutePath());
    if (QFile::copy(shipped, user)) {
        // The shipped file may be read-only; the user's copy is the one "Add to list" writes.
        QFile::setPermissions(user, QFile::permissions(user) | QFileDevice::WriteOwner);
        return user;
    }
    return shipped;
}

} // namespace wordlistfile
