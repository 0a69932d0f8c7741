#include "help/help_placement.h"

#include <algorithm>

namespace help {

namespace {

constexpr int kGap = 8; // pixels between the window and what it keeps clear of

// The place moved inside the available area, as far as the window fits.
QPoint keptInside(QPoint place, QSize window, const QRect& available)
{
    return {
        std::max(available.left(), std::min(place.x(), available.right() + 1 - window.width())),
        std::max(available.top(), std::min(place.y(), available.bottom() + 1 - window.height()))};
}

} // namespace

QPoint PlaceBeside(const QRect& keepClear, QSize window, const QRect& available)
{
    const QPoint right(keepClear.right() + 1 + kGap, keepClear.top());
    const QPoint candidates[] = {
        right,
        {keepClear.left(), keepClear.bottom() + 1 + kGap},
        {keepClear.left() - kGap - window.width(), keepClear.top()},
        {keepClear.left(), keepClear.top() - kGap - window.height()},
    };
    for (const QPoint& candidate : candidates) {
        const QPoint inside = keptInside(candidate, window, available);
        if (!QRect(inside, window).intersects(keepClear))
            return inside;
    }
    return keptInside(right, window, available);
}

} // namespace help
