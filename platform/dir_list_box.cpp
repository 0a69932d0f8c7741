/*
 * Shows the chain of folders from the root down to the current path, each indented one step more,
 * then the current folder's subfolders. Each entry keeps its full path under kPathRole, so
 * activating it calls setPath, which rebuilds the list and raises change().
 */
#include "platform/dir_list_box.h"

#include "platform/key_codes.h"

#include <QDir>
#include <QKeyEvent>

namespace platform {

namespace {
constexpr int kPathRole = Qt::UserRole;
}

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setPath(item->data(kPathRole).toString()); });
}

void DirListBox::setPath(const QString& path)
{
    m_path = QDir::cleanPath(QDir(path).absolutePath());
    fill();
    emit change();
}

void DirListBox::fill()
{
    clear();
    QStringList chain;
    // cdUp fails at the root, so the chain is built root first: for /home/a it holds /, /home,
    // /home/a.
    for (QDir dir(m_path);; ) {
        chain.prepend(dir.absolutePath());
        if (!dir.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& folder : chain) {
        // The root is shown by its full path, and deeper folders by their last component.
        const QString name = depth == 0 ? folder : QDir(folder).dirName();
        auto* entry = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
        entry->setData(kPathRole, folder);
        ++depth;
    }
    // Selects the current folder, which is the last entry of the chain.
    setCurrentRow(count() - 1);
    const QDir current(m_path);
    for (const QString& sub :
         current.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* entry = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub, this);
        entry->setData(kPathRole, current.filePath(sub));
    }
}

void DirListBox::keyPressEvent(QKeyEvent* event)
{
    QListWidget::keyPressEvent(event);
    // A zero char code raises no signal.
    if (const int charCode = CharCodeOf(*event))
        emit keyPress(charCode);
}

} // namespace platform
