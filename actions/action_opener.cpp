#include "app/form1.h"
#include "app/program.h"
#include "platform/auto_size_label.h"
#include "platform/file_caption.h"

void Form1::AbfrageFormLaden(int index)
{
    KeyProc(115); // "s": pause the time control while the window is open
    m_program.module1.ActionFileName = platform::FileCaption(lbl[index]);
    // The disabled main window is what keeps the user in the action window.
    setEnabled(false);
    m_program.form3.Load();
}
