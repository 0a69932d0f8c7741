/*
 * Maps each view row to a position in the shared reading's file list through m_rows, and turns a
 * name into display text only in data(). setFiles swaps the reading and the rows under one model
 * reset, so a view never sees rows that index another reading.
 */
#include "platform/widgets/file_list_model.h"

#include "platform/files/file_name.h"

#include <utility>

namespace platform {

void FileListModel::setFiles(std::shared_ptr<const FolderEntries> entries,
                             std::vector<quint32> rows)
{
    beginResetModel();
    m_entries = std::move(entries);
    m_rows = std::move(rows);
    endResetModel();
}

QStringView FileListModel::name(int row) const
{
    // Also guards an empty model, whose m_entries is still null before setFiles.
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return {};
    return m_entries->files.at(m_rows[std::size_t(row)]);
}

int FileListModel::rowOf(QStringView name) const
{
    // A linear search over the listed rows that compares names exactly; the first match wins.
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (m_entries->files.at(m_rows[row]) == name)
            return int(row);
    }
    return -1;
}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QModelIndex FileListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || std::size_t(row) >= m_rows.size())
        return {};
    return createIndex(row, column);
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return ShownFileName(name(index.row()));
}

} // namespace platform
