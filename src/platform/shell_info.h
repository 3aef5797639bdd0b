#pragma once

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
// Reads a whole file; on failure `why` says why in words for the user (missing, a folder, ...).
bool readFile(const QString &path, QByteArray *data, QString *why);
// Writes a whole file through a temporary file renamed over the old one, so a failure leaves the
// old file as it was; on failure `why` says why in words for the user.
bool writeFile(const QString &path, const QByteArray &data, QString *why);

} // namespace ShellInfo
