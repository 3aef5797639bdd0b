// The main window: start-up state, placement kept in the settings, shutdown, document tabs
// and window arrangement.

#include "document/doc_windows.h"
#include "document/file_module.h"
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
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QtTest>

using namespace testsupport;

namespace {

// Takes x() and y(), which include the window frame, together with the inner width and height, to
// compare against pixel placements.
QRect placementPixels(const MDIForm1 &w) { return QRect(w.x(), w.y(), w.width(), w.height()); }

// Reads the four placement keys from the Settings section, using "absent" for any key never
// written, so an empty store yields four "absent" entries.
QStringList stored(SettingsStore &s)
{
    QStringList out;
    for (const char *key : {"MainLeft", "MainTop", "MainWidth", "MainHeight"})
        out << s.get(QStringLiteral("Settings"), QString::fromLatin1(key), QStringLiteral("absent"));
    return out;
}

// Types through key clicks so the document receives real edits; the shutdown and close tests rely
// on this to make the document count as changed.
void typeInto(Notepad *doc, const QString &text)
{
    QTest::keyClicks(doc->Text1, text);
}

} // namespace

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
    void windowMenuListsTheWindows();
    void duplicateCopiesTextWithoutFormatting();
    void closeAllAsksOnlyChangedDocuments();
    void caretReportWaitsForTheStatusBar();
};

void TestMainWindow::startUpState()
{
    MainWindowFixture f;
    MDIForm1 &w = *f.main;
    QCOMPARE(w.windowTitle().left(8), QStringLiteral("Quillora"));
    QVERIFY(w.toolbar(1)->isVisible());
    QVERIFY(w.toolbar(2)->isVisible());
    QVERIFY(!w.toolbar(3)->isVisible());
    QVERIFY(!w.toolbar(4)->isVisible());
    QVERIFY(!w.StatusBar1->isVisible());
    QVERIFY(w.Picture1->isVisible());
    QVERIFY(w.Picture4->isVisible());
    QVERIFY(!w.Picture3->isVisible());
    QCOMPARE(w.statusPanel(1)->text(), QStringLiteral("Welcome to Quillora"));
    QCOMPARE(w.Combo1->currentText(), QStringLiteral("AdarshaLipiNormal"));
    QCOMPARE(w.Combo2->currentText(), QStringLiteral("16"));
    // One item per integer from 5 to 72: 72 − 5 + 1 = 68.
    QCOMPARE(w.Combo2->count(), 68);
    QCOMPARE(w.Combo2->itemText(0), QStringLiteral("5"));
    QCOMPARE(w.Combo2->itemText(67), QStringLiteral("72"));
    QStringList names;
    for (int i = 0; i < w.Combo1->count(); ++i)
        names << w.Combo1->itemText(i);
    // The font list must contain every family the font database reports, sorted without regard to
    // case.
    QStringList sorted = QFontDatabase::families();
    sorted.sort(Qt::CaseInsensitive);
    QCOMPARE(names, sorted);
    QCOMPARE(w.docWindows().DocCount(), 1);
    // Nothing is written at start-up.
    QCOMPARE(stored(*f.settings), QStringList(4, QStringLiteral("absent")));
}

void TestMainWindow::placementDefaultsThenSaved()
{
    MainWindowFixture f;
    // At 15 twips per pixel, 1000 twips is 66.7, rounded to 67, and 6500 twips is 433.3, rounded
    // to 433.
    QCOMPARE(placementPixels(*f.main), QRect(67, 67, 433, 433)); // 1000, 1000, 6500 x 6500 twips
    f.main->move(120, 90);
    f.main->resize(640, 480);
    QVERIFY(f.main->close());
    // Stored in twips: 120 × 15 = 1800, 90 × 15 = 1350, 640 × 15 = 9600 and 480 × 15 = 7200.
    QCOMPARE(stored(*f.settings), (QStringList{"1800", "1350", "9600", "7200"}));

    // A second window started on the same settings must reopen where the first one closed.
    f.main.reset();
    f.start();
    QCOMPARE(placementPixels(*f.main), QRect(120, 90, 640, 480));
}

