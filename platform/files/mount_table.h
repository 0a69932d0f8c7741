#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

namespace platform {

// One mounted file system, as the kernel's mount table lists it.
struct MountEntry
{
    QString root;      // where it is mounted
    QByteArray type;   // its file-system type: ext4, nfs, tmpfs ...
    QByteArray source; // what is mounted: a device such as /dev/sdb1, a share ...
};

// The mounts listed in the text of a mountinfo file, in their order. Lines
// that are not well-formed are left out; mount points have the kernel's
// octal escapes (\040 for a blank ...) undone.
QList<MountEntry> ParseMountInfo(QByteArrayView text);

// This process's mount table, read from the kernel without touching any
// mounted file system, so that a mount whose server is gone cannot block
// it. Empty when the table cannot be read.
QList<MountEntry> ReadMountTable();

// Volume labels by device path (/dev/sdb1 -> "STICK"), from the links the
// system keeps under /dev/disk/by-label.
QHash<QString, QString> VolumeLabels();

} // namespace platform
