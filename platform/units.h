#pragma once

#include <QRectF>

class QWidget;

// Lengths in the program's logic are twips (1/1440 inch). Conversion to
// pixels happens only here, at the widget boundary.
namespace platform {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
long long RoundHalfEven(double value);

// Twips per logical pixel: 1440 / logical DPI (15 at 96 DPI), on the screen
// the widget `on` is on; without one, on the screen of the window that has the
// focus, else the primary screen. On a high-density screen a logical pixel
// covers several device pixels.
double TwipsPerPixelX(const QWidget* on = nullptr);
double TwipsPerPixelY(const QWidget* on = nullptr);

// Nearest pixel, halves to the even neighbour.
int TwipsToPixels(double twips, double twipsPerPixel);
int TwipsToPixelsX(double twips, const QWidget* on = nullptr);
int TwipsToPixelsY(double twips, const QWidget* on = nullptr);
double PixelsToTwipsX(double pixels, const QWidget* on = nullptr);
double PixelsToTwipsY(double pixels, const QWidget* on = nullptr);

// Places a widget by a rectangle in twips (relative to its parent, or to the
// screen for a window).
void SetGeometryTwips(QWidget* widget, double left, double top, double width, double height);

// A widget's rectangle in twips; for a window its outer (frame) rectangle,
// for a frameless window its own size.
QRectF GeometryTwips(const QWidget* widget);

} // namespace platform
