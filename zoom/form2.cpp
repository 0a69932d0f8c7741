/*
 * Shows one picture in a frameless window laid over the main window, where it can be zoomed, moved
 * by arrows or a right-button drag, and closed. Load starts the picture at its own size and copies
 * the main window's geometry and state. The next WindowActivate event runs Form_Activate, which
 * centres the picture, shows it and fixes AspectRatio once per load. Each size step stores the
 * centre (BildMitte), changes the width, then places the picture about that centre at the fixed
 * proportions (BildHLT). Closing frees the picture, hands the keys back to the main window and
 * resumes the show, once per load.
 */
#include "zoom/form2.h"

#include "app/main_window_link.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/mouse_codes.h"
#include "platform/units.h"
#include "zoom/drag_cursor.h"
#include "zoom/zoom_geometry.h"
#include "zoom/zoom_keys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace {

// The grey checked by the tests as the window background.
const QColor kBackground(128, 128, 128);

// The longest side, in twips, a widget can be given.
double largestSideTwips()
{
    // Takes the smaller of the two axes, so the limit holds for both width and height.
    return std::min(platform::PixelsToTwipsX(QWIDGETSIZE_MAX),
                    platform::PixelsToTwipsY(QWIDGETSIZE_MAX));
}

} // namespace

// A top-level window without a frame; StrongFocus lets it take the key presses.
Form2::Form2(MainWindowLink& mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("Form2"));
    platform::SetBackground(this, kBackground);
    setFocusPolicy(Qt::StrongFocus);

    // Image1's mouse signals go to its own handlers, separate from presses on the window's
    // background.
    Image1 = new platform::ImageControl(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();
    connect(Image1, &platform::ImageControl::mouseDown, this, &Form2::Image1_MouseDown);
    connect(Image1, &platform::ImageControl::mouseMove, this, &Form2::Image1_MouseMove);
    connect(Image1, &platform::ImageControl::mouseUp, this, &Form2::Image1_MouseUp);
}

void Form2::Load(const platform::Picture& picture)
{
    // Image1 starts afresh at the picture's own size and stays hidden until
    // the activation has centred it.
    Image1->hide();
    Image1->unsetCursor();
    Image1->setStretch(false);
    Image1->setPicture(picture);

    const QWidget& main = m_mainWindow.mainWindow();
    const QRectF outer = platform::GeometryTwips(&main);
    platform::SetGeometryTwips(this, outer.left(), outer.top(), outer.width(), outer.height());
    setWindowState(main.windowState());
    // Zero tells the next activation to fix the proportions, and it makes zoomBy refuse until
    // then.
    AspectRatio = 0;
    // Set before show and activation, because event() runs Form_Activate only while m_loaded is
    // true.
    m_loaded = true;
    show();
    raise();
    activateWindow();
    setFocus();
}

void Form2::Unload()
{
    close();
}

void Form2::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // A second close after Unload does nothing, so the show is resumed only once per load.
    if (!m_loaded)
        return;
    m_loaded = false;
    Image1->setPicture({}); // a picture read again for the zoom can be large
    Image1->hide();
    m_mainWindow.mainWindow().activateWindow(); // the preview takes the keys again
    m_mainWindow.resumeShow();
}

void Form2::ZurueckZuForm1()
{
    Unload();
}

bool Form2::event(QEvent* event)
{
    // The base class handles the event first; activation then re-centres only a loaded picture.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate && m_loaded)
        Form_Activate();
    return handled;
}

void Form2::Form_Activate()
{
    const QRectF outer = platform::GeometryTwips(this);
    const double width = Image1->widthTwips();
    const double height = Image1->heightTwips();
    // Runs on every activation, so returning to the window re-centres the picture at its current
    // size.
    Image1->moveTwips(zoom::Centred(outer.width(), width), zoom::Centred(outer.height(), height),
                      width, height);
    Image1->show();
    if (AspectRatio == 0) {
        // Fixed once: the size steps keep these proportions from now on.
        AspectRatio = zoom::AspectRatioOf(width, height);
        Image1->setStretch(true);
    }
}

void Form2::BildMitte()
{
    const zoom::Centre centre = zoom::CentreOf(
        {Image1->leftTwips(), Image1->topTwips(), Image1->widthTwips(), Image1->heightTwips()});
    // Truncated to whole twips, so the centre can drift by up to one twip per step.
    CentreX = static_cast<int>(centre.x);
    CentreY = static_cast<int>(centre.y);
}

