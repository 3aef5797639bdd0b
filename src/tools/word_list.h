#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// The spell checker's known words: the lines of the word list file in file order, then each
// word added since, duplicates kept; looked up through a hash index, so a check costs the same
// whatever the size of the list. Comparison is exact: case and every character count.
class WordList
{
public:
    WordList() { clear(); }

    // Replaces the words with the lines of the file (code page 1252). False, with the list
    // empty and the reason in `error`, when the file cannot be read.
    bool load(const QString &path, QString *error = nullptr);
    // Writes every word in sorted order, one a line with CR LF, replacing the file whole.
    bool save(const QString &path, QString *error = nullptr) const;
    // The same with the words already in sortedWords() order, for a caller that shows them too.
    static bool saveSorted(const QString &path, const QStringList &sorted, QString *error = nullptr);

    void setWords(const QStringList &words);
    void add(const QString &word);
    void clear();
    bool contains(QStringView word) const;
    const QStringList &words() const { return m_words; }

    // The words in the order the file keeps them: case-insensitive, by code page byte, words
    // equal but for case in the order they were added.
    QStringList sortedWords() const;

    // The unknown words of `text` in order, once for every place. Words are split at space, CR
    // and LF; a word is known as written or without one trailing . ! , ? or double quote, and
    // reported without that mark; empty words are never reported. The paragraph separator
    // U+2029 and the frame marks U+FDD0 and U+FDD1 of a document's raw text split words too,
    // as the CR LF that stands for them in the control's Text.
    QStringList unknownWords(QStringView text) const;

    // The file format: lines end at CR, CR LF or LF; empty lines are skipped.
    static QStringList parse(const QByteArray &bytes);
    static QByteArray serialize(const QStringList &words);

private:
    // The index keeps each distinct word once, its characters back to back in m_chars, so a
    // lookup touches one slot and one run of characters.
    struct Slot
    {
        quint32 hash = 0;
        quint32 offset = 0; // into m_chars
        quint32 length = 0; // 0: empty slot
    };
    static quint32 hashOf(QStringView word);
    bool find(QStringView word, quint32 hash) const;
    void index(const QString &word);
    void grow();

    QStringList m_words;
    std::vector<Slot> m_slots; // open addressing, power-of-two size, at most half full
    std::vector<char16_t> m_chars;
    qsizetype m_distinct = 0;
};

// Where the word list lives: shipped in the data folder, and the user's own copy in the user's
// data folder, which "Add to list" writes.
namespace wordlistfile {

QString shippedPath();
QString userPath();
// Copies the shipped list to the user's folder unless the user has a copy. Returns the file to
// read: the user's copy, or the shipped one when no copy could be made.
QString prepareUserCopy();

} // namespace wordlistfile
