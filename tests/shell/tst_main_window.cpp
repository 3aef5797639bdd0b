// The main window: start-up state, placement kept in the settings, shutdown, the registry of
// document windows, document tabs, window arrangement and the commands it runs for every window.

#include "document/document.h"
#include "document/undo_manager.h"
#include "keyboard/keyboard_panel.h"
#include "platform/sound_player.h"
#include "support/main_window_fixture.h"
#include "support/modal_answer.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QFontDatabase>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QtTest>
#include <functional>

using namespace testsupport;

namespace {

// Packs the window's position and size into one rectangle so a whole placement can be checked in a
// single comparison against the pixel values a test expects.
QRect placementPixels(const MainWindow &w)
{
    return QRect(w.x(), w.y(), w.width(), w.height());
}

// Reads the four placement keys of the "Settings" section in the order left, top, width, height,
// with "absent" for any key never written, so a test can tell an untouched store from one holding
// values.
QStringList stored(SettingsStore &s)
{
    QStringList out;
    for (const char *key : {"MainLeft", "MainTop", "MainWidth", "MainHeight"})
        out << s.get(QStringLiteral("Settings"), QString::fromLatin1(key), QStringLiteral("absent"));
    return out;
}

// Sends real key clicks to the text box, so the document changes as a user would change it; the
// shutdown and close-all tests rely on this to make a document count as changed.
void typeInto(DocumentWindow *doc, const QString &text)
{
    QTest::keyClicks(doc->textBox(), text);
}

// A failing open records the failure and returns from this helper only, so the caller goes on; the
// file is closed when f leaves scope, so the data is on disk before the caller opens the path.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Clicks the on-screen key found for the code with the left button, then runs the support
// deliverKeys step; the sound test counts player starts right after this returns.
void clickKey(DocumentWindow *doc, unsigned char code)
{
    QTest::mouseClick(doc->keyboardPanel()->keyForCode(code), Qt::LeftButton);
    deliverKeys();
}

} // namespace

// QtTest runs each private slot as one test function, and a slot ending in _data supplies the rows
// for the slot of the same name without that suffix.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void startUpState();
    void placementDefaultsThenSaved();
    void badStoredPlacement_data();
    void badStoredPlacement();
    void closingMinimizedKeepsPlacement();
    void shutdownAsksEveryChangedDocument();
    void exitClosesTheMainWindow();
    void tabsFollowTheirWindows();
    void tileAndCascade_data();
    void tileAndCascade();
    void windowStates();
    void arrangedWindowsShowTheirKeyboards_data();
    void arrangedWindowsShowTheirKeyboards();
    void ownSizeComesBack();
    void arrangedWindowsStayInsideASmallFrame();
    void windowMenuListsTheWindows();
    void duplicateCopiesTextWithoutFormatting();
    void closeAllAsksOnlyChangedDocuments();
    void caretReportWaitsForTheStatusBar();
    void firstDocumentShowsItsMenusAndTab();
    void numbersAreNeverReused();
    void openingAnOpenFileDoesNothing();
    void unopenableFileIsReported_data();
    void unopenableFileIsReported();
    void openingSaysWhatCannotBeKept_data();
    void openingSaysWhatCannotBeKept();
    void tooManyDocuments();
    void typingSoundIsProgramWide();
    void styleShortcutsFollowTheirCheckMark_data();
    void styleShortcutsFollowTheirCheckMark();
    void viewSwitchesArePerWindowMarksOnSharedParts_data();
    void viewSwitchesArePerWindowMarksOnSharedParts();
    void stayOnTopKeepsPlace();
};

