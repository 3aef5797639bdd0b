// Serving a real window: titles converted at install, popups converted while they show and
// turned back into their captions when the menu closes, access keys, help, hot-tracking and
// drawing through the style.
#include "menus/menu_help.h"
#include "menus/menu_images.h"
#include "menus/menu_item_record.h"
#include "menus/menu_window_state.h"
#include "menus/owner_drawn_menus.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// A single-colour icon lets the drawing test read back a known pixel, red for the "&Open ..."
// image.
QIcon solidIcon(const QColor &c)
{
    QPixmap pm(16, 16);
    pm.fill(c);
    return QIcon(pm);
}

// A main window with menus like the program's.
struct Window
{
    // The menus, actions and bar are children of this window, so resetting the pointer frees them
    // all.
    std::unique_ptr<QMainWindow> main = std::make_unique<QMainWindow>();
    QMenu *file, *edit, *view, *toolbars, *window;
    QAction *open, *wordwrap, *rulers, *titled, *paste, *cut, *fileTree, *fileProps, *disabled;
    // entries is how many numbered window entries the Window menu's aboutToShow handler builds;
    // tests set it before opening that menu.
    int entries = 1;

    // The captions use the markers the conversion reads: "#" gives a checked box, "*|help|text" a
    // mark with help text, and a leading "-" a titled separator, each restored unchanged when the
    // menu closes.
    Window()
    {
        main->resize(500, 300);
        main->setCentralWidget(new QWidget);
        QMenuBar *bar = main->menuBar();
        file = bar->addMenu(QStringLiteral("&File"));
        file->addAction(QStringLiteral("&New ..."));
        open = file->addAction(QStringLiteral("&Open ..."));
        file->addSeparator();
        wordwrap = file->addAction(QStringLiteral("#&Wordwrap"));
        wordwrap->setCheckable(true);
        // The check state is set so the restore test can show that converting and restoring keep
        // it.
        wordwrap->setChecked(true);
        rulers = file->addAction(QStringLiteral("*|Shows the rulers|&Rulers"));
        titled = file->addAction(QStringLiteral("-Colours"));
        disabled = file->addAction(QStringLiteral("P&rint ..."));
        // This disabled item gives the help test a false third value.
        disabled->setEnabled(false);
        file->addAction(QStringLiteral("&Exit"));
        edit = bar->addMenu(QStringLiteral("&Edit"));
        edit->addAction(QStringLiteral("&Undo\tCtrl+Z"));
        cut = edit->addAction(QStringLiteral("&Cut"));
        edit->addAction(QStringLiteral("C&opy"));
        paste = edit->addAction(QStringLiteral("&Paste\tCtrl+V"));
        // The shortcut comes from setShortcut, not the caption, so the record adds a tab and its
        // native text while the restored caption stays "&Select all".
        edit->addAction(QStringLiteral("&Select all"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
        view = bar->addMenu(QStringLiteral("&View"));
        toolbars = view->addMenu(QStringLiteral("&Toolbars"));
        toolbars->addAction(QStringLiteral("#&Standar"));
        view->addSeparator();
        view->addAction(QStringLiteral("#&Rulers"));
        fileTree = view->addAction(QStringLiteral("#&File Tree View"));
        fileProps = view->addAction(QStringLiteral("&File Properties"));
        window = bar->addMenu(QStringLiteral("&Window"));
        window->addAction(QStringLiteral("&Cascade"));
        // The window's own initialisation: the numbered list of windows, made afresh.
        QObject::connect(window, &QMenu::aboutToShow, main.get(), [this] {
            // Old entries are found by the property, not by caption, because after closing their
            // captions gain a "*" prefix.
            for (QAction *a : window->actions())
                if (a->property("entry").toBool())
                    delete a;
            for (int i = 1; i <= entries; ++i) {
                QAction *a = window->addAction(QStringLiteral("&%1 Untitled:%1").arg(i));
                a->setProperty("entry", true);
            }
        });
        main->show();
        main->activateWindow();
        // Menus can only be opened from the bar once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    }
};

int recordCount()
{
    const MenuItemRecords *r = OwnerDrawnMenus::records();
    // -1 means no window is served at all, which keeps it apart from an empty store.
    return r ? r->count() : -1;
}

QAction *titleOf(QMenu *menu)
{
    return menu->menuAction();
}

void openFromBar(QMainWindow *main, QMenu *menu)
{
    // Making a title active opens its popup; QTRY_VERIFY spins the event loop until the popup
    // shows.
    main->menuBar()->setActiveAction(titleOf(menu));
    QTRY_VERIFY(menu->isVisible());
}

void closeAll(QMainWindow *main)
{
    for (QMenu *m : main->findChildren<QMenu *>())
        if (m->isVisible())
            m->close();
    // Waiting until no popup is active lets the end of the menu loop, and with it the restoring of
    // captions, be processed.
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

} // namespace

class TestOwnerDrawnMenus : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void installConvertsTheTitles();
    void installOnceAndUninstall();
    void popupConvertedWhileShownAndRestoredAfter();
    void oneConversionPerPopupInAMenuLoop();
    void windowListEntriesGetRadioMarks();
    void itemsAddedAfterTheOpeningAreConverted();
    void itemRemovedWhileOpenLeavesNoRecord();
    void submenuIsConvertedWhenItOpens();
    void accessKeys();
    void helpOfTheHighlightedItem();
    void hotTrackingFollowsThePointer();
    void styleDrawsFromTheRecords();
    void settingsOfServedWindowsOnly();
    void watchedBarConvertsNewTitles();

private:
    // install keeps pointers to help and images, so both stay alive until cleanup has uninstalled
    // the window.
    std::unique_ptr<Window> w;
    MenuImageList images;
    std::unique_ptr<MenuHelpSource> help;
};

// Image 0 is tagged "&Open ...", and "&Paste" is a prefix of "&Paste\tCtrl+V", so both items find
// images.
void TestOwnerDrawnMenus::init()
{
    images = MenuImageList();
    images.add(solidIcon(Qt::red), QStringLiteral("&Open ..."));
    images.add(solidIcon(Qt::green), QStringLiteral("&Cut"));
    images.add(solidIcon(Qt::blue), QStringLiteral("&Paste"));
    help = std::make_unique<MenuHelpSource>();
    w = std::make_unique<Window>();
    QVERIFY(OwnerDrawnMenus::install(w->main.get(), help.get(), &images));
}

void TestOwnerDrawnMenus::cleanup()
{
    if (w) {
        // Popups are closed before uninstalling so their captions are restored first; once no
        // window is served, records() is null.
        closeAll(w->main.get());
        OwnerDrawnMenus::uninstall(w->main.get());
    }
    w.reset();
    QCOMPARE(OwnerDrawnMenus::records(), nullptr);
}

void TestOwnerDrawnMenus::installConvertsTheTitles()
{
    // One record per bar title: File, Edit, View and Window get keys "1" to "4" in bar order, no
    // image and the owner-drawn type, and no menu head exists until a popup opens.
    QCOMPARE(recordCount(), 4);
    const QList<QAction *> titles = w->main->menuBar()->actions();
    for (int i = 0; i < titles.size(); ++i) {
        const MenuItemRecord *r = OwnerDrawnMenus::recordOf(titles[i]);
        QVERIFY(r);
        QVERIFY(r->onMenuBar);
        QCOMPARE(r->imageIndex, qint16(-1));
        QVERIFY(!r->opensSubmenu);
        QCOMPARE(r->type, quint32(MenuItemRecord::OwnerDrawn));
        QVERIFY(r == OwnerDrawnMenus::records()->item(QString::number(i + 1)));
    }
    QCOMPARE(OwnerDrawnMenus::recordOf(titles[1])->text, QStringLiteral("&Edit"));
    MenuWindowState *state = OwnerDrawnMenus::state(w->main.get());
    QVERIFY(state);
    QCOMPARE(state->selectColor(), w->main->palette().color(QPalette::Highlight));
    QCOMPARE(state->barWatch(), MenuWindowState::BarWatch::Idle);
    QCOMPARE(state->menuHeadCount(), 0);
}

void TestOwnerDrawnMenus::installOnceAndUninstall()
{
    // A window already served, or null, cannot be installed; an unserved or null window cannot be
    // uninstalled; records stay while any window is served.
    QVERIFY(!OwnerDrawnMenus::install(w->main.get()));
    QVERIFY(!OwnerDrawnMenus::install(nullptr));
    QMainWindow other;
    QVERIFY(!OwnerDrawnMenus::uninstall(&other));
    QVERIFY(!OwnerDrawnMenus::uninstall(nullptr));
    QVERIFY(OwnerDrawnMenus::install(&other));
    QVERIFY(OwnerDrawnMenus::uninstall(&other));
    QVERIFY(OwnerDrawnMenus::records()); // the first window is still served
    QVERIFY(OwnerDrawnMenus::uninstall(w->main.get()));
    QVERIFY(!OwnerDrawnMenus::uninstall(w->main.get()));
    QCOMPARE(OwnerDrawnMenus::records(), nullptr);
    QVERIFY(!OwnerDrawnMenus::isServed(w->main.get()));
}

void TestOwnerDrawnMenus::popupConvertedWhileShownAndRestoredAfter()
{
    MenuWindowState *state = OwnerDrawnMenus::state(w->main.get());
    openFromBar(w->main.get(), w->file);
    QCOMPARE(state->hotTitle(), MenuWindowState::PopupOpen);
    // Opening File adds one record for each of its 8 actions to the 4 titles, 12 in all.
    QCOMPARE(recordCount(), 4 + w->file->actions().size());
    QCOMPARE(state->menuHead(0), w->file);

    const MenuItemRecord *wrap = OwnerDrawnMenus::recordOf(w->wordwrap);
    QVERIFY(wrap);
    QCOMPARE(wrap->text, QStringLiteral("&Wordwrap"));
    QVERIFY(wrap->hasMark && wrap->checkBox);
    QVERIFY(!wrap->onMenuBar);
    QCOMPARE(wrap->imageIndex, qint16(-1));
    const MenuItemRecord *rulers = OwnerDrawnMenus::recordOf(w->rulers);
    QCOMPARE(rulers->text, QStringLiteral("&Rulers"));
    QCOMPARE(rulers->help, QStringLiteral("Shows the rulers"));
    QVERIFY(rulers->hasMark && !rulers->checkBox);
    // "&Open ..." is tag 0 of init's list; "&Wordwrap" has no tag that fits, hence -1 above.
    QCOMPARE(OwnerDrawnMenus::recordOf(w->open)->imageIndex, qint16(0));
    // A plain separator: an owner-drawn separator with no text (which finds the first image).
    const MenuItemRecord *sep = OwnerDrawnMenus::recordOf(w->file->actions()[2]);
    QVERIFY(sep->isSeparator());
    QCOMPARE(sep->text, QString());
    QCOMPARE(sep->type, quint32(MenuItemRecord::OwnerDrawn | MenuItemRecord::Separator));
    // A titled separator becomes a separator while shown.
    QVERIFY(w->titled->isSeparator());
    QCOMPARE(OwnerDrawnMenus::recordOf(w->titled)->text, QStringLiteral("Colours"));

    closeAll(w->main.get());
    // Closing removes every popup record, leaving the 4 titles, and restores each caption with its
    // marker; the plain separator stays one, the titled one does not, and the check survives.
    QTRY_COMPARE(recordCount(), 4);
    QCOMPARE(state->hotTitle(), MenuWindowState::NoHotTitle);
    QCOMPARE(OwnerDrawnMenus::recordOf(w->wordwrap), nullptr);
    const QStringList captions = {
        "&New ...", "&Open ...",  "",     "#&Wordwrap", "*|Shows the rulers|&Rulers",
        "-Colours", "P&rint ...", "&Exit"};
    QStringList now;
    for (QAction *a : w->file->actions())
        now << a->text();
    QCOMPARE(now, captions);
    QVERIFY(w->file->actions()[2]->isSeparator());
    QVERIFY(!w->titled->isSeparator());
    QVERIFY(w->wordwrap->isChecked());

    // And the next opening converts them again.
    openFromBar(w->main.get(), w->file);
    QVERIFY(w->titled->isSeparator());
    QCOMPARE(OwnerDrawnMenus::recordOf(w->wordwrap)->text, QStringLiteral("&Wordwrap"));
}

// Moving from File to Edit stays in one menu loop: reopening File gives back the same record, so a
// popup is converted once per loop, and the count stays 4 + 8 + 5 with two heads.
void TestOwnerDrawnMenus::oneConversionPerPopupInAMenuLoop()
{
    openFromBar(w->main.get(), w->file);
    const MenuItemRecord *first = OwnerDrawnMenus::recordOf(w->wordwrap);
    const int fileItems = w->file->actions().size(), editItems = w->edit->actions().size();
    openFromBar(w->main.get(), w->edit);
    QTRY_VERIFY(!w->file->isVisible());
    // The item's shortcut is drawn after a tab, as the menu would show it.
    QCOMPARE(OwnerDrawnMenus::recordOf(w->edit->actions().last())->text,
             QStringLiteral("&Select all\t")
                 + QKeySequence(QStringLiteral("Ctrl+A")).toString(QKeySequence::NativeText));
    QCOMPARE(recordCount(), 4 + fileItems + editItems);
    openFromBar(w->main.get(), w->file);
    QTRY_VERIFY(!w->edit->isVisible());
    // Pending events are handled so any conversion triggered by the reopening would already have
    // shown up.
    QCoreApplication::processEvents();
    QCOMPARE(OwnerDrawnMenus::recordOf(w->wordwrap), first);
    QCOMPARE(recordCount(), 4 + fileItems + editItems);
    QCOMPARE(OwnerDrawnMenus::state(w->main.get())->menuHeadCount(), 2);
    closeAll(w->main.get());
    QTRY_COMPARE(recordCount(), 4);
    QCOMPARE(w->wordwrap->text(), QStringLiteral("#&Wordwrap"));
    QCOMPARE(w->paste->text(), QStringLiteral("&Paste\tCtrl+V"));
    QCOMPARE(w->edit->actions().last()->text(), QStringLiteral("&Select all"));
}

// With two entries the menu holds Cascade plus "&1 Untitled:1" and "&2 Untitled:2"; entries get a
// mark without a box and are restored with a "*" prefix.
void TestOwnerDrawnMenus::windowListEntriesGetRadioMarks()
{
    w->entries = 2;
    openFromBar(w->main.get(), w->window);
    const QList<QAction *> actions = w->window->actions();
    QCOMPARE(actions.size(), 3);
    const MenuItemRecord *entry = OwnerDrawnMenus::recordOf(actions[1]);
    QVERIFY(entry);
    QCOMPARE(entry->text, QStringLiteral("&1 Untitled:1"));
    QVERIFY(entry->hasMark && !entry->checkBox);
    QVERIFY(!OwnerDrawnMenus::recordOf(actions[0])->hasMark);
    closeAll(w->main.get());
    QTRY_COMPARE(recordCount(), 4);
    QCOMPARE(actions[2]->text(), QStringLiteral("*&2 Untitled:2"));
    // Reopened: the window's own code makes the list afresh, and it is converted again.
    openFromBar(w->main.get(), w->window);
    // The handler deletes the old entries and makes two new ones, and those three items get fresh
    // records: 4 + 3.
    QCOMPARE(recordCount(), 4 + 3);
}

void TestOwnerDrawnMenus::itemsAddedAfterTheOpeningAreConverted()
{
    // A handler connected after install runs after the conversion.
    QAction *late = nullptr;
    // Connected after install, this handler adds its item after the conversion, yet the item still
    // gets a record, so items added while open are converted as they come.
    connect(w->edit, &QMenu::aboutToShow, this, [&] {
        if (!late)
            late = w->edit->addAction(QStringLiteral("#&Late"));
    });
    openFromBar(w->main.get(), w->edit);
    QVERIFY(late);
    const MenuItemRecord *r = OwnerDrawnMenus::recordOf(late);
    QVERIFY(r);
    QCOMPARE(r->text, QStringLiteral("&Late"));
    // A caption changed while the menu is open is drawn as changed.
    w->cut->setText(QStringLiteral("#&Cut"));
    QVERIFY(OwnerDrawnMenus::recordOf(w->cut)->hasMark);
    QCOMPARE(OwnerDrawnMenus::recordOf(w->cut)->text, QStringLiteral("&Cut"));
    closeAll(w->main.get());
    QTRY_COMPARE(recordCount(), 4);
    QCOMPARE(w->cut->text(), QStringLiteral("#&Cut"));
    QCOMPARE(late->text(), QStringLiteral("#&Late"));
}

void TestOwnerDrawnMenus::itemRemovedWhileOpenLeavesNoRecord()
{
    openFromBar(w->main.get(), w->edit);
    const int open = recordCount();
    // Deleting an open item drops its record at once, before the menu closes.
    delete w->cut;
    w->cut = nullptr;
    QCOMPARE(recordCount(), open - 1);
    closeAll(w->main.get());
    QTRY_COMPARE(recordCount(), 4);
    // Keys are free again: every item of the next popup gets its record.
    openFromBar(w->main.get(), w->file);
    for (QAction *a : w->file->actions())
        QVERIFY2(OwnerDrawnMenus::recordOf(a), qPrintable(a->text()));
}

void TestOwnerDrawnMenus::submenuIsConvertedWhenItOpens()
{
    // Opening View converts its entry for Toolbars as one that opens a submenu, but not the
    // submenu's own items.
    openFromBar(w->main.get(), w->view);
    const MenuItemRecord *toolbars = OwnerDrawnMenus::recordOf(w->toolbars->menuAction());
    QVERIFY(toolbars && toolbars->opensSubmenu);
    QAction *standard = w->toolbars->actions().first();
    QCOMPARE(OwnerDrawnMenus::recordOf(standard), nullptr);
    // The submenu is opened from the keyboard: its entry is made active, then Right opens it and
    // converts its items.
    w->view->setActiveAction(w->toolbars->menuAction());
    QTest::keyClick(w->view, Qt::Key_Right);
    QTRY_VERIFY(w->toolbars->isVisible());
    QVERIFY(OwnerDrawnMenus::recordOf(standard));
    QCOMPARE(OwnerDrawnMenus::recordOf(standard)->text, QStringLiteral("&Standar"));
    // Closing the submenu alone does not end the menu loop.
    w->toolbars->hide();
    QCoreApplication::processEvents();
    QVERIFY(OwnerDrawnMenus::recordOf(standard));
    closeAll(w->main.get());
    QTRY_VERIFY(!OwnerDrawnMenus::recordOf(standard));
    QCOMPARE(standard->text(), QStringLiteral("#&Standar"));
}

// These mirror the menuCharacters rows: F matches "&File Tree View" and "&File Properties", P only
// "&Paste".
void TestOwnerDrawnMenus::accessKeys()
{
    // Two items start with "F": the first is highlighted and the menu stays open.
    openFromBar(w->main.get(), w->view);
    QTest::keyClick(w->view, Qt::Key_F, Qt::NoModifier);
    QCOMPARE(w->view->activeAction(), w->fileTree);
    QVERIFY(w->view->isVisible());
    closeAll(w->main.get());

    // One item has "P": it runs at once.
    QSignalSpy pasted(w->paste, &QAction::triggered);
    openFromBar(w->main.get(), w->edit);
    QTest::keyClick(w->edit, Qt::Key_P, Qt::NoModifier);
    QCOMPARE(pasted.count(), 1);
    QTRY_VERIFY(!w->edit->isVisible());
}

void TestOwnerDrawnMenus::helpOfTheHighlightedItem()
{
    QSignalSpy spy(help.get(), &MenuHelpSource::menuHelp);
    openFromBar(w->main.get(), w->file);
    // Help raised while opening is cleared so only the highlight's help is checked.
    spy.clear();
    w->file->setActiveAction(w->rulers);
    QTRY_VERIFY(!spy.isEmpty());
    QCOMPARE(spy.last()[0].toString(), QStringLiteral("&Rulers"));
    QCOMPARE(spy.last()[1].toString(), QStringLiteral("Shows the rulers"));
    QCOMPARE(spy.last()[2].toBool(), true);
    w->file->setActiveAction(w->disabled);
    // The disabled item is reported with its caption and a false flag; closing reports empty texts
    // with true.
    QTRY_COMPARE(spy.last()[0].toString(), QStringLiteral("P&rint ..."));
    QCOMPARE(spy.last()[2].toBool(), false);
    spy.clear();
    closeAll(w->main.get());
    QTRY_VERIFY(!spy.isEmpty());
    QCOMPARE(spy.last()[0].toString(), QString());
    QCOMPARE(spy.last()[1].toString(), QString());
    QCOMPARE(spy.last()[2].toBool(), true);
}

void TestOwnerDrawnMenus::hotTrackingFollowsThePointer()
{
    // hotTitle is the title's index in bar order while the pointer is over a text title, -1 off
    // the titles or off the bar, and -2 while a popup is open.
    MenuWindowState *state = OwnerDrawnMenus::state(w->main.get());
    QMenuBar *bar = w->main->menuBar();
    auto centreOf = [&](QMenu *m) { return bar->actionGeometry(titleOf(m)).center(); };
    QTest::mouseMove(bar, centreOf(w->file));
    QTRY_COMPARE(state->hotTitle(), 0);
    QTest::mouseMove(bar, centreOf(w->view));
    QTRY_COMPARE(state->hotTitle(), 2);
    QTest::mouseMove(bar, QPoint(bar->width() - 3, bar->height() / 2)); // past the last title
    QTRY_COMPARE(state->hotTitle(), -1);
    QTest::mouseMove(bar, centreOf(w->edit));
    QTRY_COMPARE(state->hotTitle(), 1);
    QTest::mouseMove(w->main->centralWidget(), QPoint(50, 50));
    QTRY_COMPARE(state->hotTitle(), -1);
    // No edge while a popup is open.
    openFromBar(w->main.get(), w->file);
    QCOMPARE(state->hotTitle(), -2);
    closeAll(w->main.get());
    QTRY_COMPARE(state->hotTitle(), -1);
}

void TestOwnerDrawnMenus::styleDrawsFromTheRecords()
{
    openFromBar(w->main.get(), w->file);
    QTRY_VERIFY(!w->file->actionGeometry(w->open).isEmpty());
    // The grab renders the open popup so the drawn pixels can be checked.
    const QImage img = w->file->grab().toImage();
    // "&Open ..." shows its image, one pixel in, in the icon column.
    const QRect item = w->file->actionGeometry(w->open);
    // The 16-pixel icon sits one pixel in from the row's left and is centred vertically, so +8,+8
    // reads its middle, which must be image 0's red.
    const QPoint icon(item.left() + 1, item.top() + (item.height() - 16) / 2);
    QCOMPARE(img.pixelColor(icon + QPoint(8, 8)).rgb(), QColor(Qt::red).rgb());
    // The checked "#" item shows its check box's dark inner edge in the icon column.
    const QRect wrap = w->file->actionGeometry(w->wordwrap);
    const QColor darkest = w->file->palette().color(QPalette::Shadow);
    // Four pixels in and nine down in the checked row lies on the check box's inner edge, drawn in
    // the palette's Shadow colour.
    QCOMPARE(img.pixelColor(wrap.left() + 4, wrap.top() + 3 + 6).rgb(), darkest.rgb());
    // Heights come from the records: a row, or a separator's text height plus one.
    const int row = std::max(18, QFontMetrics(QApplication::font("QMenu")).height() + 6);
    QVERIFY(item.height() >= row);
    const QFont menuFont = OwnerDrawnMenus::state(w->main.get())->menuFont();
    QCOMPARE(w->file->actionGeometry(w->file->actions()[2]).height(), QFontMetrics(menuFont).height() + 1);
}

void TestOwnerDrawnMenus::settingsOfServedWindowsOnly()
{
    QWidget *main = w->main.get();
    OwnerDrawnMenus::setMenuFontName(main, QStringLiteral("Tahoma"));
    OwnerDrawnMenus::setMenuFontSize(main, 8);
    QCOMPARE(OwnerDrawnMenus::menuFontName(main), QStringLiteral("Tahoma"));
    QCOMPARE(OwnerDrawnMenus::menuFontSize(main), 8);
    // The pixel size is 8 points at the window's dpi rounded half up: at 96 dpi, (1536+72)/144 =
    // 11.
    QCOMPARE(OwnerDrawnMenus::state(w->main.get())->menuFont().pixelSize(),
             (8 * main->logicalDpiY() * 2 + 72) / 144);
    OwnerDrawnMenus::setMenuComplexChecks(main, false);
    QVERIFY(!OwnerDrawnMenus::menuComplexChecks(main));
    OwnerDrawnMenus::setMenuForeColor(main, Qt::darkBlue);
    QCOMPARE(OwnerDrawnMenus::menuForeColor(main), QColor(Qt::darkBlue));

    // For a window that is not served, setters do nothing and getters give an empty name, size 0,
    // false full select and an invalid colour, though a fresh state defaults full select to true.
    QMainWindow other;
    OwnerDrawnMenus::setMenuFontName(&other, QStringLiteral("Tahoma"));
    OwnerDrawnMenus::setMenuFullSelect(&other, false);
    QCOMPARE(OwnerDrawnMenus::menuFontName(&other), QString());
    QCOMPARE(OwnerDrawnMenus::menuFontSize(&other), 0);
    QVERIFY(!OwnerDrawnMenus::menuFullSelect(&other));
    QVERIFY(!OwnerDrawnMenus::menuForeColor(&other).isValid());
}

void TestOwnerDrawnMenus::watchedBarConvertsNewTitles()
{
    QMenuBar *bar = w->main->menuBar();
    auto *other = new QMenu(QStringLiteral("&Document"), w->main.get());
    other->addAction(QStringLiteral("#&Bold"));
    // Without a watch, titles put on the bar later keep the plain look.
    bar->clear();
    bar->addMenu(other);
    QCoreApplication::processEvents();
    QCOMPARE(OwnerDrawnMenus::recordOf(other->menuAction()), nullptr);
    // With one, the next titles are converted, and the watch is spent.
    OwnerDrawnMenus::watchMenuBar(w->main->centralWidget());
    QCOMPARE(OwnerDrawnMenus::state(w->main.get())->barWatch(), MenuWindowState::BarWatch::Armed);
    bar->clear();
    bar->addMenu(w->file);
    bar->addMenu(other);
    // QTRY waits because the new titles may be converted only once events are handled; the watch
    // then returns to Idle.
    QTRY_VERIFY(OwnerDrawnMenus::recordOf(other->menuAction()));
    QVERIFY(OwnerDrawnMenus::recordOf(other->menuAction())->onMenuBar);
    QCOMPARE(OwnerDrawnMenus::state(w->main.get())->barWatch(), MenuWindowState::BarWatch::Idle);
    // Its popups are served either way.
    openFromBar(w->main.get(), other);
    // The new popup's items get records when it opens, as every served popup's do.
    QVERIFY(OwnerDrawnMenus::recordOf(other->actions().first()));
}

// QTEST_MAIN makes the application object the widgets need and runs every private slot, with init
// and cleanup around each.
QTEST_MAIN(TestOwnerDrawnMenus)
#include "tst_owner_drawn_menus.moc"
