/*
 * Shows a folder as a list: first the chain from the root down to the folder, one indent level
 * each, with the folder itself selected, then its subfolders one level deeper. Each entry keeps
 * its full path in a data role. Activating an entry reopens the list at that path through setPath,
 * which reads the folder with the FolderReader; on failure it stores the reader's error and leaves
 * the path and the list as they were.
 */
#include "platform/widgets/dir_list_box.h"

#include "platform/files/file_name.h"
#include "platform/files/folder_reader.h"
#include "platform/widgets/key_codes.h"

#include <QDir>
#include <QKeyEvent>
#include <utility>

namespace platform {

namespace {
constexpr int kPathRole = Qt::UserRole;
const QString kIndent = QStringLiteral("  "); // per level of the tree
} // namespace

DirListBox::DirListBox(QWidget* parent) : DirListBox(std::make_shared<FolderReader>(), parent) {}

DirListBox::DirListBox(std::shared_ptr<FolderReader> reader, QWidget* parent)
    : QListWidget(parent), m_reader(std::move(reader))
{
    // The open and closed folder icons come in different sizes; rows stay even.
    setIconSize(QSize(16, 16)); // pixels
    connect(this, &QListWidget::itemActivated, this, &DirListBox::open);
}

bool DirListBox::setPath(const QString& path)
{
    const QString folder = AbsoluteFolder(path);
    const std::shared_ptr<const FolderEntries> entries = m_reader->read(folder);
    if (!entries->readable) {
        m_error = entries->error;
        return false;
    }
    m_path = folder;
    fill(entries->folders);
    emit change();
    return true;
}

void DirListBox::open(const QListWidgetItem* entry)
{
    // The entry is gone once the list is refilled.
    const QString folder = entry->data(kPathRole).toString();
    // A failed open emits openFailed; setPath has already stored the reason in m_error.
    if (!setPath(folder))
        emit openFailed();
}

void DirListBox::fill(const NameList& subfolders)
{
    clear();
    QStringList chain;
    // cdUp fails at the root, which ends the loop; /usr/lib gives the chain /, /usr, /usr/lib.
    for (QDir dir(m_path);;) {
        chain.prepend(dir.absolutePath());
        if (!dir.cdUp())
            break;
    }
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    int depth = 0;
    for (const QString& folder : chain) {
        // The root shows its full path in native separators; deeper entries show only their own
        // name.
        addEntry(depth == 0 ? QDir::toNativeSeparators(folder) : QDir(folder).dirName(), folder,
                 openIcon, depth);
        ++depth;
    }
    // The last chain entry is the current folder, selected before its subfolders are added below
    // it.
    setCurrentRow(count() - 1);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QDir current(m_path);
    for (qsizetype i = 0; i < subfolders.size(); ++i) {
        const QString name = subfolders.at(i).toString();
        addEntry(name, current.filePath(name), closedIcon, depth);
    }
}

void DirListBox::addEntry(const QString& text, const QString& folder, const QIcon& icon, int depth)
{
    auto* entry = new QListWidgetItem(icon, kIndent.repeated(depth) + ShownFileName(text), this);
    entry->setData(kPathRole, folder);
}

void DirListBox::keyPressEvent(QKeyEvent* event)
{
    QListWidget::keyPressEvent(event);
    // The list opens the entry on Enter itself; the key goes no further.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
    // A key with a nonzero character code is also reported through keyPress.
    if (const int charCode = CharCodeOf(*event))
        emit keyPress(charCode);
}

} // namespace platform
