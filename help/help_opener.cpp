/*
 * Shows the help window; a press while it is open does nothing.
 */
#include "app/form1.h"
#include "help/form4.h"

void Form1::cmdHilfe_Click()
{
    m_helpWindow->Load();
}
