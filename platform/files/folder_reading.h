#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <sys/stat.h>
#include <time.h>

// One pass over a folder's entries, for the folder and file lists. Names
// starting with a dot are hidden and never listed.
namespace platform {

enum class EntryKind
{
    RegularFile, // also a link to a regular file; never a FIFO, socket or device
    Folder,      // also a link to a folder
};

// A folder as it was when it was read: any entry added, removed or renamed
// since changes its modification time.
struct FolderStamp
{
    struct stat status = {};
    struct timespec readAt = {}; // the wall clock when the reading began
};

struct FolderEntries
{
    bool readable = false;
    QString error;     // why the folder could not be read, a sentence for the user
    QStringList names; // bare names as platform/file_name keeps them, in no particular order
    FolderStamp stamp;
};

// The absolute, cleaned form of path; a relative path counts from the
// current folder.
QString AbsoluteFolder(const QString& path);

// The entries of folder of the given kind whose names wanted accepts (all
// when wanted is empty). Only links and entries of unknown type cost a stat
// call, and only after their name was accepted. A folder that cannot be read
// to its end is not readable: no part of it is listed.
FolderEntries ReadFolder(const QString& folder, EntryKind kind,
                         const std::function<bool(QStringView)>& wanted = {});

// Whether a reading with this stamp still lists the folder: the same folder,
// its modification and change times as they were, and those older than the
// reading by more than the clock's coarse tick, so that a change in the
// same tick as the reading cannot hide behind an unchanged time. Entries
// elsewhere that links point at are not watched.
bool FolderUnchangedSince(const QString& folder, const FolderStamp& stamp);

// Makes folder (a path as platform/file_name keeps names) the current folder.
bool SetCurrentFolder(const QString& folder);

// Sorts names by name, ignoring case; names equal but for case keep a
// fixed order among themselves.
void SortByName(QStringList& names);

} // namespace platform
