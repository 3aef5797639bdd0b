/*
 * Turns the numbering an RTF file gives a list level into a Qt list style and marker text.
 * styleOfNfc maps a numbering code to a style and, for codes 23 and 255, defers to bulletStyle,
 * which looks only at the first non-blank character of the marker text. splitLevelText walks a
 * level text once, collecting its number-free text and finding this level's placeholder, then cuts
 * the prefix and suffix around that placeholder.
 */
#include "rtf/list_levels.h"

namespace rtf::lists {

QTextListFormat::Style bulletStyle(const QString &bulletText)
{
    const QString t = bulletText.trimmed();
    if (t.isEmpty())
        return QTextListFormat::ListDisc;
    const char16_t c = t.at(0).unicode();
    switch (c) {
    case u'o':
    case 0x25E6:
    case 0x25CB:
    case 0xF06F:
        return QTextListFormat::ListCircle;
    case 0x25AA:
    case 0x25A0:
    case 0x00A7:
    case 0xF0A7:
    case 0xF06E:
        return QTextListFormat::ListSquare;
    default:
        return QTextListFormat::ListDisc;
    }
}

QTextListFormat::Style styleOfNfc(int nfc, const QString &bulletText)
{
    switch (nfc) {
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 23:
    case 255:
        return bulletStyle(bulletText);
    default:
        return QTextListFormat::ListDecimal;
    }
}

LevelText splitLevelText(const QString &levelText, int level)
{
    LevelText out;
    if (levelText.isEmpty())
        return out;
    // The first character is the count of characters that follow, capped at what the string holds;
    // e.g. a count of 9 in a 5-character string keeps 4.
    const int length = qMin<int>(levelText.at(0).unicode(), int(levelText.size()) - 1);
    const QStringView body = QStringView(levelText).mid(1, qMax(0, length));
    qsizetype own = -1;
    qsizetype lastOther = -1; // the last number of another level before our own
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char16_t c = body.at(i).unicode();
        if (c < 9) {
            if (c == level && own < 0)
                own = i;
            else if (own < 0)
                lastOther = i;
        } else {
            out.text += body.at(i);
        }
    }
    if (own < 0)
        return out;
    out.hasNumber = true;
    // "1.1." shows its own number only: what stands between the numbers of higher levels
    // and ours is their separator, not our prefix.
    const qsizetype from = lastOther < 0 ? 0 : lastOther + 2;
    for (qsizetype i = from; i < own; ++i)
        if (body.at(i).unicode() >= 9)
            out.prefix += body.at(i);
    for (qsizetype i = own + 1; i < body.size() && body.at(i).unicode() >= 9; ++i)
        out.suffix += body.at(i);
    return out;
}

} // namespace rtf::lists