void TestMainWindow::badStoredPlacement_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QRect>("expected");
    // A bad value replaces only its own coordinate: left falls back to 67, while top 1500, width
    // 9000 and height 7500 become 100, 600 and 500 px.
    QTest::newRow("not a number") << QStringList{"abc", "1500", "9000", "7500"} << QRect(67, 100, 600, 500);
    QTest::newRow("empty") << QStringList{"3000", "", "9000", "7500"} << QRect(200, 67, 600, 500);
    // A position off every screen, or a zero size, discards all four values and the window uses
    // its defaults.
    QTest::newRow("off every screen") << QStringList{"900000", "1500", "9000", "7500"} << QRect(67, 67, 433, 433);
    QTest::newRow("negative far away") << QStringList{"-90000", "-90000", "9000", "7500"} << QRect(67, 67, 433, 433);
    QTest::newRow("no size") << QStringList{"3000", "1500", "0", "0"} << QRect(67, 67, 433, 433);
}

void TestMainWindow::badStoredPlacement()
{
    QFETCH(QStringList, values);
    QFETCH(QRect, expected);
    // Constructed with false and started only after the settings are written, so start-up reads
    // the planted values.
    MainWindowFixture f(false);
    const char *keys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};
    for (int i = 0; i < 4; ++i)
        f.settings->set(QStringLiteral("Settings"), QString::fromLatin1(keys[i]), values[i]);
    f.start();
    QCOMPARE(placementPixels(*f.main), expected);
}

void TestMainWindow::closingMinimizedKeepsPlacement()
{
    MainWindowFixture f;
    f.main->move(150, 100);
    QVERIFY(f.main->close());
    const QStringList saved = stored(*f.settings);
    f.main.reset();
    f.start();
    f.main->move(10, 10);
    // The second session is moved and then minimized before closing; the stored values must still
    // be those saved by the first session.
    f.main->showMinimized();
    QTRY_VERIFY(f.main->isMinimized());
    QVERIFY(f.main->close());
    QCOMPARE(stored(*f.settings), saved);
}

void TestMainWindow::shutdownAsksEveryChangedDocument()
{
    MainWindowFixture f;
    Notepad *a = f.active();
    Notepad *b = OpenDocWindow(*f.main, QString());
    Notepad *c = OpenDocWindow(*f.main, QString());
    // Only a and c are edited, so b (Untitled:2) is never asked about.
    typeInto(a, QStringLiteral("a"));
    typeInto(c, QStringLiteral("c"));
    QPointer<Notepad> pa(a), pb(b), pc(c);

    // No for the first, Cancel for the second: the program keeps running with every window.
    QStringList asked;
    // Answers No to the first prompt, but registers the next answer before clicking, so it is in
    // place when the second prompt opens.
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
    // Cancel on the second prompt makes close() return false and leaves all three windows open,
    // with no placement saved.
    QVERIFY(!f.main->close());
    QCOMPARE(asked.size(), 2);
    QVERIFY(asked[0].contains(QStringLiteral("[Untitled:1]")));
    QVERIFY(asked[1].contains(QStringLiteral("[Untitled:3]")));
    QVERIFY(pa && pb && pc);
    QCOMPARE(f.main->TabStrip1->count(), 3);
    QCOMPARE(stored(*f.settings), QStringList(4, QStringLiteral("absent")));

    // No to both: everything closes and the placement is saved.
    ModalAnswer again([&](QWidget *w) {
        new ModalAnswer(QMessageBox::No);
        qobject_cast<QMessageBox *>(w)->button(QMessageBox::No)->click();
    });
    QVERIFY(f.main->close());
    QTRY_VERIFY(!pa && !pb && !pc);
    // 1005 is the default left of 67 px times 15.
    QCOMPARE(stored(*f.settings).first(), QStringLiteral("1005"));
}

void TestMainWindow::exitClosesTheMainWindow()
{
    MainWindowFixture f;
    // The exit action belongs to the active document window, yet it closes the main window.
    f.active()->action("mnuexit")->trigger();
    QTRY_VERIFY(!f.main->isVisible());
    QCOMPARE(stored(*f.settings).first(), QStringLiteral("1005"));
}