void TestMainWindow::startUpState()
{
    MainWindowFixture f;
    MainWindow &w = *f.main;
    // Only the first eight characters are compared, so the title may carry more after the program
    // name.
    QCOMPARE(w.windowTitle().left(8), QStringLiteral("Quillora"));
    QVERIFY(w.toolbar(1)->isVisible());
    QVERIFY(w.toolbar(2)->isVisible());
    // Of the four toolbar bands, only the first two are shown at start-up.
    QVERIFY(!w.toolbar(3)->isVisible());
    QVERIFY(!w.toolbar(4)->isVisible());
    QVERIFY(!w.statusBar()->isVisible());
    QVERIFY(w.ruler()->isVisible());
    QVERIFY(w.tabPane()->isVisible());
    QVERIFY(!w.folderPane()->isVisible());
    // The greeting is in panel 1 even though the status bar itself starts hidden.
    QCOMPARE(w.statusPanel(1)->text(), QStringLiteral("Welcome to Quillora"));
    QCOMPARE(w.fontNameBox()->currentText(), QStringLiteral("AdarshaLipiNormal"));
    QCOMPARE(w.fontSizeBox()->currentText(), QStringLiteral("16"));
    // 68 entries run from 5 to 72, which is 72 - 5 + 1, so every whole size in that range is
    // offered.
    QCOMPARE(w.fontSizeBox()->count(), 68);
    QCOMPARE(w.fontSizeBox()->itemText(0), QStringLiteral("5"));
    QCOMPARE(w.fontSizeBox()->itemText(67), QStringLiteral("72"));
    QStringList names;
    // Collects the offered family names in list order, since the order itself is checked next.
    for (int i = 0; i < w.fontNameBox()->count(); ++i)
        names << w.fontNameBox()->itemText(i);
    // Every TrueType family fontconfig knows is offered once, in alphabetical order whatever the
    // case (Qt leaves out the Type 1 fonts fontconfig also lists).
    for (int i = 1; i < names.size(); ++i)
        QVERIFY2(names[i - 1].compare(names[i], Qt::CaseInsensitive) < 0,
                 qPrintable(names[i - 1] + QStringLiteral(" / ") + names[i]));
    // fc-list with a TrueType pattern and the "family" element prints one line per font; a font
    // with several family names lists them comma-separated, and the first name is the one looked
    // up.
    QProcess fcList;
    fcList.start(QStringLiteral("fc-list"),
                 {QStringLiteral(":fontformat=TrueType"), QStringLiteral("family")});
    // Fails here if fc-list cannot be started or does not finish within the default wait.
    QVERIFY(fcList.waitForFinished());
    const QStringList installed =
        QString::fromUtf8(fcList.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Guards against an empty list, which would let the containment loop pass without checking
    // anything.
    QVERIFY(!installed.isEmpty());
    for (const QString &line : installed) {
        const QString family = line.section(QLatin1Char(','), 0, 0).trimmed();
        QVERIFY2(names.contains(family, Qt::CaseInsensitive), qPrintable(family));
    }
    // nextNumber() minus one is the count of document numbers handed out so far: one, for the
    // first document.
    QCOMPARE(w.windows().nextNumber() - 1, 1);
    // Nothing is written at start-up.
    QCOMPARE(stored(*f.settings), QStringList(4, QStringLiteral("absent")));
}

void TestMainWindow::placementDefaultsThenSaved()
{
    MainWindowFixture f;
    // At 15 twips per pixel, 1000 twips is about 66.7 and rounds to 67, and 6500 twips is about
    // 433.3 and rounds to 433.
    QCOMPARE(placementPixels(*f.main), QRect(67, 67, 433, 433)); // 1000, 1000, 6500 x 6500 twips
    f.main->move(120, 90);
    f.main->resize(640, 480);
    QVERIFY(f.main->close());
    // The placement is stored in twips at 15 per pixel: 120 x 15 = 1800, 90 x 15 = 1350, 640 x 15
    // = 9600 and 480 x 15 = 7200.
    QCOMPARE(stored(*f.settings), (QStringList{"1800", "1350", "9600", "7200"}));

    // The old window is destroyed and a new one is started against the same settings store, so the
    // placement it shows can only come from what close() stored.
    f.main.reset();
    f.start();
    QCOMPARE(placementPixels(*f.main), QRect(120, 90, 640, 480));
}

// Each row holds the four values written before start-up and the pixel rectangle expected; a bad
// left or top falls back to 67 on its own while the other values still count, as in the first row,
// where 1500, 9000 and 7500 twips give 100, 600 and 500.
void TestMainWindow::badStoredPlacement_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("not a number") << QStringList{"abc", "1500", "9000", "7500"} << QRect(67, 100, 600, 500);
    QTest::newRow("empty") << QStringList{"3000", "", "9000", "7500"} << QRect(200, 67, 600, 500);
    // A left edge far beyond any screen drops the whole stored placement, not just the left, and
    // the default comes back.
    QTest::newRow("off every screen")
        << QStringList{"900000", "1500", "9000", "7500"} << QRect(67, 67, 433, 433);
    QTest::newRow("negative far away")
        << QStringList{"-90000", "-90000", "9000", "7500"} << QRect(67, 67, 433, 433);
    // A zero width and height also drop the whole stored placement, even though the left and top
    // are usable.
    QTest::newRow("no size") << QStringList{"3000", "1500", "0", "0"} << QRect(67, 67, 433, 433);
}

void TestMainWindow::badStoredPlacement()
{
    QFETCH(QStringList, values);
    QFETCH(QRect, expected);
    // The fixture is built with false and started only once the keys below are written, so the
    // window reads them on its very first start.
    MainWindowFixture f(false);
    const char *keys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};
    for (int i = 0; i < 4; ++i)
        f.settings->set(QStringLiteral("Settings"), QString::fromLatin1(keys[i]), values[i]);
    f.start();
    QCOMPARE(placementPixels(*f.main), expected);
}

// Closing while minimized must leave the placement saved by the first close untouched, and must
// not store the later move to 10,10.
void TestMainWindow::closingMinimizedKeepsPlacement()
{
    MainWindowFixture f;
    f.main->move(150, 100);
    QVERIFY(f.main->close());
    const QStringList saved = stored(*f.settings);
    f.main.reset();
    f.start();
    f.main->move(10, 10);
    f.main->showMinimized();
    // Minimizing is carried out by the window system later, so the state is polled until it shows.
    QTRY_VERIFY(f.main->isMinimized());
    QVERIFY(f.main->close());
    QCOMPARE(stored(*f.settings), saved);
}

// Only documents a and c are changed; b stays unchanged and must never be asked about.
void TestMainWindow::shutdownAsksEveryChangedDocument()
{
    MainWindowFixture f;
    DocumentWindow *a = f.active();
    DocumentWindow *b = f.main->newDocument();
    DocumentWindow *c = f.main->newDocument();
    typeInto(a, QStringLiteral("a"));
    typeInto(c, QStringLiteral("c"));
    QPointer<DocumentWindow> pa(a), pb(b), pc(c);

    // No for the first, Cancel for the second: the program keeps running with every window.
    QStringList asked;
    // The first answer arms a second one before clicking No, so the second question, which opens
    // as soon as the first box closes, is answered with Cancel.
    ModalAnswer first([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        asked << box->text();
        new ModalAnswer([&](QWidget *w2) {
            auto *box2 = qobject_cast<QMessageBox *>(w2);
            asked << box2->text();
            box2->button(QMessageBox::Cancel)->click();
        });
        box->button(QMessageBox::No)->click();
    });
    // Cancel on any question refuses the whole shutdown, so close() returns false.
    QVERIFY(!f.main->close());
    QCOMPARE(asked.size(), 2);
    // The questions come in window order and skip the unchanged Untitled:2, so the first names
    // Untitled:1 and the second names Untitled:3.
    QVERIFY(asked[0].contains(QStringLiteral("[Untitled:1]")));
    QVERIFY(asked[1].contains(QStringLiteral("[Untitled:3]")));
    QVERIFY(pa && pb && pc);
    QCOMPARE(f.main->tabBar()->count(), 3);
    // A refused shutdown writes no placement at all.
    QCOMPARE(stored(*f.settings), QStringList(4, QStringLiteral("absent")));

    // No to both: everything closes and the placement is saved.
    ModalAnswer again([&](QWidget *w) {
        new ModalAnswer(QMessageBox::No);
        qobject_cast<QMessageBox *>(w)->button(QMessageBox::No)->click();
    });
    QVERIFY(f.main->close());
    // The windows go away through the event loop, so the guarded pointers are polled until all
    // three are null.
    QTRY_VERIFY(!pa && !pb && !pc);
    // 1005 is the default left of 67 pixels times 15, so the 1000 twips read at start-up come back
    // rounded through pixels.
    QCOMPARE(stored(*f.settings).first(), QStringLiteral("1005"));
}

