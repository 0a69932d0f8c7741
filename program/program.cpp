#include "program/program.h"

#include "platform/desktop/classic_style.h"
#include "platform/timer.h"
#include "preview/slide_show_engine.h"

Program::Program() : form1(module1), form2(form1), form3(form1, module1), form4(form1)
{
    platform::UseClassicStyle();
    form1.attachWindows(form2, form3, form4);
    QObject::connect(&form1.slideShow().timer(), &platform::Timer::runningChanged, &screenSaver,
                     &platform::ScreenSaverInhibitor::setInhibited);
}
