/*
 * Checks the on-screen keyboard in two layers: first the static key table returned by
 * keyboardLayout, then the KeyboardPanel widget built from it. The expected values are kept here
 * as row rules (Rows), per-key exceptions (Specials) and the codes whose names take a suffix
 * (SuffixedCodes). Small lookup helpers search these lists or the table, so each test can check
 * one key at a time. Table positions are in twips, and the panel tests expect pixels at 15 twips
 * each, measured from the panel's own origin. Every panel test builds a fresh panel, and only the
 * click tests show it.
 */
#include "codepage/cp1252.h"
#include "keyboard/key_layout.h"
#include "keyboard/keyboard_panel.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <set>

namespace {

// The layout rules, written out independently of the table under test.
struct RowRule
{
    // Twip top shared by the row; a key listed in Specials may carry its own top instead.
    int top;
    int height;
    int firstLeft;
    int lastLeft;
    // Parsed with QByteArray::fromHex, which skips the spaces, so each two-digit group becomes one
    // byte; the bytes of all rows together form the full set of character-key codes.
    const char *codes; // hex, left to right
};

// Neighbouring keys are 480 twips apart, so lastLeft is firstLeft plus 480 times one less than the
// count: row 1 has 21 codes, 960 + 20 × 480 = 10560; rows 5 to 8 have 20, 1200 + 19 × 480 = 10320.
const RowRule Rows[] = {
    {3240, 315, 960, 10560, "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 54 55"},
    {3600, 315, 1440, 10080, "56 57 58 59 5A 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E"},
    {3960, 315, 3600, 7920, "6F 70 71 72 73 74 75 76 77 78"},
    {4320, 495, 2400, 9120, "A1 AD AF A2 A3 A4 A7 AA B1 C9 CB D1 DA 79 7A"},
    {5280, 315, 1200, 10320, "C8 FD 82 83 84 85 86 87 88 89 8A 8C 92 94 93 95 96 97 FA D2"},
    {5640, 315, 1200, 10320, "C7 FE 98 99 9A 9B 9C 9F DC DE E0 E1 E2 E3 E4 E5 E6 E7 FB BA"},
    {6000, 315, 1200, 10320, "B4 B5 E8 E9 EA EB EC EE EF F0 F1 F2 F3 F4 F5 F7 F8 F9 FC DB"},
    {6360, 315, 1200, 10320, "C3 A6 A9 B2 B3 C5 C0 B6 B7 B8 D4 D5 BB BC BD BE BF D6 D8 B9"},
};

// Keys that differ from their row: caption bytes, point size and top.
struct Special
{
    unsigned char code;
    // Raw code-page bytes, decoded with cp1252::decode before comparing; the spaces around the
    // key's own byte are padding that the button text keeps.
    const char *caption;
    double pointSize;
    // Replaces the row's top; for example 0xFD sits at 5295, 15 twips (one pixel) below row 5's
    // 5280.
    int top;
};

// Any character key not listed here must have a caption of only its own byte and a 14.25 point
// size, as otherKeysFollowTheRowRule checks.
const Special Specials[] = {
    {0xFD, "\xFD", 14.25, 5295},
    {0x82, "\x82", 14.25, 5295},
    {0xA7, "\x20\xA7\x20\x20", 26.25, 4320},
    {0xB8, "\xB8", 26.25, 6360},
    {0xDA, "\x20\xDA\x20\x20\x20", 24, 4320},
    {0x79, "\x20\x20\x20\x20\x79\x20\x20", 21.75, 4320},
    {0xA2, "\xA2\x20", 14.25, 4320},
    {0xD2, "\xD2\x20", 14.25, 5280},
    {0xB4, "\xB4\x20", 14.25, 6000},
    {0xB5, "\xB5\x20", 14.25, 6000},
    {0xB2, "\xB2\x20", 14.25, 6360},
    {0xBE, "\xBE\x20", 14.25, 6360},
    {0xA4, "\x20\xA4", 14.25, 4320},
    {0xAA, "\x20\xAA", 14.25, 4320},
    {0xB1, "\x20\xB1", 14.25, 4320},
    {0xC8, "\x20\xC8", 14.25, 5280},
    {0xBC, "\x20\xBC", 14.25, 6360},
    {0xA3, "\x20\x20\xA3", 14.25, 4320},
    {0xBA, "\x20\x20\xBA", 14.25, 5640},
    {0xDB, "\x20\x20\xDB", 14.25, 6000},
    {0xC5, "\x20\x20\xC5", 14.25, 6360},
    {0xC0, "\x20\x20\xC0", 14.25, 6360},
    {0xBB, "\x20\x20\xBB", 14.25, 6360},
    {0xBD, "\x20\x20\xBD", 14.25, 6360},
    {0xB9, "\x20\x20\xB9", 14.25, 6360},
    {0xD1, "\x20\xD1\x20", 14.25, 4320},
    {0xB7, "\x20\xB7\x20", 14.25, 6360},
    {0xCB, "\x20\x20\x20\xCB\x20", 14.25, 4320},
    {0xD4, "\x20\x20\xD4\x20\x20", 14.25, 6360},
};

// Codes outside a–z whose expected key name also gets '1' appended by expectedName.
const unsigned char SuffixedCodes[] = {
    0xC8, 0xFA, 0xD2, 0xC7, 0xFE, 0x9A, 0x9C, 0xE9, 0xEB, 0xF1,
    0xFC, 0xDB, 0xC3, 0xC5, 0xC0, 0xD4, 0xD5, 0xD6, 0xD8,
};

// Returns the Specials entry for the code, or nullptr when the key follows its row rule alone.
const Special *findSpecial(unsigned char code)
{
    auto it = std::ranges::find(Specials, code, &Special::code);
    return it == std::end(Specials) ? nullptr : &*it;
}

// Only Character entries are searched, so the code 0 carried by Space and Delete never matches;
// returns nullptr when no character key has the code.
const KeyDef *findCharacterKey(unsigned char code)
{
    const auto &layout = keyboardLayout();
    auto it = std::ranges::find_if(
        layout, [code](const KeyDef &k) { return k.kind == KeyDef::Kind::Character && k.code == code; });
    return it == layout.end() ? nullptr : &*it;
}

// Collects pointers to the Character entries of the layout table in table order; they point into
// the table returned by keyboardLayout.
std::vector<const KeyDef *> characterKeys()
{
    std::vector<const KeyDef *> keys;
    for (const KeyDef &k : keyboardLayout())
        if (k.kind == KeyDef::Kind::Character)
            keys.push_back(&k);
    return keys;
}

// Builds the name a key must have: the code's Unicode character, with '1' added for a–z and for
// SuffixedCodes. For 0x41 this gives "A", for 0x7A "z1", and for 0x85 the single character U+2026.
QString expectedName(unsigned char code)
{
    const QString ch(cp1252::toUnicode(code));
    const bool small = code >= 'a' && code <= 'z';
    const bool suffixed = std::ranges::find(SuffixedCodes, code) != std::end(SuffixedCodes);
    return small || suffixed ? ch + u'1' : ch;
}

// Formats a code as "0x" plus two upper-case hex digits, for example 10 gives "0x0A"; used for
// data-row names and failure messages.
QString hex(unsigned char code)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// QTest runs each slot in turn; every _data slot supplies one row per case to the slot of the same
// name without the suffix.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    // The table.
    void counts();
    void codesAreExactlyTheListedSet();
    void rows_data();
    void rows();
    void eachKeyTypesItsCaption();
    void specialKeys_data();
    void specialKeys();
    void otherKeysFollowTheRowRule();
    void names();
    void spaceAndDelete_data();
    void spaceAndDelete();

