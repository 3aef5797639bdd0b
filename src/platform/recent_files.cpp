/*
 * Keeps the recent-file list in the settings store as numbered slots under one section. paths()
 * reads the slots and skips empty and repeated entries. add(), remove() and clear() edit that list
 * and hand it to store(), which rewrites every slot, syncs and emits changed().
 */
#include "platform/recent_files.h"

#include "platform/settings_store.h"
#include "platform/shell_info.h"

#include <QFileInfo>

namespace {

const QString Section = QStringLiteral("RecentFiles");

QString keyOf(int i)
{
    // Slots are numbered from one: index 0 is "File1" and index 8 is "File9".
    return QStringLiteral("File%1").arg(i + 1);
}

} // namespace

RecentFiles::RecentFiles(SettingsStore &settings, QObject *parent) : QObject(parent), m_settings(settings) { }

QStringList RecentFiles::paths() const
{
    QStringList out;
    for (int i = 0; i < MaxCount; ++i) {
        const QString path = m_settings.get(Section, keyOf(i), QString());
        if (!path.isEmpty() && !out.contains(path))
            out << path;
    }
    return out;
}

void RecentFiles::add(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList list = paths();
    list.removeAll(absolute);
    list.prepend(absolute);
    // Capping after the prepend drops the oldest entry: with nine listed, adding a new path pushes
    // the ninth one out.
    store(list.mid(0, MaxCount));
}

void RecentFiles::remove(const QString &path)
{
    QStringList list = paths();
    // The path is compared exactly as given. Nothing is written or signalled when it was not
    // listed.
    if (list.removeAll(path) > 0)
        store(list);
}

void RecentFiles::clear()
{
    store({});
}

void RecentFiles::store(const QStringList &list)
{
    // Slots past the end of the list are deleted, so a shorter list leaves no stale entries
    // behind.
    for (int i = 0; i < MaxCount; ++i) {
        if (i < list.size())
            m_settings.set(Section, keyOf(i), list.at(i));
        else
            m_settings.remove(Section, keyOf(i));
    }
    m_settings.sync();
    emit changed();
}

QStringList RecentFiles::menuTexts(const QStringList &paths)
{
    QStringList out;
    for (int i = 0; i < paths.size(); ++i) {
        const QString name = ShellInfo::fileTitle(paths.at(i));
        // Example: "/a/notes.rtf" and "/b/notes.rtf" share the title "notes.rtf", so both show
        // their whole paths.
        const bool shared = std::count_if(paths.cbegin(), paths.cend(),
                                          [&](const QString &p) { return ShellInfo::fileTitle(p) == name; })
                            > 1;
        QString shown = shared ? paths.at(i) : name;
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        out << QStringLiteral("&%1 %2").arg(i + 1).arg(shown);
    }
    return out;
}
