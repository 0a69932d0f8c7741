#include "platform/files/trash.h"

#include "platform/files/file_name.h"
#include "platform/files/posix_file.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A trashed file keeps its name when it is free there, else takes the first
// free one of "name.2" to "name.100", else "name." and a random 64-bit
// number, which is free unless something other than names is wrong: after
// that many of those the trash cannot take the file.
constexpr int kNumberedNames = 100;
constexpr int kRandomNames = 16;

struct Trash
{
    QByteArray folder;   // holds files/ and info/
    QByteArray topLevel; // records' paths are relative to it; empty: absolute paths
};

// The user's data folder: $XDG_DATA_HOME, or ~/.local/share without it.
QByteArray dataHome()
{
    QByteArray data = qgetenv("XDG_DATA_HOME");
    if (data.startsWith('/'))
        return data;
    const QByteArray home = qgetenv("HOME");
    return home.startsWith('/') ? home + "/.local/share" : QByteArray();
}

// Makes the folder, and those above it, for the owner only where missing.
bool makeFolders(const QByteArray& path)
{
    for (qsizetype at = path.indexOf('/', 1); at != -1; at = path.indexOf('/', at + 1)) {
        if (::mkdir(path.left(at).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
}

// A folder of a trash on the given device, made when missing. In a trash
// shared by a volume's users a link or another user's folder is refused.
bool isUsableFolder(const QByteArray& path, dev_t device, bool shared)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        return false;
    if (S_ISLNK(info.st_mode) && !shared && ::stat(path.constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_dev == device && (!shared || info.st_uid == getuid());
}

bool isUsableTrash(const Trash& trash, dev_t device, bool shared)
{
    return isUsableFolder(trash.folder, device, shared) &&
           isUsableFolder(trash.folder + "/files", device, shared) &&
           isUsableFolder(trash.folder + "/info", device, shared);
}

// The topmost folder above folder on the same device: the device's mount point.
QByteArray topLevelOf(QByteArray folder, dev_t device)
{
    while (folder.size() > 1) {
        const qsizetype cut = folder.lastIndexOf('/');
        const QByteArray parent = cut == 0 ? QByteArray("/") : folder.left(cut);
        struct stat info;
        if (::stat(parent.constData(), &info) != 0 || info.st_dev != device)
            break;
        folder = parent;
    }
    return folder;
}

// The trash for a file on device, in the folder realFolder: the home trash
// when the user's data folder is on that device, else, at the top of the
// device, $top/.Trash/$uid below a sticky $top/.Trash that is no link, else
// $top/.Trash-$uid.
bool findTrash(const QByteArray& realFolder, dev_t device, Trash* trash)
{
    const QByteArray data = dataHome();
    struct stat info;
    if (!data.isEmpty() && makeFolders(data) && ::stat(data.constData(), &info) == 0 &&
        info.st_dev == device) {
        *trash = {data + "/Trash", {}};
        return isUsableTrash(*trash, device, false);
    }
    const QByteArray top = topLevelOf(realFolder, device);
    if (top == "/")
        return false; // no trash is made at the top of the system's own disk
    const QByteArray uid = QByteArray::number(qulonglong(getuid()));
    const QByteArray shared = top + "/.Trash";
    if (::lstat(shared.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        (info.st_mode & S_ISVTX) != 0) {
        *trash = {shared + '/' + uid, top};
        if (isUsableTrash(*trash, device, true))
            return true;
    }
    *trash = {top + "/.Trash-" + uid, top};
    return isUsableTrash(*trash, device, true);
}

// Writes the whole record and makes sure it reached the disk.
bool writeRecord(FileDescriptor& fd, const QByteArray& originalPath)
{
    const QByteArray record =
        "[Trash Info]\nPath=" + originalPath.toPercentEncoding("/") + "\nDeletionDate=" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toLatin1() +
        '\n';
    const bool written = WriteAll(fd.get(), record) && ::fsync(fd.get()) == 0;
    return fd.close() && written;
}

// Renames source to target unless something is there already (EEXIST).
int renameWithoutReplacing(const QByteArray& source, const QByteArray& target)
{
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return 0;
    if (errno != EINVAL)
        return errno;
    // A file system that cannot refuse to replace: look first.
    struct stat info;
    if (::lstat(target.constData(), &info) == 0)
        return EEXIST;
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

// The attempt-th name a file of this name is tried under, from 1.
QByteArray nameInTrash(const QByteArray& baseName, int attempt)
{
    if (attempt == 1)
        return baseName;
    if (attempt <= kNumberedNames)
        return baseName + '.' + QByteArray::number(attempt);
    return baseName + '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
}

// Records the file in the trash under a name of its own there, then moves it
// in. The record is made first and exclusively, so two deletions never share
// one; it is taken away again when the move fails.
bool moveInto(const Trash& trash, const QByteArray& path, const QByteArray& originalPath)
{
    const QByteArray baseName = path.mid(path.lastIndexOf('/') + 1);
    for (int attempt = 1; attempt <= kNumberedNames + kRandomNames; ++attempt) {
        const QByteArray name = nameInTrash(baseName, attempt);
        const QByteArray record = trash.folder + "/info/" + name + ".trashinfo";
        FileDescriptor fd(
            ::open(record.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.isOpen() && errno == EEXIST)
            continue;
        if (!fd.isOpen())
            return false;
        if (!writeRecord(fd, originalPath)) {
            ::unlink(record.constData());
            return false;
        }
        const int error = renameWithoutReplacing(path, trash.folder + "/files/" + name);
        if (error == 0)
            return true;
        ::unlink(record.constData());
        if (error != EEXIST) // else a file without a record holds the name
            return false;
    }
    return false;
}

} // namespace

TrashOutcome MoveToTrash(const QString& fileName)
{
    const QByteArray path = FileNameBytes(fileName);
    struct stat file;
    if (path.isEmpty() || ::lstat(path.constData(), &file) != 0)
        return TrashOutcome::NotFound;
    const qsizetype cut = path.lastIndexOf('/');
    const QByteArray folder = cut < 0    ? QByteArray(".")
                              : cut == 0 ? QByteArray("/")
                                         : path.left(cut);
    char resolved[PATH_MAX];
    if (!::realpath(folder.constData(), resolved))
        return TrashOutcome::NotFound;
    const QByteArray realFolder(resolved);
    const QByteArray original =
        (realFolder == "/" ? QByteArray() : realFolder) + '/' + path.mid(cut + 1);

    Trash trash;
    if (!findTrash(realFolder, file.st_dev, &trash))
        return TrashOutcome::NoTrash;
    // Records in a volume's trash name the file from the top of the volume,
    // so that they stay right wherever the volume is mounted next.
    const QByteArray recorded =
        trash.topLevel.isEmpty() ? original : original.mid(trash.topLevel.size() + 1);
    return moveInto(trash, path, recorded) ? TrashOutcome::Trashed : TrashOutcome::NoTrash;
}

} // namespace platform
