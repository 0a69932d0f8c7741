#include "app/form1.h"
#include "app/program.h"

void Form1::cmdHilfe_Click() { m_program.form4.Load(); }
