/*
 * Tests how mounted volumes are found and sorted into fixed, removable and optical kinds. classify
 * decides from the device path, file system type and removable flag; isRemovableDevice looks a
 * device up in a sys tree passed as its second argument, here one faked in a temporary folder;
 * list reads the machine's real mounts, so only its order and path form are checked.
 */
#include "platform/mounted_volumes.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

// Lets Kind serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(MountedVolume::Kind)

class MountedVolumesTest : public QObject
{
    Q_OBJECT

private:
    // Kept for the whole test object, so the fake sys tree built by the first call is reused by
    // later rows.
    QTemporaryDir m_dir;

    // A device tree as the kernel lays it out: /sys/class/block/<name> links into
    // /sys/devices, a partition's folder sits in its disk's, only disks say "removable".
    QString fakeSys()
    {
        const QString sys = m_dir.filePath(QStringLiteral("sys"));
        // Each disk gets a folder holding its removable flag, plus one subfolder per partition
        // with a "partition" file, and a link under class/block for the disk and for every
        // partition.
        const auto disk = [&](const QString &name, const char *removable, const QStringList &partitions) {
            const QString dev = sys + QStringLiteral("/devices/pci0/block/") + name;
            QDir().mkpath(dev);
            QFile r(dev + QStringLiteral("/removable"));
            r.open(QIODevice::WriteOnly);
            r.write(removable);
            QDir().mkpath(sys + QStringLiteral("/class/block"));
            QFile::link(dev, sys + QStringLiteral("/class/block/") + name);
            for (const QString &p : partitions) {
                QDir().mkpath(dev + QLatin1Char('/') + p);
                QFile part(dev + QLatin1Char('/') + p + QStringLiteral("/partition"));
                part.open(QIODevice::WriteOnly);
                part.write("1\n");
                QFile::link(dev + QLatin1Char('/') + p, sys + QStringLiteral("/class/block/") + p);
            }
        };
        // Each data row calls fakeSys; the check makes the tree get built only once.
        if (!QFileInfo::exists(sys)) {
            disk(QStringLiteral("sda"), "0\n", {QStringLiteral("sda1")});
            disk(QStringLiteral("sdb"), "1\n", {QStringLiteral("sdb1")});
            disk(QStringLiteral("mmcblk0"), "1\n", {QStringLiteral("mmcblk0p1")});
        }
        return sys;
    }

private slots:
    void classify_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("fsType");
        QTest::addColumn<bool>("removable");
        QTest::addColumn<MountedVolume::Kind>("kind");
        // An optical file system gives Optical whatever the device or removable flag, as with
        // /dev/loop3 and iso9660.
        QTest::newRow("CD by file system") << "/dev/loop3"
                                           << "iso9660" << false << MountedVolume::Kind::Optical;
        QTest::newRow("DVD by file system") << "/dev/sr1"
                                            << "UDF" << true << MountedVolume::Kind::Optical;
        // With no file system type, an sr device alone is enough for Optical.
        QTest::newRow("CD by device") << "/dev/sr0"
                                      << "" << false << MountedVolume::Kind::Optical;
        QTest::newRow("stick") << "/dev/sdb1"
                               << "vfat" << true << MountedVolume::Kind::Removable;
        QTest::newRow("disk") << "/dev/sda1"
                              << "ext4" << false << MountedVolume::Kind::Fixed;
        // A source that is no device path, like tmpfs, falls back to Fixed.
        QTest::newRow("no device") << "tmpfs"
                                   << "tmpfs" << false << MountedVolume::Kind::Fixed;
    }
    void classify()
    {
        QFETCH(QString, device);
        QFETCH(QString, fsType);
        QFETCH(bool, removable);
        QFETCH(MountedVolume::Kind, kind);
        QCOMPARE(MountedVolumes::classify(device, fsType, removable), kind);
    }

    void removableDevice_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("removable");
        QTest::newRow("fixed disk") << "/dev/sda" << false;
        // A partition has no removable file of its own, so sda1 has to take the flag of its disk,
        // sda, which holds "0".
        QTest::newRow("partition of a fixed disk") << "/dev/sda1" << false;
        QTest::newRow("removable disk") << "/dev/sdb" << true;
        QTest::newRow("partition of a removable disk") << "/dev/sdb1" << true;
        QTest::newRow("card partition") << "/dev/mmcblk0p1" << true;
        // sdz1 has no entry in the fake tree and counts as not removable.
        QTest::newRow("unknown device") << "/dev/sdz1" << false;
        QTest::newRow("not a device") << "tmpfs" << false;
    }
    void removableDevice()
    {
        QFETCH(QString, device);
        QFETCH(bool, removable);
        QCOMPARE(MountedVolumes::isRemovableDevice(device, fakeSys()), removable);
    }

    // Counts and types depend on the machine; the root comes first and paths end in "/".
    void listStartsAtTheRoot()
    {
        const QList<MountedVolume> volumes = MountedVolumes::list();
        QVERIFY(!volumes.isEmpty());
        QCOMPARE(volumes.first().rootPath, QStringLiteral("/"));
        QStringList roots;
        for (const MountedVolume &v : volumes) {
            QVERIFY2(v.rootPath.endsWith(QLatin1Char('/')), qPrintable(v.rootPath));
            roots << v.rootPath;
        }
        // After the root, the remaining roots must come in sorted order: they are compared with a
        // sorted copy of themselves.
        QStringList sorted = roots.mid(1);
        sorted.sort();
        QCOMPARE(roots.mid(1), sorted);
    }
};

QTEST_MAIN(MountedVolumesTest)
#include "tst_mounted_volumes.moc"
