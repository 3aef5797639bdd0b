/*
 * Converts the popup and bar actions of installed windows into owner-drawn items, and back again.
 * install creates a MenuWindowState per window in a global Registry, hooks the window's menu bar
 * and converts the bar's actions. Each action's caption is parsed into a MenuItemRecord whose key
 * is stored on the action, and MenuStyle draws from those records. Popups are hooked as they are
 * found under converted actions, converted in aboutToShow, and restored once no converted popup of
 * the window is visible. An event filter keeps records in step with action changes, drives bar
 * hot-tracking and answers typed characters.
 */
#include "menus/owner_drawn_menus.h"

#include "menus/menu_caption.h"
#include "menus/menu_help.h"
#include "menus/menu_images.h"
#include "menus/menu_item_record.h"
#include "menus/menu_navigation.h"
#include "menus/menu_style.h"
#include "menus/menu_window_state.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidgetAction>
#include <memory>

namespace {

// Where an item keeps the key of its record, and whether we made it a separator.
constexpr char kRecordKey[] = "quilloraMenuRecord";
// The key is stored as an int. An action without the property reads as 0, which restore, the
// filter's remove and change handlers and itemRecord treat as unconverted.
constexpr char kMadeSeparator[] = "quilloraMenuMadeSeparator";
// Set on a popup from its conversion to the end of the menu loop.
constexpr char kConverted[] = "quilloraMenuConverted";

QString windowKey(const QObject *window)
{
    // A window is keyed by its address as a decimal string; the same key labels its hooked menus
    // and bars in `hooked`.
    return QString::number(qint64(quintptr(window)));
}

QMenuBar *menuBarOf(QWidget *window)
{
    if (auto *main = qobject_cast<QMainWindow *>(window))
        return main->menuBar();
    // Other windows use a menu bar that is their direct child.
    return window->findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
}

int keyOf(const QAction *action)
{
    return action->property(kRecordKey).toInt();
}

// The shortcut a menu shows after a tab, when the text has none of its own.
QString shortcutSuffix(const QAction *action)
{
    if (action->shortcut().isEmpty() || action->text().contains(QLatin1Char('\t')))
        return QString();
    return QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
}

// A Qt separator stands for the caption "-"; the rest of a caption is the action's text, with
// its shortcut as the menu shows it.
QString captionOf(const QAction *action)
{
    // A separator made by convert still holds its whole caption in its text, so it is read like
    // any other item.
    if (action->isSeparator() && !action->property(kMadeSeparator).toBool())
        return QLatin1Char('-') + action->text();
    return action->text() + shortcutSuffix(action);
}

void setCaption(QAction *action, QString caption)
{
    const QString suffix = shortcutSuffix(action);
    // The menu shows the shortcut again from the action's shortcut, so a trailing copy is chopped
    // to avoid doubling it. Example: shortcut Ctrl+S and caption "Save\tCtrl+S" give the text
    // "Save". A separator's caption loses its leading character, the inverse of captionOf.
    if (!suffix.isEmpty() && caption.endsWith(suffix))
        caption.chop(suffix.size());
    action->setText(action->isSeparator() ? caption.mid(1) : caption);
}

bool isPlainTitle(const QAction *action)
{
    // Only visible, non-empty, non-separator, non-widget bar actions can become the hot title.
    return action && action->isVisible() && !action->isSeparator() && !action->text().isEmpty()
           && !qobject_cast<const QWidgetAction *>(action);
}

class Registry : public QObject
{
public:
    Registry() : style(std::make_unique<MenuStyle>()) { }

    std::map<QString, std::unique_ptr<MenuWindowState>> windows;
    MenuItemRecords records;
    std::unique_ptr<MenuStyle> style;
    QHash<const QObject *, QString> hooked; // menus and menu bars → their window's key

    // Hooked menus and bars map to their window's key. Anything else is looked up as a window
    // itself, so a served window also finds its own state.
    MenuWindowState *stateOf(const QObject *menuOrWindow) const
    {
        auto it = windows.find(hooked.value(menuOrWindow, windowKey(menuOrWindow)));
        return it == windows.end() ? nullptr : it->second.get();
    }

