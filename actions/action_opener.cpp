#include "actions/form3.h"
#include "app/form1.h"
#include "app/module1.h"
#include "platform/widgets/auto_size_label.h"
#include "platform/widgets/file_caption.h"

void Form1::AbfrageFormLaden(int index)
{
    PauseTimeControl(); // while the window is open
    m_state.ActionFileName = platform::FileCaption(lbl[index]);
    // The disabled main window is what keeps the user in the action window.
    setEnabled(false);
    m_actionWindow->Load();
}
