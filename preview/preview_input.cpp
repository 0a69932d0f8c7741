/*
 * Handles the preview's keys and mouse. Key codes and character codes are looked up in the binding
 * table, and perform drives the slide-show engine or opens the zoom or action window. A left press
 * on the background records an anchor that mouse moves use to drag the window. Clicks on tiles are
 * ignored while a tick runs.
 */
#include "preview/preview.h"

#include "app/form1.h"
#include "app/module1.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/mouse_codes.h"
#include "platform/units.h"
#include "preview/key_bindings.h"
#include "preview/page_step.h"
#include "preview/slide_show_engine.h"

namespace preview {

void Preview::KeyProc(int key)
{
    if (const KeyAction* action = PreviewKeyAction(KeyBinding::KeyProc, key))
        perform(*action, key);
}

void Preview::Form_KeyDown(int keyCode, int /*shift*/)
{
    if (const KeyAction* action = PreviewKeyAction(KeyBinding::KeyDown, keyCode))
        perform(*action, keyCode);
}

void Preview::perform(KeyAction action, int code)
{
    switch (action) {
    case KeyAction::PassToKeyProc:
        // The code is dispatched again as a KeyProc code, so Home (36) becomes StopTimeControl.
        KeyProc(code);
        break;
    case KeyAction::PreviousPicture:
        // The list already points one past the shown file: with file 4 shown, index 5 becomes 3,
        // and the step shows file 3.
        m_form.File1->setListIndex(
            PageUpIndex(m_form.File1->listIndex(), m_form.File1->listCount()));
        m_slideShow->step();
        break;
    case KeyAction::NextPicture:
        m_slideShow->step();
        break;
    case KeyAction::StopTimeControl:
        m_slideShow->requestStop();
        break;
    case KeyAction::StartTimeControl:
        m_slideShow->requestStart();
        break;
    case KeyAction::ToggleFullScreen: {
        {
            // The hold ends with this block, before refill; otherwise refill's tick would find the
            // engine busy and return at once.
            const auto hold = m_slideShow->holdTicks(); // while the window manager resizes
            if (m_form.windowState().testFlag(Qt::WindowMaximized))
                Normalbild();
            else
                Vollbild();
        }
        // The tiles are refilled for their new cells.
        m_slideShow->refill(platform::GeometryTwips(&m_form).size());
        break;
    }
    case KeyAction::ZoomLastPicture:
        if (!m_slideShow->tickBusy()) {
            // The tile filled last; the last of the grid before any was filled.
            const int next = m_slideShow->nextTile();
            // nextTile is the tile after the last one filled: with 16 tiles, 3 opens tile 2, and 0
            // (wrapped) opens tile 15.
            VergroesserungsFormLaden((next == 0 ? m_slideShow->tileCount() : next) - 1);
        }
        break;
    case KeyAction::Leave:
        KeyEsc(code);
        break;
    }
}

void Preview::Form_KeyPress(int charCode)
{
    KeyProc(charCode);
}

void Preview::Form_MouseDown(int button, int /*shift*/, double x, double y)
{
    if (button == platform::kLeftButton) {
        // The rounded press point is the anchor for dragging in Form_MouseMove.
        MouseDownX = static_cast<int>(platform::RoundHalfEven(x));
        MouseDownY = static_cast<int>(platform::RoundHalfEven(y));
    } else if (button == platform::kRightButton && ImageObj[0]->isVisible() &&
               !m_slideShow->tickBusy()) {
        AbfrageFormLaden(0);
    }
}

void Preview::Form_MouseMove(int buttons, int /*shift*/, double x, double y)
{
    // Only a drag with the left button alone, and only in the normal window state.
    if (buttons != platform::kLeftButton || m_form.windowState() != Qt::WindowNoState)
        return;
    const QRectF outer = platform::GeometryTwips(&m_form);
    // The press point stays under the pointer: left 1000, press at 300, pointer at 450 gives a new
    // left of 1150 twips.
    m_form.move(platform::TwipsToPixelsX(outer.left() + x - MouseDownX),
         platform::TwipsToPixelsY(outer.top() + y - MouseDownY));
}

void Preview::ImageObj_MouseDown(int index, int button, int /*shift*/, double, double)
{
    if (m_slideShow->tickBusy())
        return;
    if (button == platform::kLeftButton)
        VergroesserungsFormLaden(index);
    else if (button == platform::kRightButton)
        AbfrageFormLaden(index);
}

} // namespace preview