// The Exit item of a document window closes the main window itself, which also saves the
// placement, again a left of 1005 twips.
void TestMainWindow::exitClosesTheMainWindow()
{
    MainWindowFixture f;
    f.active()->action("mnuexit")->trigger();
    QTRY_VERIFY(!f.main->isVisible());
    QCOMPARE(stored(*f.settings).first(), QStringLiteral("1005"));
}

void TestMainWindow::tabsFollowTheirWindows()
{
    MainWindowFixture f;
    DocumentWindow *a = f.active();
    DocumentWindow *b = f.main->newDocument();
    QTabBar *tabs = f.main->tabBar();
    QCOMPARE(tabs->count(), 2);
    // Creating a document selects its new tab, index 1 here.
    QCOMPARE(tabs->currentIndex(), 1); // a new tab is selected

    // Clicking tab 1 activates A; activating B through its window leaves tab 1 selected.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QCOMPARE(f.active(), a);
    QCOMPARE(tabs->currentIndex(), 0);
    // Activating a window directly leaves the tab selection where it was: the tab follows clicks,
    // not activation, as the next two checks show.
    f.main->mdiArea()->setActiveSubWindow(b->subWindow());
    QCOMPARE(f.active(), b);
    QCOMPARE(tabs->currentIndex(), 0);

    // Saving "Untitled:1" renames only its own tab, even while another is selected.
    tabs->setCurrentIndex(1);
    const QString file = f.path(QStringLiteral("a.rtf"));
    {
        // The answer supplies the file name to the save dialog and is disarmed when the block
        // ends.
        ModalAnswer choose(chooseFile(file));
        QVERIFY(a->save());
    }
    QCOMPARE(tabs->tabText(0), file);
    QCOMPARE(tabs->tabText(1), QStringLiteral("Untitled:2"));
    // The tab's data holds the document number, which ties the tab to its document whatever its
    // index or text.
    QCOMPARE(tabs->tabData(0).toInt(), a->document()->number());

    // Closing the window removes its tab.
    a->subWindow()->close();
    // The tab is removed once the close is processed, so the count is polled.
    QTRY_COMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Untitled:2"));
}

void TestMainWindow::tileAndCascade_data()
{
    using A = MainWindow::Arrangement;
    QTest::addColumn<MainWindow::Arrangement>("arrangement");
    QTest::newRow("horizontally") << A::TileHorizontally;
    QTest::newRow("vertically") << A::TileVertically;
    QTest::newRow("cascade") << A::Cascade;
}

void TestMainWindow::tileAndCascade()
{
    QFETCH(MainWindow::Arrangement, arrangement);
    MainWindowFixture f;
    f.main->newDocument();
    f.main->newDocument();
    f.main->arrangeWindows(arrangement);
    QList<QRect> frames;
    // Creation order pairs frames[i] with the i-th window created, which the adjacency checks
    // below depend on.
    for (QMdiSubWindow *w : f.main->mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
        QVERIFY(!w->isMaximized());
        frames << w->geometry();
    }
    QCOMPARE(frames.size(), 3);
    const QRect area = f.main->mdiArea()->viewport()->rect();
    for (int i = 0; i < 3; ++i) {
        // QRect::bottom() and right() are the last pixel inside the rectangle, so touching tiles
        // start one pixel past them.
        if (arrangement
            == MainWindow::Arrangement::TileHorizontally) { // one above the other, each full width
            QCOMPARE(frames[i].width(), area.width());
            if (i > 0)
                QCOMPARE(frames[i].top(), frames[i - 1].bottom() + 1);
        } else if (arrangement == MainWindow::Arrangement::TileVertically) { // side by side, each full height
            QCOMPARE(frames[i].height(), area.height());
            if (i > 0)
                QCOMPARE(frames[i].left(), frames[i - 1].right() + 1);
        } else if (i > 0) { // cascaded: each one further down and right
            QVERIFY(frames[i].top() > frames[i - 1].top());
            QVERIFY(frames[i].left() > frames[i - 1].left());
        }
    }
}

