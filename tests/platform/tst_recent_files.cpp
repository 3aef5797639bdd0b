// The recent files: newest first, no repeats, nine at most, kept in the settings file under
// RecentFiles/File1..File9, and the texts the File menu shows for them.

#include "platform/recent_files.h"
#include "platform/settings_store.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestRecentFiles : public QObject
{
    Q_OBJECT

private slots:
    void order_data();
    void order();
    void keptInTheSettingsFile();
    void removeAndClear();
    void menuTexts_data();
    void menuTexts();
};

// Adding a path that is already listed moves it to the top instead of adding it twice. With eleven
// added, only the newest nine are kept, so /f1 and /f2 drop off.
void TestRecentFiles::order_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("newest first") << QStringList{"/a", "/b", "/c"} << QStringList{"/c", "/b", "/a"};
    QTest::newRow("again moves to the top")
        << QStringList{"/a", "/b", "/c", "/a"} << QStringList{"/a", "/c", "/b"};
    QStringList eleven;
    for (int i = 1; i <= 11; ++i)
        eleven << QStringLiteral("/f%1").arg(i);
    QTest::newRow("nine at most") << eleven << QStringList{"/f11", "/f10", "/f9", "/f8", "/f7",
                                                           "/f6",  "/f5",  "/f4", "/f3"};
    QTest::newRow("a relative path is made absolute")
        << QStringList{"x.rtf"} << QStringList{QDir::currentPath() + QStringLiteral("/x.rtf")};
}

// Each row starts from a settings file in its own new temporary folder, so rows never see each
// other's paths.
void TestRecentFiles::order()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath(QStringLiteral("q.conf")));
    RecentFiles recent(settings);
    for (const QString &path : added)
        recent.add(path);
    QCOMPARE(recent.paths(), expected);
}

// The inner block ends the store and the list before QSettings reads the file, so the checks see
// only what they left there.
void TestRecentFiles::keptInTheSettingsFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("q.conf"));
    {
        SettingsStore settings(file);
        RecentFiles recent(settings);
        recent.add(QStringLiteral("/docs/one.rtf"));
        recent.add(QStringLiteral("/docs/two.rtf"));
    }
    QSettings reader(file, QSettings::IniFormat);
    // File1 holds the newest path; with two paths there is no File3.
    QCOMPARE(reader.value(QStringLiteral("RecentFiles/File1")).toString(), QStringLiteral("/docs/two.rtf"));
    QCOMPARE(reader.value(QStringLiteral("RecentFiles/File2")).toString(), QStringLiteral("/docs/one.rtf"));
    QVERIFY(!reader.contains(QStringLiteral("RecentFiles/File3")));

    // Another store over the same file (the next start of the program) reads them back.
    SettingsStore again(file);
    QCOMPARE(RecentFiles(again).paths(), (QStringList{"/docs/two.rtf", "/docs/one.rtf"}));
}

void TestRecentFiles::removeAndClear()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("q.conf"));
    SettingsStore settings(file);
    RecentFiles recent(settings);
    QSignalSpy changed(&recent, &RecentFiles::changed);
    for (const char *p : {"/a", "/b", "/c"})
        recent.add(QString::fromLatin1(p));
    recent.remove(QStringLiteral("/b"));
    QCOMPARE(recent.paths(), (QStringList{"/c", "/a"}));
    // Two paths are left, and the file keeps no File3 key from when there were three.
    QVERIFY(!QSettings(file, QSettings::IniFormat).contains(QStringLiteral("RecentFiles/File3")));
    recent.remove(QStringLiteral("/not listed"));
    // The spy has counted three adds and the one remove that took something out, so removing an
    // unlisted path must emit nothing.
    QCOMPARE(changed.count(), 4);
    recent.clear();
    QVERIFY(recent.paths().isEmpty());
    // clear also takes the paths out of the file, so not even File1 is left.
    QVERIFY(!QSettings(file, QSettings::IniFormat).contains(QStringLiteral("RecentFiles/File1")));
}

// Each text starts with &N, N being the place in the list, so the number is the menu's key. An &
// in a name is doubled so that it shows as itself. When two paths share a name, both show their
// whole path, while a name found once shows alone.
void TestRecentFiles::menuTexts_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("numbered names") << QStringList{"/d/one.rtf", "/d/two.txt"}
                                    << QStringList{"&1 one.rtf", "&2 two.txt"};
    QTest::newRow("an ampersand stays an ampersand")
        << QStringList{"/d/Tom & Jerry.rtf"} << QStringList{"&1 Tom && Jerry.rtf"};
    QTest::newRow("the same name in two folders shows the paths")
        << QStringList{"/a/letter.rtf", "/b/letter.rtf", "/b/other.rtf"}
        << QStringList{"&1 /a/letter.rtf", "&2 /b/letter.rtf", "&3 other.rtf"};
}

void TestRecentFiles::menuTexts()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, texts);
    QCOMPARE(RecentFiles::menuTexts(paths), texts);
}

QTEST_APPLESS_MAIN(TestRecentFiles)
#include "tst_recent_files.moc"
