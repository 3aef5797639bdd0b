/*
 * Wraps one QSettings object whose keys are "section/key", with every value read and written as a
 * string. The default constructor uses the platform's per-user store for "Quillora"; the other
 * uses an explicit INI file.
 */
#include "platform/settings_store.h"

#include <QSettings>

SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("Quillora"), QStringLiteral("Quillora")))
{
}

SettingsStore::SettingsStore(const QString &iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::get(const QString &section, const QString &key, const QString &defaultValue) const
{
    const QVariant v = m_settings->value(section + QLatin1Char('/') + key);
    // Only a missing key gives the default; a stored empty string comes back empty.
    return v.isValid() ? v.toString() : defaultValue;
}

void SettingsStore::set(const QString &section, const QString &key, const QString &value)
{
    m_settings->setValue(section + QLatin1Char('/') + key, value);
}

void SettingsStore::remove(const QString &section, const QString &key)
{
    m_settings->remove(section + QLatin1Char('/') + key);
}

void SettingsStore::sync()
{
    // Writes pending changes to storage now, rather than whenever QSettings would.
    m_settings->sync();
}

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}
