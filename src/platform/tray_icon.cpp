/*
 * Wraps a QSystemTrayIcon and turns its activation reasons into button messages, which
 * handleMessage() sends out as signals. When a source window is set, minimizeToTray() hides it,
 * and the default double-click handling restores it and takes the icon out of the tray. The
 * tooltip is copied into the title of a minimized source window.
 */
#include "platform/tray_icon.h"

#include <QScopedValueRollback>
#include <QSystemTrayIcon>
#include <QWidget>

TrayIcon::TrayIcon(QObject *parent) : QObject(parent), m_tray(new QSystemTrayIcon(this))
{
    // The desktop reports clicks rather than presses and releases: a click is both.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        switch (r) {
        case QSystemTrayIcon::Trigger:
            handleMessage(LeftButtonDown);
            handleMessage(LeftButtonUp);
            break;
        case QSystemTrayIcon::DoubleClick:
            handleMessage(LeftButtonDoubleClick);
            break;
        case QSystemTrayIcon::Context:
            handleMessage(RightButtonDown);
            handleMessage(RightButtonUp);
            break;
        default:
            break;
        }
    });
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::setSourceWindow(QWidget *window)
{
    m_source = window;
}

void TrayIcon::changeToolTip(const QString &tip)
{
    m_toolTip = tip;
    m_tray->setToolTip(tip);
    // The window title follows the tooltip only while the window is minimized.
    if (m_source && m_source->isMinimized())
        m_source->setWindowTitle(tip);
}

void TrayIcon::changeIcon(const QIcon &icon)
{
    m_icon = icon;
    m_tray->setIcon(icon);
}

void TrayIcon::leftButtonDoubleClick()
{
    // Without the default behaviour the window and tray are left alone, but the signal is still
    // emitted.
    if (m_defaultDoubleClick) {
        if (m_source) {
            m_source->showNormal();
            m_source->activateWindow();
        }
        removeFromTray();
    }
    emit leftButtonDoubleClicked();
}

void TrayIcon::removeFromTray()
{
    m_tray->hide();
}

void TrayIcon::showInTray()
{
    m_tray->show();
}

void TrayIcon::minimizeToTray()
{
    // Without a system tray the window stays shown, so it cannot vanish with no icon to bring it
    // back.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    showInTray();
    if (m_source)
        m_source->hide();
}

bool TrayIcon::isInTray() const
{
    return m_tray->isVisible();
}

void TrayIcon::handleMessage(int message)
{
    // The message is recorded even while busy. A message that arrives from inside a handler's
    // signal is dropped, and the rollback clears m_busy on return. The Down and Up pairs sent from
    // a click run one after the other, so both get through.
    m_currentMessage = message;
    if (m_busy)
        return;
    QScopedValueRollback busy(m_busy, true);
    switch (message) {
    case LeftButtonDown:
        emit leftButtonPressed();
        break;
    case LeftButtonUp:
        emit leftButtonReleased();
        break;
    case LeftButtonDoubleClick:
        leftButtonDoubleClick();
        break;
    case RightButtonDown:
        emit rightButtonPressed();
        break;
    case RightButtonUp:
        emit rightButtonReleased();
        break;
    case RightButtonDoubleClick:
        emit rightButtonDoubleClicked();
        break;
    default:
        break;
    }
}
