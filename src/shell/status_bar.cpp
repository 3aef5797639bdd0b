#include "shell/status_bar.h"

#include "platform/lock_keys.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

namespace {

void setPanel(QLabel *panel, const QString &text)
{
    if (panel && panel->text() != text)
        panel->setText(text);
}

} // namespace

StatusBar::StatusBar(MainWindow &main)
    : QObject(&main), m_main(main), m_bar(main.statusBar()), m_timer(new QTimer(this))
{
    m_main.statusPanel(6)->setText(QStringLiteral("NUM"));
    m_main.statusPanel(7)->setText(QStringLiteral("CAPS"));
    m_main.statusPanel(8)->setText(QStringLiteral("SCRL"));
    for (int i = 3; i <= 8; ++i)
        m_main.statusPanel(i)->setAlignment(Qt::AlignCenter);

    // Each second is often enough for a clock that shows minutes and for locks switched in
    // another program; a lock key pressed here shows at once (event filter below). Nothing
    // runs while the bar is hidden, as it is by default.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &StatusBar::refresh);
    m_bar->installEventFilter(this);
    qApp->installEventFilter(this);
}

void StatusBar::refresh()
{
    const QLocale locale = QLocale::system();
    setPanel(m_main.statusPanel(3), locale.toString(QTime::currentTime(), QLocale::ShortFormat));
    setPanel(m_main.statusPanel(4), locale.toString(QDate::currentDate(), QLocale::ShortFormat));

    const LockKeys::States locks = LockKeys::current(); // all off where they cannot be read
    m_main.statusPanel(6)->setEnabled(locks.num);
    m_main.statusPanel(7)->setEnabled(locks.caps);
    m_main.statusPanel(8)->setEnabled(locks.scroll);
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bar && event->type() == QEvent::Show) {
        refresh();
        m_timer->start();
    } else if (watched == m_bar && event->type() == QEvent::Hide) {
        m_timer->stop();
    } else if (event->type() == QEvent::KeyRelease && watched->isWidgetType()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_NumLock || key == Qt::Key_CapsLock || key == Qt::Key_ScrollLock) && m_bar
            && m_bar->isVisible())
            refresh();
    }
    return QObject::eventFilter(watched, event);
}
