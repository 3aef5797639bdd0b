#pragma once

#include <QChar>
#include <QList>
#include <QString>

// Rules of moving through owner-drawn menus that need no widget: typing an access key, and
// the raised edge that follows the pointer along the menu bar.
namespace menunav {

// What a typed character does in an open popup.
struct CharAnswer
{
    enum Kind { PassOn, Execute, Select };
    Kind kind = PassOn;
    int position = -1;
    friend bool operator==(const CharAnswer &, const CharAnswer &) = default;
};

// `texts` holds the record text of each item by position, a null string for an item without a
// record; `highlighted` is the highlighted position or -1. One item whose access key (the
// letter after its first "&") is the character runs it; several highlight the first of them,
// unless the highlighted item is one of them, which then stays.
CharAnswer answerMenuChar(const QList<QString> &texts, int highlighted, QChar typed);

// Repaints a change of the hot title asks for: the title to draw without the edge and the one
// to draw with it (-1 for none).
struct HotChange
{
    int erase = -1;
    int draw = -1;
    friend bool operator==(const HotChange &, const HotChange &) = default;
};

// The pointer is over title `index` (-1 for no title); `plainText` tells whether that title is
// a text title (not a separator, a widget or hidden). `state` is the hot title, -1 for none,
// -2 while a popup is open.
HotChange pointerAt(int &state, int index, bool plainText);
// The pointer left the menu bar.
HotChange pointerLeft(int &state);
// A popup opens: hot-tracking pauses until the menu loop ends.
HotChange popupOpened(int &state);
// The menu loop ended.
void menuLoopEnded(int &state);

} // namespace menunav