    void hookBar(QMenuBar *bar, const QString &key);
    void hookMenu(QMenu *menu, const QString &key);
    void unhook(QObject *menuOrBar);
    bool convert(MenuWindowState &state, QWidget *menu, bool onMenuBar);
    void restore(QWidget *menu);
    void restoreAction(QAction *action);
    void refresh(MenuWindowState &state, QAction *action, bool onMenuBar);
    void menuAboutToShow(QMenu *menu);
    void checkMenuLoopEnd(const QString &key);
    void hovered(MenuWindowState &state, QAction *action);
    bool menuChar(QMenu *menu, QKeyEvent *event);
    void hotTrack(QMenuBar *bar, MenuWindowState &state, const menunav::HotChange &change);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_changing = false; // our own changes to actions are not news
};

// Created by the first install and destroyed by the uninstall that removes the last window.
std::unique_ptr<Registry> g_registry;

void Registry::hookBar(QMenuBar *bar, const QString &key)
{
    // Bars are not checked for an earlier hook; install, the caller here, refuses a window that is
    // already installed.
    hooked.insert(bar, key);
    bar->installEventFilter(this);
    bar->setStyle(style.get());
    connect(bar, &QMenuBar::hovered, this, [this, bar](QAction *a) {
        if (MenuWindowState *s = stateOf(bar))
            hovered(*s, a);
    });
    // Drops the entry when the bar dies, so a later object at the same address is not taken for
    // it.
    connect(bar, &QObject::destroyed, this, [this, bar] { hooked.remove(bar); });
}

void Registry::hookMenu(QMenu *menu, const QString &key)
{
    // A submenu met again on later conversions is hooked only once.
    if (hooked.contains(menu))
        return;
    hooked.insert(menu, key);
    menu->installEventFilter(this);
    menu->setStyle(style.get());
    // Connected after the window's own handlers, so their changes are converted too.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuAboutToShow(menu); });
    // Each hide queues a check of the whole window's menu loop for a later turn of the event loop.
    // By then this popup is hidden, and a popup opened next may already be showing.
    connect(menu, &QMenu::aboutToHide, this,
            [this, key] { QTimer::singleShot(0, this, [this, key] { checkMenuLoopEnd(key); }); });
    connect(menu, &QMenu::hovered, this, [this, menu](QAction *a) {
        if (MenuWindowState *s = stateOf(menu))
            hovered(*s, a);
    });
    connect(menu, &QObject::destroyed, this, [this, menu] { hooked.remove(menu); });
}

void Registry::unhook(QObject *menuOrBar)
{
    menuOrBar->removeEventFilter(this);
    // Removes every connection from the object to the registry, including the hover, show and hide
    // lambdas.
    disconnect(menuOrBar, nullptr, this, nullptr);
    hooked.remove(menuOrBar);
}

bool Registry::convert(MenuWindowState &state, QWidget *menu, bool onMenuBar)
{
    // The window key the menu was hooked under, passed on to the submenus it hooks.
    const QString key = hooked.value(menu);
    const QList<QAction *> actions = menu->actions();
    // Marks the action edits below as the registry's own, so the ActionChanged and ActionAdded
    // events they raise are ignored by the filter.
    QScopedValueRollback guard(m_changing, true);
    for (QAction *action : actions) {
        if (qobject_cast<QWidgetAction *>(action))
            continue;
        // An action that already carries a key keeps its record and only new actions are parsed,
        // so convert can run again on the same menu.
        MenuItemRecord *record = records.item(QString::number(keyOf(action)));
        if (!record) {
            MenuItemRecord parsed;
            const QString caption = captionOf(action);
            if (!menucaption::parse(caption, parsed))
                return false; // no closing bar: the rest of this menu stays as it is
            const QString newKey = records.nextKey();
            record = records.add(newKey);
            if (!record)
                return false;
            *record = parsed;
            record->type |= MenuItemRecord::OwnerDrawn;
            // The image is looked up by the item's parsed text; bar titles never get an image.
            record->imageIndex = onMenuBar ? -1
                                           : qint16(state.images() ? state.images()->find(record->text) : -1);
            record->opensSubmenu = action->menu() && !onMenuBar;
            // A caption that parses as a separator turns a normal action into a Qt separator. The
            // flag lets restoreAction turn it back.
            if (record->isSeparator() && !action->isSeparator()) {
                action->setProperty(kMadeSeparator, true);
                action->setSeparator(true);
            }
            action->setProperty(kRecordKey, newKey.toInt());
        }
        // Set on every pass, including for records that were kept.
        record->onMenuBar = onMenuBar;
        // addMenuHead skips menus already listed, so calling it once per action still adds each
        // popup only once.
        if (!onMenuBar)
            state.addMenuHead(menu);
        if (QMenu *sub = action->menu())
            hookMenu(sub, key);
    }
    return true;
}

void Registry::restoreAction(QAction *action)
{
    const QString key = QString::number(keyOf(action));
    QScopedValueRollback guard(m_changing, true);
    if (const MenuItemRecord *record = records.item(key)) {
        if (action->property(kMadeSeparator).toBool()) {
            action->setProperty(kMadeSeparator, QVariant());
            action->setSeparator(false);
        }
        QString caption = menucaption::compose(*record);
        // Write the caption back unless the item's own code changed it meanwhile.
        MenuItemRecord now;
        const QString current = captionOf(action);
        // Example: if the item's code renamed it meanwhile, the parsed text differs from the
        // record's and the current caption is kept. A caption that differs only in fields not
        // compared here is overwritten with the composed one.
        if (caption != current && menucaption::parse(current, now) && now.text == record->text
            && now.help == record->help && now.hasMark == record->hasMark && now.checkBox == record->checkBox
            && now.isSeparator() == record->isSeparator()) {
            setCaption(action, caption);
        }
        // The record is dropped either way, freeing its key.
        records.remove(key);
    }
    action->setProperty(kRecordKey, QVariant());
}

void Registry::restore(QWidget *menu)
{
    // Cleared so that actions added to this menu after the loop are no longer converted.
    menu->setProperty(kConverted, QVariant());
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions)
        if (keyOf(action))
            restoreAction(action);
}

