/*
 * Wraps the folder tree's disk reads in plain functions over QDir, QFileInfo and QStorageInfo.
 * They cover the checks made before listing, sorted subfolder names, a quick test for subfolders,
 * and the text and path rules for tree nodes.
 */
#include "tree/folder_reader.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStorageInfo>

namespace FolderReader {

namespace {
// Folders only, without . and .., and hidden folders are left out because QDir::Hidden is not set.
constexpr QDir::Filters SubfolderFilter = QDir::Dirs | QDir::NoDotAndDotDot;
}

bool canList(const QString &folder, QString *why)
{
    const QFileInfo info(folder);
    QString reason;
    // Checked in order: existence, being a folder, then the read and execute rights that listing
    // needs. The first failure gives the reason.
    if (!info.exists())
        reason = QStringLiteral("The folder does not exist.");
    else if (!info.isDir())
        reason = QStringLiteral("It is not a folder.");
    else if (!info.isReadable() || !info.isExecutable())
        reason = QStringLiteral("You have no permission to read it.");
    else
        return true;
    if (why)
        *why = reason;
    return false;
}

bool subfolders(const QString &folder, QStringList *names, QString *why)
{
    // Cleared first, so on failure the caller finds no names.
    names->clear();
    if (!canList(folder, why))
        return false;
    *names = QDir(folder).entryList(SubfolderFilter, QDir::Name | QDir::IgnoreCase);
    return true;
}

bool hasSubfolders(const QString &folder)
{
    if (!canList(folder))
        return false;
    // Stops at the first subfolder found rather than listing them all.
    return QDirIterator(folder, SubfolderFilter).hasNext();
}

bool volumeAvailable(const QString &root)
{
    if (!QFileInfo(root).isDir())
        return false;
    const QStorageInfo storage(root);
    return storage.isValid() && storage.isReady();
}

QString childPath(const QString &folder, const QString &name)
{
    // The folder path must already end in "/": "/home/" and "docs" give "/home/docs/".
    return folder + name + QLatin1Char('/');
}

QString volumeText(const MountedVolume &volume)
{
    if (volume.name.isEmpty())
        return volume.rootPath;
    return QStringLiteral("%1 [%2]").arg(volume.rootPath, volume.name);
}

bool opensAsRtf(const QString &path)
{
    return path.endsWith(QLatin1String("rtf"), Qt::CaseInsensitive);
}

} // namespace FolderReader