void TestMainWindow::windowStates()
{
    MainWindowFixture f;
    f.main->newDocument();
    f.main->newDocument();
    // The list is taken before minimizing so the same three windows are checked at every later
    // step.
    const QList<QMdiSubWindow *> subs = f.main->mdiArea()->subWindowList();
    f.active()->action("mnuminimizeall")->trigger();
    for (QMdiSubWindow *w : subs)
        QVERIFY(w->isMinimized());
    // Minimizing all documents leaves the main window itself alone.
    QVERIFY(!f.main->isMinimized());
    f.main->arrangeWindows(MainWindow::Arrangement::ArrangeIcons);
    // The icons stand in a row along the bottom without covering each other.
    QRect previous;
    for (QMdiSubWindow *w : subs) {
        QVERIFY(!w->geometry().intersects(previous));
        previous = w->geometry();
    }
    f.main->setAllWindowStates(Qt::WindowNoState);
    for (QMdiSubWindow *w : subs)
        QVERIFY(!w->isMinimized() && !w->isMaximized());
    // Only the active sub-window is checked for being maximized, and the main window must keep its
    // own state.
    f.main->setAllWindowStates(Qt::WindowMaximized);
    QVERIFY(f.main->mdiArea()->activeSubWindow()->isMaximized());
    QVERIFY(!f.main->isMaximized());
}

// True when `doc` shows its whole text area and keyboard, with nothing to scroll.
static bool showsEverything(DocumentWindow *doc)
{
    // The viewport must fit the keyboard panel's width and its height plus the
    // KeyboardPanel::TopPixels offset above it, so neither scroll bar is needed.
    const QSize view = doc->scrollArea()->viewport()->size();
    return view.width() >= doc->keyboardPanel()->width()
           && view.height() >= KeyboardPanel::TopPixels + doc->keyboardPanel()->height();
}

// Each row is a list of words run in order; words not matched by the test are ignored.
void TestMainWindow::arrangedWindowsShowTheirKeyboards_data()
{
    QTest::addColumn<QString>("steps");
    QTest::newRow("cascade") << "cascade";
    QTest::newRow("cascade after tiling horizontally") << "horizontal cascade";
    QTest::newRow("cascade after tiling vertically") << "vertical cascade";
    QTest::newRow("restore all") << "restore";
    QTest::newRow("tile, then restore all") << "horizontal restore cascade";
    QTest::newRow("restore button of the maximized one") << "restore-one";
}

void TestMainWindow::arrangedWindowsShowTheirKeyboards()
{
    QFETCH(QString, steps);
    MainWindowFixture f;
    f.main->resize(1300, 1100); // room for a document window at its full size and a cascade
    f.main->newDocument();
    f.main->newDocument();
    // The resize takes effect through queued events, so the wait lasts until the document area is
    // tall enough for a cascade.
    QTRY_VERIFY(f.main->mdiArea()->viewport()->height() > 900);
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("cascade"))
            f.main->arrangeWindows(MainWindow::Arrangement::Cascade);
        else if (step == QLatin1String("horizontal"))
            f.main->arrangeWindows(MainWindow::Arrangement::TileHorizontally);
        else if (step == QLatin1String("vertical"))
            f.main->arrangeWindows(MainWindow::Arrangement::TileVertically);
        else if (step == QLatin1String("restore"))
            f.active()->action("mnurestoreall")->trigger();
        else if (step == QLatin1String("restore-one"))
            f.main->mdiArea()->activeSubWindow()->showNormal();
    }
    // Every ordinary window's frame must lie inside this visible rectangle of the document area.
    const QRect area = f.main->mdiArea()->viewport()->rect();
    QList<QMdiSubWindow *> normal;
    for (QMdiSubWindow *w : f.main->mdiArea()->subWindowList(QMdiArea::CreationOrder))
        if (!w->isMaximized() && !w->isMinimized())
            normal << w;
    // Activating another window restores the maximized one: all three are ordinary windows.
    QCOMPARE(normal.size(), 3);
    for (QMdiSubWindow *w : normal) {
        auto *doc = qobject_cast<DocumentWindow *>(w->widget());
        // Scroll bars come and go once the events queued by the resize have run.
        QTRY_VERIFY2(showsEverything(doc), qPrintable(QStringLiteral("%1: %2 x %3 shows %4 x %5")
                                                          .arg(doc->document()->caption())
                                                          .arg(w->width())
                                                          .arg(w->height())
                                                          .arg(doc->scrollArea()->viewport()->width())
                                                          .arg(doc->scrollArea()->viewport()->height())));
        // The frame must also fit inside the document area, not only show its contents.
        QVERIFY(area.contains(w->geometry()));
    }
}

void TestMainWindow::ownSizeComesBack()
{
    MainWindowFixture f;
    f.main->resize(1300, 1100);
    f.main->newDocument();
    QTRY_VERIFY(f.main->mdiArea()->viewport()->height() > 900);
    // The first document starts maximized, so all windows are set to the normal state before the
    // user size is given.
    f.main->setAllWindowStates(Qt::WindowNoState);
    QMdiSubWindow *first = f.main->mdiArea()->subWindowList(QMdiArea::CreationOrder).first();
    // This size is then expected back from a cascade, which uses a window's own size rather than a
    // tile.
    first->resize(820, 640); // the user's own size
    f.main->arrangeWindows(MainWindow::Arrangement::TileVertically);
    QVERIFY(first->size() != QSize(820, 640));
    f.main->arrangeWindows(MainWindow::Arrangement::Cascade);
    QCOMPARE(first->size(), QSize(820, 640));

    // Tiled, maximized, restored: the tile comes back (the size before maximizing), and a
    // cascade after that the window's own size.
    f.main->arrangeWindows(MainWindow::Arrangement::TileHorizontally);
    const QSize tiled = first->size();
    // Maximizing and then restoring all windows must bring back the tiled size, the one held just
    // before maximizing.
    f.main->setAllWindowStates(Qt::WindowMaximized);
    f.main->setAllWindowStates(Qt::WindowNoState);
    QCOMPARE(first->size(), tiled);
    f.main->arrangeWindows(MainWindow::Arrangement::Cascade);
    QCOMPARE(first->size(), QSize(820, 640));
}