    // The panel.
    void clickTypesCharacter_data();
    void clickTypesCharacter();
    void deleteEmitsDeleteClicked();
    void lookup();
    void everyKeyHasItsButton();
    void geometry_data();
    void geometry();
    void resizeLeavesKeysInPlace();
    void fonts_data();
    void fonts();
    void noKeysOverlap();
};

void TestKeyboard::counts()
{
    const auto &layout = keyboardLayout();
    // 147 entries: 145 character keys, one space bar and one Delete key.
    QCOMPARE(layout.size(), std::size_t(147));
    QCOMPARE(characterKeys().size(), std::size_t(145));
    QCOMPARE(std::ranges::count(layout, KeyDef::Kind::Space, &KeyDef::kind), 1);
    QCOMPARE(std::ranges::count(layout, KeyDef::Kind::Delete, &KeyDef::kind), 1);
}

void TestKeyboard::codesAreExactlyTheListedSet()
{
    // Multisets are used so that a code repeated in Rows or in the table changes the counts
    // instead of collapsing into one entry.
    std::multiset<int> listed;
    for (const RowRule &row : Rows)
        for (char c : QByteArray::fromHex(row.codes))
            listed.insert(static_cast<unsigned char>(c));
    std::multiset<int> actual;
    for (const KeyDef *k : characterKeys())
        actual.insert(k->code);

    // 21 + 19 + 10 + 15 + 4 × 20 = 145 codes listed in Rows.
    QCOMPARE(listed.size(), std::size_t(145));
    for (int code : actual)
        QVERIFY2(actual.count(code) == 1, qPrintable(hex(code) + " appears more than once"));
    // Passes only when the table holds exactly the listed codes, with nothing missing and nothing
    // extra.
    QVERIFY(actual == listed);
}

