#pragma once

#include <QColor>
#include <QString>

class MenuHelpSource;
class MenuImageList;
struct MenuItemRecord;
class MenuItemRecords;
class MenuWindowState;
class QAction;
class QWidget;

// Gives the menus of a window their own look. Install converts the window's menu-bar titles
// into owner-drawn items with a record each; every popup shown from the bar is converted just
// before it shows, after the window's own handlers of aboutToShow, and turned back into plain
// captions when the last open menu has closed. One style of ours measures and draws the items
// from their records; typed access keys and the raised edge of the hot title are handled here.
//
// The served windows and the item records are shared by the program: they exist from the
// first install to the last uninstall.
class OwnerDrawnMenus
{
public:
    // Serves `window` (a QMainWindow or a widget with a QMenuBar child). False when it is null
    // or already served. `help` and `images` may be null and must outlive the serving.
    static bool install(QWidget *window, MenuHelpSource *help = nullptr,
                        const MenuImageList *images = nullptr);
    // Stops serving `window`. False when it is null or not served. Items keep their look.
    static bool uninstall(QWidget *window);

    static bool isServed(const QWidget *window);
    static MenuWindowState *state(const QWidget *window);

    // The settings of a served window. For any other window the reading forms give "", 0 or
    // false and the setting forms change nothing.
    static QString menuFontName(const QWidget *window);
    static void setMenuFontName(QWidget *window, const QString &name);
    static int menuFontSize(const QWidget *window);
    static void setMenuFontSize(QWidget *window, int points);
    static QColor menuForeColor(const QWidget *window);
    static void setMenuForeColor(QWidget *window, const QColor &colour);
    static QColor menuSelectColor(const QWidget *window);
    static void setMenuSelectColor(QWidget *window, const QColor &colour);
    static bool menuFullSelect(const QWidget *window);
    static void setMenuFullSelect(QWidget *window, bool on);
    static bool menuComplexChecks(const QWidget *window);
    static void setMenuComplexChecks(QWidget *window, bool on);
    static bool menuColorEmbossed(const QWidget *window);
    static void setMenuColorEmbossed(QWidget *window, bool on);
    static bool menuRightToLeft(const QWidget *window);
    static void setMenuRightToLeft(QWidget *window, bool on);

    // Arms the watch of the menu bar of `child`'s window: the next titles put on that bar are
    // converted like the ones there at install.
    static void watchMenuBar(QWidget *child);

    // The shared item records (null while nothing is served) and the record of one item.
    static const MenuItemRecords *records();
    static const MenuItemRecord *recordOf(const QAction *action);

    // For the style: the served window a menu or menu bar belongs to, and an item's record.
    static MenuWindowState *stateForMenu(const QWidget *menuOrBar);
    static const MenuItemRecord *itemRecord(const QAction *action);
};