void TestMainWindow::arrangedWindowsStayInsideASmallFrame()
{
    MainWindowFixture f; // the first start: 433 x 433 pixels
    f.main->newDocument();
    f.main->newDocument();
    const QRect area = f.main->mdiArea()->viewport()->rect();
    // The two arrangements are held as functions so the same checks run after each: a cascade,
    // then maximize and restore all.
    for (auto arrange :
         {std::function<void()>([&] { f.main->arrangeWindows(MainWindow::Arrangement::Cascade); }),
          std::function<void()>([&] {
              f.main->setAllWindowStates(Qt::WindowMaximized);
              f.main->setAllWindowStates(Qt::WindowNoState);
          })}) {
        arrange();
        for (QMdiSubWindow *w : f.main->mdiArea()->subWindowList()) {
            QVERIFY2(area.contains(w->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                                  .arg(w->x())
                                                                  .arg(w->y())
                                                                  .arg(w->width())
                                                                  .arg(w->height())
                                                                  .arg(area.width())
                                                                  .arg(area.height())));
            // Still a window with room for its text, not a bare title bar.
            QVERIFY(qobject_cast<DocumentWindow *>(w->widget())->scrollArea()->viewport()->height() > 60);
        }
    }
}

void TestMainWindow::windowMenuListsTheWindows()
{
    MainWindowFixture f;
    DocumentWindow *b = f.main->newDocument();
    QMenu *windowMenu = nullptr;
    // Looks the Window menu up by its title, ampersand included; if two matched, the last one
    // found would be used.
    for (QMenu *m : b->menus())
        if (m->title() == QLatin1String("&Window"))
            windowMenu = m;
    QVERIFY(windowMenu);
    f.main->fillWindowList(windowMenu);
    // Filling the same menu twice must replace the earlier entries, not add to them.
    f.main->fillWindowList(windowMenu); // twice: no duplicates
    QStringList entries;
    QString checked;
    for (QAction *a : windowMenu->actions())
        if (a->property("windowList").toBool() && !a->isSeparator()) {
            entries << a->text();
            if (a->isChecked())
                checked = a->text();
        }
    // Entries carry an "&n" accelerator numbered from 1 in window order, followed by the caption.
    QCOMPARE(entries, (QStringList{"&1 Untitled:1", "&2 Untitled:2"}));
    // The entry of the active window, the newest one, is the only one checked.
    QCOMPARE(checked, QStringLiteral("&2 Untitled:2"));
    for (QAction *a : windowMenu->actions())
        if (a->text() == QLatin1String("&1 Untitled:1"))
            a->trigger();
    QCOMPARE(f.active()->document()->caption(), QStringLiteral("Untitled:1"));
}

void TestMainWindow::duplicateCopiesTextWithoutFormatting()
{
    MainWindowFixture f;
    DocumentWindow *source = f.active();
    // With the CR LF counted as two characters, offsets 0 to 3 are "bold", 4 and 5 the line break,
    // and 6 to 9 "blue".
    source->textBox()->setCrlfText(QStringLiteral("bold\r\nblue \u00E8\u2026"));
    source->textBox()->select(0, 4);
    source->textBox()->setSelectionBold(true);
    source->textBox()->select(6, 4);
    source->textBox()->setSelectionColor(Qt::blue);
    // Files matching the pattern that exist before the duplicate are recorded, so leftovers from
    // earlier runs do not fail the last check.
    const QStringList before = QDir::temp().entryList({QStringLiteral("quillora-duplicate-*")});

    source->action("mnudupwin")->trigger();
    DocumentWindow *copy = f.active();
    QVERIFY(copy != source);
    QCOMPARE(copy->document()->caption(), QStringLiteral("Untitled:2"));
    QCOMPARE(copy->textBox()->crlfText(), source->textBox()->crlfText());
    copy->textBox()->select(0, copy->textBox()->textLength());
    // The copy's whole text is checked for bold, family and colour, so none of the source's
    // formatting was carried over.
    QCOMPARE(copy->textBox()->selectionBold(), std::optional<bool>(false));
    QCOMPARE(copy->textBox()->selectionFontFamily(),
             std::optional<QString>(QStringLiteral("AdarshaLipiNormal")));
    QVERIFY(copy->textBox()->selectionColor().has_value());
    QVERIFY(copy->textBox()->selectionColor() != std::optional<QColor>(QColor(Qt::blue)));
    // The source keeps its own bold word after the copy is made.
    source->textBox()->select(0, 4);
    QCOMPARE(source->textBox()->selectionBold(), std::optional<bool>(true));
    // The temporary file is gone.
    QCOMPARE(QDir::temp().entryList({QStringLiteral("quillora-duplicate-*")}), before);
}

// Untitled:2 is the only changed document; Untitled:1 and Untitled:3 are unchanged and close
// without a question.
void TestMainWindow::closeAllAsksOnlyChangedDocuments()
{
    MainWindowFixture f;
    DocumentWindow *changed = f.main->newDocument();
    f.main->newDocument();
    typeInto(changed, QStringLiteral("x"));
    QPointer<DocumentWindow> keep(changed);
    // Cancel applies only to the changed document, so it stays while the other two close.
    ModalAnswer cancel(QMessageBox::Cancel);
    changed->action("mnucloseall")->trigger();
    QVERIFY(cancel.answered());
    QVERIFY(cancel.seen().text.contains(QStringLiteral("[Untitled:2]")));
    // The unchanged windows close through the event loop, so the count is polled until one window
    // is left.
    QTRY_COMPARE(f.main->mdiArea()->subWindowList().size(), 1);
    QVERIFY(keep);
    QCOMPARE(f.main->tabBar()->count(), 1);
}

