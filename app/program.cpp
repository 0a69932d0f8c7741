#include "app/program.h"

#include "platform/classic_style.h"

Program::Program() : form1(*this), form2(*this), form3(*this), form4(*this)
{
    platform::UseClassicStyle();
}
