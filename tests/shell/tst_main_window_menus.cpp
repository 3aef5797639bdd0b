// The main window's menus with their own look, through real document windows; the title-bar
// button; the tray icon prepared at start-up and its hidden menu.

#include "menus/menu_item_record.h"
#include "menus/menu_window_state.h"
#include "menus/owner_drawn_menus.h"
#include "platform/tray_icon.h"
#include "shell/title_bar_button.h"
#include "support/main_window_fixture.h"
#include "support/modal_answer.h"
#include "tools/about_dialog.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QtTest>

using namespace testsupport;

namespace {

// Drives a main window built by the fixture and checks several things. Menus get owner-drawn
// records only while they are shown, window-list entries carry radio marks, and the shared state
// follows the title under the pointer. The title-bar button sits beside the document window's own
// buttons and opens a non-modal About box, and the tray icon and its menu are prepared but kept
// out of the tray. Every test builds its own MainWindowFixture, so no state carries over between
// them. Menus are opened through openFromBar and closed again with closeMenus, after which the
// record count must be back at its resting value.
QMenu *shownMenu(MainWindow &main, const QString &title)
{
    for (QMenu *m : main.shownMenus())
        if (m->title() == title)
            return m;
    return nullptr;
}

// Making the menu's title the bar's active action pops the menu up as the user would; QTRY_VERIFY
// then polls the event loop until the popup is actually visible.
void openFromBar(MainWindow &main, QMenu *menu)
{
    main.menuBar()->setActiveAction(menu->menuAction());
    QTRY_VERIFY(menu->isVisible());
}

// activePopupWidget is the topmost popup, so an open submenu is closed before its parent, and the
// loop ends only when no popup is left.
void closeMenus()
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

// Returning -1 when there is no record table keeps that case apart from an empty table, so a
// before-and-after count comparison still notices the table vanishing.
int records()
{
    return OwnerDrawnMenus::records() ? OwnerDrawnMenus::records()->count() : -1;
}

} // namespace

// QTest runs each private slot as its own test case, in the order declared.
class TestMainWindowMenus : public QObject
{
    Q_OBJECT
private slots:
    void startUpServesTheMenus();
    void documentMenuConvertedWhileShown();
    void windowListEntriesGetRadioMarks();
    void titlesFollowThePointer();
    void titleBarButtonBesideTheDocumentButtons();
    void closingTakesMenusAndButtonAway();
    void trayIconPreparedNotShown();
    void trayRestoreItemExplains();
    void trayQuitAsksAboutChangedDocuments();
};

void TestMainWindowMenus::startUpServesTheMenus()
{
    MainWindowFixture f;
    MainWindow &main = *f.main;
    // Installing the owner-drawn menus at start-up registers the window, fixes its menu font, and
    // hands the window state the main window's own image list of 24 images.
    QVERIFY(OwnerDrawnMenus::isServed(&main));
    QCOMPARE(OwnerDrawnMenus::menuFontName(&main), QStringLiteral("Tahoma"));
    QCOMPARE(OwnerDrawnMenus::menuFontSize(&main), 8);
    QCOMPARE(OwnerDrawnMenus::state(&main)->images(), &main.menuImages());
    QCOMPARE(main.menuImages().count(), 24);
    // The frame's own titles were converted at install; a document's titles keep the plain look.
    const MenuItemRecord *file = OwnerDrawnMenus::recordOf(main.frameMenus().first()->menuAction());
    // The frame's File title must carry a record marked as sitting on the menu bar.
    QVERIFY(file && file->onMenuBar);
    QVERIFY(f.active());
    // With a document active, the bar's first title belongs to the document and must have no
    // record.
    QCOMPARE(OwnerDrawnMenus::recordOf(main.menuBar()->actions().first()), nullptr);
}

