/*
 * Routes Qt's style calls for hooked menus and menu bars to the menupaint drawing, and hands
 * everything else to the proxied base style. drawControl and sizeFromContents each find the
 * QAction an option stands for and look up its record through OwnerDrawnMenus. They pass that
 * record, with the window's MenuWindowState settings, to menupaint; an action without a record
 * falls back to the base style. drawPrimitive and styleHint change the popup panel and let
 * disabled items take the highlight.
 */
#include "menus/menu_style.h"

#include "menus/menu_images.h"
#include "menus/menu_item_record.h"
#include "menus/menu_painting.h"
#include "menus/menu_window_state.h"
#include "menus/owner_drawn_menus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace {

// Copies the window's settings into the plain Look the painter reads. The state is non-const
// because menuFont and separatorFont build their fonts on first use.
menupaint::Look lookOf(MenuWindowState &state)
{
    menupaint::Look look;
    look.font = state.menuFont();
    look.separatorFont = state.separatorFont();
    look.foreColor = state.foreColor();
    look.selectColor = state.selectColor();
    look.fullSelect = state.fullSelect();
    look.complexChecks = state.complexChecks();
    look.colorEmbossed = state.colorEmbossed();
    look.rightToLeft = state.rightToLeft();
    return look;
}

// The item an option describes: the one under the middle of its rectangle while drawing.
QAction *actionDrawn(const QWidget *widget, const QRect &rect)
{
    if (auto *menu = qobject_cast<const QMenu *>(widget))
        return menu->actionAt(rect.center());
    if (auto *bar = qobject_cast<const QMenuBar *>(widget))
        return bar->actionAt(rect.center());
    return nullptr;
}

// While measuring the option carries no item, only its text: the item's text, followed by a
// tab and its shortcut when the text has no tab of its own.
QAction *actionMeasured(const QWidget *widget, const QStyleOptionMenuItem *opt)
{
    if (!widget)
        return nullptr;
    const bool separator = opt->menuItemType == QStyleOptionMenuItem::Separator;
    const QList<QAction *> actions = widget->actions();
    for (QAction *a : actions) {
        if (a->isSeparator() != separator)
            continue;
        const QString text = a->text();
        // Takes the first action whose text equals the option's, or is its prefix up to a tab.
        // Example: an action "Open" with shortcut Ctrl+O is measured as "Open\tCtrl+O" and matches
        // the second test. An action whose own text holds a tab must match exactly.
        if (opt->text == text
            || (opt->text.startsWith(text) && opt->text.size() > text.size()
                && opt->text[text.size()] == QLatin1Char('\t') && !text.contains(QLatin1Char('\t'))))
            return a;
    }
    return nullptr;
}

// Measured against the application's QMenu font rather than the window's menu font.
int rowHeight()
{
    return menupaint::rowHeight(QApplication::font("QMenu"));
}

} // namespace

void MenuStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    auto *opt = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    // Only menus and bars hooked by OwnerDrawnMenus have a state. Any other widget, option type or
    // element is drawn by the base style.
    MenuWindowState *state = opt ? OwnerDrawnMenus::stateForMenu(widget) : nullptr;
    if (!state || (element != CE_MenuItem && element != CE_MenuBarItem && element != CE_MenuEmptyArea)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    if (element == CE_MenuEmptyArea) {
        // The part of a popup below its items gets the plain menu colour.
        painter->fillRect(opt->rect, menupaint::sysColour(opt->palette, menupaint::SysColour::Menu));
        return;
    }
    // Located from the rectangle, since the option does not carry the QAction. A null action gives
    // a null record and the base drawing.
    QAction *action = actionDrawn(widget, opt->rect);
    const MenuItemRecord *record = OwnerDrawnMenus::itemRecord(action);
    const bool onBar = element == CE_MenuBarItem;
    // A bar title is pressed while its popup is open, or highlighted from the keyboard; the
    // pointer alone makes it hot, which is the raised edge below.
    const bool barPressed =
        onBar && ((opt->state & State_Sunken) || ((opt->state & State_Selected) && widget->hasFocus()));
    if (record) {
        menupaint::State s;
        // A bar title counts as selected only while pressed; in popups the option's highlight is
        // used directly.
        s.selected = onBar ? barPressed : bool(opt->state & State_Selected);
        s.grayed = !(opt->state & State_Enabled);
        s.checked = opt->checked;
        QIcon icon;
        // Bar items get image index -1 when converted, so only popup items can draw an icon.
        if (record->imageIndex >= 0 && state->images())
            icon = state->images()->icon(record->imageIndex);
        menupaint::drawItem(*painter, opt->rect, *record, s, lookOf(*state), opt->palette, icon);
    } else if (onBar && !barPressed) {
        // Without a record, a merely hovered bar title loses its Selected flag so the base style
        // does not highlight it; the hot edge below marks it instead.
        QStyleOptionMenuItem plain(*opt);
        plain.state &= ~State_Selected;
        QProxyStyle::drawControl(element, &plain, painter, widget);
    } else {
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // The hot title is an index into the bar's actions, so negative values (no hot title, popup
    // open) draw no edge. Example: hotTitle 1 draws the edge only on the call whose action is the
    // bar's second action.
    if (onBar && state->hotTitle() >= 0) {
        const QList<QAction *> actions = widget->actions();
        if (state->hotTitle() < actions.size() && actions[state->hotTitle()] == action)
            menupaint::drawHotTitle(*painter, opt->rect, opt->palette);
    }
}

void MenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    if (element == PE_PanelMenu && OwnerDrawnMenus::stateForMenu(widget)) {
        // The menu colour behind the items, in a thin shadow-coloured frame.
        const QPalette &pal = option->palette;
        painter->fillRect(option->rect, menupaint::sysColour(pal, menupaint::SysColour::Menu));
        painter->save();
        painter->setPen(menupaint::sysColour(pal, menupaint::SysColour::ButtonShadow));
        // Shrunk by one pixel so the outline drawn with a one-pixel pen stays inside the
        // rectangle.
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int MenuStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                         QStyleHintReturn *returnData) const
{
    // Disabled items can be highlighted (without a bar), so their help reaches the listener.
    if (hint == SH_Menu_AllowActiveAndDisabled && OwnerDrawnMenus::stateForMenu(widget))
        return true;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                  const QWidget *widget) const
{
    auto *opt = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    MenuWindowState *state = opt && (type == CT_MenuItem || type == CT_MenuBarItem)
                                 ? OwnerDrawnMenus::stateForMenu(widget)
                                 : nullptr;
    const MenuItemRecord *record = state ? OwnerDrawnMenus::itemRecord(actionMeasured(widget, opt)) : nullptr;
    if (!record)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    // The size comes from the record and the window's menu font; the size passed in is not used.
    return menupaint::measureItem(*record, state->menuFont(), rowHeight());
}