void Registry::refresh(MenuWindowState &state, QAction *action, bool onMenuBar)
{
    MenuItemRecord *record = records.item(QString::number(keyOf(action)));
    if (!record)
        return;
    // Parsed into a copy of the record and then compared. An unchanged or unparsable caption
    // leaves the record alone.
    MenuItemRecord parsed = *record;
    if (!menucaption::parse(captionOf(action), parsed) || parsed == *record)
        return;
    const bool wasSeparator = record->isSeparator();
    *record = parsed;
    record->imageIndex = onMenuBar ? -1 : qint16(state.images() ? state.images()->find(record->text) : -1);
    // Only a switch into a separator changes the action's kind here.
    if (record->isSeparator() && !wasSeparator && !action->isSeparator()) {
        QScopedValueRollback guard(m_changing, true);
        action->setProperty(kMadeSeparator, true);
        action->setSeparator(true);
    }
}

void Registry::menuAboutToShow(QMenu *menu)
{
    MenuWindowState *state = stateOf(menu);
    if (!state)
        return;
    // popupOpened updates the hot value in place and reports which titles to erase and draw.
    int hot = state->hotTitle();
    const menunav::HotChange change = menunav::popupOpened(hot);
    state->setHotTitle(hot);
    if (auto *window = qobject_cast<QWidget *>(state->window()))
        if (QMenuBar *bar = menuBarOf(window))
            hotTrack(bar, *state, change);
    // A failed parse leaves the rest of the menu unconverted, but the menu is still marked
    // converted.
    convert(*state, menu, false);
    menu->setProperty(kConverted, true);
    // Sizes come from the records and the menu font: measure again.
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(menu, &styleChange);
}

void Registry::checkMenuLoopEnd(const QString &key)
{
    auto it = windows.find(key);
    if (it == windows.end())
        return;
    MenuWindowState &state = *it->second;
    // If any converted popup of this window is still visible, the menu loop goes on and nothing is
    // restored yet.
    for (int i = 0; i < state.menuHeadCount(); ++i)
        if (auto *menu = qobject_cast<QWidget *>(state.menuHead(i)); menu && menu->isVisible())
            return;
    // Restores every popup listed since install; the bar's titles stay converted.
    for (int i = 0; i <= state.menuHeadCount(); ++i)
        if (auto *menu = qobject_cast<QWidget *>(state.menuHead(i)))
            restore(menu);
    int hot = state.hotTitle();
    // menuLoopEnded resets the hot value in place. No HotChange comes back, so the whole bar is
    // repainted.
    menunav::menuLoopEnded(hot);
    state.setHotTitle(hot);
    if (auto *window = qobject_cast<QWidget *>(state.window()))
        if (QMenuBar *bar = menuBarOf(window))
            bar->update();
    // The same empty call that hovered makes for items without help.
    if (MenuHelpSource *help = state.helpSource())
        help->raiseHelp(QString(), QString(), true);
}

