#include "shell/status_bar.h"

#include "platform/lock_keys.h"
#include "shell/mdi_form.h"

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

StatusBar::StatusBar(MDIForm1 &main)
    : QObject(&main), m_main(main), m_timer(new QTimer(this))
{
    m_main.statusPanel(6)->setText(QStringLiteral("NUM"));
    m_main.statusPanel(7)->setText(QStringLiteral("CAPS"));
    m_main.statusPanel(8)->setText(QStringLiteral("SCRL"));
    for (int i = 3; i <= 8; ++i)
        m_main.statusPanel(i)->setAlignment(Qt::AlignCenter);

    // Each second is often enough for a clock that shows minutes and for locks switched in
    // another program; a lock key pressed here shows at once (event filter below).
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_main.StatusBar1->isVisible())
            refresh();
    });
    m_timer->start();
    m_main.StatusBar1->installEventFilter(this);
    qApp->installEventFilter(this);
    refresh();
}

void StatusBar::refresh()
{
    const QLocale locale = QLocale::system();
    setPanel(m_main.statusPanel(3), locale.toString(QTime::currentTime(), QLocale::ShortFormat));
    setPanel(m_main.statusPanel(4), locale.toString(QDate::currentDate(), QLocale::ShortFormat));

    const bool known = LockKeys::available();
    const LockKeys::States locks = LockKeys::current();
    m_main.statusPanel(6)->setEnabled(known && locks.num);
    m_main.statusPanel(7)->setEnabled(known && locks.caps);
    m_main.statusPanel(8)->setEnabled(known && locks.scroll);
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_main.StatusBar1 && event->type() == QEvent::Show) {
        refresh();
    } else if (event->type() == QEvent::KeyRelease && watched->isWidgetType()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_NumLock || key == Qt::Key_CapsLock || key == Qt::Key_ScrollLock)
            && m_main.StatusBar1->isVisible())
            refresh();
    }
    return QObject::eventFilter(watched, event);
}
