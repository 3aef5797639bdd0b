// The menu bar of a document window, as data: every item's object name, caption (exactly as
// stored: "#" marks a check item), shortcut, initial state and a separator after it.
#include "document/document_menus.h"

namespace documentmenus {

// Builds the table once, on the first call, and returns the same vector for the rest of the
// program. Order counts: buildMenus adds items in this order and creates each top-level menu and
// submenu when its first item appears. For a submenu item, the separator flag puts the separator
// in the top-level menu after the submenu. An empty shortcut string means no shortcut. In
// captions, "&" marks the mnemonic letter and "&&" stands for a literal ampersand.
const std::vector<MenuItemDef> &items()
{
    static const std::vector<MenuItemDef> defs = {
        {"&File", {}, "mnunew", "&New ...", "Ctrl+N", true, false, false},
        {"&File", {}, "mnuopen", "&Open ...", "Ctrl+O", true, false, false},
        {"&File", {}, "mnusave", "&Save ...", "Ctrl+S", true, false, false},
        {"&File", {}, "mnusaveas", "S&ave as ...", "", true, false, true},
        {"&File", {}, "mnupagesetup", "Pa&ge setup ...", "", true, false, false},
        {"&File", {}, "mnuprintpreview", "&Print Preview", "", true, false, false},
        {"&File", {}, "mnuprint", "P&rint ...", "Ctrl+P", true, false, false},
        {"&File", {}, "mnuexportpdf", "E&xport as PDF ...", "", true, false, true},
        {"&File", {}, "mnurevert", "Revert to saved", "", false, false, true},
        {"&File", {}, "mnuclose", "&Close", "", true, false, false},
        {"&File", {}, "mnucloseall", "C&lose all", "", true, false, true},
        {"&File", {}, "mnuexit", "&Exit", "", true, false, false},

        {"&Edit", {}, "mnuundo", "&Undo", "", true, false, false},
        {"&Edit", {}, "mnuredo", "&Redo", "", true, false, true},
        {"&Edit", {}, "mnucut", "&Cut", "Ctrl+X", true, false, false},
        {"&Edit", {}, "mnucopy", "C&opy", "Ctrl+C", true, false, false},
        {"&Edit", {}, "mnupaste", "&Paste", "", true, false, false},
        {"&Edit", {}, "mnuselectall", "&Select all", "Ctrl+A", true, false, false},
        {"&Edit", {}, "mnudelete", "&Delete", "Del", true, false, true},
        {"&Edit", {}, "mnufind", "&Find ...", "Ctrl+F", true, false, false},
        {"&Edit", {}, "mnufindnext", "Find &Next", "F3", true, false, false},
        {"&Edit", {}, "mnufindprevious", "Find Pre&vious", "", true, false, false},
        {"&Edit", {}, "mnureplace", "R&eplace ...", "Ctrl+H", true, false, false},
        {"&Edit", {}, "mnugoto", "&Go to ...", "", true, false, true},
        {"&Edit", {}, "mnuwordwrap", "#&Wordwrap", "", true, true, true},
        {"&Edit", {}, "mnutypingsound", "#&Use Typing Sound", "", true, false, false},

        {"&View", "&Toolbars", "mnustandard", "#&Standar", "", true, true, false},
        {"&View", "&Toolbars", "mnufonttb", "#&Font", "", true, true, false},
        {"&View", "&Toolbars", "mnutoolstb", "#&Tools", "", true, false, false},
        {"&View", "&Toolbars", "mnuotherstb", "#&Others", "", true, false, true},
        {"&View", {}, "mnurulers", "#&Rulers", "", true, true, false},
        {"&View", {}, "mnustatusbar", "#&Status Bar", "", true, false, false},
        {"&View", {}, "mnufiletree", "#&File Tree View", "", true, false, false},
        {"&View", {}, "mnudoctabs", "#&Document Tabs", "", true, true, true},
        {"&View", {}, "mnustayontop", "#S&tay on Top", "", true, false, true},
        {"&View", {}, "mnufileprops", "&File Properties", "", true, false, false},

        {"&Insert", {}, "mnutimedate", "&Time && Date ...", "", true, false, false},
        {"&Insert", {}, "mnupath", "&Path && File", "", true, false, true},
        {"&Insert", {}, "mnutextfile", "T&ext File ...", "", true, false, false},
        {"&Insert", {}, "mnusymbols", "&Symbols ...", "", true, false, true},
        {"&Insert", {}, "mnupicture", "&Picture ...", "", true, false, false},
        {"&Insert", {}, "mnuobject", "&Object ...", "", true, false, false},

        {"&Format", {}, "mnufont", "F&ont", "F9", true, false, true},
        {"&Format", "&Encryption", "mnuencrypthex", "&Encrypt (Hex)", "Shift+F1", true, false, false},
        {"&Format", "&Encryption", "mnudecrypthex", "&Decrypt (Hex)", "Shift+F2", true, false, false},
        {"&Format", "&Encryption", "mnuencryptbin", "En&crypt (Binary)", "Shift+F3", true, false, false},
        {"&Format", "&Encryption", "mnudecryptbin", "Decr&ypt (Binary)", "Shift+F4", true, false, true},
        {"&Format", {}, "mnubold", "&Bold", "Ctrl+B", true, false, false},
        {"&Format", {}, "mnuitalic", "&Italic", "Ctrl+I", true, false, false},
        {"&Format", {}, "mnuunderline", "&Underline", "Ctrl+U", true, false, true},
        {"&Format", "Chan&ge Case", "mnulower", "&Lower Case", "", true, false, false},
        {"&Format", "Chan&ge Case", "mnuupper", "&Upper Case", "", true, false, false},
        {"&Format", "&Script", "mnunoscript", "&No Scripting", "", true, false, false},
        {"&Format", "&Script", "mnusuperscript", "S&uperscript", "", true, false, false},
        {"&Format", "&Script", "mnusubscript", "&Subscript", "", true, false, true},
        {"&Format", {}, "mnuincindent", "&Increase Indent", "", true, false, false},
        {"&Format", {}, "mnuredindent", "&Reduce Indent", "", true, false, false},

        {"&Tools", {}, "mnuspell", "&Check Spelling ...", "F7", true, false, false},
        {"&Tools", {}, "mnucalc", "&Calculator", "", true, false, false},

        {"&Window", {}, "mnudupwin", "&Duplicate Window", "", true, false, true},
        {"&Window", {}, "mnutilehor", "Tile &Horizontally", "", true, false, false},
        {"&Window", {}, "mnutilever", "Tile &Vertically", "", true, false, false},
        {"&Window", {}, "mnucascade", "&Cascade", "", true, false, false},
        {"&Window", {}, "mnuarrangeicons", "&Arrange Icons", "", true, false, true},
        {"&Window", {}, "mnuminimizeall", "&Minimize all", "", true, false, false},
        {"&Window", {}, "mnumaxall", "Ma&ximize all", "", true, false, false},
        {"&Window", {}, "mnurestoreall", "&Restore all", "", true, false, false},

        {"&Help", {}, "mnucontents", "&Contents", "F1", true, false, false},
        {"&Help", {}, "mnutip", "&Tip of the Day", "", true, false, true},
        {"&Help", {}, "mnuabout", "&About", "", true, false, false},
    };
    // The object names are the keys that document_window.cpp and document_tool_commands.cpp use to
    // find actions, so a name changed here must change there too. Items with checked set start
    // ticked. mnurevert starts disabled until activate enables it.
    return defs;
}

} // namespace documentmenus
