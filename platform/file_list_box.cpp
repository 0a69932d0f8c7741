/*
 * Lists a folder's matching files and re-reads them on every path or pattern change, with signals
 * blocked so that the reset raises no click(). setListIndex silences the click from
 * currentRowChanged through m_settingIndex and raises exactly one click itself. Scrolling is
 * passed on as scrolled().
 */
#include "platform/file_list_box.h"

#include <QDir>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QSignalBlocker>

namespace platform {

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (!m_settingIndex)
            emit click();
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &FileListBox::scrolled);
}

void FileListBox::setPath(const QString& path)
{
    m_path = QDir::cleanPath(QDir(path).absolutePath());
    reread();
    emit pathChanged();
}

void FileListBox::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    reread();
    emit patternChanged();
}

void FileListBox::setListIndex(int index)
{
    {
        // Without the guard a changed row would raise click() twice, once from currentRowChanged
        // and once below. With it, click() comes once whether or not the row changes.
        const QScopedValueRollback<bool> guard(m_settingIndex, true);
        setCurrentRow(index);
    }
    emit click();
}

QString FileListBox::list(int index) const
{
    const QListWidgetItem* entry = item(index);
    return entry ? entry->text() : QString();
}

void FileListBox::reread()
{
    // "*.jpg;*.png" becomes two filters; an empty pattern gives none, and then every file is
    // listed.
    const QStringList filters = m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList names =
        QDir(m_path).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
    const QSignalBlocker blocker(this);
    clear();
    addItems(names);
    setCurrentRow(-1);
}

} // namespace platform