void TestMainWindow::caretReportWaitsForTheStatusBar()
{
    MainWindowFixture f;
    DocumentWindow *a = f.active();
    a->textBox()->setCrlfText(QStringLiteral("one\r\ntwo"));
    a->textBox()->setSelectionStart(5);
    DocumentWindow *b = f.main->newDocument();
    QVERIFY(!f.main->statusBar()->isVisible());
    // The window is activated while the status bar is hidden, so its report is held back.
    f.main->mdiArea()->setActiveSubWindow(a->subWindow());
    // The report of the document as it was activated appears once the bar is shown.
    f.main->statusBar()->show();
    QCOMPARE(f.main->statusPanel(2)->text(), QStringLiteral("Pos: 6  Ln 2/2  Col 1 "));
    f.main->mdiArea()->setActiveSubWindow(b->subWindow());
    // The empty new document reports the first position of its single line.
    QCOMPARE(f.main->statusPanel(2)->text(), QStringLiteral("Pos: 1  Ln 1/1  Col 1 "));
}

void TestMainWindow::firstDocumentShowsItsMenusAndTab()
{
    MainWindowFixture f;
    DocumentWindow *doc = f.active();
    QVERIFY(doc);
    QCOMPARE(doc->document()->caption(), QStringLiteral("Untitled:1"));
    QCOMPARE(doc->subWindow()->windowTitle(), QStringLiteral("Untitled:1"));
    // The first document opens maximized and unchanged, with one tab whose data is its number, 1.
    QVERIFY(doc->subWindow()->isMaximized());
    QVERIFY(!doc->document()->isModified());
    QCOMPARE(f.main->tabBar()->count(), 1);
    QCOMPARE(f.main->tabBar()->tabText(0), QStringLiteral("Untitled:1"));
    QCOMPARE(f.main->tabBar()->tabData(0).toInt(), 1);
    // While a document is active, the main window shows that document's menus.
    QCOMPARE(f.main->shownMenus(), doc->menus());

    // A tab takes the name a save gives its document.
    const QString file = f.path(QStringLiteral("named.rtf"));
    {
        ModalAnswer choose(chooseFile(file));
        QVERIFY(doc->saveAs());
    }
    QCOMPARE(f.main->tabBar()->tabText(0), file);
    QCOMPARE(doc->subWindow()->windowTitle(), file);

    // With no document left, the frame's own File menu comes back.
    doc->subWindow()->close();
    QTRY_VERIFY(!f.main->activeDocumentWindow());
    // Once no document is left, a single menu is shown, the frame's own first menu.
    QTRY_COMPARE(f.main->shownMenus().size(), 1);
    QCOMPARE(f.main->shownMenus().constFirst(), f.main->frameMenus().constFirst());
    QTRY_COMPARE(f.main->tabBar()->count(), 0);
}

void TestMainWindow::numbersAreNeverReused()
{
    MainWindowFixture f;
    // The first document is closed so the next numbers are drawn with no window open.
    f.active()->subWindow()->close();
    QTRY_VERIFY(!f.main->activeDocumentWindow());
    // The first action of the frame's first menu creates a document; it is Untitled:2, so number 1
    // is not given out again.
    f.main->frameMenus().constFirst()->actions().constFirst()->trigger(); // File > New
    QCOMPARE(f.active()->document()->caption(), QStringLiteral("Untitled:2"));
    const QString file = f.path(QStringLiteral("opened.txt"));
    writeFile(file, "hello");
    DocumentWindow *opened = f.main->openDocument(file);
    QVERIFY(opened);
    // An opened file also takes the next number, 3, and its caption is the file's path.
    QCOMPARE(opened->document()->number(), 3);
    QCOMPARE(opened->document()->caption(), file);
    QCOMPARE(opened->textBox()->crlfText(), QStringLiteral("hello"));
    QVERIFY(!opened->document()->isModified()); // opened counts as unchanged
    QCOMPARE(opened->document()->undoManager().undoStack().size(), 2); // empty text, then the file
    opened->action("mnunew")->trigger();
    // A new document after that is Untitled:4.
    QCOMPARE(f.active()->document()->caption(), QStringLiteral("Untitled:4"));
    QCOMPARE(f.main->windows().nextNumber() - 1, 4);
}

void TestMainWindow::openingAnOpenFileDoesNothing()
{
    MainWindowFixture f;
    const QString file = f.path(QStringLiteral("a.rtf"));
    writeFile(file, "{\\rtf1 a}");
    DocumentWindow *a = f.main->openDocument(file);
    QVERIFY(a);
    DocumentWindow *b = f.main->newDocument();
    QCOMPARE(f.active(), b);
    // Opening a file already open returns nullptr and does not bring its window forward.
    QCOMPARE(f.main->openDocument(file), nullptr);
    QCOMPARE(f.active(), b); // not even brought forward
    // Three numbers went to the first document, the opened file and b; the refused open took none.
    QCOMPARE(f.main->windows().nextNumber() - 1, 3);
}

void TestMainWindow::unopenableFileIsReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "missing.rtf";
    QTest::newRow("folder") << "folder";
}

void TestMainWindow::unopenableFileIsReported()
{
    QFETCH(QString, name);
    MainWindowFixture f;
    // The folder is made for every row, so the "folder" row's path names a directory.
    QDir(f.dir.path()).mkdir(QStringLiteral("folder"));
    const QString path = f.path(name);
    // The answer clicks Ok on the error message; the test fails if no message appears to answer.
    ModalAnswer ok(QMessageBox::Ok);
    QCOMPARE(f.main->openDocument(path), nullptr);
    QVERIFY(ok.answered());
    // The message must name the path that could not be opened.
    QVERIFY2(ok.seen().text.contains(path), qPrintable(ok.seen().text));
    // A failed open takes no document number and leaves the first window as the only one.
    QCOMPARE(f.main->windows().nextNumber() - 1, 1);
    QCOMPARE(f.main->mdiArea()->subWindowList().size(), 1);
}

