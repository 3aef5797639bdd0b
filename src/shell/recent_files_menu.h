#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QMenu;
class RecentFiles;

// The recent files in a File menu, just before its Exit item: "&1 name" … "&9 name" and "Clear
// Recent Files", then a separator; nothing while the list is empty. It follows the list, so
// every window's File menu shows the same files.
class RecentFilesMenu : public QObject
{
    Q_OBJECT
public:
    using Opener = std::function<void(const QString &path)>;

    // Lives as long as `fileMenu`.
    RecentFilesMenu(QMenu *fileMenu, QAction *before, RecentFiles &recent, Opener open);

    // The items shown now, the separator last.
    const QList<QAction *> &items() const { return m_items; }

private:
    void rebuild();

    QMenu *m_menu;
    QPointer<QAction> m_before;
    RecentFiles &m_recent;
    Opener m_open;
    QList<QAction *> m_items;
};
