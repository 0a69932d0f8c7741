#include "app/program.h"

Program::Program() : form1(*this), form2(*this), form3(*this), form4(*this) {}
