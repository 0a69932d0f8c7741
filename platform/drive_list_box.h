#pragma once

#include <QComboBox>

namespace platform {

// The machine's mounted file systems that hold files, by root path.
class DriveListBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);

    // The current drive's root path.
    QString drive() const;
    // Selects the drive that holds path.
    void setDrive(const QString& path);

signals:
    void change();
};

} // namespace platform
