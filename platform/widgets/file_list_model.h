#pragma once

#include "platform/files/folder_reading.h"

#include <QAbstractListModel>
#include <memory>
#include <vector>

namespace platform {

// The rows of a file list: those files of a folder reading that a pattern
// selected, in the reading's order. The reading is shared, not copied, and
// a row costs one index; a name is made into text for the view only when
// the view asks for it.
class FileListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // rows index entries->files, in ascending order. Resets the model.
    void setFiles(std::shared_ptr<const FolderEntries> entries, std::vector<quint32> rows);
    const std::shared_ptr<const FolderEntries>& entries() const { return m_entries; }

    // The file's name as platform/file_name keeps it; empty for a row that
    // is not there.
    QStringView name(int row) const;
    // The row of the file with this name, or -1.
    int rowOf(QStringView name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // The list view asks for every row's index each time it lays the rows
    // out: made directly, without the base class's checks through virtual
    // calls.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    // The name with replacement characters where it is not text.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const FolderEntries> m_entries;
    std::vector<quint32> m_rows;
};

} // namespace platform