void TestMainWindow::openingSaysWhatCannotBeKept_data()
{
    QTest::addColumn<QString>("file"); // in the corpus, or written from `rtf`
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // An empty rtf reads the file from the test corpus; otherwise the bytes are written to a file
    // of that name in the test folder.
    QTest::addColumn<QString>("message"); // empty: no message
    QTest::newRow("notes, a comment and a header")
        << "libreoffice-objects.rtf" << QByteArray()
        << "with a note1 and another2.\r\nAn endnote herei and a comment there."
        << "holds 2 footnotes, 1 endnote, 1 comment, 1 header, which Quillora cannot keep.\n"
           "Saving the document will leave them out.";
    // The footnote mark shows as the digit 1 in the text, giving "Text1."; with one item the
    // message says "it" instead of "them".
    QTest::newRow("one footnote")
        << "note.rtf" << QByteArray("{\\rtf1 Text{\\super\\chftn{\\footnote\\chftn Note}}.\\par}") << "Text1."
        << "holds 1 footnote, which Quillora cannot keep.\nSaving the document will leave it out.";
    // A header with an empty paragraph gives no message.
    QTest::newRow("an empty header") << "header.rtf" << QByteArray("{\\rtf1{\\header\\pard\\par}Body\\par}")
                                     << "Body" << QString();
    QTest::newRow("nothing of the kind")
        << "plain.rtf" << QByteArray("{\\rtf1 Plain {\\b text}\\par}") << "Plain text" << QString();
}

// Opening a file that holds what the document cannot keep says so once, naming what it holds;
// the document opens as any other.
void TestMainWindow::openingSaysWhatCannotBeKept()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(QString, message);
    MainWindowFixture f;
    // Corpus files are read from the test data folder set by the build's data macro.
    QString path = QStringLiteral(QUILLORA_TEST_DATA "/rtf/corpus/") + file;
    if (!rtf.isEmpty()) {
        path = f.path(file);
        writeFile(path, rtf);
    }
    ModalAnswer first(QMessageBox::Ok);
    // A second answer is armed as well, so a second message, if one appeared, would be answered
    // and recorded instead of blocking.
    ModalAnswer second(QMessageBox::Ok, 2000);
    DocumentWindow *doc = f.main->openDocument(path);
    QVERIFY(doc);
    if (message.isEmpty()) {
        QVERIFY(!first.answered());
    } else {
        QVERIFY(first.answered());
        QCOMPARE(first.seen().title, QStringLiteral("Quillora"));
        // The message puts the quoted path before the list of what cannot be kept.
        QCOMPARE(first.seen().text, QStringLiteral("\"%1\" %2").arg(path, message));
        QTest::qWait(100); // a second message would have been answered by now
        QVERIFY(!second.answered());
    }
    QCOMPARE(f.active(), doc);
    QCOMPARE(doc->document()->caption(), path);
    QVERIFY(!doc->document()->isModified());
    // The text is checked with contains, since the expected string need not be the whole text.
    QVERIFY2(doc->textBox()->crlfText().contains(text), qPrintable(doc->textBox()->crlfText()));
}

void TestMainWindow::tooManyDocuments()
{
    MainWindowFixture f;
    // Slots are never reused, so opening and closing windows uses them up.
    for (int i = 2; i <= WindowRegistry::MaxWindows; ++i) {
        DocumentWindow *doc = f.main->newDocument();
        QVERIFY(doc);
        QCOMPARE(doc->document()->number(), i);
        // Each window is deleted at once, so the open windows never pile up, yet every number
        // still counts against the limit.
        delete doc->subWindow();
    }
    ModalAnswer ok(QMessageBox::Ok);
    // Once every number up to MaxWindows is used, a new document is refused with a message.
    QCOMPARE(f.main->newDocument(), nullptr);
    QCOMPARE(ok.seen().text, QStringLiteral("Too many documents are open."));
    // The refused document took no number, so the count stays at MaxWindows.
    QCOMPARE(f.main->windows().nextNumber() - 1, WindowRegistry::MaxWindows);
}

void TestMainWindow::typingSoundIsProgramWide()
{
    MainWindowFixture f;
    DocumentWindow *a = f.active();
    DocumentWindow *b = f.main->newDocument();
    // The switch is turned on from window a, while the key is clicked in window b.
    a->action("mnutypingsound")->trigger();
    QVERIFY(f.main->typingSound());
    const int before = f.main->soundPlayer().startCount();
    // One click in the other window starts the sound once, so the setting holds for the whole
    // program.
    clickKey(b, 0x41);
    QCOMPARE(f.main->soundPlayer().startCount(), before + 1);
    QVERIFY(f.main->soundPlayer().lastSource().endsWith(QStringLiteral("Others/Type.wav")));
    QVERIFY(QFile::exists(f.main->soundPlayer().lastSource()));
    // Only the item that was triggered shows the check mark, even though the setting is shared.
    QVERIFY(a->action("mnutypingsound")->isChecked());
    QVERIFY(!b->action("mnutypingsound")->isChecked());
    a->action("mnutypingsound")->trigger();
    clickKey(b, 0x41);
    // With the sound off again, a further click starts nothing and the count stays at its earlier
    // value.
    QCOMPARE(f.main->soundPlayer().startCount(), before + 1);
}

void TestMainWindow::styleShortcutsFollowTheirCheckMark_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("key");
    QTest::newRow("bold") << "mnubold" << int(Qt::Key_B);
    QTest::newRow("italic") << "mnuitalic" << int(Qt::Key_I);
    QTest::newRow("underline") << "mnuunderline" << int(Qt::Key_U);
}

