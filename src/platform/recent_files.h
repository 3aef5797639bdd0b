#pragma once

#include <QObject>
#include <QStringList>

class SettingsStore;

// The files opened or saved last, newest first, at most nine, shared by every window. They are
// kept in the settings as "RecentFiles" / "File1" … "File9".
class RecentFiles : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxCount = 9;

    explicit RecentFiles(SettingsStore &settings, QObject *parent = nullptr);

    QStringList paths() const;
    // Puts `path` first (moving it up when it is listed already); the tenth falls off.
    void add(const QString &path);
    void remove(const QString &path);
    void clear();

    // What the File menu shows for each path: "&1 name" … "&9 name", the file's name with its
    // ampersands doubled, or its whole path where two listed files share a name.
    static QStringList menuTexts(const QStringList &paths);

signals:
    void changed();

private:
    void store(const QStringList &paths);

    SettingsStore &m_settings;
};
