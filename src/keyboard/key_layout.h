#pragma once

#include <QChar>
#include <QString>

#include <vector>

// One button of the on-screen keyboard. Places and sizes are in twips, relative to the inside
// of the document window (not to the keyboard panel).
struct KeyDef
{
    enum class Kind { Character, Space, Delete };

    QString name; // control name: "A", "a1", "…", "È1", "Space", "Delete"
    Kind kind = Kind::Character;
    unsigned char code = 0; // the code page 1252 byte typed; 0 for Space and Delete
    QString caption; // code page 1252 characters, padding spaces included
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QString fontFamily;
    double pointSize = 0;
    bool bold = false;

    // The character the key types: its caption without the padding; a space for Space and
    // a null QChar for Delete.
    QChar character() const;
};

namespace keyboard {
inline constexpr double DefaultPointSize = 14.25;
inline constexpr int KeyStep = 480; // twips between left edges within a row
} // namespace keyboard

// All 147 keys: the character keys row by row, left to right, then Space and Delete.
const std::vector<KeyDef> &keyboardLayout();
