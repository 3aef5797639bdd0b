/*
 * Keeps a small push button at the right end of a menu bar. install makes it the bar's top-right
 * corner widget and filters both the bar and the button for resize, layout, child and show or hide
 * changes, each of which queues place() for the next turn of the event loop. place() leaves the
 * layout to the bar while the button still holds the corner; otherwise it moves the button by hand
 * to the left of whatever holds the corner and of the bar's extension button. remove undoes
 * install and hides the button.
 */
#include "shell/title_bar_button.h"

#include <QEvent>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QTimer>

TitleBarButton::TitleBarButton(QWidget *parent) : QPushButton(QStringLiteral(" -"), parent)
{
    setObjectName(QStringLiteral("cmdInTitlebar"));
    setFixedSize(17, 14);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void TitleBarButton::install(QMenuBar *bar)
{
    m_bar = bar;
    bar->setCornerWidget(this, Qt::TopRightCorner);
    bar->installEventFilter(this);
    installEventFilter(this);
    show();
}

void TitleBarButton::remove()
{
    if (!m_bar)
        return;
    m_bar->removeEventFilter(this);
    removeEventFilter(this);
    // The corner is cleared only while it is still this button, so a widget that has taken the
    // corner since stays there.
    if (m_bar->cornerWidget(Qt::TopRightCorner) == this)
        m_bar->setCornerWidget(nullptr, Qt::TopRightCorner);
    hide();
    m_bar = nullptr;
}

bool TitleBarButton::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::LayoutRequest:
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::HideToParent:
    case QEvent::ShowToParent:
        // m_placing is true only inside place(); moving and showing the button there raises these
        // same events, and skipping them keeps place() from queueing itself again and again.
        if (!m_placing)
            QTimer::singleShot(0, this, &TitleBarButton::place);
        break;
    default:
        break;
    }
    return QPushButton::eventFilter(watched, event);
}

void TitleBarButton::place()
{
    if (!m_bar)
        return;
    if (m_bar->cornerWidget(Qt::TopRightCorner) == this) {
        show(); // the bar places its corner widget
        return;
    }
    // Another widget holds the corner (a maximized document window's buttons): stand beside it.
    QScopedValueRollback guard(m_placing, true);
    int right = m_bar->width();
    if (QWidget *corner = m_bar->cornerWidget(Qt::TopRightCorner); corner && corner->isVisible())
        right = corner->x();
    // Titles that do not fit go behind the bar's extension button, which must stay reachable.
    if (auto *more = m_bar->findChild<QWidget *>(QStringLiteral("qt_menubar_ext_button"));
        more && more->isVisible())
        right = std::min(right, more->x());
    // Vertically centred, 2 px clear of the edge on its right; e.g. a 600 px bar with nothing in
    // the corner gives x = 600 - 17 - 2 = 581.
    move(right - width() - 2, (m_bar->height() - height()) / 2);
    show();
    raise();
}