void TestMainWindow::tabsFollowTheirWindows()
{
    MainWindowFixture f;
    Notepad *a = f.active();
    Notepad *b = OpenDocWindow(*f.main, QString());
    QTabBar *tabs = f.main->TabStrip1;
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->currentIndex(), 1); // a new tab is selected

    // Clicking tab 1 activates A; activating B through its window leaves tab 1 selected.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QCOMPARE(f.active(), a);
    QCOMPARE(tabs->currentIndex(), 0);
    f.main->mdiArea()->setActiveSubWindow(b->subWindow());
    QCOMPARE(f.active(), b);
    QCOMPARE(tabs->currentIndex(), 0);

    // Saving "Untitled:1" renames only its own tab, even while another is selected.
    tabs->setCurrentIndex(1);
    const QString file = f.path(QStringLiteral("a.rtf"));
    {
        // The file dialog opened by FileSave is answered with this path; the scope ends before the
        // tab checks.
        ModalAnswer choose(chooseFile(file));
        QVERIFY(File::FileSave(*a));
    }
    QCOMPARE(tabs->tabText(0), file);
    QCOMPARE(tabs->tabText(1), QStringLiteral("Untitled:2"));
    // The tab's data holds the document's slot number.
    QCOMPARE(tabs->tabData(0).toInt(), a->slot());

    // Closing the window removes its tab.
    a->subWindow()->close();
    QTRY_COMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Untitled:2"));
}

void TestMainWindow::tileAndCascade_data()
{
    QTest::addColumn<int>("code");
    // ArrangeDocWindows codes: 1 stacks the windows, 2 places them side by side and 0 cascades
    // them; windowStates uses 3 to line up icons.
    QTest::newRow("horizontally") << 1;
    QTest::newRow("vertically") << 2;
    QTest::newRow("cascade") << 0;
}

