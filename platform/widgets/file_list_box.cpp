/*
 * Lists the matching files of one folder. setPath and setPattern both go through reread, which
 * asks the shared reader for the folder, picks the rows the filter matches and hands both to the
 * model. m_path, m_pattern and m_filter change only after reread succeeds, so a failure leaves the
 * list and its state as they were. m_quiet marks selection and scrolling that the list does
 * itself, so that these raise no click() or scrolled().
 */
#include "platform/widgets/file_list_box.h"

#include "platform/files/folder_reader.h"
#include "platform/widgets/file_list_model.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <numeric>
#include <utility>
#include <vector>

namespace platform {

FileListBox::FileListBox(QWidget* parent) : FileListBox(std::make_shared<FolderReader>(), parent) {}

FileListBox::FileListBox(std::shared_ptr<FolderReader> reader, QWidget* parent)
    : QListView(parent), m_reader(std::move(reader)), m_model(new FileListModel(this)),
      m_path(AbsoluteFolder(QString()))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Otherwise a list of a million names measures every row on each layout.
    setUniformItemSizes(true);
    // Long names are shortened with "…", so nothing lies to the side to scroll to.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_quiet)
            emit click();
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!m_quiet)
            emit scrolled();
    });
}

bool FileListBox::setPath(const QString& path)
{
    const QString folder = AbsoluteFolder(path);
    // Setting the same folder again keeps the selected file; a new folder starts with nothing
    // selected.
    if (!reread(folder, m_filter, folder == m_path))
        return false;
    m_path = folder;
    emit pathChanged();
    return true;
}

bool FileListBox::setPattern(const QString& pattern)
{
    const std::optional<FilePattern> filter = FilePattern::Parse(pattern);
    if (!filter) {
        m_error = InvalidPatternMessage(pattern);
        return false;
    }
    if (!reread(m_path, *filter, pattern == m_pattern))
        return false;
    m_pattern = pattern;
    m_filter = *filter;
    emit patternChanged();
    return true;
}

int FileListBox::listCount() const
{
    return m_model->rowCount();
}

int FileListBox::listIndex() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void FileListBox::setListIndex(int index)
{
    selectQuietly(index);
    // Raised here once, since selectQuietly keeps the selection change itself quiet.
    emit click();
}

QString FileListBox::list(int index) const
{
    return m_model->name(index).toString();
}

bool FileListBox::reread(const QString& folder, const FilePattern& filter, bool keepSelection)
{
    std::shared_ptr<const FolderEntries> entries = m_reader->read(folder);
    if (!entries->readable) {
        m_error = entries->error;
        return false;
    }
    if (keepSelection && entries == m_model->entries())
        return true; // the same pattern over the same reading: nothing to change
    std::vector<quint32> rows;
    // A pattern matching every name skips calling the filter for each file: 3 files give rows 0,
    // 1, 2.
    if (filter.matchesEveryName()) {
        rows.resize(std::size_t(entries->files.size()));
        std::iota(rows.begin(), rows.end(), quint32(0));
    } else {
        rows = entries->files.positionsWhere(
            [&filter](QStringView name) { return filter.matches(name); });
    }
    // Taken before the reset clears the selection; with nothing selected, list(-1) gives an empty
    // name and nothing is reselected.
    const QString selected = keepSelection ? list(listIndex()) : QString();
    {
        // Kept quiet so that the selection cleared by the reset raises no click().
        const QScopedValueRollback<bool> quiet(m_quiet, true);
        m_model->setFiles(std::move(entries), std::move(rows)); // a reset also clears the selection
    }
    // A kept file that is no longer listed gives row -1, which selects nothing.
    if (!selected.isEmpty())
        selectQuietly(m_model->rowOf(selected));
    return true;
}

void FileListBox::selectQuietly(int index)
{
    const QScopedValueRollback<bool> quiet(m_quiet, true);
    const QModelIndex entry = m_model->index(index);
    selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
    // Only a real row is scrolled to; an invalid index, as for -1, just clears the selection.
    if (entry.isValid())
        scrollTo(entry);
}

} // namespace platform
