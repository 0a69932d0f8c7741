/*
 * Lists the mounted volumes that are valid and ready, each item holding its root path as both text
 * and data. It selects the volume holding the current folder and raises change() only on the
 * user's activation.
 */
#include "platform/drive_list_box.h"

#include <QDir>
#include <QStorageInfo>

namespace platform {

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent)
{
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            addItem(volume.rootPath(), volume.rootPath());
    }
    setDrive(QDir::currentPath());
    connect(this, &QComboBox::activated, this, &DriveListBox::change);
}

QString DriveListBox::drive() const { return currentData().toString(); }

void DriveListBox::setDrive(const QString& path)
{
    const int index = findData(QStorageInfo(path).rootPath());
    if (index >= 0)
        setCurrentIndex(index);
}

} // namespace platform
