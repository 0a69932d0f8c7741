#include "actions/form3.h"

Form3::Form3(Program& program) : QWidget(nullptr, Qt::Window), m_program(program)
{
    setObjectName(QStringLiteral("Form3"));
}
