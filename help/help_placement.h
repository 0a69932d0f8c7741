#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace help {

// Top-left corner (pixels, screen coordinates) for a window of outer size
// `window` that keeps clear of the rectangle `keepClear`: to its right, else
// below it, else to its left, else above it, a small gap away and inside the
// screen's `available` area. Where none of these fits, the window goes to
// the right of it as far as the screen lets it, covering as little as it can.
QPoint PlaceBeside(const QRect& keepClear, QSize window, const QRect& available);

} // namespace help
