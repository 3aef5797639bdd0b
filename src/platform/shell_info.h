#pragma once

#include <QDateTime>
#include <QIcon>
#include <QString>
#include <QStringList>

// Small services of the desktop shell: size texts, file titles, the temporary folder, starting
// another program (always with an argument list, never through a shell).
namespace ShellInfo {

// Short size text: "532 bytes", "1.30 KB", "12.3 KB", "123 KB", "2.20 MB", ...
QString formatByteSize(qint64 bytes);
// The display title of a file: the text after the last "/"; empty for an empty path.
QString fileTitle(const QString &path);
// The user's temporary folder, ending in "/".
QString tempFolder();
bool startProgram(const QString &program, const QStringList &arguments);
// What the file system says about one file. Times are in coordinated universal time.
struct FileData
{
    bool found = false;
    qint64 size = 0;
    QDateTime created;
    QDateTime modified;
    QDateTime accessed;
    bool hidden = false; // the name starts with "."
    bool readOnly = false; // not writable by the user, or not by its owner
    bool system = false; // no such attribute here
    bool archive = false; // no such attribute here
};
// The zero file time, 1/1/1601 0:00:00 UTC, that stands for every time of a missing file.
QDateTime zeroFileTime();
// Looks up the file at an absolute path; anything else, and a path that names nothing, gives
// found == false, size 0 and the zero file time for every time.
FileData findFile(const QString &path);
// The icon of the file's type (by content, else by name); a plain file icon when the desktop
// has none.
QIcon fileIcon(const QString &path);

// Reads a whole file; on failure `why` says why in words for the user (missing, a folder, ...).
bool readFile(const QString &path, QByteArray *data, QString *why);
// Writes a whole file through a temporary file renamed over the old one, so a failure leaves the
// old file as it was; on failure `why` says why in words for the user.
bool writeFile(const QString &path, const QByteArray &data, QString *why);

} // namespace ShellInfo
