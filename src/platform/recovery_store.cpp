/*
 * Manages this process's session folder of recovery copies and takes over the sessions other runs
 * left behind. start() creates the private folders and a uniquely named session, then holds a lock
 * file in it. write(), remove() and contains() do nothing useful until that lock is held. finish()
 * deletes the session on a clean exit. claimOrphans() locks every other session whose lock can be
 * taken, lists its documents and keeps those locks in m_claimed until discardClaimed() deletes the
 * folders.
 */
#include "platform/recovery_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>

namespace {

// Owner-only read, write and search, mode 0700.
constexpr auto Private = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
const QString LockName = QStringLiteral("lock");

bool makePrivateFolder(const QString &path)
{
    // mkpath also succeeds when the folder already exists, so an existing folder has its
    // permissions reset too.
    return QDir().mkpath(path) && QFile::setPermissions(path, Private);
}

// A lock that only a running copy holds: without a stale time QLockFile would take over the lock
// of a copy that has simply been running for a while.
std::unique_ptr<QLockFile> lockOf(const QString &folder)
{
    auto lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + LockName);
    lock->setStaleLockTime(0);
    return lock;
}

bool writeAtomically(const QString &path, const QByteArray &data, QString *why)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // A short write or a failed commit leaves the previous file in place, because only commit()
    // replaces it.
    if (file.write(data) != data.size() || !file.commit()) {
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}

} // namespace

RecoveryStore::RecoveryStore(const QString &folder)
    : m_folder(folder.isEmpty() ? defaultFolder() : QDir::cleanPath(folder))
{
}

RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::defaultFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state + QStringLiteral("/Quillora/recovery"));
}

bool RecoveryStore::start(QString *why)
{
    // While a session is held, a repeated call changes nothing and reports success.
    if (m_lock)
        return true;
    // The parent is made private as well, for example ".../Quillora" for ".../Quillora/recovery".
    // Any folders above it that mkpath creates keep their default permissions.
    if (!makePrivateFolder(QFileInfo(m_folder).path()) || !makePrivateFolder(m_folder)) {
        if (why)
            *why = QStringLiteral("The folder \"%1\" cannot be made.").arg(m_folder);
        return false;
    }
    // The name is the process id followed by a random 32-bit value as eight hex digits. Two runs
    // that happen to get the same process id still differ.
    const QString name = QStringLiteral("%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const QString session = m_folder + QLatin1Char('/') + name;
    if (!makePrivateFolder(session)) {
        if (why)
            *why = QStringLiteral("The folder \"%1\" cannot be made.").arg(session);
        return false;
    }
    auto lock = lockOf(session);
    // tryLock(0) fails at once instead of waiting. The new folder is deleted so that no unlocked,
    // empty session is later taken for a crashed one.
    if (!lock->tryLock(0)) {
        if (why)
            *why = QStringLiteral("The folder \"%1\" cannot be locked.").arg(session);
        QDir(session).removeRecursively();
        return false;
    }
    // The session and lock are set only on success, and isStarted() depends on the lock.
    m_session = session;
    m_lock = std::move(lock);
    return true;
}

QString RecoveryStore::rtfPath(int key) const
{
    return m_session + QStringLiteral("/%1.rtf").arg(key);
}

QString RecoveryStore::recordPath(int key) const
{
    return m_session + QStringLiteral("/%1.json").arg(key);
}

bool RecoveryStore::write(int key, const QByteArray &rtf, const QString &originalPath, const QString &caption,
                          QString *why)
{
    if (!m_lock) {
        if (why)
            *why = QStringLiteral("No recovery folder.");
        return false;
    }
    const QJsonObject record{{QStringLiteral("path"), originalPath}, {QStringLiteral("caption"), caption}};
    // The record first: a copy of the text is listed only once it is there.
    return writeAtomically(recordPath(key), QJsonDocument(record).toJson(), why)
           && writeAtomically(rtfPath(key), rtf, why);
}

void RecoveryStore::remove(int key)
{
    if (!m_lock)
        return;
    QFile::remove(rtfPath(key));
    QFile::remove(recordPath(key));
}

bool RecoveryStore::contains(int key) const
{
    // A document counts as stored when its RTF copy exists, whether or not its record does.
    return m_lock && QFileInfo::exists(rtfPath(key));
}

void RecoveryStore::removeSession(const QString &folder, QLockFile &lock)
{
    const QDir dir(folder);
    // All files except the lock are deleted first, so the folder stays locked while it is emptied.
    // Only then is the lock released and the folder removed. rmdir fails if anything else, such as
    // a subfolder, remains.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name != LockName)
            QFile::remove(dir.filePath(name));
    lock.unlock(); // removes the lock file
    QDir().rmdir(folder);
}

void RecoveryStore::finish()
{
    if (!m_lock)
        return;
    removeSession(m_session, *m_lock);
    m_lock.reset();
    m_session.clear();
}

QList<RecoveryStore::Entry> RecoveryStore::claimOrphans()
{
    QList<Entry> entries;
    const QDir root(m_folder);
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = root.filePath(name);
        // This run's own session and sessions already claimed are skipped. A second call therefore
        // neither locks a folder twice nor lists its documents again.
        if (QDir::cleanPath(folder) == m_session
            || std::any_of(m_claimed.cbegin(), m_claimed.cend(),
                           [&](const Claimed &c) { return c.folder == folder; }))
            continue;
        auto lock = lockOf(folder);
        if (!lock->tryLock(0))
            continue; // a running copy holds it
        const QDir dir(folder);
        for (const QFileInfo &rtf : dir.entryInfoList({QStringLiteral("*.rtf")}, QDir::Files)) {
            Entry entry;
            entry.rtfFile = rtf.absoluteFilePath();
            entry.written = rtf.lastModified();
            // The record is matched by base name, so "3.rtf" pairs with "3.json". A missing or
            // unreadable record leaves both the path and the caption empty.
            QFile recordFile(dir.filePath(rtf.completeBaseName() + QStringLiteral(".json")));
            if (recordFile.open(QIODevice::ReadOnly)) {
                const QJsonObject record = QJsonDocument::fromJson(recordFile.readAll()).object();
                entry.originalPath = record.value(QStringLiteral("path")).toString();
                entry.caption = record.value(QStringLiteral("caption")).toString();
            }
            // The caption falls back in order: the record's caption, then the original path, then
            // "Untitled".
            if (entry.caption.isEmpty())
                entry.caption = entry.originalPath.isEmpty() ? QStringLiteral("Untitled")
                                                             : entry.originalPath;
            entries << entry;
        }
        // A folder is claimed even when it holds no .rtf file, so discardClaimed() removes it too.
        m_claimed.push_back({folder, std::move(lock)});
    }
    // The sort is stable, so copies with equal times keep the order in which their folders were
    // listed.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.written < b.written; });
    return entries;
}

void RecoveryStore::discardClaimed()
{
    // Each claimed folder is emptied and its lock released. Clearing the vector then destroys the
    // lock objects.
    for (Claimed &c : m_claimed)
        removeSession(c.folder, *c.lock);
    m_claimed.clear();
}
