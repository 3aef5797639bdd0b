/*
 * Keeps a File menu's recent-file entries in step with a shared RecentFiles list: each change
 * signal removes the entries and builds them again before the anchor action. Each entry opens its
 * path through the supplied opener. The clear entry empties the shared list, and that change
 * causes another rebuild.
 */
#include "shell/recent_files_menu.h"

#include "platform/recent_files.h"

#include <QAction>
#include <QMenu>

RecentFilesMenu::RecentFilesMenu(QMenu *fileMenu, QAction *before, RecentFiles &recent, Opener open)
    : QObject(fileMenu), m_menu(fileMenu), m_before(before), m_recent(recent), m_open(std::move(open))
{
    // The first rebuild runs here, so the menu is filled before any change arrives.
    connect(&recent, &RecentFiles::changed, this, &RecentFilesMenu::rebuild);
    rebuild();
}

void RecentFilesMenu::rebuild()
{
    // Later: the list may change from within one of these items' own triggered signal.
    for (QAction *a : std::as_const(m_items)) {
        m_menu->removeAction(a);
        a->deleteLater();
    }
    m_items.clear();
    const QStringList paths = m_recent.paths();
    // An empty list leaves no entries at all, not even the clear item or the separator.
    if (paths.isEmpty())
        return;
    const QStringList texts = RecentFiles::menuTexts(paths);
    for (int i = 0; i < paths.size(); ++i) {
        auto *a = new QAction(texts.at(i), m_menu);
        a->setObjectName(QStringLiteral("mnurecent%1").arg(i + 1));
        a->setStatusTip(paths.at(i));
        a->setToolTip(paths.at(i));
        // The path is captured by value, so the item still opens its own file after the list
        // changes.
        connect(a, &QAction::triggered, this, [this, path = paths.at(i)] { m_open(path); });
        m_items << a;
    }
    auto *clear = new QAction(QStringLiteral("Clear Recent Files"), m_menu);
    clear->setObjectName(QStringLiteral("mnuclearrecent"));
    connect(clear, &QAction::triggered, &m_recent, &RecentFiles::clear);
    m_items << clear;
    auto *separator = new QAction(m_menu);
    separator->setSeparator(true);
    m_items << separator;
    // All entries go in before m_before as one block, separator last; if m_before has been
    // deleted, the QPointer is null and Qt appends them at the end of the menu.
    m_menu->insertActions(m_before, m_items);
}