void TestMainWindow::tileAndCascade()
{
    QFETCH(int, code);
    MainWindowFixture f;
    OpenDocWindow(*f.main, QString());
    OpenDocWindow(*f.main, QString());
    f.main->ArrangeDocWindows(code);
    QList<QRect> frames;
    for (QMdiSubWindow *w : f.main->mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
        QVERIFY(!w->isMaximized());
        frames << w->geometry();
    }
    // Three windows: the start-up document plus the two opened here.
    QCOMPARE(frames.size(), 3);
    const QRect area = f.main->mdiArea()->viewport()->rect();
    for (int i = 0; i < 3; ++i) {
        if (code == 1) { // one above the other, each full width
            QCOMPARE(frames[i].width(), area.width());
            if (i > 0)
                QCOMPARE(frames[i].top(), frames[i - 1].bottom() + 1);
        } else if (code == 2) { // side by side, each full height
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
    OpenDocWindow(*f.main, QString());
    OpenDocWindow(*f.main, QString());
    const QList<QMdiSubWindow *> subs = f.main->mdiArea()->subWindowList();
    f.active()->action("mnuminimizeall")->trigger();
    for (QMdiSubWindow *w : subs)
        QVERIFY(w->isMinimized());
    QVERIFY(!f.main->isMinimized());
    f.main->ArrangeDocWindows(3);
    // The icons stand in a row along the bottom without covering each other.
    QRect previous;
    for (QMdiSubWindow *w : subs) {
        // previous starts as a null QRect, which intersects nothing, so the first icon always
        // passes.
        QVERIFY(!w->geometry().intersects(previous));
        previous = w->geometry();
    }
    // State 0 restores every window, and state 2 maximizes the active subwindow while the main
    // window itself stays unmaximized.
    f.main->SetAllWindowStates(0);
    for (QMdiSubWindow *w : subs)
        QVERIFY(!w->isMinimized() && !w->isMaximized());
    f.main->SetAllWindowStates(2);
    QVERIFY(f.main->mdiArea()->activeSubWindow()->isMaximized());
    QVERIFY(!f.main->isMaximized());
}

void TestMainWindow::windowMenuListsTheWindows()
{
    MainWindowFixture f;
    Notepad *b = OpenDocWindow(*f.main, QString());
    QMenu *windowMenu = nullptr;
    for (QMenu *m : b->menus())
        if (m->title() == QLatin1String("&Window"))
            windowMenu = m;
    QVERIFY(windowMenu);
    // Filling the menu a second time must replace the earlier entries rather than add to them.
    f.main->fillWindowList(windowMenu);
    f.main->fillWindowList(windowMenu); // twice: no duplicates
    QStringList entries;
    QString checked;
    for (QAction *a : windowMenu->actions())
        if (a->property("windowList").toBool() && !a->isSeparator()) {
            entries << a->text();
            if (a->isChecked())
                checked = a->text();
        }
    QCOMPARE(entries, (QStringList{"&1 Untitled:1", "&2 Untitled:2"}));
    QCOMPARE(checked, QStringLiteral("&2 Untitled:2"));
    for (QAction *a : windowMenu->actions())
        if (a->text() == QLatin1String("&1 Untitled:1"))
            a->trigger();
    QCOMPARE(f.active()->caption(), QStringLiteral("Untitled:1"));
}

void TestMainWindow::duplicateCopiesTextWithoutFormatting()
{
    MainWindowFixture f;
    Notepad *source = f.active();
    // Bold is applied to "bold" at offsets 0–4, and blue to "blue", which starts at 6, after the
    // two-character line break.
    source->Text1->setText(QStringLiteral("bold\r\nblue \u00E8\u2026"));
    source->Text1->select(0, 4);
    source->Text1->setSelBold(true);
    source->Text1->select(6, 4);
    source->Text1->setSelColor(Qt::blue);
    // Matching temporary files are listed beforehand, so the final check ignores files that were
    // already there.
    const QStringList before = QDir::temp().entryList({QStringLiteral("quillora-duplicate-*")});

    source->action("mnudupwin")->trigger();
    Notepad *copy = f.active();
    QVERIFY(copy != source);
    QCOMPARE(copy->caption(), QStringLiteral("Untitled:2"));
    QCOMPARE(copy->Text1->Text(), source->Text1->Text());
    copy->Text1->select(0, copy->Text1->textLength());
    // Across the whole copy, bold is off, the font is the default one and the colour is not blue,
    // while the source keeps its bold.
    QCOMPARE(copy->Text1->SelBold(), std::optional<bool>(false));
    QCOMPARE(copy->Text1->SelFontName(), std::optional<QString>(QStringLiteral("AdarshaLipiNormal")));
    QVERIFY(copy->Text1->SelColor().has_value());
    QVERIFY(copy->Text1->SelColor() != std::optional<QColor>(QColor(Qt::blue)));
    source->Text1->select(0, 4);
    QCOMPARE(source->Text1->SelBold(), std::optional<bool>(true));
    // The temporary file is gone.
    QCOMPARE(QDir::temp().entryList({QStringLiteral("quillora-duplicate-*")}), before);
}

void TestMainWindow::closeAllAsksOnlyChangedDocuments()
{
    MainWindowFixture f;
    Notepad *changed = OpenDocWindow(*f.main, QString());
    OpenDocWindow(*f.main, QString());
    typeInto(changed, QStringLiteral("x"));
    QPointer<Notepad> keep(changed);
    // Cancel answers the only prompt, which must be for Untitled:2, the one edited document.
    ModalAnswer cancel(QMessageBox::Cancel);
    changed->action("mnucloseall")->trigger();
    QVERIFY(cancel.answered());
    QVERIFY(cancel.seen().text.contains(QStringLiteral("[Untitled:2]")));
    // Untitled:1 and Untitled:3 close without asking, so the cancelled document is the only window
    // and tab left.
    QTRY_COMPARE(f.main->mdiArea()->subWindowList().size(), 1);
    QVERIFY(keep);
    QCOMPARE(f.main->TabStrip1->count(), 1);
}

void TestMainWindow::caretReportWaitsForTheStatusBar()
{
    MainWindowFixture f;
    Notepad *a = f.active();
    a->Text1->setText(QStringLiteral("one\r\ntwo"));
    a->Text1->setSelStart(5);
    Notepad *b = OpenDocWindow(*f.main, QString());
    QVERIFY(!f.main->StatusBar1->isVisible());
    f.main->mdiArea()->setActiveSubWindow(a->subWindow());
    // The report of the document as it was activated appears once the bar is shown.
    f.main->StatusBar1->show();
    QCOMPARE(f.main->statusPanel(2)->text(), QStringLiteral("Pos: 6  Ln 2/2  Col 1 "));
    f.main->mdiArea()->setActiveSubWindow(b->subWindow());
    QCOMPARE(f.main->statusPanel(2)->text(), QStringLiteral("Pos: 1  Ln 1/1  Col 1 "));
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
