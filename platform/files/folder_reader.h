#pragma once

#include "platform/files/folder_reading.h"

#include <QString>
#include <memory>
#include <thread>

namespace platform {

// Reads folders for the controls that list them, and keeps the last reading:
// a folder list and a file list that share one reader read the folder they
// both show once, and a folder that has not changed since it was read
// (FolderUnchangedSince) is not read again, which in a folder of a million
// files saves seconds.
class FolderReader
{
public:
    // Begins reading the folder at path on a thread of its own, so that the
    // program's start folder is read while Qt starts and the windows are
    // made. The next read() takes that reading when it asks for the same
    // folder, waiting for its end if need be; a read() of another folder
    // stops it, and so does the reader's end.
    void readAhead(const QString& path);

    // The folder's entries, read now or kept from the last reading; an
    // unreadable folder is read again at each call.
    std::shared_ptr<const FolderEntries> read(const QString& folder);

private:
    // The reading ahead when it was of folder; none otherwise.
    std::shared_ptr<const FolderEntries> takeReadingAhead(const QString& folder);

    QString m_folder;
    std::shared_ptr<const FolderEntries> m_last;
    QString m_aheadFolder;
    std::shared_ptr<FolderEntries> m_ahead; // written by m_reading until it ends
    // Last, so that a reading nobody took ends before the rest is freed.
    std::jthread m_reading;
};

} // namespace platform
