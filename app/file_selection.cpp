#include "app/form1.h"
#include "platform/dir_list_box.h"
#include "platform/drive_list_box.h"
#include "platform/file_list_box.h"
#include "platform/key_codes.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

void Form1::Drive1_Change() { Dir1->setPath(Drive1->drive()); }

void Form1::Dir1_Change() { File1->setPath(Dir1->path()); }

void Form1::Dir1_KeyPress(int charCode) { KeyEsc(charCode); }

void Form1::cmbFileMuster_Click() { File1->setPattern(cmbFileMuster->currentText()); }

void Form1::cmbFileMuster_KeyPress(int charCode)
{
    if (charCode == 13)
        File1->setPattern(cmbFileMuster->currentText());
    else if (charCode == 27)
        Unload();
}

void Form1::cmbFileMuster_LostFocus() { File1->setPattern(cmbFileMuster->currentText()); }

void Form1::File1_Click() { AnfangenMit(); }
void Form1::File1_PathChange() { AnfangenMit(); }
void Form1::File1_PatternChange() { AnfangenMit(); }
void Form1::File1_Scroll() { AnfangenMit(); }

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
