// The notification-area icon: its mouse messages, the busy flag, the tool tip, hiding a window
// into the icon and getting it back.
#include "platform/tray_icon.h"

#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

class TestTrayIcon : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void messagesBecomeEvents_data();
    void messagesBecomeEvents();
    void messageDuringAnotherIsDropped();
    void doubleClickRestoresTheWindow();
    void doubleClickWithoutTheDefault();
    void toolTipNamesAMinimizedWindow();
    void minimizeWithoutANotificationAreaKeepsTheWindow();
};

namespace {
// Counts every signal the icon emits so a test can compare them all as one string. Signals sent
// before it is built are not counted, which is why the tests create it after setting up the icon.
struct Spies
{
    // The six spies are created in the order of the letters used by seen(). Reordering either one
    // mislabels the events.
    explicit Spies(TrayIcon &t)
        : all{new QSignalSpy(&t, &TrayIcon::leftButtonPressed),
              new QSignalSpy(&t, &TrayIcon::leftButtonReleased),
              new QSignalSpy(&t, &TrayIcon::leftButtonDoubleClicked),
              new QSignalSpy(&t, &TrayIcon::rightButtonPressed),
              new QSignalSpy(&t, &TrayIcon::rightButtonReleased),
              new QSignalSpy(&t, &TrayIcon::rightButtonDoubleClicked)}
    {
    }
    // The struct owns the spies through raw pointers, so it deletes them itself.
    ~Spies() { qDeleteAll(all); }
    // Which events came, as letters: p r d P R D (left press, release, double click, right ...).
    QString seen() const
    {
        QString s;
        // Each letter is repeated as often as its spy fired, grouped by kind rather than by
        // arrival. One left press and then one right release give "pR", and so does the reverse
        // order.
        for (int i = 0; i < all.size(); ++i)
            s += QString(all[i]->count(), QLatin1Char("prdPRD"[i]));
        return s;
    }
    // Indexed in step with the letters "prdPRD".
    QList<QSignalSpy *> all;
};
} // namespace

// A new icon has no tool tip, no icon and no window to restore. It is not shown, has seen no
// message, and handles double clicks itself.
void TestTrayIcon::defaults()
{
    TrayIcon tray;
    QCOMPARE(tray.toolTip(), QString());
    QVERIFY(tray.icon().isNull());
    QVERIFY(tray.defaultDoubleClick());
    QCOMPARE(tray.sourceWindow(), nullptr);
    QVERIFY(!tray.isInTray());
    QCOMPARE(tray.currentMessage(), 0);
}

// Each row names a mouse message and the letters it should emit. The last two rows are messages
// the icon ignores, so they must give no event.
void TestTrayIcon::messagesBecomeEvents_data()
{
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("events");
    QTest::newRow("left down") << 0x201 << "p";
    QTest::newRow("left up") << 0x202 << "r";
    QTest::newRow("left double click") << 0x203 << "d";
    QTest::newRow("right down") << 0x204 << "P";
    QTest::newRow("right up") << 0x205 << "R";
    QTest::newRow("right double click") << 0x206 << "D";
    QTest::newRow("mouse move over the icon") << 0x200 << "";
    QTest::newRow("middle button") << 0x207 << "";
}

// Ignored messages still become the current message, as the last comparison checks for every row.
void TestTrayIcon::messagesBecomeEvents()
{
    QFETCH(int, message);
    QFETCH(QString, events);
    TrayIcon tray;
    Spies spies(tray);
    tray.handleMessage(message);
    QCOMPARE(spies.seen(), events);
    QCOMPARE(tray.currentMessage(), message);
}

// A slot reacting to the left press sends a right press while the first message is still being
// handled.
void TestTrayIcon::messageDuringAnotherIsDropped()
{
    TrayIcon tray;
    Spies spies(tray);
    connect(&tray, &TrayIcon::leftButtonPressed, this,
            [&] { tray.handleMessage(TrayIcon::RightButtonDown); });
    tray.handleMessage(TrayIcon::LeftButtonDown);
    // The nested right press emits nothing, yet it still replaces the current message.
    QCOMPARE(spies.seen(), QStringLiteral("p"));
    QCOMPARE(tray.currentMessage(), int(TrayIcon::RightButtonDown));
    // Once the first is handled, the next gets through.
    tray.handleMessage(TrayIcon::RightButtonUp);
    QCOMPARE(spies.seen(), QStringLiteral("pR"));
}

// The window is minimized and then hidden, the state it is in while kept in the tray.
void TestTrayIcon::doubleClickRestoresTheWindow()
{
    QWidget window;
    window.showMinimized();
    window.hide();
    TrayIcon tray;
    tray.setSourceWindow(&window);
    tray.showInTray();
    QVERIFY(tray.isInTray());
    Spies spies(tray);
    // With the default on, the icon restores the window itself and leaves the tray, and it still
    // emits the double-click signal.
    tray.handleMessage(TrayIcon::LeftButtonDoubleClick);
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    QVERIFY(!tray.isInTray());
    QCOMPARE(spies.seen(), QStringLiteral("d"));
}

void TestTrayIcon::doubleClickWithoutTheDefault()
{
    // The window is never shown, so if it is still invisible after the double click, the icon left
    // it alone.
    QWidget window;
    TrayIcon tray;
    tray.setSourceWindow(&window);
    tray.setDefaultDoubleClick(false);
    tray.showInTray();
    Spies spies(tray);
    tray.handleMessage(TrayIcon::LeftButtonDoubleClick);
    QVERIFY(!window.isVisible());
    QVERIFY(tray.isInTray());
    QCOMPARE(spies.seen(), QStringLiteral("d"));
}

// The tool tip changes the window title only while the window is minimized.
void TestTrayIcon::toolTipNamesAMinimizedWindow()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Quillora"));
    window.show();
    TrayIcon tray;
    tray.setSourceWindow(&window);
    tray.setToolTip(QStringLiteral("Restore Quillora"));
    QCOMPARE(tray.toolTip(), QStringLiteral("Restore Quillora"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Quillora"));
    window.showMinimized();
    // The window system carries out the minimize, so the state is polled rather than read at once.
    QTRY_VERIFY(window.isMinimized());
    tray.setToolTip(QStringLiteral("Busy"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Busy"));
    const QIcon icon(QPixmap(16, 16));
    tray.setIcon(icon);
    // The icon is checked through its cache key, which matches only for the icon that was set.
    QCOMPARE(tray.icon().cacheKey(), icon.cacheKey());
}

// Runs only where there is no notification area. There, minimizing to the tray leaves the window
// shown and the icon out of the tray.
void TestTrayIcon::minimizeWithoutANotificationAreaKeepsTheWindow()
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        QSKIP("this desktop has a notification area");
    QWidget window;
    window.show();
    TrayIcon tray;
    tray.setSourceWindow(&window);
    tray.minimizeToTray();
    QVERIFY(window.isVisible());
    QVERIFY(!tray.isInTray());
}

QTEST_MAIN(TestTrayIcon)
#include "tst_tray_icon.moc"
