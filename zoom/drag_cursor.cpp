#include "zoom/drag_cursor.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zoom {

namespace {

constexpr int kImageSize = 32; // pixels
constexpr QPoint kHotSpot{10, 10};
constexpr double kReach = 9.5;    // hot spot to arrow tip, pixels; the outline adds half a pixel
constexpr double kHeadLength = 4; // pixels
constexpr double kHeadHalfWidth = 4;
constexpr double kShaftHalfWidth = 1.5;

// The outline of the four arrows around (0, 0), one arm after the other,
// each arm the one before turned a quarter to the left.
QPainterPath fourHeadedArrow()
{
    const double base = kReach - kHeadLength;
    const QPointF upArm[] = {
        {kShaftHalfWidth, -base}, {kHeadHalfWidth, -base},   {0, -kReach},
        {-kHeadHalfWidth, -base}, {-kShaftHalfWidth, -base}, {-kShaftHalfWidth, -kShaftHalfWidth}};
    QPolygonF outline;
    for (int quarter = 0; quarter < 4; ++quarter) {
        for (QPointF point : upArm) {
            for (int turn = 0; turn < quarter; ++turn)
                point = QPointF(point.y(), -point.x());
            outline << point;
        }
    }
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

} // namespace

QCursor DragCursor()
{
    QPixmap image(kImageSize, kImageSize);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(kHotSpot);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(QColor(0, 0, 128));
    painter.drawPath(fourHeadedArrow());
    painter.end();
    return QCursor(image, kHotSpot.x(), kHotSpot.y());
}

} // namespace zoom
