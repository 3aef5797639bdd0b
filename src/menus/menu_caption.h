#pragma once

#include "menus/menu_item_record.h"

#include <QString>

// The grammar of a menu caption while its menu is closed:
//   [mark] ["|" help "|"] text
// mark: "-" a separator (the text is its title), "#" a check box, "*" a radio button.
// The text may hold "&" before the access key and a tab followed by the shortcut.
namespace menucaption {

// Fills the record's text, help, marks and separator flag from a caption. False when the help
// section has no closing bar: the record is left as it was.
bool parse(const QString &caption, MenuItemRecord &record);

// The caption that parses back into the record's text, help, marks and separator flag.
QString compose(const MenuItemRecord &record);

// An entry of a window list: "&", a digit 1 to 9, a space, then the window's caption.
bool isWindowListEntry(const QString &caption);

// What a menu shows of a caption: its text without the mark and the help section.
QString displayText(const QString &caption);

} // namespace menucaption
