// quillora-bench-menus: what owner-drawn menus cost, and a window to look at them.
//   quillora-bench-menus bench [RUNS]        median time to draw one item of each kind, and to
//                                            open and close a served popup of 40 items
//   quillora-bench-menus show WHAT SECONDS   a served window with WHAT open: file, view, format,
//                                            hot (the pointer on a title) or none
//   quillora-bench-menus program WHAT SECONDS  the same in the program's own main window
#include "menus/menu_images.h"
#include "menus/menu_item_record.h"
#include "menus/menu_painting.h"
#include "menus/owner_drawn_menus.h"
#include "platform/settings_store.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

// Sorts a copy and takes the element at size / 2, so four times give the third smallest; an empty
// vector gives 0, which happens when RUNS parses as 0 and no time is pushed.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A stand-alone window whose menus hold plain, disabled, checkable and shortcut items; show()
// opens menus through these pointers and bench() appends items to edit. The image list is a
// member, so the pointer handed to OwnerDrawnMenus::install stays valid as long as the Demo.
struct Demo
{
    QMainWindow main;
    QMenu *file, *edit, *view, *format;
    MenuImageList images = frameMenuImages();

    Demo()
    {
        main.setWindowTitle(QStringLiteral("Quillora"));
        main.resize(640, 420);
        main.setCentralWidget(new QTextEdit);
        QMenuBar *bar = main.menuBar();
        file = bar->addMenu(QStringLiteral("&File"));
        for (const char *c : {"&New ...", "&Open ...", "&Save ...", "S&ave as ..."})
            file->addAction(QLatin1String(c));
        file->addSeparator();
        file->addAction(QStringLiteral("Pa&ge setup ..."));
        file->addAction(QStringLiteral("&Print Preview"));
        file->addAction(QStringLiteral("P&rint ...\tCtrl+P"))->setEnabled(false);
        file->addSeparator();
        file->addAction(QStringLiteral("&Exit"));
        edit = bar->addMenu(QStringLiteral("&Edit"));
        // The "-" here is added as an ordinary action, not through addSeparator, so the menu holds
        // it as an action with that caption.
        for (const char *c : {"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "-", "&Cut\tCtrl+X", "C&opy\tCtrl+C",
                              "&Paste\tCtrl+V", "&Select all\tCtrl+A"})
            edit->addAction(QLatin1String(c));
        view = bar->addMenu(QStringLiteral("&View"));
        QMenu *toolbars = view->addMenu(QStringLiteral("&Toolbars"));
        toolbars->addAction(QStringLiteral("#&Standar"));
        view->addSeparator();
        // One row per checkable View item: caption, initial check state and whether it is enabled,
        // so both check states and a disabled item appear.
        const struct
        {
            const char *caption;
            bool checked;
            bool enabled;
        } checks[] = {{"#&Rulers", true, true},
                      {"#&Status Bar", false, true},
                      {"#&File Tree View", false, false},
                      {"#&Document Tabs", true, true},
                      {"*|One window at a time|S&ingle Window", true, true},
                      {"*&Tiled Windows", false, true}};
        for (const auto &c : checks) {
            QAction *a = view->addAction(QLatin1String(c.caption));
            a->setCheckable(true);
            a->setChecked(c.checked);
            a->setEnabled(c.enabled);
        }
        format = bar->addMenu(QStringLiteral("F&ormat"));
        format->addAction(QStringLiteral("F&ont\tF9"));
        format->addAction(QStringLiteral("-Character"));
        for (const char *c : {"&Bold\tCtrl+B", "&Italic\tCtrl+I", "&Underline\tCtrl+U"})
            format->addAction(QLatin1String(c));
        format->addAction(QStringLiteral("-Paragraph"));
        format->addAction(QStringLiteral("&Increase Indent"));
        format->addAction(QStringLiteral("&Reduce Indent"))->setEnabled(false);
        bar->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
        // Installed only after every menu above exists; the menu font name and size are then set
        // for the same main window.
        OwnerDrawnMenus::install(&main, nullptr, &images);
        OwnerDrawnMenus::setMenuFontName(&main, QStringLiteral("Tahoma"));
        OwnerDrawnMenus::setMenuFontSize(&main, 8);
    }
};

