#pragma once

#include <QString>
#include <QStringList>

// The tips of the tip of the day: one tip per line of the tips file, empty lines included.
class TipList
{
public:
    // Splits text into lines. A line ends at CR, CR LF or LF; the end of the text after a line
    // end starts no further line, so "a\r\nb\r\n" holds two lines and "" none.
    static QStringList splitLines(const QString &text);

    // Reads the tips file (UTF-8, else code page 1252) and appends its lines. False when the
    // name is empty or the file does not exist or cannot be read.
    bool load(const QString &path);

    int count() const { return int(m_tips.size()); }
    const QStringList &tips() const { return m_tips; }
    // The number of the current tip, 1-based; 0 before the first choice.
    int current() const { return m_current; }
    // The current tip; empty when there is none.
    QString currentTip() const;

    // Chooses the tip number int(count * r) + 1 for r in [0, 1); the same tip may come twice
    // in a row.
    void choose(double r);
    // choose() with a fresh random number.
    void chooseRandom();

private:
    QStringList m_tips;
    int m_current = 0;
};