void Registry::hovered(MenuWindowState &state, QAction *action)
{
    MenuHelpSource *help = state.helpSource();
    if (!help)
        return;
    const MenuItemRecord *record = action ? records.item(QString::number(keyOf(action))) : nullptr;
    // Unconverted items and items that open a submenu get the empty help. Other items pass their
    // text, help and enabled state.
    if (!record || action->menu())
        help->raiseHelp(QString(), QString(), true);
    else
        help->raiseHelp(record->text, record->help, action->isEnabled());
}

bool Registry::menuChar(QMenu *menu, QKeyEvent *event)
{
    const QString typed = event->text();
    // Only a single printable, non-space character typed without Ctrl, Alt or Meta is handled
    // here; anything else goes on to QMenu.
    if (typed.size() != 1 || !typed[0].isPrint() || typed[0].isSpace()
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QList<QAction *> actions = menu->actions();
    // Texts are built parallel to the actions, empty for unconverted ones, so answer positions
    // index `actions` directly. The active index is -1 when nothing is highlighted.
    QList<QString> texts;
    for (QAction *a : actions) {
        const MenuItemRecord *record = records.item(QString::number(keyOf(a)));
        texts.append(record ? record->text : QString());
    }
    const menunav::CharAnswer answer = menunav::answerMenuChar(
        texts, int(actions.indexOf(menu->activeAction())), typed[0]);
    switch (answer.kind) {
    case menunav::CharAnswer::PassOn:
        // Returning true keeps the key from QMenu's own handling; false passes it on.
        return false;
    case menunav::CharAnswer::Select:
        menu->setActiveAction(actions[answer.position]);
        return true;
    case menunav::CharAnswer::Execute: {
        // As if the item were highlighted and Enter pressed: runs it or opens its submenu.
        menu->setActiveAction(actions[answer.position]);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &enter);
        return true;
    }
    }
    return false;
}

void Registry::hotTrack(QMenuBar *bar, MenuWindowState &, const menunav::HotChange &change)
{
    const QList<QAction *> actions = bar->actions();
    // Repaints both the erased and the newly hot title, skipping negative values such as
    // NoHotTitle (-1) and PopupOpen (-2). Example: erase 0 and draw 2 repaint those two titles
    // only.
    for (int index : {change.erase, change.draw})
        if (index >= 0 && index < actions.size())
            bar->update(bar->actionGeometry(actions[index]));
}

bool Registry::eventFilter(QObject *watched, QEvent *event)
{
    MenuWindowState *state = stateOf(watched);
    if (!state)
        return false;
    if (auto *bar = qobject_cast<QMenuBar *>(watched)) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            int hot = state->hotTitle();
            // The title under the pointer, or -1 when there is none; only plain titles can become
            // hot.
            QAction *a = bar->actionAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            const int index = a ? int(bar->actions().indexOf(a)) : -1;
            const menunav::HotChange change = menunav::pointerAt(hot, index, isPlainTitle(a));
            state->setHotTitle(hot);
            hotTrack(bar, *state, change);
            break;
        }
        case QEvent::Leave: {
            int hot = state->hotTitle();
            const menunav::HotChange change = menunav::pointerLeft(hot);
            state->setHotTitle(hot);
            hotTrack(bar, *state, change);
            break;
        }
        // A submenu added to the bar is hooked at once, under the bar's window key.
        case QEvent::ActionAdded:
            if (QMenu *menu = static_cast<QActionEvent *>(event)->action()->menu())
                hookMenu(menu, hooked.value(bar));
            // An armed watch converts the bar once, on a later turn of the event loop, then goes
            // back to Idle. The QPointer skips the conversion if the bar is deleted first.
            if (state->barWatch() == MenuWindowState::BarWatch::Armed) {
                state->setBarWatch(MenuWindowState::BarWatch::Idle);
                QTimer::singleShot(0, this, [this, bar = QPointer<QMenuBar>(bar)] {
                    if (MenuWindowState *s = bar ? stateOf(bar) : nullptr)
                        convert(*s, bar, true);
                });
            }
            break;
        default:
            break;
        }
        // Bar events always go on to QMenuBar.
        return false;
    }
    auto *menu = qobject_cast<QMenu *>(watched);
    if (!menu)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return menuChar(menu, static_cast<QKeyEvent *>(event));
    // Conversion happens only while the menu is in its loop (kConverted is set in aboutToShow and
    // cleared by restore), and never for actions inserted by convert itself.
    case QEvent::ActionAdded:
        // Added while the menu is open (or by a later handler of aboutToShow): convert it too.
        if (!m_changing && menu->property(kConverted).toBool())
            convert(*state, menu, false);
        break;
    case QEvent::ActionRemoved: {
        // A record whose item leaves the menu (or is deleted) would never be restored and
        // would hold its key against later items: drop it now, without touching the item.
        QAction *action = static_cast<QActionEvent *>(event)->action();
        if (const int key = keyOf(action)) {
            records.remove(QString::number(key));
            action->setProperty(kRecordKey, QVariant());
        }
        break;
    }
    case QEvent::ActionChanged:
        // Edits made under m_changing by convert, restoreAction or refresh are skipped; other
        // changes to a converted item are parsed again.
        if (!m_changing) {
            QAction *action = static_cast<QActionEvent *>(event)->action();
            if (keyOf(action))
                refresh(*state, action, false);
        }
        break;
    default:
        break;
    }
    return false;
}

