#pragma once

#include <QList>
#include <QString>

// The mounted volumes of the machine, as the folder tree shows them at its top level.
struct MountedVolume
{
    enum class Kind { Fixed, Removable, Optical };

    QString rootPath; // ends in "/"
    QString name; // the volume label; may be empty
    Kind kind = Kind::Fixed;
};

namespace MountedVolumes {

// The volumes mounted now: the root "/" first, then the others by path.
QList<MountedVolume> list();

// Optical by its file system or device name, removable when the kernel says its block device
// is, fixed otherwise.
MountedVolume::Kind classify(const QString &device, const QString &fileSystemType, bool removableDevice);

// Whether the block device `device` ("/dev/sdb1") sits on a removable disk, as the kernel's
// device tree under `sysRoot` tells (a partition answers for its disk).
bool isRemovableDevice(const QString &device, const QString &sysRoot = QStringLiteral("/sys"));

} // namespace MountedVolumes
