#pragma once

#include <QObject>
#include <QString>

// Tells a listener (a status bar, say) which menu item is highlighted. Empty texts with
// `enabled` true mean the highlighted entry has no record: it opens a popup, it is not ours,
// or the menu has closed.
class MenuHelpSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void raiseHelp(const QString &text, const QString &help, bool enabled)
    {
        emit menuHelp(text, help, enabled);
    }

signals:
    void menuHelp(const QString &text, const QString &help, bool enabled);
};
