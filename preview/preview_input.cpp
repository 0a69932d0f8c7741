#include "app/form1.h"
#include "app/module1.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/mouse_codes.h"
#include "platform/units.h"
#include "preview/page_step.h"
#include "preview/slide_show_engine.h"

#include <QKeyEvent>
#include <QLabel>

void Form1::KeyProc(int key)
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
            if (windowState().testFlag(Qt::WindowMaximized))
                Normalbild();
            else
                Vollbild();
        }
        m_slideShow->refill(platform::GeometryTwips(this).size());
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

void Form1::PauseTimeControl()
{
    KeyProc(platform::kCharStop);
}

void Form1::ResumeTimeControl()
{
    if (m_state.SavedTimeControl == 1)
        KeyProc(platform::kCharResume);
}

void Form1::Form_KeyDown(int keyCode, int /*shift*/)
{
    switch (keyCode) {
    case platform::kKeyPageUp:
        File1->setListIndex(PageUpIndex(File1->listIndex(), File1->listCount()));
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

void Form1::Form_KeyPress(int charCode)
{
    KeyProc(charCode);
}

void Form1::Form_MouseDown(int button, int /*shift*/, double x, double y)
{
    if (button == platform::kLeftButton) {
        MouseDownX = static_cast<int>(platform::RoundHalfEven(x));
        MouseDownY = static_cast<int>(platform::RoundHalfEven(y));
    } else if (button == platform::kRightButton && ImageObj[0]->isVisible() &&
               !m_slideShow->tickBusy()) {
        AbfrageFormLaden(0);
    }
}

void Form1::Form_MouseMove(int buttons, int /*shift*/, double x, double y)
{
    if (buttons != platform::kLeftButton || windowState() != Qt::WindowNoState)
        return;
    const QRectF outer = platform::GeometryTwips(this);
    move(platform::TwipsToPixelsX(outer.left() + x - MouseDownX),
         platform::TwipsToPixelsY(outer.top() + y - MouseDownY));
}

void Form1::ImageObj_MouseDown(int index, int button, int /*shift*/, double, double)
{
    if (m_slideShow->tickBusy())
        return;
    if (button == platform::kLeftButton)
        VergroesserungsFormLaden(index);
    else if (button == platform::kRightButton)
        AbfrageFormLaden(index);
}

void Form1::keyPressEvent(QKeyEvent* event)
{
    // In the settings view the focused control handles its keys itself.
    if (settingsViewShown()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (const int keyCode = platform::KeyCodeOf(*event))
        Form_KeyDown(keyCode, platform::ShiftState(event->modifiers()));
    if (const int charCode = platform::CharCodeOf(*event))
        Form_KeyPress(charCode);
}

void Form1::mousePressEvent(QMouseEvent* event)
{
    // Labels and the frame pass their presses on; those are not the background's.
    m_pressedOnBackground = !childAt(event->position().toPoint());
    if (!m_pressedOnBackground)
        return;
    Form_MouseDown(platform::ButtonCode(event->button()), platform::ShiftState(event->modifiers()),
                   platform::PixelsToTwipsX(event->position().x()),
                   platform::PixelsToTwipsY(event->position().y()));
}

void Form1::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressedOnBackground)
        return;
    // Relative to where the window is now: while it is dragged, the window
    // system may have made the event before it applied the previous move.
    const QPointF position = mapFromGlobal(event->globalPosition());
    Form_MouseMove(platform::ButtonState(event->buttons()),
                   platform::ShiftState(event->modifiers()), platform::PixelsToTwipsX(position.x()),
                   platform::PixelsToTwipsY(position.y()));
}

void Form1::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        m_pressedOnBackground = false;
}