// First each item kind is drawn 200 times per run into an offscreen image and the per-draw time
// printed in microseconds, e.g. 3 000 000 ns over 200 draws gives 15 us; then a Demo popup is
// opened, rendered and closed RUNS times, median in milliseconds.
int bench(int runs)
{
    using namespace menupaint;
    Look look;
    look.font = QApplication::font("QMenu");
    look.separatorFont = look.font;
    const QPalette pal = QApplication::palette();
    const MenuImageList images = frameMenuImages();
    QImage canvas(220, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&canvas);
    // The mark flag sets both hasMark and checkBox, so each marked row is a check box; -1 is
    // passed as the image of rows without an icon.
    auto record = [](const char *text, qint16 image, bool mark) {
        MenuItemRecord r;
        r.text = QLatin1String(text);
        r.imageIndex = image;
        r.hasMark = mark;
        r.checkBox = mark;
        return r;
    };
    MenuItemRecord separator = record("Title", -1, false);
    separator.type = MenuItemRecord::Separator;
    const struct
    {
        const char *name;
        MenuItemRecord rec;
        State state;
    } kinds[] = {
        {"text item", record("&Select all\tCtrl+A", -1, false), {}},
        {"item with icon, highlighted", record("&Cut\tCtrl+X", 6, false), {true, false, false}},
        {"disabled item with icon (embossed)", record("P&rint ...", 15, false), {false, true, false}},
        {"check box, checked", record("&Rulers", -1, true), {false, false, true}},
        {"titled separator", separator, {}},
    };
    std::printf("%-36s %12s\n", "item", "median us");
    for (const auto &k : kinds) {
        // The icon is looked up once per kind, outside the timer, so only drawItem is measured.
        const QIcon icon = images.icon(k.rec.imageIndex);
        std::vector<double> times;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < 200; ++i)
                drawItem(p, QRect(0, 0, 220, 19), k.rec, k.state, look, pal, icon);
            times.push_back(double(t.nsecsElapsed()) / 200 / 1000);
        }
        std::printf("%-36s %12.1f\n", k.name, median(times));
    }
    p.end();

    // Open and close a served popup of 40 items: conversion, measuring, drawing, restoring.
    Demo demo;
    // Adds 32 items to Edit with a shortcut column of Ctrl+0 to Ctrl+9 from i % 10; i = 13 gives
    // "#Item &13" with Ctrl+3.
    for (int i = 0; i < 32; ++i)
        demo.edit->addAction(QStringLiteral("#Item &%1\tCtrl+%2").arg(i).arg(i % 10));
    demo.main.show();
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        // popup opens the menu and grab renders it into a pixmap, so measuring and drawing happen
        // inside the timer before close hides it.
        demo.edit->popup(QPoint(10, 10));
        demo.edit->grab();
        demo.edit->close();
        // Events are processed until OwnerDrawnMenus::records() holds five entries or fewer, so
        // the work that follows the close falls inside the measured time.
        while (OwnerDrawnMenus::records()->count() > 5)
            QCoreApplication::processEvents();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("%-36s %12.2f ms\n", "popup of 40 items opened and closed", median(times));
    return 0;
}

// Made with new so it stays valid for the timer lambdas that capture it by pointer once the event
// loop runs.
int show(const QString &what, int seconds)
{
    auto *demo = new Demo;
    demo->main.move(0, 0);
    demo->main.show();
    QMenuBar *bar = demo->main.menuBar();
    // After 500 ms the chosen menu opens by making its title the bar's active action; 200 ms later
    // an item is highlighted: index 2 in View skips the Toolbars submenu and the separator to land
    // on Rulers, index 1 elsewhere. Each inner timer has the menu as context, so it is dropped if
    // the menu goes first.
    QTimer::singleShot(500, [demo, bar, what] {
        QMenu *menu = what == QLatin1String("file")     ? demo->file
                      : what == QLatin1String("view")   ? demo->view
                      : what == QLatin1String("format") ? demo->format
                                                        : nullptr;
        if (menu) {
            bar->setActiveAction(menu->menuAction());
            if (menu == demo->view)
                QTimer::singleShot(200, menu, [menu] { menu->setActiveAction(menu->actions().at(2)); });
            else
                QTimer::singleShot(200, menu, [menu] { menu->setActiveAction(menu->actions().at(1)); });
        } else if (what == QLatin1String("hot")) {
            // For hot, the real pointer is moved onto the centre of the Edit title, so the title
            // is drawn under the pointer with no menu open.
            const QRect title = bar->actionGeometry(demo->edit->menuAction());
            QCursor::setPos(bar->mapToGlobal(title.center()));
        }
    });
    QTimer::singleShot(seconds * 1000, qApp, &QApplication::quit);
    return QApplication::exec();
}

// Runs the program's own main window from a settings file in a temporary directory, with size and
// position keys written before the MainWindow is built from it.
int program(const QString &what, int seconds)
{
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath(QStringLiteral("Quillora.conf")));
    settings.set(QStringLiteral("Settings"), QStringLiteral("MainWidth"), QStringLiteral("9000"));
    settings.set(QStringLiteral("Settings"), QStringLiteral("MainHeight"), QStringLiteral("7000"));
    settings.set(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("0"));
    settings.set(QStringLiteral("Settings"), QStringLiteral("MainTop"), QStringLiteral("0"));
    MainWindow main(settings);
    main.startUp();
    main.show();
    QMenuBar *bar = main.menuBar();
    // After 800 ms each shown menu's title is lowercased without its ampersand, "&File" becoming
    // "file"; the first title equal to WHAT is opened with item 1 highlighted. For hot the pointer
    // moves to the Edit title and the loop goes on. Capturing main by reference holds because exec
    // returns before main is destroyed.
    QTimer::singleShot(800, &main, [&main, bar, what] {
        for (QMenu *menu : main.shownMenus()) {
            const QString title = menu->title().remove(QLatin1Char('&')).toLower();
            if (title == what) {
                bar->setActiveAction(menu->menuAction());
                QTimer::singleShot(200, menu, [menu] { menu->setActiveAction(menu->actions().at(1)); });
                return;
            }
            if (what == QLatin1String("hot") && title == QLatin1String("edit"))
                QCursor::setPos(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center()));
        }
    });
    QTimer::singleShot(seconds * 1000, qApp, &QApplication::quit);
    return QApplication::exec();
}

} // namespace

// bench defaults to 9 runs; show and program need both WHAT and SECONDS; anything else prints the
// usage and returns 2.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 2 && args[1] == QLatin1String("bench"))
        return bench(args.size() > 2 ? args[2].toInt() : 9);
    if (args.size() >= 4 && args[1] == QLatin1String("show"))
        return show(args[2], args[3].toInt());
    if (args.size() >= 4 && args[1] == QLatin1String("program"))
        return program(args[2], args[3].toInt());
    std::fprintf(stderr, "usage: quillora-bench-menus bench [RUNS] | show file|view|format|hot|none SECONDS\n"
                         "       quillora-bench-menus program file|edit|view|window|hot SECONDS\n");
    return 2;
}
