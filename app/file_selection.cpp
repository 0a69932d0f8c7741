#include "app/form1.h"
#include "app/preview_modes.h"
#include "platform/widgets/dir_list_box.h"
#include "platform/widgets/drive_list_box.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/message_box.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// A pattern the user applies on purpose; one that names no file is
// reported, and the list keeps its pattern.
void ApplyPattern(platform::FileListBox* files, const QString& pattern)
{
    if (!files->setPattern(pattern))
        platform::ShowMessage(files->errorString());
}

} // namespace

void Form1::Drive1_Change()
{
    if (Dir1->setPath(Drive1->folder()))
        return;
    platform::ShowMessage(Dir1->errorString());
    Drive1->setDrive(Dir1->path()); // back to the drive of the folder still shown
}

void Form1::Dir1_Change()
{
    // The drive list follows the folder into another mounted file system,
    // and remembers it as the folder last used on its drive.
    Drive1->setDrive(Dir1->path());
    if (!File1->setPath(Dir1->path()))
        platform::ShowMessage(File1->errorString());
}

void Form1::Dir1_KeyPress(int charCode)
{
    m_preview->KeyEsc(charCode);
}

void Form1::Dir1_OpenFailed()
{
    platform::ShowMessage(Dir1->errorString());
}

void Form1::cmbFileMuster_Click()
{
    ApplyPattern(File1, cmbFileMuster->currentText());
}

void Form1::cmbFileMuster_KeyPress(int charCode)
{
    if (charCode == 13)
        ApplyPattern(File1, cmbFileMuster->currentText());
    else if (charCode == 27)
        Unload();
}

// Leaving the box applies the pattern in passing; a message box here would
// take the focus and come back at every focus change, so a pattern that
// names no file just leaves the list as it was.
void Form1::cmbFileMuster_LostFocus()
{
    File1->setPattern(cmbFileMuster->currentText());
}

void Form1::File1_Click()
{
    AnfangenMit();
}
void Form1::File1_PathChange()
{
    AnfangenMit();
}
void Form1::File1_PatternChange()
{
    AnfangenMit();
}
void Form1::File1_Scroll()
{
    AnfangenMit();
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // Keys reach the combo box first, or its line edit directly.
    const bool patternBox = watched == cmbFileMuster || watched == cmbFileMuster->lineEdit();
    if (patternBox && event->type() == QEvent::KeyPress) {
        const int charCode = platform::CharCodeOf(*static_cast<QKeyEvent*>(event));
        if (charCode == 13 || charCode == 27) {
            cmbFileMuster_KeyPress(charCode);
            return true;
        }
    }
    if (watched == cmbFileMuster && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        cmbFileMuster_LostFocus();
    return QWidget::eventFilter(watched, event);
}
