/*
 * Sets Timer1 from the interval box and TimeControlOn: at 1 it restarts at the box's interval and
 * hides lblAngehalten; otherwise it stops and shows lblAngehalten.
 */
#include "app/form1.h"
#include "app/program.h"
#include "platform/masked_edit.h"
#include "platform/timer.h"

#include <QLabel>

void Form1::ApplyTimeControl()
{
    bool capped = false;
    const int milliseconds = IntervalMilliseconds(txtInterval->text(), &capped);
    // The box then shows the 65-second cap the interval was held to.
    if (capped)
        txtInterval->setText(QStringLiteral("65"));
    if (m_program.module1.TimeControlOn == 1) {
        Timer1->setEnabled(false);
        Timer1->setInterval(milliseconds);
        Timer1->setEnabled(true); // the countdown starts afresh now
        lblAngehalten->hide();
    } else {
        Timer1->setInterval(0);
        Timer1->setEnabled(false);
        lblAngehalten->show();
    }
}
