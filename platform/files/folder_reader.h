#pragma once

#include "platform/files/folder_reading.h"

#include <QString>
#include <memory>

namespace platform {

// Reads folders for the controls that list them, and keeps the last reading:
// a folder list and a file list that share one reader read the folder they
// both show once, and a folder that has not changed since it was read
// (FolderUnchangedSince) is not read again, which in a folder of a million
// files saves seconds.
class FolderReader
{
public:
    // The folder's entries, read now or kept from the last reading; an
    // unreadable folder is read again at each call.
    std::shared_ptr<const FolderEntries> read(const QString& folder);

private:
    QString m_folder;
    std::shared_ptr<const FolderEntries> m_last;
};

} // namespace platform
