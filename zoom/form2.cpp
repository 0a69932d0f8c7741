#include "zoom/form2.h"

Form2::Form2(Program& program) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
                                  m_program(program)
{
    setObjectName(QStringLiteral("Form2"));
}