void TestKeyboard::rows_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("firstLeft");
    QTest::addColumn<int>("lastLeft");
    QTest::addColumn<QByteArray>("codes");
    int n = 0;
    for (const RowRule &row : Rows)
        QTest::addRow("row %d", ++n) << row.top << row.height << row.firstLeft << row.lastLeft
                                     << QByteArray::fromHex(row.codes);
}

void TestKeyboard::rows()
{
    QFETCH(int, top);
    QFETCH(int, height);
    QFETCH(int, firstLeft);
    QFETCH(int, lastLeft);
    QFETCH(QByteArray, codes);

    std::vector<const KeyDef *> row;
    // Keys are collected in listed order, left to right, so front and back are the row's first and
    // last keys.
    for (char c : codes) {
        const KeyDef *k = findCharacterKey(static_cast<unsigned char>(c));
        QVERIFY2(k, qPrintable(hex(c) + " is missing"));
        row.push_back(k);
    }
    QCOMPARE(row.front()->left, firstLeft);
    QCOMPARE(row.back()->left, lastLeft);
    // Equal 480-twip steps combined with 375-twip widths leave a 105-twip gap between neighbours.
    for (std::size_t i = 1; i < row.size(); ++i)
        QCOMPARE(row[i]->left - row[i - 1]->left, 480);
    for (const KeyDef *k : row) {
        const Special *s = findSpecial(k->code);
        // A special key keeps its row's left, width and height but may sit at its own top.
        QCOMPARE(k->top, s ? s->top : top);
        QCOMPARE(k->width, 375);
        QCOMPARE(k->height, height);
    }
}

void TestKeyboard::eachKeyTypesItsCaption()
{
    for (const KeyDef *k : characterKeys()) {
        const QChar typed = cp1252::toUnicode(k->code);
        QCOMPARE(k->character(), typed);
        // Padding spaces are removed first, so a padded caption such as 0x79's must reduce to the
        // single typed character.
        QCOMPARE(QString(k->caption).remove(u' '), QString(typed));
    }
}

void TestKeyboard::specialKeys_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("caption");
    QTest::addColumn<double>("pointSize");
    QTest::addColumn<int>("top");
    for (const Special &s : Specials)
        QTest::newRow(qPrintable(hex(s.code)))
            << int(s.code) << QByteArray(s.caption) << s.pointSize << s.top;
}