void TestMainWindowMenus::documentMenuConvertedWhileShown()
{
    MainWindowFixture f;
    MainWindow &main = *f.main;
    // The count with no menu open; it is compared again after closing, so every record made while
    // converting must be dropped.
    const int atRest = records();
    QMenu *view = shownMenu(main, QStringLiteral("&View"));
    QAction *rulers = f.active()->action(QStringLiteral("mnurulers"));
    QAction *fileTree = f.active()->action(QStringLiteral("mnufiletree"));
    // The leading "#" in the action text marks a check item. The record strips it and sets
    // checkBox, while the action keeps the marked text for the next time the menu is shown.
    QCOMPARE(rulers->text(), QStringLiteral("#&Rulers"));
    fileTree->setEnabled(false); // how a disabled check item is drawn
    openFromBar(main, view);
    // Records exist only while the menu is shown, so this lookup must come after openFromBar.
    const MenuItemRecord *r = OwnerDrawnMenus::recordOf(rulers);
    QVERIFY(r);
    QCOMPARE(r->text, QStringLiteral("&Rulers"));
    QVERIFY(r->hasMark && r->checkBox);
    QVERIFY(rulers->isChecked());
    QVERIFY(OwnerDrawnMenus::recordOf(view->actions().first())->opensSubmenu); // &Toolbars
    // Drawn by the style: the checked box in the icon column, its dark inner edge.
    QTRY_VERIFY(!view->actionGeometry(rulers).isEmpty());
    const QImage img = view->grab().toImage();
    const QRect item = view->actionGeometry(rulers);
    // The point 4 right and 9 down from the item's corner must be painted in the palette's Shadow
    // colour.
    QCOMPARE(img.pixelColor(item.left() + 4, item.top() + 9).rgb(),
             view->palette().color(QPalette::Shadow).rgb());
    // A disabled "#" item shows its box with the face colour inside.
    const QRect tree = view->actionGeometry(fileTree);
    QVERIFY(!fileTree->isEnabled());
    QCOMPARE(img.pixelColor(tree.left() + 3 + 10, tree.top() + 3 + 3).rgb(),
             view->palette().color(QPalette::Button).rgb());
    // Typing "f" highlights the first of "&File Tree View" and "&File Properties".
    QTest::keyClick(view, Qt::Key_F);
    // Two items share the F mnemonic, so the key only highlights the first of them rather than
    // triggering it, and the menu stays open for closeMenus.
    QCOMPARE(view->activeAction(), fileTree);
    closeMenus();
    // Records are dropped when the popup hides, which may happen on a later event, so the count is
    // polled rather than read once.
    QTRY_COMPARE(records(), atRest);
    QCOMPARE(rulers->text(), QStringLiteral("#&Rulers"));
    // Once the menu is gone, the action has no record.
    QCOMPARE(OwnerDrawnMenus::recordOf(rulers), nullptr);
}

void TestMainWindowMenus::windowListEntriesGetRadioMarks()
{
    MainWindowFixture f;
    MainWindow &main = *f.main;
    main.newDocument();
    QMenu *window = shownMenu(main, QStringLiteral("&Window"));
    openFromBar(main, window);
    QStringList marked;
    for (QAction *a : window->actions())
        if (const MenuItemRecord *r = OwnerDrawnMenus::recordOf(a); r && r->hasMark)
            marked << r->text + (r->checkBox ? QStringLiteral(" #") : QStringLiteral(" *"));
    // After newDocument the list holds both documents. Each is marked with "*", a radio mark,
    // rather than "#", a check box.
    QCOMPARE(marked, QStringList({"&1 Untitled:1 *", "&2 Untitled:2 *"}));
    closeMenus();
}

void TestMainWindowMenus::titlesFollowThePointer()
{
    MainWindowFixture f;
    MainWindow &main = *f.main;
    // The state belongs to this window and is looked up through OwnerDrawnMenus.
    MenuWindowState *state = OwnerDrawnMenus::state(&main);
    QMenuBar *bar = main.menuBar();
    const QList<QAction *> titles = bar->actions();
    QTest::mouseMove(bar, bar->actionGeometry(titles[2]).center());
    // hotTitle is the index, among the bar's actions, of the title under the pointer; hovering
    // index 2 and then index 3 must update it.
    QTRY_COMPARE(state->hotTitle(), 2);
    QTest::mouseMove(bar, bar->actionGeometry(titles[3]).center());
    QTRY_COMPARE(state->hotTitle(), 3);
    // A point inside the central widget lies off the bar, so no title is hot and the value falls
    // back to -1.
    QTest::mouseMove(main.centralWidget(), QPoint(40, 60));
    QTRY_COMPARE(state->hotTitle(), -1);
}

