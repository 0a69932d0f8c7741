#include "platform/files/folder_reading.h"

#include "platform/files/file_name.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Follows links, so a link counts as what it points to and a dangling link
// as nothing.
bool IsOfKind(int folderFd, const char* name, unsigned char type, EntryKind kind)
{
    if (type != DT_LNK && type != DT_UNKNOWN)
        return type == (kind == EntryKind::Folder ? DT_DIR : DT_REG);
    struct stat info;
    if (fstatat(folderFd, name, &info, 0) != 0)
        return false;
    return kind == EntryKind::Folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
}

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

FolderEntries ReadFolder(const QString& folder, EntryKind kind,
                         const std::function<bool(QStringView)>& wanted)
{
    DIR* stream = opendir(FileNameBytes(folder).constData());
    if (!stream)
        return Unreadable(QStringLiteral("Cannot open the folder \"%1\": %2."), folder, errno);
    FolderEntries result;
    const int folderFd = dirfd(stream);
    for (;;) {
        // readdir tells its end from an error only by errno.
        errno = 0;
        const dirent* entry = readdir(stream);
        if (!entry)
            break;
        if (entry->d_name[0] == '.')
            continue; // hidden, and the "." and ".." entries
        const QString name = FileNameFromBytes(entry->d_name);
        if (wanted && !wanted(name))
            continue;
        if (IsOfKind(folderFd, entry->d_name, entry->d_type, kind))
            result.names.append(name);
    }
    const int readError = errno;
    closedir(stream);
    if (readError != 0) // a partial listing would pass for the whole folder
        return Unreadable(QStringLiteral("Cannot read the folder \"%1\": %2."), folder, readError);
    result.readable = true;
    return result;
}

bool SetCurrentFolder(const QString& folder)
{
    return ::chdir(FileNameBytes(folder).constData()) == 0;
}

void SortByName(QStringList& names)
{
    // Folding each name once is far cheaper than folding both sides of every comparison.
    struct Keyed
    {
        QString key;
        QString name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (QString& name : names)
        keyed.push_back({name.toCaseFolded(), std::move(name)});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (const int byKey = QString::compare(a.key, b.key))
            return byKey < 0;
        return a.name < b.name;
    });
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[i].name);
}

} // namespace platform
