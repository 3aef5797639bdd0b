/*
 * Finds the folder holding the program's shipped data and the folder for the user's own files;
 * both paths end in a slash.
 */
#include "platform/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppPaths {

QString dataFolder()
{
    // Worked out on the first call and kept for the life of the process, so later changes to the
    // variable are not seen.
    static const QString folder = [] {
        const QString env = qEnvironmentVariable("QUILLORA_DATA_DIR");
        if (!env.isEmpty())
            return QDir(env).absolutePath() + QLatin1Char('/');
        const QString app = QCoreApplication::applicationDirPath();
        // An installed copy first, so a stray data folder near it is never taken instead.
        for (const char *rel : {"../share/quillora", "data", "../data", "../../data"}) {
            const QString candidate = QDir(app).absoluteFilePath(QLatin1String(rel));
            // A candidate counts only if it has an Others subfolder; they are tried relative to
            // the executable's folder in the order listed.
            if (QFileInfo(candidate + QLatin1String("/Others")).isDir())
                return QDir(candidate).absolutePath() + QLatin1Char('/');
        }
        return QDir(app).absoluteFilePath(QStringLiteral("data")) + QLatin1Char('/');
    }();
    return folder;
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QLatin1String("/quillora/");
}

} // namespace AppPaths