void TestMainWindowMenus::titleBarButtonBesideTheDocumentButtons()
{
    MainWindowFixture f;
    MainWindow &main = *f.main;
    QMenuBar *bar = main.menuBar();
    TitleBarButton *button = main.titleBarButton();
    // The button is a small widget of fixed size, parented to the menu bar rather than to the main
    // window.
    QCOMPARE(button->text(), QStringLiteral(" -"));
    QCOMPARE(button->size(), QSize(17, 14));
    QCOMPARE(button->parentWidget(), bar);
    // The document is maximized: its own buttons hold the corner, ours stands just left of them.
    QVERIFY(f.active()->subWindow()->isMaximized());
    QWidget *corner = bar->cornerWidget(Qt::TopRightCorner);
    QVERIFY(corner && corner != button);
    QTRY_VERIFY(button->isVisible());
    // ... and of the bar's button for titles that do not fit, which stays reachable.
    QWidget *more = bar->findChild<QWidget *>(QStringLiteral("qt_menubar_ext_button"));
    // When the bar shows its overflow button, that button's left edge is the limit; otherwise the
    // corner widget's left edge is. Either way our button must not cover it.
    const int limit = more && more->isVisible() ? more->x() : corner->x();
    QTRY_VERIFY(button->geometry().right() < limit);
    // The right edge must lie within 4 pixels of the limit, so the button sits right beside it and
    // not merely somewhere to its left.
    QVERIFY(button->geometry().right() >= limit - 4);
    QVERIFY(bar->rect().contains(button->geometry()));
    // Clicking it shows the About box, without making it modal; clicking beside it does not.
    auto aboutBoxes = [] {
        QList<AboutDialog *> shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *about = qobject_cast<AboutDialog *>(w); about && about->isVisible())
                shown << about;
        return shown;
    };
    // topLeft minus (3, -5) is 3 pixels left of the button and 5 below its top, a point on the bar
    // just outside the button, which must open nothing.
    QTest::mouseClick(bar, Qt::LeftButton, {}, button->geometry().topLeft() - QPoint(3, -5));
    QVERIFY(aboutBoxes().isEmpty());
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(aboutBoxes().size(), 1);
    // The box is not modal and the main window stays enabled, so the editor remains usable while
    // it is shown.
    QVERIFY(!aboutBoxes().constFirst()->isModal());
    QVERIFY(main.isEnabled());
    aboutBoxes().constFirst()->close();
    // A document window shown normally leaves the corner to the button again.
    f.active()->subWindow()->showNormal();
    // Once the document is no longer maximized, the corner widget becomes our button itself.
    QTRY_COMPARE(bar->cornerWidget(Qt::TopRightCorner), button);
    QTRY_VERIFY(button->isVisible());
    // The right edge must lie within 8 pixels of the bar's end; on failure the message prints x,
    // the right edge and the bar width.
    QTRY_VERIFY2(button->geometry().right() >= bar->width() - 8,
                 qPrintable(QStringLiteral("%1 %2 %3")
                                .arg(button->geometry().x())
                                .arg(button->geometry().right())
                                .arg(bar->width())));
}

void TestMainWindowMenus::closingTakesMenusAndButtonAway()
{
    MainWindowFixture f;
    MainWindow &main = *f.main;
    // close() must return true. After it, the window is no longer served, the button is hidden and
    // it no longer holds the corner.
    QVERIFY(main.close());
    QVERIFY(!OwnerDrawnMenus::isServed(&main));
    QVERIFY(!main.titleBarButton()->isVisible());
    QVERIFY(main.menuBar()->cornerWidget(Qt::TopRightCorner) != main.titleBarButton());
}

void TestMainWindowMenus::trayIconPreparedNotShown()
{
    MainWindowFixture f;
    MainWindow &main = *f.main;
    TrayIcon *tray = main.trayIcon();
    QVERIFY(tray);
    QCOMPARE(tray->toolTip(), QStringLiteral("Restore Quillora"));
    // The icon is built at start-up with an image and bound to the main window, but isInTray stays
    // false until something puts it in the tray.
    QVERIFY(!tray->icon().isNull());
    QCOMPARE(tray->sourceWindow(), &main);
    QVERIFY(!tray->isInTray());
    QStringList items;
    for (QAction *a : main.trayMenu()->actions())
        items << a->text();
    // The middle empty text is the separator between the two items.
    QCOMPARE(items, QStringList({"&Restore Tolvane", "", "&Quit"}));
    // No title of the menu bar opens the tray menu, so the menu is reachable only from the tray.
    for (QAction *a : main.menuBar()->actions())
        QVERIFY(a->menu() != main.trayMenu());
}

void TestMainWindowMenus::trayRestoreItemExplains()
{
    MainWindowFixture f;
    // ModalAnswer presses Ok on the modal message box that the trigger raises and keeps its title
    // and text for the checks below.
    ModalAnswer answer(QMessageBox::Ok);
    f.main->trayMenu()->actions().first()->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(answer.seen().title, QStringLiteral("Quillora"));
    QCOMPARE(answer.seen().text, QStringLiteral("Doble click Icon to Restore App"));
    // Answering the message leaves the main window shown.
    QVERIFY(f.main->isVisible());
}

void TestMainWindowMenus::trayQuitAsksAboutChangedDocuments()
{
    MainWindowFixture f;
    // Typing into the document changes it, so Quit has to ask before anything closes.
    QTest::keyClicks(f.active()->textBox(), QStringLiteral("unsaved"));
    QAction *quit = f.main->trayMenu()->actions().last();
    {
        // Each answer is set up in its own block, covering just one trigger of Quit.
        ModalAnswer cancel(QMessageBox::Cancel);
        quit->trigger();
        QVERIFY(cancel.answered());
        QVERIFY(cancel.seen().text.contains(QStringLiteral("has changed")));
    }
    // Cancel stops the quit: the window stays shown and the icon stays out of the tray.
    QVERIFY(f.main->isVisible());
    QVERIFY(!f.main->trayIcon()->isInTray());
    {
        ModalAnswer discard(QMessageBox::No);
        quit->trigger();
        QVERIFY(discard.answered());
    }
    // Answering No discards the change and lets Quit go ahead, hiding the main window.
    QVERIFY(!f.main->isVisible());
}

QTEST_MAIN(TestMainWindowMenus)
#include "tst_main_window_menus.moc"
