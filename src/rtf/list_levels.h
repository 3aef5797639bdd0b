#pragma once

#include <QString>
#include <QTextListFormat>

// How a list level of an RTF file (\listlevel of the list table, or a paragraph's \pn) becomes
// the marker the document model holds.
namespace rtf::lists {

// The numbering style of \levelnfcN; `bulletText` decides the kind of bullet for 23.
QTextListFormat::Style styleOfNfc(int nfc, const QString &bulletText);

// The kind of bullet a marker character stands for: "o" and "◦" are circles, "▪", "■" and a
// Wingdings "§" squares, everything else a disc.
QTextListFormat::Style bulletStyle(const QString &bulletText);

// A level's text (\leveltext: a length, then characters where codes 0-8 stand for the numbers
// of levels 0-8) split around the number of `level`.
struct LevelText
{
    QString prefix;
    QString suffix;
    bool hasNumber = false; // the text holds the number of `level`
    QString text; // the whole text without numbers, for bullets
};
LevelText splitLevelText(const QString &levelText, int level);

} // namespace rtf::lists
