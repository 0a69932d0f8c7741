#include "platform/widgets/frame_box.h"

#include <QPainter>

namespace platform {

namespace {

constexpr int kCaptionLeft = 4;    // pixels from the frame's left edge to its caption
constexpr int kCaptionPadding = 1; // background left clear on either side of the caption

} // namespace

FrameBox::FrameBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

QRect FrameBox::captionRect() const
{
    return {kCaptionLeft, 0, fontMetrics().horizontalAdvance(title()) + 2 * kCaptionPadding,
            fontMetrics().height()};
}

void FrameBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect caption = captionRect();
    // A dark line with a light one beside it, inset by a pixel, looks cut
    // into the window's surface.
    const QRect border = rect().adjusted(0, caption.center().y(), -2, -2);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(border);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(border.translated(1, 1));
    painter.fillRect(caption, palette().color(QPalette::Window));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}

} // namespace platform
