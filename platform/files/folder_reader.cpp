#include "platform/files/folder_reader.h"

namespace platform {

std::shared_ptr<const FolderEntries> FolderReader::read(const QString& folder)
{
    if (m_last && folder == m_folder && FolderUnchangedSince(folder, m_last->stamp))
        return m_last;
    auto entries = std::make_shared<const FolderEntries>(ReadFolder(folder));
    if (entries->readable) {
        m_folder = folder;
        m_last = entries;
    }
    return entries;
}

} // namespace platform
