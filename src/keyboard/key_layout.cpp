/*
 * Builds the on-screen keyboard's key list once. Each Row gives the position and size shared by
 * its keys and lists their codes left to right. characterKey turns each code into a KeyDef drawn
 * in the display font, and the Exception table then overrides the caption, point size or top of
 * single keys. Space and Delete keys are appended last with their own fonts and geometry, and
 * keyboardLayout keeps the result in a function-local static.
 */
#include "keyboard/key_layout.h"

#include "codepage/cp1252.h"
#include "fonts/display_font.h"

#include <algorithm>
#include <optional>

namespace {

// Each key in the row is width by height, sits at `top`, and starts at firstLeft plus
// keyboard::KeyStep per column.
struct Row
{
    int top;
    int width;
    int height;
    int firstLeft;
    std::vector<unsigned char> codes; // left to right
};

const std::vector<Row> &rows()
{
    // clang-format off
    static const std::vector<Row> table = {
        {3240, 375, 315, 960,
         {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B,
          0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55}},
        {3600, 375, 315, 1440,
         {0x56, 0x57, 0x58, 0x59, 0x5A, 0x61, 0x62, 0x63, 0x64, 0x65,
          0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E}},
        {3960, 375, 315, 3600,
         {0x6F, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78}},
        {4320, 375, 495, 2400,
         {0xA1, 0xAD, 0xAF, 0xA2, 0xA3, 0xA4, 0xA7, 0xAA, 0xB1, 0xC9,
          0xCB, 0xD1, 0xDA, 0x79, 0x7A}},
        {5280, 375, 315, 1200,
         {0xC8, 0xFD, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,
          0x8A, 0x8C, 0x92, 0x94, 0x93, 0x95, 0x96, 0x97, 0xFA, 0xD2}},
        {5640, 375, 315, 1200,
         {0xC7, 0xFE, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9F, 0xDC, 0xDE,
          0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xFB, 0xBA}},
        {6000, 375, 315, 1200,
         {0xB4, 0xB5, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xEE, 0xEF, 0xF0,
          0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF7, 0xF8, 0xF9, 0xFC, 0xDB}},
        {6360, 375, 315, 1200,
         {0xC3, 0xA6, 0xA9, 0xB2, 0xB3, 0xC5, 0xC0, 0xB6, 0xB7, 0xB8,
          0xD4, 0xD5, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xD6, 0xD8, 0xB9}},
    };
    // clang-format on
    return table;
}

// Keys that break the row rule. In a caption pattern '#' stands for the key's character; the
// spaces move the glyph to the middle of the key.
struct Exception
{
    // An optional field left unset keeps the value the row gave.
    unsigned char code;
    const char *caption = nullptr;
    std::optional<double> pointSize = std::nullopt;
    std::optional<int> top = std::nullopt;
};

const std::vector<Exception> &exceptions()
{
    // Applied after every row key exists. Each code listed here must appear in some row, which the
    // assert in buildLayout checks in debug builds.
    static const std::vector<Exception> table = {
        {.code = 0xFD, .top = 5295},
        {.code = 0x82, .top = 5295},
        {.code = 0xA7, .caption = " #  ", .pointSize = 26.25},
        {.code = 0xB8, .pointSize = 26.25},
        {.code = 0xDA, .caption = " #   ", .pointSize = 24},
        {.code = 0x79, .caption = "    #  ", .pointSize = 21.75},
        {.code = 0xA2, .caption = "# "},
        {.code = 0xD2, .caption = "# "},
        {.code = 0xB4, .caption = "# "},
        {.code = 0xB5, .caption = "# "},
        {.code = 0xB2, .caption = "# "},
        {.code = 0xBE, .caption = "# "},
        {.code = 0xA4, .caption = " #"},
        {.code = 0xAA, .caption = " #"},
        {.code = 0xB1, .caption = " #"},
        {.code = 0xC8, .caption = " #"},
        {.code = 0xBC, .caption = " #"},
        {.code = 0xA3, .caption = "  #"},
        {.code = 0xBA, .caption = "  #"},
        {.code = 0xDB, .caption = "  #"},
        {.code = 0xC5, .caption = "  #"},
        {.code = 0xC0, .caption = "  #"},
        {.code = 0xBB, .caption = "  #"},
        {.code = 0xBD, .caption = "  #"},
        {.code = 0xB9, .caption = "  #"},
        {.code = 0xD1, .caption = " # "},
        {.code = 0xB7, .caption = " # "},
        {.code = 0xCB, .caption = "   # "},
        {.code = 0xD4, .caption = "  #  "},
    };
    return table;
}

// Keys whose control name carries a "1", like the small letters: most of them have their
// other-case partner on the keyboard too.
constexpr unsigned char SuffixedCodes[] = {
    0xC8, 0xFA, 0xD2, 0xC7, 0xFE, 0x9A, 0x9C, 0xE9, 0xEB, 0xF1,
    0xFC, 0xDB, 0xC3, 0xC5, 0xC0, 0xD4, 0xD5, 0xD6, 0xD8,
};

// Capitals are named by their bare character, while small letters and the codes in SuffixedCodes
// add '1': 'A' is named "A" and 'a' is named "a1".
QString keyName(unsigned char code)
{
    const QString ch(cp1252::toUnicode(code));
    if (code >= 'A' && code <= 'Z')
        return ch;
    if (code >= 'a' && code <= 'z')
        return ch + u'1';
    if (std::ranges::find(SuffixedCodes, code) != std::end(SuffixedCodes))
        return ch + u'1';
    return ch;
}

KeyDef characterKey(const Row &row, int column)
{
    const unsigned char code = row.codes[column];
    KeyDef key;
    key.name = keyName(code);
    key.kind = KeyDef::Kind::Character;
    key.code = code;
    key.caption = QString(cp1252::toUnicode(code));
    // Column 2 of a row starting at 960 sits at 960 + 2 * KeyStep.
    key.left = row.firstLeft + column * keyboard::KeyStep;
    key.top = row.top;
    key.width = row.width;
    key.height = row.height;
    key.fontFamily = QString::fromLatin1(DisplayFont::Family);
    key.pointSize = keyboard::DefaultPointSize;
    return key;
}

void apply(KeyDef &key, const Exception &e)
{
    if (e.caption) {
        key.caption = QString::fromLatin1(e.caption);
        // The caption " #  " for code 0xA7 becomes a space, the key's character, then two spaces.
        key.caption.replace(u'#', cp1252::toUnicode(e.code));
    }
    if (e.pointSize)
        key.pointSize = *e.pointSize;
    if (e.top)
        key.top = *e.top;
}

std::vector<KeyDef> buildLayout()
{
    std::vector<KeyDef> keys;
    for (const Row &row : rows())
        for (int column = 0; column < int(row.codes.size()); ++column)
            keys.push_back(characterKey(row, column));

    for (const Exception &e : exceptions()) {
        // Finds the first key carrying the exception's code, so a code that appeared in two rows
        // would be changed only once.
        auto it = std::ranges::find(keys, e.code, &KeyDef::code);
        Q_ASSERT(it != keys.end());
        if (it != keys.end())
            apply(*it, e);
    }

    // Space and Delete are pushed after the exceptions have been applied, so no exception touches
    // them.
    keys.push_back({.name = QStringLiteral("Space"),
                    .kind = KeyDef::Kind::Space,
                    .caption = QStringLiteral("SPACE"),
                    .left = 1200,
                    .top = 4920,
                    .width = 9495,
                    .height = 270,
                    .fontFamily = QStringLiteral("Arial Black"),
                    .pointSize = 14.25});
    keys.push_back({.name = QStringLiteral("Delete"),
                    .kind = KeyDef::Kind::Delete,
                    .caption = QStringLiteral("Delete"),
                    .left = 10320,
                    .top = 4320,
                    .width = 735,
                    .height = 375,
                    .fontFamily = QStringLiteral("MS Sans Serif"),
                    .pointSize = 8.25,
                    .bold = true});
    return keys;
}

} // namespace

// Space types a space and Delete types nothing. A character key gives the first non-space
// character of its caption, so the padding added by exceptions does not change what is typed.
QChar KeyDef::character() const
{
    switch (kind) {
    case Kind::Space:
        return QChar(u' ');
    case Kind::Delete:
        return QChar();
    case Kind::Character:
        break;
    }
    for (QChar c : caption)
        if (c != u' ')
            return c;
    // An empty caption, or one that is all spaces, yields a null QChar.
    return QChar();
}

const std::vector<KeyDef> &keyboardLayout()
{
    // Built on the first call; C++ guarantees that the static is initialized only once, even when
    // several threads make that call.
    static const std::vector<KeyDef> keys = buildLayout();
    return keys;
}
