#include "preview/preview.h"

#include "app/form1.h"
#include "app/module1.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/mouse_codes.h"
#include "platform/units.h"
#include "preview/page_step.h"
#include "preview/slide_show_engine.h"

namespace preview {

void Preview::KeyProc(int key)
{
    switch (key) {
    case platform::kCharStop:
    case 'S':
    case platform::kKeyHome: // or "$"
        m_slideShow->requestStop();
        break;
    case platform::kCharResume:
    case 'Q':
    case platform::kKeyEnd: // or "#"
        m_slideShow->requestStart();
        break;
    case platform::kKeySpace: { // full screen / normal window, and refill with the new cells
        {
            const auto hold = m_slideShow->holdTicks(); // while the window manager resizes
            if (m_form.windowState().testFlag(Qt::WindowMaximized))
                Normalbild();
            else
                Vollbild();
        }
        m_slideShow->refill(platform::GeometryTwips(&m_form).size());
        break;
    }
    case platform::kKeyEnter: // the tile filled last into the zoom window
        if (!m_slideShow->tickBusy())
            VergroesserungsFormLaden(m_slideShow->lastFilledTile());
        break;
    case platform::kKeyEsc:
        KeyEsc(key);
        break;
    default:
        break;
    }
}

void Preview::Form_KeyDown(int keyCode, int /*shift*/)
{
    switch (keyCode) {
    case platform::kKeyPageUp:
        m_form.File1->setListIndex(PageUpIndex(m_form.File1->listIndex(), m_form.File1->listCount()));
        m_slideShow->step();
        break;
    case platform::kKeyPageDown:
        m_slideShow->step();
        break;
    case platform::kKeyEnd:
    case platform::kKeyHome:
        KeyProc(keyCode);
        break;
    default:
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
        MouseDownX = static_cast<int>(platform::RoundHalfEven(x));
        MouseDownY = static_cast<int>(platform::RoundHalfEven(y));
    } else if (button == platform::kRightButton && ImageObj[0]->isVisible() &&
               !m_slideShow->tickBusy()) {
        AbfrageFormLaden(0);
    }
}

void Preview::Form_MouseMove(int buttons, int /*shift*/, double x, double y)
{
    if (buttons != platform::kLeftButton || m_form.windowState() != Qt::WindowNoState)
        return;
    const QRectF outer = platform::GeometryTwips(&m_form);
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
