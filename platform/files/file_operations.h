#pragma once

#include <QString>

// The two changes the program makes to picture files besides moving them to
// the trash (platform/files/trash.h). Names are kept as platform/file_name keeps
// them; relative names resolve against the current folder, which neither
// operation changes.
namespace platform {

// Deletes the file for good. True when it is gone.
bool DeleteFile(const QString& fileName);

// Copies source onto target, replacing a file there. The source is read as
// the picture loader reads it (a regular file only) and exactly as it was
// when opened: a source that changes meanwhile fails the copy. The bytes go to
// a temporary file in the target's folder that is renamed over the target
// only when complete, so a failed copy leaves the old target as it was and no
// temporary file behind. Copying a file onto itself, or onto a link to it,
// leaves it untouched and succeeds; a folder is never a target.
bool CopyFileReplacing(const QString& source, const QString& target);

} // namespace platform