MenuWindowState *servedState(const QWidget *window)
{
    if (!g_registry || !window)
        return nullptr;
    // Looked up by address only, so a served window's hooked bar or menu does not count as a
    // window here.
    auto it = g_registry->windows.find(windowKey(window));
    return it == g_registry->windows.end() ? nullptr : it->second.get();
}

// A served window's menu bar measured and drawn again.
void redrawMenuBar(QWidget *window)
{
    if (!window)
        return;
    if (QMenuBar *bar = menuBarOf(window)) {
        // StyleChange makes the bar measure its items again with the new font; updateGeometry lets
        // the layout take a new height.
        QEvent styleChange(QEvent::StyleChange);
        QCoreApplication::sendEvent(bar, &styleChange);
        bar->updateGeometry();
        bar->update();
    }
}

} // namespace

bool OwnerDrawnMenus::install(QWidget *window, MenuHelpSource *help, const MenuImageList *images)
{
    if (!window)
        return false;
    if (!g_registry)
        g_registry = std::make_unique<Registry>();
    const QString key = windowKey(window);
    // A window installed twice is refused and keeps its first state.
    if (g_registry->windows.count(key))
        return false;
    auto state = std::make_unique<MenuWindowState>(window);
    // Starts from the window's own highlight colour, vertical dpi, font and text colour, and the
    // application's QMenu font. The menu font itself is built later, on first use.
    state->setSelectColor(window->palette().color(QPalette::Active, QPalette::Highlight));
    state->setLogicalDpi(window->logicalDpiY());
    state->setWindowFont(window->font(), window->palette().color(QPalette::WindowText));
    state->setSystemMenuFont(QApplication::font("QMenu"));
    state->setImages(images);
    state->setHelpSource(help);
    // Set to Idle rather than Unset, so watchMenuBar can arm the watch for installed windows.
    state->setBarWatch(MenuWindowState::BarWatch::Idle);
    MenuWindowState &s = *state;
    g_registry->windows.emplace(key, std::move(state));
    // Captures the key rather than the state, and checks the registry, because the registry may
    // already be gone when the window dies.
    QObject::connect(window, &QObject::destroyed, g_registry.get(), [key] {
        if (g_registry)
            g_registry->windows.erase(key);
    });
    if (QMenuBar *bar = menuBarOf(window)) {
        g_registry->hookBar(bar, key);
        // Bar actions are converted right away; popups wait for their aboutToShow.
        g_registry->convert(s, bar, true);
    }
    return true;
}

bool OwnerDrawnMenus::uninstall(QWidget *window)
{
    if (!window || !g_registry)
        return false;
    const QString key = windowKey(window);
    auto it = g_registry->windows.find(key);
    if (it == g_registry->windows.end())
        return false;
    // Releases every menu and bar hooked under this window's key.
    const QList<const QObject *> hooked = g_registry->hooked.keys(key);
    for (const QObject *o : hooked)
        g_registry->unhook(const_cast<QObject *>(o));
    QObject::disconnect(window, nullptr, g_registry.get(), nullptr);
    g_registry->windows.erase(it);
    // The last uninstall destroys the registry along with its records and its style.
    if (g_registry->windows.empty())
        g_registry.reset();
    return true;
}

