#pragma once

#include <QListWidget>
#include <memory>

namespace platform {

class FolderReader;
class NameList;

// A folder list: the folders from the file system's root down to the
// current folder, then the current folder's subfolders (hidden ones left
// out), by name. Opening an entry (double click or Enter) makes it the
// current folder and raises change(); a folder that cannot be read leaves
// the list where it was and raises openFailed() instead. The folders are
// read through a reader that the window's file list may share
// (platform/files/folder_reader).
class DirListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);
    explicit DirListBox(std::shared_ptr<FolderReader> reader, QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // A folder that cannot be read leaves the list as it was, raises no
    // event and returns false; errorString() then tells the user why.
    bool setPath(const QString& path);
    QString errorString() const { return m_error; }

signals:
    void change();
    // An opened entry could not be read; errorString() tells the user why.
    void openFailed();
    // The character of a key typed into the list.
    void keyPress(int charCode);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void open(const QListWidgetItem* entry);
    void fill(const NameList& subfolders);
    void addEntry(const QString& text, const QString& folder, const QIcon& icon, int depth);

    std::shared_ptr<FolderReader> m_reader;
    QString m_path;
    QString m_error;
};

} // namespace platform
