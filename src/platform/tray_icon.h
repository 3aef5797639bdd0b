#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QSystemTrayIcon;

// An icon of the program in the desktop's notification area: it can hide a window into the
// icon, bring it back on a double click, change its picture and tool tip, and report the
// mouse buttons used on it.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    // The mouse messages of the notification area, as the icon reports them.
    enum Message {
        LeftButtonDown = 0x201,
        LeftButtonUp = 0x202,
        LeftButtonDoubleClick = 0x203,
        RightButtonDown = 0x204,
        RightButtonUp = 0x205,
        RightButtonDoubleClick = 0x206,
    };

    explicit TrayIcon(QObject *parent = nullptr);
    ~TrayIcon() override;

    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString &tip) { changeToolTip(tip); }
    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon &icon) { changeIcon(icon); }
    // A double click restores the source window before it is reported (on by default).
    bool defaultDoubleClick() const { return m_defaultDoubleClick; }
    void setDefaultDoubleClick(bool on) { m_defaultDoubleClick = on; }
    // The window hidden into the icon and restored from it.
    QWidget *sourceWindow() const { return m_source; }
    void setSourceWindow(QWidget *window);

    // The tool tip; a minimized source window takes it as its title too.
    void changeToolTip(const QString &tip);
    void changeIcon(const QIcon &icon);
    // Restores the source window and takes the icon away (unless the default double click is
    // off), then reports the double click.
    void leftButtonDoubleClick();
    void removeFromTray();
    void showInTray();
    // Shows the icon and hides the source window, where the desktop has a notification area;
    // elsewhere the window stays shown, as the user could not get it back.
    void minimizeToTray();
    bool isInTray() const;

    // Reports a mouse message on the icon. One message is handled at a time: one that arrives
    // while a handler of another is still running (a menu or message box of its own) is dropped.
    void handleMessage(int message);
    int currentMessage() const { return m_currentMessage; }

signals:
    void leftButtonDoubleClicked();
    void leftButtonPressed();
    void leftButtonReleased();
    void rightButtonDoubleClicked();
    void rightButtonPressed();
    void rightButtonReleased();

private:
    QSystemTrayIcon *m_tray;
    QString m_toolTip;
    QIcon m_icon;
    bool m_defaultDoubleClick = true;
    QPointer<QWidget> m_source;
    bool m_busy = false;
    int m_currentMessage = 0;
};
