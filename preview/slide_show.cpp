#include "app/form1.h"

#include <QCheckBox>
#include <QLabel>
#include "platform/masked_edit.h"

void Form1::cmdStart_Click() {}

void Form1::Timer1_Timer() {}

void Form1::chkZeitsteuerung_Click()
{
    const bool shown = chkZeitsteuerung->isChecked();
    txtInterval->setVisible(shown);
    lblInterval->setVisible(shown);
    lblInterval2->setVisible(shown);
}
