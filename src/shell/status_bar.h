#pragma once

#include <QObject>

class MDIForm1;
class QTimer;

// The panels of the main window's status bar that keep themselves current: the time (panel 3),
// the date (panel 4) and the Num, Caps and Scroll Lock states (panels 6 to 8, greyed while the
// lock is off or while the platform does not say).
class StatusBar : public QObject
{
    Q_OBJECT
public:
    explicit StatusBar(MDIForm1 &main);

    // Reads the clock and the lock keys into the panels now.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MDIForm1 &m_main;
    QTimer *m_timer;
};
