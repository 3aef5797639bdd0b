#pragma once

#include <QString>
#include <memory>

class QSettings;

// Per-user string values by section and key, for the application "Quillora". On Linux this is
// the INI file ~/.config/Quillora/Quillora.conf (under $XDG_CONFIG_HOME when set).
class SettingsStore
{
public:
    SettingsStore();
    // A store backed by an explicit file (used by tests and tools).
    explicit SettingsStore(const QString &iniPath);
    ~SettingsStore();

    QString get(const QString &section, const QString &key, const QString &defaultValue) const;
    void set(const QString &section, const QString &key, const QString &value);
    void remove(const QString &section, const QString &key);
    void sync();
    QString fileName() const;

private:
    std::unique_ptr<QSettings> m_settings;
};
