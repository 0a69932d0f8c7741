#include "app/form1.h"
#include "app/program.h"
#include "platform/file_list_box.h"
#include "platform/image_control.h"
#include "platform/key_codes.h"
#include "platform/mouse_codes.h"
#include "platform/units.h"
#include "preview/fitting.h"
#include "preview/page_step.h"

#include <QKeyEvent>
#include <QLabel>

void Form1::KeyProc(int key)
{
    Module1& state = m_program.module1;
    switch (key) {
    case 115: // "s"
    case 83:  // "S"
    case 36:  // Home, or "$"
        state.SavedTimeControl = state.TimeControlOn;
        state.TimeControlOn = 0;
        ApplyTimeControl();
        lblAngehalten->show();
        break;
    case 113: // "q"
    case 81:  // "Q"
    case 35:  // End, or "#"
        state.SavedTimeControl = state.TimeControlOn;
        state.TimeControlOn = 1;
        ApplyTimeControl();
        lblAngehalten->hide();
        break;
    case 32: { // Space: switch full screen / normal window and refill with the new cells
        if (windowState().testFlag(Qt::WindowMaximized))
            Normalbild();
        else
            Vollbild();
        const QRectF outer = platform::GeometryTwips(this);
        TileHeight = preview::CellLength(outer.height(), TilesPerSide);
        TileWidth = preview::CellLength(outer.width(), TilesPerSide);
        Timer1_Timer();
        break;
    }
    case 13: // Enter: the tile filled last into the zoom window
        if (!TimerBusy)
            VergroesserungsFormLaden(NextTile == 0 ? TileCount - 1 : NextTile - 1);
        break;
    case 27:
        KeyEsc(key);
        break;
    default:
        break;
    }
}

void Form1::Form_KeyDown(int keyCode, int /*shift*/)
{
    switch (keyCode) {
    case 33: // Page Up
        File1->setListIndex(PageUpIndex(File1->listIndex(), File1->listCount()));
        ApplyTimeControl();
        Timer1_Timer();
        break;
    case 34: // Page Down
        ApplyTimeControl();
        Timer1_Timer();
        break;
    case 35: // End
    case 36: // Home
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
    } else if (button == platform::kRightButton && ImageObj[0]->isVisible() && !TimerBusy) {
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
    if (TimerBusy)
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
