/*
 * Holds the lines of the tips file and a 1-based current tip chosen from a number in [0, 1). load
 * decodes the file, splits it with splitLines and appends the lines.
 */
#include "tools/tip_list.h"

#include "codepage/text_decoding.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cmath>

QStringList TipList::splitLines(const QString &text)
{
    QStringList lines;
    QString line;
    bool open = false; // characters since the last line end
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF is one line end, so "a\r\nb" gives two lines, while "a\r\rb" gives a, an empty
            // line and b.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            lines.append(line);
            line.clear();
            open = false;
        } else {
            line.append(c);
            open = true;
        }
    }
    if (open)
        lines.append(line);
    return lines;
}

bool TipList::load(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Appends, so a second load adds to the tips already held.
    m_tips += splitLines(codepage::decodeText(file.readAll()));
    return true;
}

QString TipList::currentTip() const
{
    return m_current >= 1 && m_current <= count() ? m_tips.at(m_current - 1) : QString();
}

void TipList::choose(double r)
{
    // With 5 tips, r = 0.99 gives floor(4.95) + 1 = 5 and r = 0 gives 1. With no tips it gives 1,
    // which currentTip treats as none.
    m_current = int(std::floor(count() * r)) + 1;
}

void TipList::chooseRandom()
{
    choose(QRandomGenerator::global()->generateDouble());
}
