#pragma once

#include <QRectF>

class QWidget;

// Lengths in the program's logic are twips (1/1440 inch). Conversion to
// pixels happens only here, at the widget boundary.
namespace platform {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
long long RoundHalfEven(double value);

// Twips per pixel on the primary screen: 1440 / logical DPI (15 at 96 DPI).
double TwipsPerPixelX();
double TwipsPerPixelY();

int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(double pixels);
double PixelsToTwipsY(double pixels);

// Places a widget by a rectangle in twips (relative to its parent, or to the
// screen for a window).
void SetGeometryTwips(QWidget* widget, double left, double top, double width, double height);

// A widget's rectangle in twips; for a window its outer (frame) rectangle.
QRectF GeometryTwips(const QWidget* widget);

} // namespace platform
