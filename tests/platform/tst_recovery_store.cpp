// The recovery store on real folders: private folders, atomic copies with their records, and
// which sessions count as left behind: one whose program was killed, never one whose program
// still runs (another process of this test holds it) or that another store has claimed.

#include "platform/recovery_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

int mode(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The child: a program that keeps a session with one copy until it is killed.
int holdSession(const QString &folder)
{
    RecoveryStore store(folder);
    if (!store.start()
        || !store.write(7, "{\\rtf1 held}", QStringLiteral("/docs/held.rtf"),
                        QStringLiteral("/docs/held.rtf")))
        return 1;
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace

class TestRecoveryStore : public QObject
{
    Q_OBJECT

private slots:
    void defaultFolderFollowsXdgState();
    void foldersArePrivate();
    void writeRemoveAndFinish();
    void leftBehindSessionsAreClaimedOnce();
    void runningProgramKeepsItsSession();
};

void TestRecoveryStore::defaultFolderFollowsXdgState()
{
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/somewhere/state");
    QCOMPARE(RecoveryStore::defaultFolder(), QStringLiteral("/somewhere/state/Quillora/recovery"));
    qputenv("XDG_STATE_HOME", "relative/state"); // not absolute: ignored
    QCOMPARE(RecoveryStore::defaultFolder(),
             QDir::homePath() + QStringLiteral("/.local/state/Quillora/recovery"));
    qunsetenv("XDG_STATE_HOME");
    QCOMPARE(RecoveryStore::defaultFolder(),
             QDir::homePath() + QStringLiteral("/.local/state/Quillora/recovery"));
    qputenv("XDG_STATE_HOME", saved);
}

void TestRecoveryStore::foldersArePrivate()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Quillora/recovery"));
    RecoveryStore store(folder);
    QVERIFY(store.start());
    QCOMPARE(mode(dir.filePath(QStringLiteral("Quillora"))), 0700);
    QCOMPARE(mode(folder), 0700);
    QCOMPARE(mode(store.sessionFolder()), 0700);
    QVERIFY(store.sessionFolder().startsWith(folder + QLatin1Char('/')));
    QVERIFY(store.write(1, "{\\rtf1 x}", QString(), QStringLiteral("Untitled:1")));
    QCOMPARE(mode(store.sessionFolder() + QStringLiteral("/1.rtf")), 0600);

    // A folder that cannot be made (a file stands in its place) is a failure, not a crash.
    QFile blocker(dir.filePath(QStringLiteral("blocked")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RecoveryStore blocked(dir.filePath(QStringLiteral("blocked/recovery")));
    QString why;
    QVERIFY(!blocked.start(&why));
    QVERIFY(!why.isEmpty());
    QVERIFY(!blocked.write(1, "x", QString(), QString()));
}

void TestRecoveryStore::writeRemoveAndFinish()
{
    QTemporaryDir dir;
    RecoveryStore store(dir.filePath(QStringLiteral("recovery")));
    QVERIFY(store.start());
    const QString session = store.sessionFolder();
    QVERIFY(store.write(3, "{\\rtf1 first}", QStringLiteral("/docs/a.rtf"), QStringLiteral("/docs/a.rtf")));
    QVERIFY(store.write(3, "{\\rtf1 second}", QStringLiteral("/docs/a.rtf"), QStringLiteral("/docs/a.rtf")));
    QVERIFY(store.write(4, "{\\rtf1 other}", QString(), QStringLiteral("Untitled:4")));
    QCOMPARE(contents(session + QStringLiteral("/3.rtf")), QByteArray("{\\rtf1 second}"));
    const QJsonObject record =
        QJsonDocument::fromJson(contents(session + QStringLiteral("/4.json"))).object();
    QCOMPARE(record.value(QStringLiteral("caption")).toString(), QStringLiteral("Untitled:4"));
    QCOMPARE(record.value(QStringLiteral("path")).toString(), QString());
    // Written through a temporary file: nothing else is left in the folder.
    QCOMPARE(QDir(session).entryList(QDir::Files),
             (QStringList{"3.json", "3.rtf", "4.json", "4.rtf", "lock"}));

    store.remove(3);
    QVERIFY(!store.contains(3));
    QVERIFY(!QFile::exists(session + QStringLiteral("/3.json")));
    QVERIFY(store.contains(4));

    store.finish();
    QVERIFY(!QDir(session).exists());
    QVERIFY(QDir(dir.filePath(QStringLiteral("recovery"))).isEmpty());
}

void TestRecoveryStore::leftBehindSessionsAreClaimedOnce()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("recovery"));
    QString crashedSession;
    {
        // A run that ends without finishing: its lock goes, its copies stay.
        RecoveryStore crashed(folder);
        QVERIFY(crashed.start());
        crashedSession = crashed.sessionFolder();
        QVERIFY(
            crashed.write(2, "{\\rtf1 two}", QStringLiteral("/docs/b.rtf"), QStringLiteral("/docs/b.rtf")));
        QVERIFY(crashed.write(5, "{\\rtf1 five}", QString(), QStringLiteral("Untitled:5")));
    }
    RecoveryStore first(folder);
    QVERIFY(first.start());
    const QList<RecoveryStore::Entry> entries = first.claimOrphans();
    QCOMPARE(entries.size(), 2);
    QStringList captions;
    for (const RecoveryStore::Entry &e : entries) {
        captions << e.caption;
        if (e.caption == QLatin1String("/docs/b.rtf")) {
            QCOMPARE(e.originalPath, QStringLiteral("/docs/b.rtf"));
            QCOMPARE(contents(e.rtfFile), QByteArray("{\\rtf1 two}"));
        } else {
            QCOMPARE(e.originalPath, QString());
        }
    }
    captions.sort();
    QCOMPARE(captions, (QStringList{"/docs/b.rtf", "Untitled:5"}));

    // While one store holds them, another (a second copy starting) sees nothing to recover, and
    // neither store counts its own session.
    RecoveryStore second(folder);
    QVERIFY(second.start());
    QVERIFY(second.claimOrphans().isEmpty());
    QVERIFY(first.claimOrphans().isEmpty());

    first.discardClaimed();
    QVERIFY(!QDir(crashedSession).exists());
    QVERIFY(QDir(first.sessionFolder()).exists());
    QVERIFY(QDir(second.sessionFolder()).exists());
}

void TestRecoveryStore::runningProgramKeepsItsSession()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("recovery"));
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), folder});
    QVERIFY(child.waitForStarted());
    QByteArray said;
    QTRY_VERIFY2_WITH_TIMEOUT((said += child.readAll()).contains("ready"), said.constData(), 20000);

    RecoveryStore store(folder);
    QVERIFY(store.start());
    QVERIFY(store.claimOrphans().isEmpty()); // the child still runs

    child.kill(); // SIGKILL: the lock file stays behind, naming a process that is gone
    QVERIFY(child.waitForFinished());
    const QList<RecoveryStore::Entry> entries = store.claimOrphans();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().caption, QStringLiteral("/docs/held.rtf"));
    QCOMPARE(contents(entries.first().rtfFile), QByteArray("{\\rtf1 held}"));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--hold") == 0)
        return holdSession(QString::fromLocal8Bit(argv[2]));
    TestRecoveryStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recovery_store.moc"