void Form2::BildHLT()
{
    // The height follows from the width times AspectRatio, which keeps the proportions fixed at
    // activation.
    const zoom::PictureBox box =
        zoom::AboutCentre({CentreX, CentreY}, Image1->widthTwips(), AspectRatio);
    Image1->moveTwips(box.left, box.top, box.width, box.height);
}

void Form2::BildVergroessern()
{
    zoomBy(zoom::kStepFactor);
}

void Form2::BildVerkleinern()
{
    zoomBy(1 / zoom::kStepFactor);
}

void Form2::zoomBy(double factor)
{
    if (AspectRatio == 0)
        return; // a picture without width has no proportion to keep
    const double width = Image1->widthTwips() * factor;
    // A step that would leave the bounds, relative to the picture's own width and the largest
    // widget side, is dropped and leaves the size unchanged.
    if (!zoom::WithinZoomBounds(width, width * AspectRatio, Image1->picture().widthTwips(),
                                largestSideTwips()))
        return;
    // The centre must be read before the width changes, or BildHLT would centre about a shifted
    // point.
    BildMitte();
    Image1->setWidthTwips(width);
    BildHLT();
}

void Form2::moveBy(double dx, double dy)
{
    Image1->moveTwips(Image1->leftTwips() + dx, Image1->topTwips() + dy, Image1->widthTwips(),
                      Image1->heightTwips());
}

void Form2::Form_KeyDown(int keyCode, int /*shift*/)
{
    // Keys without a zoom action are ignored.
    const zoom::ZoomKeyAction* action = zoom::ZoomKeyActionOf(keyCode);
    if (!action)
        return;
    switch (*action) {
    case zoom::ZoomKeyAction::Back:
        ZurueckZuForm1();
        break;
    // The arrows move the picture against their direction, by 2 % less one twip.
    case zoom::ZoomKeyAction::MoveLeft:
        moveBy(zoom::ArrowStep(Image1->widthTwips()), 0);
        break;
    case zoom::ZoomKeyAction::MoveUp:
        moveBy(0, zoom::ArrowStep(Image1->heightTwips()));
        break;
    case zoom::ZoomKeyAction::MoveRight:
        moveBy(-zoom::ArrowStep(Image1->widthTwips()), 0);
        break;
    case zoom::ZoomKeyAction::MoveDown:
        moveBy(0, -zoom::ArrowStep(Image1->heightTwips()));
        break;
    case zoom::ZoomKeyAction::Enlarge:
        BildVergroessern();
        break;
    case zoom::ZoomKeyAction::Shrink:
        BildVerkleinern();
        break;
    }
}

void Form2::Form_MouseDown(int button, int /*shift*/, double, double)
{
    // Only presses on the window's own background arrive here, so a left press beside the picture
    // closes it.
    if (button == platform::kLeftButton)
        ZurueckZuForm1();
}

void Form2::Image1_MouseDown(int button, int /*shift*/, double x, double y)
{
    if (button != platform::kRightButton)
        return;
    Image1->setCursor(zoom::DragCursor());
    // Rounded half to even and kept as whole numbers; each drag move is measured from this point.
    MouseDownX = static_cast<int>(platform::RoundHalfEven(x));
    MouseDownY = static_cast<int>(platform::RoundHalfEven(y));
}

void Form2::Image1_MouseMove(int buttons, int /*shift*/, double x, double y)
{
    // Moves only when the right button alone is held.
    if (buttons == platform::kRightButton)
        moveBy(x - MouseDownX, y - MouseDownY);
}

void Form2::Image1_MouseUp(int button, int /*shift*/, double x, double y)
{
    // A left release on the picture closes the window; a right release makes the drag's last move
    // and ends it.
    if (button == platform::kLeftButton) {
        ZurueckZuForm1();
    } else if (button == platform::kRightButton) {
        moveBy(x - MouseDownX, y - MouseDownY);
        Image1->setCursor(Qt::ArrowCursor);
    }
}

void Form2::keyPressEvent(QKeyEvent* event)
{
    Form_KeyDown(platform::KeyCodeOf(*event), platform::ShiftState(event->modifiers()));
}

void Form2::mousePressEvent(QMouseEvent* event)
{
    Form_MouseDown(platform::ButtonCode(event->button()), platform::ShiftState(event->modifiers()),
                   platform::PixelsToTwipsX(event->position().x()),
                   platform::PixelsToTwipsY(event->position().y()));
}
