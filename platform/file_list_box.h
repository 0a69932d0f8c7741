#pragma once

#include <QListWidget>
#include <QStringList>

namespace platform {

// The files of one folder that match a pattern ("*.jpg;*.png"), by name.
// Setting the path or the pattern re-reads the folder and clears the
// selection. The selected position is 0-based, -1 for none.
class FileListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString& path);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);

    int listCount() const { return count(); }
    int listIndex() const { return currentRow(); }
    // Selecting an entry raises click(), as the user's click does.
    void setListIndex(int index);
    QString list(int index) const;

signals:
    void click();
    void pathChanged();
    void patternChanged();
    void scrolled();

private:
    void reread();

    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
    bool m_settingIndex = false;
};

} // namespace platform
