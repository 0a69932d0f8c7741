/*
 * Reads folders for the lists, either taking a reading begun ahead on its own thread or reusing
 * the last readable one while the folder stays unchanged. readAhead and read share m_ahead, which
 * only the thread writes until takeReadingAhead joins it.
 */
#include "platform/files/folder_reader.h"

#include <utility>

namespace platform {

void FolderReader::readAhead(const QString& path)
{
    const QString folder = AbsoluteFolder(path);
    auto entries = std::make_shared<FolderEntries>();
    // The thread owns what it writes, and a reading of before is stopped
    // and waited for as the new one takes its place.
    m_reading = std::jthread(
        [entries, folder](const std::stop_token& stop) { *entries = ReadFolder(folder, stop); });
    m_aheadFolder = folder;
    m_ahead = std::move(entries);
}

std::shared_ptr<const FolderEntries> FolderReader::takeReadingAhead(const QString& folder)
{
    // A joined thread is no longer joinable, so a reading ahead is taken at most once.
    if (!m_reading.joinable())
        return nullptr;
    const bool wanted = folder == m_aheadFolder;
    if (!wanted)
        m_reading.request_stop();
    // Joining first means the thread has finished writing before its entries are handed out.
    m_reading.join();
    std::shared_ptr<const FolderEntries> entries = std::move(m_ahead);
    return wanted ? entries : nullptr;
}

std::shared_ptr<const FolderEntries> FolderReader::read(const QString& folder)
{
    std::shared_ptr<const FolderEntries> entries = takeReadingAhead(folder);
    if (!entries) {
        if (m_last && folder == m_folder && FolderUnchangedSince(folder, m_last->stamp))
            return m_last;
        entries = std::make_shared<const FolderEntries>(ReadFolder(folder));
    }
    // An unreadable result is never kept, so the next call reads that folder again.
    if (entries->readable) {
        m_folder = folder;
        m_last = entries;
    }
    return entries;
}

} // namespace platform
