#pragma once

#include <QString>

// The desktop's trash (the freedesktop.org layout): the user's home trash
// for files on the device of the user's data folder, a trash at the top of
// the file's own device otherwise. Each trashed file gets a record of where
// it came from and when, so that a file manager can put it back.
namespace platform {

enum class TrashOutcome
{
    Trashed,  // the file is in a trash, with its record
    NoTrash,  // no trash could take it; the file is still in place
    NotFound, // there is no such file
};

// Moves a file, named relative to the current folder (as platform/file_name
// keeps names), into the trash. Never deletes it: on any failure the file stays
// where it was and no record is left behind.
TrashOutcome MoveToTrash(const QString& fileName);

} // namespace platform
