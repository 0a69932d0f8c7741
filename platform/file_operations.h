#pragma once

#include <QString>

// The two changes the program makes to picture files. Relative names resolve
// against the current folder, which neither operation changes.
namespace platform {

// Moves the file to the desktop's trash; where no trash can take it, deletes
// it. True when the file is gone from its place.
bool MoveToTrashOrDelete(const QString& fileName);

// Copies source onto target, replacing a file there. The bytes go to a
// temporary file in the target's folder that is renamed over the target only
// when complete, so a failed copy leaves neither a truncated target nor a lost
// old one. Copying a file onto itself leaves it untouched and succeeds.
bool CopyFileReplacing(const QString& source, const QString& target);

} // namespace platform
