#pragma once

#include "platform/files/drive_probe.h"

#include <QComboBox>
#include <QHash>

namespace platform {

// The machine's mounted file systems that hold files and answer, by root
// path and volume name. Each drive remembers the folder last used on it.
class DriveListBox : public QComboBox
{
    Q_OBJECT
public:
    // question tells whether a drive is ready; it is asked off this thread.
    explicit DriveListBox(QWidget* parent = nullptr, DriveProbe::Question question = DriveAnswers);

    // The current drive's root path.
    QString drive() const;
    // The folder last used on the current drive, its root if none was yet.
    QString folder() const;
    // Selects the drive that holds path and remembers path as the folder
    // last used on it. Raises no event.
    void setDrive(const QString& path);

    // Lists the drives anew (a medium may have come or gone), keeping the
    // current one.
    void showPopup() override;

signals:
    // The user chose a drive.
    void change();

private:
    void fill();
    int indexHolding(const QString& path) const;

    DriveProbe m_probe;
    QHash<QString, QString> m_lastFolder; // by root path
};

// Whether a file system mounted at rootPath is one the user keeps files
// on, not one of the kernel's or the system's own (proc, sysfs, /run ...).
bool HoldsUserFiles(const QByteArray& fileSystemType, const QString& rootPath);

} // namespace platform
