#pragma once

#include <QObject>
#include <QPointer>
#include <QStatusBar>

class MainWindow;
class QTimer;

// The panels of the main window's status bar that keep themselves current: the time (panel 3),
// the date (panel 4) and the Num, Caps and Scroll Lock states (panels 6 to 8, greyed while the
// lock is off or while the platform does not say).
class StatusBar : public QObject
{
    Q_OBJECT
public:
    explicit StatusBar(MainWindow &main);

    // Reads the clock and the lock keys into the panels now.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainWindow &m_main;
    QPointer<QStatusBar> m_bar; // gone before us while the main window is destroyed
    QTimer *m_timer;
};