void TestMainWindow::styleShortcutsFollowTheirCheckMark()
{
    QFETCH(QString, action);
    QFETCH(int, key);
    MainWindowFixture f;
    // A second window is opened so each window has its own items bound to these shortcuts.
    f.main->newDocument(); // each window has its own items with these shortcuts
    DocumentWindow *doc = f.active();
    RichTextBox *t = doc->textBox();
    // Reads the style named by the row for the current selection.
    auto style = [&]() -> std::optional<bool> {
        return action == QLatin1String("mnubold")     ? t->selectionBold()
               : action == QLatin1String("mnuitalic") ? t->selectionItalic()
                                                      : t->selectionUnderline();
    };
    t->setCrlfText(QStringLiteral("abc def"));
    t->select(0, 3);
    // The style is set straight on the text, so the item's check mark does not change.
    if (action == QLatin1String("mnubold"))
        t->setSelectionBold(true);
    else if (action == QLatin1String("mnuitalic"))
        t->setSelectionItalic(true);
    else
        t->setSelectionUnderline(true);
    QVERIFY(!doc->action(action)->isChecked());

    // The main window is activated and the text box focused so the key clicks reach the shortcut.
    f.main->activateWindow();
    t->setFocus();
    // Already styled, item unchecked: the item gets its check and the text keeps the style.
    QTest::keyClick(t, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(doc->action(action)->isChecked(), true);
    QCOMPARE(style(), std::optional<bool>(true));
    QCOMPARE(t->crlfText(), QStringLiteral("abc def")); // Ctrl+U must not delete the line
    // The second press clears the check mark and removes the style from the selection.
    QTest::keyClick(t, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(doc->action(action)->isChecked(), false);
    QCOMPARE(style(), std::optional<bool>(false));

    // The shortcut also works from elsewhere in the window.
    doc->keyboardPanel()->key(QStringLiteral("Space"))->setFocus();
    t->select(4, 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(style(), std::optional<bool>(true));
    QCOMPARE(doc->action(action)->isChecked(), true);
}

void TestMainWindow::viewSwitchesArePerWindowMarksOnSharedParts_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("part"); // 1-4 toolbar bands, 5 ruler, 6 status bar, 7 tab pane
    QTest::addColumn<bool>("initially");
    QTest::newRow("standard") << "mnustandard" << 1 << true;
    QTest::newRow("font") << "mnufonttb" << 2 << true;
    QTest::newRow("tools") << "mnutoolstb" << 3 << false;
    QTest::newRow("others") << "mnuotherstb" << 4 << false;
    QTest::newRow("rulers") << "mnurulers" << 5 << true;
    QTest::newRow("status bar") << "mnustatusbar" << 6 << false;
    QTest::newRow("document tabs") << "mnudoctabs" << 7 << true;
}

void TestMainWindow::viewSwitchesArePerWindowMarksOnSharedParts()
{
    QFETCH(QString, action);
    QFETCH(int, part);
    QFETCH(bool, initially);
    MainWindowFixture f;
    DocumentWindow *first = f.active();
    DocumentWindow *second = f.main->newDocument();
    QVERIFY(second && second != first);
    // Maps the part number to its widget: bands 1 to 4 are toolbars, 5 the ruler, 6 the status
    // bar, anything else the tab pane.
    QWidget *w = part <= 4   ? static_cast<QWidget *>(f.main->toolbar(part))
                 : part == 5 ? f.main->ruler()
                 : part == 6 ? static_cast<QWidget *>(f.main->statusBar())
                             : f.main->tabPane();
    QVERIFY(w);
    // isHidden reports a widget's own hidden state, whatever its parents show.
    QCOMPARE(!w->isHidden(), initially);
    QCOMPARE(first->action(action)->isChecked(), initially);

    // The second window flips the shared part and its own mark, while the first window's mark
    // stays as it was.
    second->action(action)->trigger();
    QCOMPARE(!w->isHidden(), !initially);
    QCOMPARE(second->action(action)->isChecked(), !initially);
    QCOMPARE(first->action(action)->isChecked(), initially);

    // The first window goes by its own mark: it flips that and applies it.
    first->action(action)->trigger();
    QCOMPARE(first->action(action)->isChecked(), !initially);
    QCOMPARE(!w->isHidden(), !initially);

    // A window opened now starts from the usual marks, whatever is shown.
    DocumentWindow *third = f.main->newDocument();
    QCOMPARE(third->action(action)->isChecked(), initially);
}

void TestMainWindow::stayOnTopKeepsPlace()
{
    MainWindowFixture f;
    DocumentWindow *doc = f.active();
    // The window is made normal first so the geometry set next is the one kept.
    f.main->showNormal();
    f.main->setGeometry(120, 90, 700, 560);
    // The window system applies the new size later, so the size is polled.
    QTRY_COMPARE(f.main->geometry().size(), QSize(700, 560));
    const QRect before = f.main->geometry();
    QVERIFY(!f.main->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    doc->action(QStringLiteral("mnustayontop"))->trigger();
    QVERIFY(doc->action(QStringLiteral("mnustayontop"))->isChecked());
    // Both the widget's flags and its native window handle carry the hint after the toggle.
    QVERIFY(f.main->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(f.main->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a widget whose window flags change, so visibility and geometry are checked again
    // after each toggle.
    QVERIFY(f.main->isVisible());
    QCOMPARE(f.main->geometry(), before);
    // The same document must end up active again after the toggle.
    QTRY_COMPARE(f.active(), doc);

    doc->action(QStringLiteral("mnustayontop"))->trigger();
    QVERIFY(!f.main->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!f.main->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(f.main->isVisible());
    QCOMPARE(f.main->geometry(), before);
    QTRY_COMPARE(f.active(), doc);
}

// Creates the application object and runs every test slot of the class.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