bool OwnerDrawnMenus::isServed(const QWidget *window)
{
    return servedState(window) != nullptr;
}

MenuWindowState *OwnerDrawnMenus::state(const QWidget *window)
{
    return servedState(window);
}

QString OwnerDrawnMenus::menuFontName(const QWidget *window)
{
    MenuWindowState *s = servedState(window);
    return s ? s->fontName() : QString();
}

void OwnerDrawnMenus::setMenuFontName(QWidget *window, const QString &name)
{
    if (MenuWindowState *s = servedState(window))
        s->setFontName(name);
    // The bar is measured and redrawn even when the window is not served.
    redrawMenuBar(window);
}

int OwnerDrawnMenus::menuFontSize(const QWidget *window)
{
    MenuWindowState *s = servedState(window);
    return s ? s->fontSize() : 0;
}

void OwnerDrawnMenus::setMenuFontSize(QWidget *window, int points)
{
    if (MenuWindowState *s = servedState(window))
        s->setFontSize(points);
    redrawMenuBar(window);
}

QColor OwnerDrawnMenus::menuForeColor(const QWidget *window)
{
    MenuWindowState *s = servedState(window);
    return s ? s->foreColor() : QColor();
}

void OwnerDrawnMenus::setMenuForeColor(QWidget *window, const QColor &colour)
{
    if (MenuWindowState *s = servedState(window))
        s->setForeColor(colour);
    redrawMenuBar(window);
}

QColor OwnerDrawnMenus::menuSelectColor(const QWidget *window)
{
    MenuWindowState *s = servedState(window);
    return s ? s->selectColor() : QColor();
}

void OwnerDrawnMenus::setMenuSelectColor(QWidget *window, const QColor &colour)
{
    if (MenuWindowState *s = servedState(window))
        s->setSelectColor(colour);
}

// Each expansion defines a getter that returns false for a window that is not served, and a setter
// that does nothing for one. Neither redraws the bar.
#define QUILLORA_MENU_SWITCH(Getter, Setter, Member, SetMember) \
    bool OwnerDrawnMenus::Getter(const QWidget *window) \
    { \
        MenuWindowState *s = servedState(window); \
        return s && s->Member(); \
    } \
    void OwnerDrawnMenus::Setter(QWidget *window, bool on) \
    { \
        if (MenuWindowState *s = servedState(window)) \
            s->SetMember(on); \
    }
QUILLORA_MENU_SWITCH(menuFullSelect, setMenuFullSelect, fullSelect, setFullSelect)
QUILLORA_MENU_SWITCH(menuComplexChecks, setMenuComplexChecks, complexChecks, setComplexChecks)
QUILLORA_MENU_SWITCH(menuColorEmbossed, setMenuColorEmbossed, colorEmbossed, setColorEmbossed)
QUILLORA_MENU_SWITCH(menuRightToLeft, setMenuRightToLeft, rightToLeft, setRightToLeft)
#undef QUILLORA_MENU_SWITCH

void OwnerDrawnMenus::watchMenuBar(QWidget *child)
{
    if (!child)
        return;
    // The watch belongs to the child's top-level window. Once armed, the bar's next ActionAdded
    // converts the bar.
    MenuWindowState *s = servedState(child->window());
    if (s && s->barWatch() != MenuWindowState::BarWatch::Unset)
        s->setBarWatch(MenuWindowState::BarWatch::Armed);
}

const MenuItemRecords *OwnerDrawnMenus::records()
{
    return g_registry ? &g_registry->records : nullptr;
}

const MenuItemRecord *OwnerDrawnMenus::recordOf(const QAction *action)
{
    return itemRecord(action);
}

MenuWindowState *OwnerDrawnMenus::stateForMenu(const QWidget *menuOrBar)
{
    // Requires a hooked object, so passing a served window itself yields null rather than the
    // window's state.
    if (!g_registry || !menuOrBar || !g_registry->hooked.contains(menuOrBar))
        return nullptr;
    return g_registry->stateOf(menuOrBar);
}

const MenuItemRecord *OwnerDrawnMenus::itemRecord(const QAction *action)
{
    // Actions without a key give null without a lookup.
    if (!g_registry || !action || !keyOf(action))
        return nullptr;
    return g_registry->records.item(QString::number(keyOf(action)));
}