void TestKeyboard::specialKeys()
{
    QFETCH(int, code);
    QFETCH(QByteArray, caption);
    QFETCH(double, pointSize);
    QFETCH(int, top);

    const KeyDef *k = findCharacterKey(code);
    QVERIFY(k);
    // The expected caption is decoded from the same code page, with the padding spaces kept.
    QCOMPARE(k->caption, cp1252::decode(caption));
    QCOMPARE(k->pointSize, pointSize);
    QCOMPARE(k->top, top);
    QCOMPARE(k->fontFamily, QStringLiteral("AdarshaLipiNormal"));
    QVERIFY(!k->bold);
}

void TestKeyboard::otherKeysFollowTheRowRule()
{
    for (const KeyDef *k : characterKeys()) {
        QCOMPARE(k->fontFamily, QStringLiteral("AdarshaLipiNormal"));
        QVERIFY(!k->bold);
        // Caption and point size of special keys are checked in specialKeys; only the font family
        // and boldness are required of every key here.
        if (findSpecial(k->code))
            continue;
        QCOMPARE(k->caption, QString(cp1252::toUnicode(k->code)));
        QCOMPARE(k->pointSize, 14.25);
    }
}

void TestKeyboard::names()
{
    QSet<QString> seen;
    for (const KeyDef &k : keyboardLayout()) {
        // Every entry, Space and Delete included, must have a distinct name; on failure the
        // duplicated name is reported.
        QVERIFY2(!seen.contains(k.name), qPrintable(k.name));
        seen.insert(k.name);
    }
    for (const KeyDef *k : characterKeys())
        QCOMPARE(k->name, expectedName(k->code));

    // Spot checks: a capital letter keeps its bare name, a small letter and a suffixed code get
    // '1', and 0x85 is named by its Unicode character.
    QCOMPARE(findCharacterKey(0x41)->name, QStringLiteral("A"));
    QCOMPARE(findCharacterKey(0x7A)->name, QStringLiteral("z1"));
    QCOMPARE(findCharacterKey(0xC8)->name, QString(QChar(0xC8)) + u'1');
    QCOMPARE(findCharacterKey(0x85)->name, QString(QChar(0x2026)));
}

void TestKeyboard::spaceAndDelete_data()
{
    QTest::addColumn<KeyDef::Kind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("pointSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QRect>("twips");
    // The twip rectangle is given as left, top, width, height; both keys must have code 0.
    QTest::newRow("space") << KeyDef::Kind::Space << "Space"
                           << "SPACE"
                           << "Arial Black" << 14.25 << false << QRect(1200, 4920, 9495, 270);
    QTest::newRow("delete") << KeyDef::Kind::Delete << "Delete"
                            << "Delete"
                            << "MS Sans Serif" << 8.25 << true << QRect(10320, 4320, 735, 375);
}

void TestKeyboard::spaceAndDelete()
{
    QFETCH(KeyDef::Kind, kind);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, family);
    QFETCH(double, pointSize);
    QFETCH(bool, bold);
    QFETCH(QRect, twips);

    const auto &layout = keyboardLayout();
    auto it = std::ranges::find(layout, kind, &KeyDef::kind);
    QVERIFY(it != layout.end());
    QCOMPARE(it->name, name);
    QCOMPARE(it->code, 0);
    QCOMPARE(it->caption, caption);
    QCOMPARE(it->fontFamily, family);
    QCOMPARE(it->pointSize, pointSize);
    QCOMPARE(it->bold, bold);
    QCOMPARE(QRect(it->left, it->top, it->width, it->height), twips);
}

