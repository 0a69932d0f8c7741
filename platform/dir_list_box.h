#pragma once

#include <QListWidget>

namespace platform {

// A folder list: the folders from the drive's root down to the current
// folder, then the current folder's subfolders. Opening an entry (double
// click or Enter) makes it the current folder and raises change().
class DirListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString& path);

signals:
    void change();
    // The character of a key typed into the list.
    void keyPress(int charCode);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();

    QString m_path;
};

} // namespace platform
