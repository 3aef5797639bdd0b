#pragma once

#include <vector>

// The menu bar of a document window, as data.

namespace documentmenus {

struct MenuItemDef
{
    const char *menu; // top-level caption
    const char *submenu; // caption of the submenu holding the item, or null
    const char *name; // object name of the action
    const char *caption; // stored caption: "#" marks a check item
    const char *shortcut;
    bool enabled; // commands not built yet stay disabled
    bool checked;
    bool separatorAfter;
};

const std::vector<MenuItemDef> &items();

} // namespace documentmenus
