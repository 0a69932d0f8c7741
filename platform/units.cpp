#include "platform/units.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cfenv>
#include <cmath>

namespace platform {

long long RoundHalfEven(double value)
{
    // The default floating-point rounding mode is to-nearest-even.
    Q_ASSERT(std::fegetround() == FE_TONEAREST);
    return static_cast<long long>(std::nearbyint(value));
}

static double logicalDpi(bool horizontal, const QWidget* on)
{
    const QWindow* focus = QGuiApplication::focusWindow();
    const QScreen* screen = on      ? on->screen()
                            : focus ? focus->screen()
                                    : QGuiApplication::primaryScreen();
    const double dpi =
        screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY())
               : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

double TwipsPerPixelX(const QWidget* on)
{
    return 1440.0 / logicalDpi(true, on);
}
double TwipsPerPixelY(const QWidget* on)
{
    return 1440.0 / logicalDpi(false, on);
}

int TwipsToPixels(double twips, double twipsPerPixel)
{
    return static_cast<int>(RoundHalfEven(twips / twipsPerPixel));
}

int TwipsToPixelsX(double twips, const QWidget* on)
{
    return TwipsToPixels(twips, TwipsPerPixelX(on));
}
int TwipsToPixelsY(double twips, const QWidget* on)
{
    return TwipsToPixels(twips, TwipsPerPixelY(on));
}
double PixelsToTwipsX(double pixels, const QWidget* on)
{
    return pixels * TwipsPerPixelX(on);
}
double PixelsToTwipsY(double pixels, const QWidget* on)
{
    return pixels * TwipsPerPixelY(on);
}

// A window's outer rectangle in pixels: where move() places it, and its size
// with the frame. A frameless window is its own size, whatever Qt measures of
// a frame window the window manager keeps around it: a compositor's XWayland
// window manager keeps an invisible one, and resizes it only after the window,
// without a word to the window, so the margins Qt measured in between stay.
static QRect outerPixels(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    if (!window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return frame;
    return {frame.topLeft(), window->size()};
}

void SetGeometryTwips(QWidget* widget, double left, double top, double width, double height)
{
    const QRect pixels(TwipsToPixelsX(left, widget), TwipsToPixelsY(top, widget),
                       TwipsToPixelsX(width, widget), TwipsToPixelsY(height, widget));
    if (widget->isWindow()) {
        // A window is placed by its outer rectangle; a frameless one has none extra.
        const QRect outer = outerPixels(widget);
        const QRect inner = widget->geometry();
        const int extraWidth = outer.width() - inner.width();
        const int extraHeight = outer.height() - inner.height();
        widget->move(pixels.topLeft());
        widget->resize(qMax(0, pixels.width() - extraWidth),
                       qMax(0, pixels.height() - extraHeight));
    } else {
        widget->setGeometry(pixels);
    }
}

QRectF GeometryTwips(const QWidget* widget)
{
    const QRect pixels = widget->isWindow() ? outerPixels(widget) : widget->geometry();
    return {PixelsToTwipsX(pixels.x(), widget), PixelsToTwipsY(pixels.y(), widget),
            PixelsToTwipsX(pixels.width(), widget), PixelsToTwipsY(pixels.height(), widget)};
}

} // namespace platform
