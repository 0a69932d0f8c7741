#include "platform/widgets/file_list_box.h"

#include "platform/files/file_name.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStringListModel>

namespace platform {

FileListBox::FileListBox(QWidget* parent)
    : QListView(parent), m_model(new QStringListModel(this)), m_path(AbsoluteFolder(QString()))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Otherwise a list of 40,000 names measures every row on each layout.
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
    return int(m_names.size());
}

int FileListBox::listIndex() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void FileListBox::setListIndex(int index)
{
    selectQuietly(index);
    emit click();
}

QString FileListBox::list(int index) const
{
    return m_names.value(index);
}

bool FileListBox::reread(const QString& folder, const FilePattern& filter, bool keepSelection)
{
    if (keepSelection && FolderUnchangedSince(folder, m_listed))
        return true;
    FolderEntries files = ReadFolder(folder, EntryKind::RegularFile,
                                     [&filter](QStringView name) { return filter.matches(name); });
    if (!files.readable) {
        m_error = files.error;
        return false;
    }
    SortByName(files.names);
    const QString selected = keepSelection ? list(listIndex()) : QString();
    QStringList shown;
    shown.reserve(files.names.size());
    for (const QString& name : std::as_const(files.names))
        shown.append(ShownFileName(name));
    m_names = std::move(files.names);
    m_listed = files.stamp;
    {
        const QScopedValueRollback<bool> quiet(m_quiet, true);
        m_model->setStringList(shown); // a model reset also clears the selection
    }
    if (!selected.isEmpty())
        selectQuietly(int(m_names.indexOf(selected)));
    return true;
}

void FileListBox::selectQuietly(int index)
{
    const QScopedValueRollback<bool> quiet(m_quiet, true);
    const QModelIndex entry = m_model->index(index);
    selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
    if (entry.isValid())
        scrollTo(entry);
}

} // namespace platform
