#pragma once

#include "platform/files/file_pattern.h"

#include <QListView>
#include <memory>

namespace platform {

class FileListModel;
class FolderReader;

// The files of one folder that match a pattern ("*.jpg;*.png"), by name,
// ignoring case: regular files and links to them, hidden files left out.
// The selected position is 0-based, -1 for none. Built to list tens of
// thousands of files: one pass over the folder, a plain string model and
// uniform rows.
class FileListBox : public QListView
{
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);
    explicit FileListBox(std::shared_ptr<FolderReader> reader, QWidget* parent = nullptr);

    // Setting the path or the pattern re-reads the folder and clears the
    // selection. Setting the same path or pattern again re-reads as well, so
    // files deleted meanwhile leave the list, but keeps the selected file
    // while it is still listed, so a re-read in passing keeps the user's place.
    // A folder that has not changed since the reader read it is not read
    // again: a new pattern selects from the reading kept.
    // A folder that cannot be read, or a pattern that names no file, leaves
    // the list as it was, raises no event and returns false; errorString()
    // then tells the user why.
    QString path() const { return m_path; }
    bool setPath(const QString& path);
    QString pattern() const { return m_pattern; }
    bool setPattern(const QString& pattern);
    QString errorString() const { return m_error; }

    int listCount() const;
    int listIndex() const;
    // Selecting an entry raises click(), as the user's click does.
    void setListIndex(int index);
    // The file's name as platform/file_name keeps it; the list shows it with
    // replacement characters where it is not text.
    QString list(int index) const;

signals:
    void click();
    void pathChanged();
    void patternChanged();
    void scrolled();

private:
    bool reread(const QString& folder, const FilePattern& filter, bool keepSelection);
    void selectQuietly(int index);

    std::shared_ptr<FolderReader> m_reader;
    FileListModel* m_model;
    QString m_path; // the current folder until one is set
    QString m_pattern = QStringLiteral("*.*");
    FilePattern m_filter = *FilePattern::Parse(m_pattern);
    QString m_error;
    bool m_quiet = false; // selection and scrolling by the list itself raise no events
};

} // namespace platform
