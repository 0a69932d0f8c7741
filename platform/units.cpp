#include "platform/units.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cfenv>
#include <cmath>

namespace platform {

long long RoundHalfEven(double value)
{
    // The default floating-point rounding mode is to-nearest-even.
    Q_ASSERT(std::fegetround() == FE_TONEAREST);
    return static_cast<long long>(std::nearbyint(value));
}

static double logicalDpi(bool horizontal)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? (horizontal ? screen->logicalDotsPerInchX()
                                            : screen->logicalDotsPerInchY())
                              : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

double TwipsPerPixelX() { return 1440.0 / logicalDpi(true); }
double TwipsPerPixelY() { return 1440.0 / logicalDpi(false); }

int TwipsToPixelsX(double twips) { return static_cast<int>(RoundHalfEven(twips / TwipsPerPixelX())); }
int TwipsToPixelsY(double twips) { return static_cast<int>(RoundHalfEven(twips / TwipsPerPixelY())); }
double PixelsToTwipsX(double pixels) { return pixels * TwipsPerPixelX(); }
double PixelsToTwipsY(double pixels) { return pixels * TwipsPerPixelY(); }

void SetGeometryTwips(QWidget* widget, double left, double top, double width, double height)
{
    const QRect pixels(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
                       TwipsToPixelsY(height));
    if (widget->isWindow()) {
        // A window is placed by its outer rectangle; a frameless one has none extra.
        const QRect frame = widget->frameGeometry();
        const QRect inner = widget->geometry();
        const int extraWidth = frame.width() - inner.width();
        const int extraHeight = frame.height() - inner.height();
        widget->move(pixels.topLeft());
        widget->resize(qMax(0, pixels.width() - extraWidth),
                       qMax(0, pixels.height() - extraHeight));
    } else {
        widget->setGeometry(pixels);
    }
}

QRectF GeometryTwips(const QWidget* widget)
{
    const QRect pixels = widget->isWindow() ? widget->frameGeometry() : widget->geometry();
    return {PixelsToTwipsX(pixels.x()), PixelsToTwipsY(pixels.y()), PixelsToTwipsX(pixels.width()),
            PixelsToTwipsY(pixels.height())};
}

} // namespace platform
