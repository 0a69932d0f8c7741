#include "platform/widgets/drive_list_box.h"

#include "platform/files/folder_reading.h"
#include "platform/files/mount_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

bool IsSameOrInside(const QString& path, const QString& folder)
{
    if (folder == QLatin1String("/"))
        return path.startsWith(folder);
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

bool HoldsUserFiles(const QByteArray& fileSystemType, const QString& rootPath)
{
    static const QByteArrayList kSystemTypes = {
        "autofs", "binfmt_misc", "bpf",        "cgroup",     "cgroup2",   "configfs", "debugfs",
        "devpts", "devtmpfs",    "efivarfs",   "fusectl",    "hugetlbfs", "mqueue",   "nsfs",
        "proc",   "pstore",      "rpc_pipefs", "securityfs", "selinuxfs", "sysfs",    "tracefs",
    };
    if (kSystemTypes.contains(fileSystemType))
        return false;
    // Removable media may be mounted under /run/media; anything else mounted
    // under these holds the system's runtime state, not the user's files.
    if (IsSameOrInside(rootPath, QStringLiteral("/run/media")))
        return true;
    for (const char* systemFolder : {"/dev", "/proc", "/run", "/sys", "/var/run", "/var/lock"}) {
        if (IsSameOrInside(rootPath, QLatin1String(systemFolder)))
            return false;
    }
    return true;
}

DriveListBox::DriveListBox(QWidget* parent, DriveProbe::Question question)
    : QComboBox(parent), m_probe(std::move(question))
{
    fill();
    setDrive(QDir::currentPath());
    connect(this, &QComboBox::activated, this, &DriveListBox::change);
}

void DriveListBox::fill()
{
    clear();
    QStringList roots;
    QList<MountEntry> drives;
    for (const MountEntry& mount : ReadMountTable()) {
        if (HoldsUserFiles(mount.type, mount.root) && !roots.contains(mount.root)) {
            roots << mount.root;
            drives << mount;
        }
    }
    // Only drives that answer in time are listed; a single file mounted over
    // another (as containers do) is no drive either.
    const QStringList ready = m_probe.readyOf(roots);
    const QHash<QString, QString> labels = VolumeLabels();
    for (const MountEntry& drive : drives) {
        if (!ready.contains(drive.root))
            continue;
        // Only devices have labels; a share's name must not be looked up as
        // a path relative to the current folder, which may hang itself.
        const QString label =
            drive.source.startsWith("/dev/")
                ? labels.value(QFileInfo(QFile::decodeName(drive.source)).canonicalFilePath())
                : QString();
        addItem(label.isEmpty() ? drive.root : QStringLiteral("%1  [%2]").arg(drive.root, label),
                drive.root);
    }
}

void DriveListBox::showPopup()
{
    const QString current = drive();
    fill();
    setCurrentIndex(indexHolding(current));
    QComboBox::showPopup();
}

QString DriveListBox::drive() const
{
    return currentData().toString();
}

QString DriveListBox::folder() const
{
    return m_lastFolder.value(drive(), drive());
}

void DriveListBox::setDrive(const QString& path)
{
    const QString folder = AbsoluteFolder(path);
    const int index = indexHolding(folder);
    if (index < 0)
        return;
    setCurrentIndex(index);
    m_lastFolder.insert(drive(), folder);
}

int DriveListBox::indexHolding(const QString& path) const
{
    // Mounts nest: the drive is the one with the longest root that holds path.
    int found = -1;
    qsizetype foundLength = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemData(i).toString();
        if (IsSameOrInside(path, root) && root.size() > foundLength) {
            found = i;
            foundLength = root.size();
        }
    }
    return found;
}

} // namespace platform
