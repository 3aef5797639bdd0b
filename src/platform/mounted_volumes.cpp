/*
 * Builds the folder tree's list of mounted volumes from QStorageInfo. Each valid volume gets a
 * root path ending in "/", its label, and a kind. The kind comes from classify, which looks at the
 * file system type and device name, and from isRemovableDevice, which reads the kernel's block
 * tree. list then puts "/" first and the rest in path order.
 */
#include "platform/mounted_volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

namespace MountedVolumes {

MountedVolume::Kind classify(const QString &device, const QString &fileSystemType, bool removableDevice)
{
    const QString fs = fileSystemType.toLower();
    // Only the device's last path part is tested, so "/dev/sr0" gives "sr0" and counts as optical
    // whatever its file system; optical wins over the removable flag.
    const QString dev = QFileInfo(device).fileName();
    if (fs == QLatin1String("iso9660") || fs == QLatin1String("udf") || dev.startsWith(QLatin1String("sr"))
        || dev.startsWith(QLatin1String("cdrom")))
        return MountedVolume::Kind::Optical;
    return removableDevice ? MountedVolume::Kind::Removable : MountedVolume::Kind::Fixed;
}

bool isRemovableDevice(const QString &device, const QString &sysRoot)
{
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    // /sys/class/block/<name> links to the device's folder; a partition's folder sits inside
    // its disk's and has a "partition" file, and only the disk has "removable".
    QString dir = QFileInfo(sysRoot + QLatin1String("/class/block/") + QFileInfo(device).fileName())
                      .canonicalFilePath();
    // canonicalFilePath is empty when no entry exists for that name under the block folder.
    if (dir.isEmpty())
        return false;
    // For /dev/sdb1 the resolved folder ends in .../sdb/sdb1, whose "partition" file sends the
    // lookup up to .../sdb, where "removable" lives.
    if (QFileInfo::exists(dir + QLatin1String("/partition")))
        dir = QFileInfo(dir).path();
    QFile flag(dir + QLatin1String("/removable"));
    // A missing or unreadable flag file counts as not removable.
    return flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1";
}

QList<MountedVolume> list()
{
    QList<MountedVolume> volumes;
    for (const QStorageInfo &s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid())
            continue;
        MountedVolume v;
        v.rootPath = s.rootPath();
        if (!v.rootPath.endsWith(QLatin1Char('/')))
            v.rootPath += QLatin1Char('/');
        v.name = s.name();
        const QString device = QString::fromLocal8Bit(s.device());
        v.kind = classify(device, QString::fromLatin1(s.fileSystemType()), isRemovableDevice(device));
        volumes.append(v);
    }
    // The stable sort keeps equal paths in QStorageInfo's order; "/" sorts before every other
    // path, and the rest compare as strings, so "/home/" precedes "/media/".
    std::stable_sort(volumes.begin(), volumes.end(), [](const MountedVolume &a, const MountedVolume &b) {
        const bool aRoot = a.rootPath == QLatin1String("/"), bRoot = b.rootPath == QLatin1String("/");
        if (aRoot != bRoot)
            return aRoot;
        return a.rootPath < b.rootPath;
    });
    return volumes;
}

} // namespace MountedVolumes
