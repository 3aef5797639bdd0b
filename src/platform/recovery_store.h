#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class QLockFile;

// Copies of modified documents, written while the program runs so that a crash loses no more
// than the last few seconds of work. Every running copy of the program keeps a session folder of
// its own inside the recovery folder, guarded by a lock file it holds while it runs; a session
// whose lock no running copy holds was left behind by a crash, and its documents can be
// recovered. Per document the session holds "<key>.rtf" and "<key>.json" (the document's path
// and caption). Folders are private to the user (0700), files written atomically.
class RecoveryStore
{
public:
    // One document a crashed copy left behind.
    struct Entry
    {
        QString rtfFile; // the copy of the text
        QString originalPath; // the document's file; empty when it had none
        QString caption; // as its window showed it
        QDateTime written;
    };

    // `folder` holds the sessions; defaultFolder() when empty.
    explicit RecoveryStore(const QString &folder = QString());
    // Lets go of the locks and keeps the files: what a crash leaves, apart from the lock files.
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore &) = delete;
    RecoveryStore &operator=(const RecoveryStore &) = delete;

    // $XDG_STATE_HOME/Quillora/recovery, or ~/.local/state/Quillora/recovery when that is unset
    // or not an absolute path.
    static QString defaultFolder();

    QString folder() const { return m_folder; }
    // Makes the folders and takes this copy's session; false, with the reason, when it cannot.
    bool start(QString *why = nullptr);
    bool isStarted() const { return bool(m_lock); }
    QString sessionFolder() const { return m_session; }

    // Writes the copy of document `key` and its record, each through a temporary file renamed
    // over the last one.
    bool write(int key, const QByteArray &rtf, const QString &originalPath, const QString &caption,
               QString *why = nullptr);
    void remove(int key);
    bool contains(int key) const;
    // A clean exit: the session's files and folder go, and its lock.
    void finish();

    // Takes over every session that no running copy holds (their locks stay with this object
    // until discardClaimed()) and returns their documents, oldest copy first.
    QList<Entry> claimOrphans();
    // Deletes the sessions claimOrphans() took over.
    void discardClaimed();

private:
    struct Claimed
    {
        QString folder;
        std::unique_ptr<QLockFile> lock;
    };

    QString rtfPath(int key) const;
    QString recordPath(int key) const;
    static void removeSession(const QString &folder, QLockFile &lock);

    QString m_folder;
    QString m_session;
    std::unique_ptr<QLockFile> m_lock;
    std::vector<Claimed> m_claimed;
};
