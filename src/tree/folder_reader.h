#pragma once

#include "platform/mounted_volumes.h"

#include <QString>
#include <QStringList>

// What the folder tree reads from the disk. Folder paths end in "/".
namespace FolderReader {

// The subfolders of `folder` (hidden ones left out), by name without regard to case. False,
// with the reason in words, when the folder cannot be listed.
bool subfolders(const QString &folder, QStringList *names, QString *why = nullptr);

// Whether `folder` has at least one subfolder that subfolders() would list.
bool hasSubfolders(const QString &folder);

// Whether the files of `folder` can be listed; `why` says why not.
bool canList(const QString &folder, QString *why = nullptr);

// Whether the volume mounted at `root` can be read now.
bool volumeAvailable(const QString &root);

// The path of a subfolder: the folder's path, the name and "/".
QString childPath(const QString &folder, const QString &name);

// The text of a volume's node: its path, and its label in brackets when it has one.
QString volumeText(const MountedVolume &volume);

// Whether a file opened from the file list is read as RTF: its name ends in "rtf", in any
// mix of letter case. Any other file is read as plain text, RTF codes and all.
bool opensAsRtf(const QString &path);

} // namespace FolderReader
