#include "platform/files/folder_reading.h"

#include "platform/files/file_name.h"

#include <QByteArray>
#include <QDir>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

enum class EntryKind
{
    Other, // also a dangling link
    Folder,
    RegularFile,
};

// Follows links, so a link counts as what it points to; only links and
// entries whose type the folder does not tell cost a stat call.
EntryKind KindOf(int folderFd, const char* name, unsigned char type)
{
    if (type == DT_DIR)
        return EntryKind::Folder;
    if (type == DT_REG)
        return EntryKind::RegularFile;
    if (type != DT_LNK && type != DT_UNKNOWN)
        return EntryKind::Other;
    struct stat info;
    if (fstatat(folderFd, name, &info, 0) != 0)
        return EntryKind::Other;
    if (S_ISDIR(info.st_mode))
        return EntryKind::Folder;
    return S_ISREG(info.st_mode) ? EntryKind::RegularFile : EntryKind::Other;
}

// Names gathered while a folder is read, for NameList::appendFileNames.
struct GatheredNames
{
    QByteArray bytes;
    std::vector<qsizetype> ends;

    void add(const char* name)
    {
        bytes.append(name);
        ends.push_back(bytes.size());
    }
};

// A folder that could not be listed in full: sentence names the folder as %1
// and the system's reason as %2.
FolderEntries Unreadable(const QString& sentence, const QString& folder, int error)
{
    FolderEntries result;
    result.error =
        sentence.arg(ShownFileName(QDir::toNativeSeparators(folder)), qt_error_string(error));
    return result;
}

} // namespace

QString AbsoluteFolder(const QString& path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

FolderEntries ReadFolder(const QString& folder, const std::stop_token& stop)
{
    DIR* stream = opendir(FileNameBytes(folder).constData());
    if (!stream)
        return Unreadable(QStringLiteral("Cannot open the folder \"%1\": %2."), folder, errno);
    FolderEntries result;
    const int folderFd = dirfd(stream);
    clock_gettime(CLOCK_REALTIME, &result.stamp.readAt);
    if (fstat(folderFd, &result.stamp.status) != 0)
        result.stamp.status = {};
    GatheredNames folders;
    GatheredNames files;
    int readError = 0;
    for (;;) {
        if (stop.stop_requested()) {
            readError = ECANCELED;
            break;
        }
        // readdir tells its end from an error only by errno.
        errno = 0;
        const dirent* entry = readdir(stream);
        if (!entry) {
            readError = errno;
            break;
        }
        if (entry->d_name[0] == '.')
            continue; // hidden, and the "." and ".." entries
        switch (KindOf(folderFd, entry->d_name, entry->d_type)) {
        case EntryKind::Folder:
            folders.add(entry->d_name);
            break;
        case EntryKind::RegularFile:
            files.add(entry->d_name);
            break;
        case EntryKind::Other:
            break;
        }
    }
    closedir(stream);
    if (readError != 0) // a partial listing would pass for the whole folder
        return Unreadable(QStringLiteral("Cannot read the folder \"%1\": %2."), folder, readError);
    result.folders.appendFileNames(folders.bytes, folders.ends);
    result.files.appendFileNames(files.bytes, files.ends);
    result.folders.sortByName();
    result.files.sortByName();
    result.readable = true;
    return result;
}

bool FolderUnchangedSince(const QString& folder, const FolderStamp& stamp)
{
    // Far more than the coarse clock's tick, which file systems stamp with.
    constexpr time_t MarginSeconds = 1;
    const struct stat& then = stamp.status;
    struct stat now;
    return then.st_ino != 0 && ::stat(FileNameBytes(folder).constData(), &now) == 0 &&
           now.st_dev == then.st_dev && now.st_ino == then.st_ino &&
           now.st_mtim.tv_sec == then.st_mtim.tv_sec &&
           now.st_mtim.tv_nsec == then.st_mtim.tv_nsec &&
           now.st_ctim.tv_sec == then.st_ctim.tv_sec &&
           now.st_ctim.tv_nsec == then.st_ctim.tv_nsec &&
           then.st_mtim.tv_sec + MarginSeconds < stamp.readAt.tv_sec &&
           then.st_ctim.tv_sec + MarginSeconds < stamp.readAt.tv_sec;
}

bool SetCurrentFolder(const QString& folder)
{
    return ::chdir(FileNameBytes(folder).constData()) == 0;
}

} // namespace platform