void TestKeyboard::clickTypesCharacter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QChar>("typed");
    QTest::newRow("0x41 capital A") << "A" << QChar(u'A');
    QTest::newRow("0x61 small a") << "a1" << QChar(u'a');
    QTest::newRow("0x85 ellipsis") << QString(QChar(0x2026)) << QChar(0x2026);
    QTest::newRow("0xE8 e grave") << QString(QChar(0xE8)) << QChar(0xE8);
    QTest::newRow("0x79 padded caption") << "y1" << QChar(u'y');
    QTest::newRow("0xD4 padded, suffixed") << QString(QChar(0xD4)) + u'1' << QChar(0xD4);
    QTest::newRow("0x9F last byte of the 0x80 block") << QString(QChar(0x178)) << QChar(0x178);
    // The space bar has no code in the table, yet it still types ' ' through characterKeyClicked.
    QTest::newRow("space bar") << "Space" << QChar(u' ');
}

void TestKeyboard::clickTypesCharacter()
{
    QFETCH(QString, name);
    QFETCH(QChar, typed);

    KeyboardPanel panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Spying on both signals makes a click fail if it raises deleteClicked, or raises
    // characterKeyClicked more than once or with a different character.
    QSignalSpy typedSpy(&panel, &KeyboardPanel::characterKeyClicked);
    QSignalSpy deleteSpy(&panel, &KeyboardPanel::deleteClicked);

    QPushButton *button = panel.key(name);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);

    QCOMPARE(typedSpy.size(), 1);
    QCOMPARE(typedSpy.at(0).at(0).value<QChar>(), typed);
    QCOMPARE(deleteSpy.size(), 0);
}

void TestKeyboard::deleteEmitsDeleteClicked()
{
    KeyboardPanel panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy typedSpy(&panel, &KeyboardPanel::characterKeyClicked);
    QSignalSpy deleteSpy(&panel, &KeyboardPanel::deleteClicked);

    QTest::mouseClick(panel.key(QStringLiteral("Delete")), Qt::LeftButton);

    QCOMPARE(deleteSpy.size(), 1);
    QCOMPARE(typedSpy.size(), 0);
}

void TestKeyboard::lookup()
{
    KeyboardPanel panel;
    // Looking up by code and by name must return the same button object.
    QCOMPARE(panel.keyForCode(0x85), panel.key(QString(QChar(0x2026))));
    QCOMPARE(panel.keyForCode(0x61)->objectName(), QStringLiteral("a1"));
    QVERIFY(!panel.keyForCode(0)); // Space and Delete have no code
    QVERIFY(!panel.keyForCode(0x20)); // the space bar is not a character key
    QVERIFY(!panel.keyForCode(0x30)); // no key types a digit 0
    QVERIFY(!panel.key(QStringLiteral("a")));
}

void TestKeyboard::everyKeyHasItsButton()
{
    KeyboardPanel panel;
    const auto buttons = panel.findChildren<QPushButton *>();
    // 147 buttons, one per table entry, so the panel holds no push buttons beyond the keys.
    QCOMPARE(buttons.size(), 147);
    for (const KeyDef &k : keyboardLayout()) {
        QPushButton *button = panel.key(k.name);
        QVERIFY2(button, qPrintable(k.name));
        QCOMPARE(button->objectName(), k.name);
        QCOMPARE(button->text(), k.caption);
        if (k.kind == KeyDef::Kind::Character)
            QCOMPARE(panel.keyForCode(k.code), button);
    }
}

void TestKeyboard::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels"); // inside the panel, which starts 209 px down
    // Row 1's top of 3240 twips is 216 px, which is 7 below the panel's 209-px start; its left of
    // 960 twips is 64 px, and its 375 × 315-twip size is 25 × 21 px.
    QTest::newRow("row 1 first") << "A" << QRect(64, 7, 25, 21);
    QTest::newRow("row 1 last") << "U" << QRect(704, 7, 25, 21);
    // 0x79 is the 14th key of row 4: 2400 + 13 × 480 = 8640 twips, or 576 px; its 495-twip height
    // gives 33 px.
    QTest::newRow("row 4 tall") << "y1" << QRect(576, 79, 25, 33);
    // 0xFD is row 5's second key at 1680 twips (112 px), with its own top of 5295 twips: 353 px,
    // or 144 inside the panel.
    QTest::newRow("row 5 lowered") << QString(QChar(0xFD)) << QRect(112, 144, 25, 21);
    QTest::newRow("row 8 last") << QString(QChar(0xB9)) << QRect(688, 215, 25, 21);
    // 1200, 4920, 9495 and 270 twips give 80, 328 − 209 = 119, 633 and 18 px.
    QTest::newRow("space bar") << "Space" << QRect(80, 119, 633, 18);
    QTest::newRow("delete") << "Delete" << QRect(688, 79, 49, 25);
}

