#pragma once

#include "platform/files/name_list.h"

#include <QString>
#include <stop_token>
#include <sys/stat.h>
#include <time.h>

// One pass over a folder's entries, for the folder and file lists. Names
// starting with a dot are hidden and never listed.
namespace platform {

// A folder as it was when it was read: any entry added, removed or renamed
// since changes its modification time.
struct FolderStamp
{
    struct stat status = {};
    struct timespec readAt = {}; // the wall clock when the reading began
};

// A folder's subfolders and files, each by name (NameList::sortByName), as
// bare names as platform/file_name keeps them. A link counts as what it
// points to, a dangling link as nothing; FIFOs, sockets and devices are
// never listed.
struct FolderEntries
{
    bool readable = false;
    QString error; // why the folder could not be read, a sentence for the user
    NameList folders;
    NameList files;
    FolderStamp stamp;
};

// The absolute, cleaned form of path; a relative path counts from the
// current folder.
QString AbsoluteFolder(const QString& path);

// The folder's entries, in one pass over it. Only links and entries of
// unknown type cost a stat call. A folder that cannot be read to its end is
// not readable: no part of it is listed; nor is one whose reading is
// stopped through stop before its end.
FolderEntries ReadFolder(const QString& folder, const std::stop_token& stop = {});

// Whether a reading with this stamp still lists the folder: the same folder,
// its modification and change times as they were, and those older than the
// reading by more than the clock's coarse tick, so that a change in the
// same tick as the reading cannot hide behind an unchanged time. Entries
// elsewhere that links point at are not watched.
bool FolderUnchangedSince(const QString& folder, const FolderStamp& stamp);

// Makes folder (a path as platform/file_name keeps names) the current folder.
bool SetCurrentFolder(const QString& folder);

} // namespace platform
