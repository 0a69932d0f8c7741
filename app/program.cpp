/*
 * Makes the four windows, each handed the program, sets the classic style, and lets Timer1's
 * running state inhibit the screen saver.
 */
#include "app/program.h"

#include "platform/classic_style.h"
#include "platform/timer.h"

Program::Program() : form1(*this), form2(*this), form3(*this), form4(*this)
{
    platform::UseClassicStyle();
    QObject::connect(form1.Timer1, &platform::Timer::runningChanged, &screenSaver,
                     &platform::ScreenSaverInhibitor::setInhibited);
}