void TestKeyboard::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, pixels);

    KeyboardPanel panel;
    QPushButton *button = panel.key(name);
    QVERIFY(button);
    QCOMPARE(button->geometry(), pixels);
}

void TestKeyboard::resizeLeavesKeysInPlace()
{
    QWidget window;
    auto *panel = new KeyboardPanel(&window);
    // Moves the panel down by TopPixels inside a host window before showing it.
    panel->move(0, KeyboardPanel::TopPixels);
    window.resize(800, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The rightmost edge is Delete's (11055 twips), the lowest row 8's (6675 twips).
    QCOMPARE(panel->size(), QSize(737, 236));

    QList<QRect> before;
    for (QPushButton *b : panel->findChildren<QPushButton *>())
        before << b->geometry();

    window.resize(300, 260);
    panel->resize(300, 40);
    QCoreApplication::processEvents();

    // The size stays 737 × 236 after both the host and the panel are shrunk: 11055 / 15 = 737, and
    // 6675 / 15 = 445, less 209, is 236.
    QCOMPARE(panel->size(), QSize(737, 236));
    QList<QRect> after;
    for (QPushButton *b : panel->findChildren<QPushButton *>())
        after << b->geometry();
    // The lists are compared element by element, so every button must keep its exact rectangle.
    QCOMPARE(after, before);
}

void TestKeyboard::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("pointSize");
    QTest::addColumn<bool>("bold");
    const QString display = QStringLiteral("AdarshaLipiNormal");
    QTest::newRow("plain key") << "A" << display << 14.25 << false;
    QTest::newRow("0xA7") << QString(QChar(0xA7)) << display << 26.25 << false;
    QTest::newRow("0xB8") << QString(QChar(0xB8)) << display << 26.25 << false;
    // Written as 24.0 so the row holds a double, matching the declared column type.
    QTest::newRow("0xDA") << QString(QChar(0xDA)) << display << 24.0 << false;
    QTest::newRow("0x79") << "y1" << display << 21.75 << false;
    QTest::newRow("space bar") << "Space"
                               << "Arial Black" << 14.25 << false;
    QTest::newRow("delete") << "Delete"
                            << "MS Sans Serif" << 8.25 << true;
}

void TestKeyboard::fonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(double, pointSize);
    QFETCH(bool, bold);

    KeyboardPanel panel;
    QPushButton *button = panel.key(name);
    QVERIFY(button);
    QCOMPARE(button->font().family(), family);
    QCOMPARE(button->font().pointSizeF(), pointSize);
    QCOMPARE(button->font().bold(), bold);
}

void TestKeyboard::noKeysOverlap()
{
    KeyboardPanel panel;
    // The panel's rectangle at its own origin, the same coordinates that button geometry uses.
    const QRect inside(QPoint(0, 0), panel.size());
    const auto buttons = panel.findChildren<QPushButton *>();
    // Each pair is checked once; for example, row 4's tall keys end at 4320 + 495 = 4815 twips,
    // above the space bar's 4920, and Delete starts at 10320, past row 4's last key, which ends at
    // 9495.
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QVERIFY2(inside.contains(buttons[i]->geometry()), qPrintable(buttons[i]->objectName()));
        for (qsizetype j = i + 1; j < buttons.size(); ++j)
            QVERIFY2(!buttons[i]->geometry().intersects(buttons[j]->geometry()),
                     qPrintable(buttons[i]->objectName() + " / " + buttons[j]->objectName()));
    }
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
