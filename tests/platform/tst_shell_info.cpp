// The shell services: size texts, file titles, reading and writing whole files with the reason of
// a failure in words, and the file dialog's filters.

#include "platform/file_dialog.h"
#include "platform/shell_info.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestShellInfo : public QObject
{
    Q_OBJECT

private slots:
    void byteSizeText_data();
    void byteSizeText();
    void fileTitle_data();
    void fileTitle();
    void tempFolderEndsInSlash();
    void readFileNamesTheReason_data();
    void readFileNamesTheReason();
    void writeFileReplacesWholeOrNotAtAll();
    void dialogFilters_data();
    void dialogFilters();
};

// 532 stays in bytes. 1331 / 1024 is 1.2998, shown as 1.29. 2306868 / 1048576 is 2.2000008, shown
// as 2.20, while 2306867 gives 2.1999998, shown as 2.19, so the second decimal is cut and never
// rounded up.
void TestShellInfo::byteSizeText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("bytes") << qint64(532) << "532 bytes";
    QTest::newRow("zero") << qint64(0) << "0 bytes";
    QTest::newRow("kilobytes") << qint64(1331) << "1.29 KB";
    QTest::newRow("megabytes") << qint64(2306868) << "2.20 MB";
    QTest::newRow("never rounded up") << qint64(2306867) << "2.19 MB";
}

void TestShellInfo::byteSizeText()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(ShellInfo::formatByteSize(bytes), text);
}

// The title is what follows the last slash, so a path ending in a slash and an empty path both
// give an empty title.
void TestShellInfo::fileTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("path") << "/home/u/doc.rtf"
                          << "doc.rtf";
    QTest::newRow("bare name") << "doc.rtf"
                               << "doc.rtf";
    QTest::newRow("folder") << "/home/u/"
                            << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestShellInfo::fileTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ShellInfo::fileTitle(path), title);
}

// The slash at the end lets a file name be added straight on.
void TestShellInfo::tempFolderEndsInSlash()
{
    const QString t = ShellInfo::tempFolder();
    QVERIFY(t.endsWith(QLatin1Char('/')));
    QVERIFY(QDir(t).exists());
}

void TestShellInfo::readFileNamesTheReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing.rtf"
                             << "The file does not exist.";
    QTest::newRow("folder") << "folder"
                            << "It is a folder, not a file.";
    QTest::newRow("unreadable") << "locked.rtf"
                                << "Permission denied";
}

// Every row builds the same folder, holding a subfolder and a file with all permissions removed,
// and reads the row's name in it.
void TestShellInfo::readFileNamesTheReason()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    const QString locked = dir.filePath(QStringLiteral("locked.rtf"));
    QFile f(locked);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    QVERIFY(f.setPermissions(QFileDevice::Permissions()));
    // If the file still opens, as it does for root, the denied case cannot happen and the row is
    // skipped.
    if (name == QLatin1String("locked.rtf") && QFile(locked).open(QIODevice::ReadOnly))
        QSKIP("running as a user whom file permissions do not stop (root)");

    QByteArray data("left alone");
    QString why;
    QVERIFY(!ShellInfo::readFile(dir.filePath(name), &data, &why));
    QCOMPARE(why, reason);
    // A failed read leaves the buffer as it was.
    QCOMPARE(data, QByteArray("left alone"));
}

void TestShellInfo::writeFileReplacesWholeOrNotAtAll()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.rtf"));
    QString why;
    QVERIFY(ShellInfo::writeFile(path, "first", &why));
    QVERIFY(ShellInfo::writeFile(path, "second", &why));
    QByteArray back;
    QVERIFY(ShellInfo::readFile(path, &back, &why));
    // The second write replaces the first whole: the read gives second alone.
    QCOMPARE(back, QByteArray("second"));

    // Into a folder that does not exist: the reason comes back and nothing is left behind.
    QVERIFY(!ShellInfo::writeFile(dir.filePath(QStringLiteral("no/such/doc.rtf")), "x", &why));
    QVERIFY(!why.isEmpty());
    // Writing to the folder's own path gives the same reason readFile gives for a folder.
    QVERIFY(!ShellInfo::writeFile(dir.path(), "x", &why));
    QCOMPARE(why, QStringLiteral("It is a folder, not a file."));
    // Neither failed write left a file behind: doc.rtf is the only one in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("doc.rtf")});
}

// A filter string alternates a description and its patterns, split at |. The *.* pattern becomes
// *. A description without patterns in brackets gets them added, with ; turned into spaces. A
// trailing description with no patterns is dropped, and an empty string gives no filters.
void TestShellInfo::dialogFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("qt");
    QTest::newRow("two") << "RTF Files (*.rtf)|*.rtf|All files (*.*)|*.*"
                         << QStringList{"RTF Files (*.rtf)", "All files (*)"};
    QTest::newRow("description without patterns")
        << "Text files|*.txt;*.text" << QStringList{"Text files (*.txt *.text)"};
    QTest::newRow("odd part left out")
        << "Text files (*.txt)|*.txt|Dangling" << QStringList{"Text files (*.txt)"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestShellInfo::dialogFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, qt);
    QCOMPARE(FileDialog::toQtFilters(filter), qt);
}

QTEST_MAIN(TestShellInfo)
#include "tst_shell_info.moc"
