#include "platform/pictures/screen_capture.h"

#include <QPixmap>
#include <QWidget>

namespace platform {

Picture SnapshotWindowArea(const QWidget* area, int left, int top, int width, int height)
{
    // An empty rectangle would make grab() take the whole window.
    if (width <= 0 || height <= 0)
        return {};
    QWidget* window = area->window();
    const QPoint origin = area->mapTo(window, QPoint(left, top));
    return BitmapToPicture(window->grab(QRect(origin, QSize(width, height))));
}

Picture BitmapToPicture(const QPixmap& bitmap)
{
    QImage pixels = bitmap.toImage();
    // On a high-density screen the capture holds more pixels than the
    // rectangle's logical size; the picture keeps its own size in logical pixels.
    const QSize ownSize = pixels.deviceIndependentSize().toSize();
    return Picture(std::move(pixels), ownSize);
}

} // namespace platform
