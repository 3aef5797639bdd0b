/*
 * Thin wrappers over Qt's file, process, MIME and icon services. formatByteSize() and fileTitle()
 * work on strings only. findFile() maps QFileInfo onto FileData, with UTC times and the 1601 zero
 * time as the default for anything not found. readFile() and writeFile() return a reason text on
 * failure.
 */
#include "platform/shell_info.h"

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QTimeZone>
#include <cmath>

namespace ShellInfo {

QString formatByteSize(qint64 bytes)
{
    // A negative size is shown as "0 bytes".
    if (bytes < 0)
        bytes = 0;
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(bytes);
    static const char *const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    double v = bytes / 1024.0;
    int u = 0;
    // The loop divides while the value is at least 1000, not 1024, so no four-digit number is
    // shown. For example, 1,048,000 bytes is 1023.4 KB, which becomes 0.99 MB. u stops at 5, the
    // last unit, EB.
    while (v >= 1000.0 && u < 5) {
        v /= 1024.0;
        ++u;
    }
    // Three significant digits, truncated rather than rounded up past the unit.
    int decimals = v < 10 ? 2 : (v < 100 ? 1 : 0);
    const double scale = std::pow(10.0, decimals);
    v = std::floor(v * scale) / scale;
    return QStringLiteral("%1 %2").arg(QString::number(v, 'f', decimals), QLatin1String(units[u]));
}

QString fileTitle(const QString &path)
{
    // Only "/" separates names, so a path ending in "/" gives an empty title.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString tempFolder()
{
    QString t = QDir::tempPath();
    if (!t.endsWith(QLatin1Char('/')))
        t += QLatin1Char('/');
    return t;
}

bool startProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

QDateTime zeroFileTime()
{
    return QDateTime(QDate(1601, 1, 1), QTime(0, 0), QTimeZone::utc());
}

FileData findFile(const QString &path)
{
    FileData data;
    data.created = data.modified = data.accessed = zeroFileTime();
    // A relative path is not resolved; it reports not found.
    if (!QDir::isAbsolutePath(path))
        return data;
    const QFileInfo info(path);
    if (!info.exists())
        return data;
    data.found = true;
    // A folder reports size 0.
    data.size = info.isFile() ? info.size() : 0;
    // Not every file system keeps a birth time; the status change time stands in for it.
    QDateTime born = info.birthTime();
    if (!born.isValid())
        born = info.metadataChangeTime();
    data.created = born.toUTC();
    data.modified = info.lastModified().toUTC();
    data.accessed = info.lastRead().toUTC();
    // Hidden status comes from the name only.
    data.hidden = info.fileName().startsWith(QLatin1Char('.'));
    // Not writable by this user; and, since the superuser may write anything, a file whose
    // owner may not write it counts as read-only too.
    data.readOnly = !info.isWritable() || !info.permission(QFileDevice::WriteOwner);
    return data;
}

QIcon fileIcon(const QString &path)
{
    // The type is found by content and name. The icon is looked up by the type's own name, then
    // its generic name, then the plain file icon.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path);
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(mime.genericIconName());
    if (icon.isNull())
        icon = QFileIconProvider().icon(QFileIconProvider::File);
    return icon;
}

bool readFile(const QString &path, QByteArray *data, QString *why)
{
    const QFileInfo info(path);
    QString reason;
    if (!info.exists()) {
        reason = QStringLiteral("The file does not exist.");
    } else if (info.isDir()) {
        reason = QStringLiteral("It is a folder, not a file.");
    } else {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            *data = f.readAll();
            // A file that opens but then hits a read error still fails, and data may already hold
            // what was read.
            if (f.error() == QFileDevice::NoError)
                return true;
        }
        reason = f.errorString();
    }
    if (why)
        *why = reason;
    return false;
}

bool writeFile(const QString &path, const QByteArray &data, QString *why)
{
    QSaveFile f(path);
    QString reason;
    // A folder is checked first, so the user gets a readable reason instead of QSaveFile's error.
    if (QFileInfo(path).isDir())
        reason = QStringLiteral("It is a folder, not a file.");
    else if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        reason = f.errorString();
    else if (f.commit())
        return true;
    else
        reason = f.errorString();
    // Every failure reaches this line, and cancelWriting() stops any later commit, so the old file
    // stays as it was.
    f.cancelWriting();
    if (why)
        *why = reason;
    return false;
}

} // namespace ShellInfo
