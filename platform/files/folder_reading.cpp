#include "platform/files/folder_reading.h"

#include "platform/files/file_name.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Whether the entry's type, as the folder tells it, rules it out; links and
// entries of unknown type are decided by IsOfKind.
bool IsOtherKind(unsigned char type, EntryKind kind)
{
    return type != DT_LNK && type != DT_UNKNOWN &&
           type != (kind == EntryKind::Folder ? DT_DIR : DT_REG);
}

// Follows links, so a link counts as what it points to and a dangling link
// as nothing.
bool IsOfKind(int folderFd, const char* name, unsigned char type, EntryKind kind)
{
    if (type != DT_LNK && type != DT_UNKNOWN)
        return !IsOtherKind(type, kind);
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

bool IsAscii(QStringView name)
{
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// A name as it sorts: its case-folded form, which for an ASCII name is the
// name with its capitals made small.
struct SortKey
{
    QStringView text;
    bool ascii;

    char16_t at(qsizetype i) const
    {
        const char16_t c = text[i].unicode();
        return ascii && c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    }
};

// As QString::compare of the folded forms: code unit by code unit, the
// shorter first. Equal code units fold alike, so only where they differ is
// anything folded.
int CompareKeys(const SortKey& a, const SortKey& b)
{
    const qsizetype common = std::min(a.text.size(), b.text.size());
    const QChar* first = a.text.data();
    const QChar* second = b.text.data();
    for (qsizetype i = 0; i < common; ++i) {
        if (first[i] == second[i])
            continue;
        const char16_t folded = a.at(i);
        const char16_t other = b.at(i);
        if (folded != other)
            return folded < other ? -1 : 1;
    }
    return a.text.size() < b.text.size() ? -1 : (a.text.size() > b.text.size() ? 1 : 0);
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
    clock_gettime(CLOCK_REALTIME, &result.stamp.readAt);
    if (fstat(folderFd, &result.stamp.status) != 0)
        result.stamp.status = {};
    for (;;) {
        // readdir tells its end from an error only by errno.
        errno = 0;
        const dirent* entry = readdir(stream);
        if (!entry)
            break;
        if (entry->d_name[0] == '.' || IsOtherKind(entry->d_type, kind))
            continue; // hidden, the "." and ".." entries, and entries of another kind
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

void SortByName(QStringList& names)
{
    // Each name is folded once at most, not in every comparison; an ASCII
    // name, which most are, folds letter by letter as it is compared and is
    // never copied.
    const QStringList& given = names;
    std::vector<QString> folded(std::size_t(given.size())); // empty for ASCII names
    for (qsizetype i = 0; i < given.size(); ++i) {
        if (!IsAscii(given[i]))
            folded[std::size_t(i)] = given[i].toCaseFolded();
    }
    const auto keyOf = [&](quint32 i) {
        const QString& key = folded[i];
        return key.isEmpty() ? SortKey{given[i], true} : SortKey{key, false};
    };
    std::vector<quint32> order(std::size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
        if (const int byKey = CompareKeys(keyOf(a), keyOf(b)))
            return byKey < 0;
        return given[a] < given[b];
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const quint32 i : order)
        sorted.append(std::move(names[i]));
    names = std::move(sorted);
}

} // namespace platform
