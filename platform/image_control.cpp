/*
 * Shows a Picture either at its own pixel size or stretched to fill the widget, with an optional
 * one-pixel black frame. Position and size are kept in twips and turned into pixel geometry by
 * applyGeometry; when not stretching, each change of picture, stretch or border resizes the widget
 * to the picture plus its frame. m_scaled caches the stretched pixmap; it is cleared whenever
 * picture, stretch, border or pixel size changes and rebuilt on the next paint. Mouse events
 * become signals with coordinates in twips.
 */
#include "platform/image_control.h"

#include "platform/mouse_codes.h"
#include "platform/units.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

ImageControl::ImageControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ImageControl::setPicture(const Picture& picture)
{
    m_picture = picture;
    m_scaled = QPixmap();
    if (!m_stretch)
        takeOwnSize();
    update();
}

void ImageControl::setStretch(bool stretch)
{
    if (m_stretch == stretch)
        return;
    m_stretch = stretch;
    m_scaled = QPixmap();
    if (!m_stretch)
        takeOwnSize();
    update();
}

void ImageControl::setBorderStyle(int style)
{
    m_borderStyle = style;
    m_scaled = QPixmap();
    if (!m_stretch)
        takeOwnSize();
    update();
}

void ImageControl::takeOwnSize()
{
    // The frame takes one pixel on each side, so two pixels are added to each dimension: a 100 x
    // 50 picture gives a 102 x 52 widget.
    const int border = m_borderStyle ? 2 : 0;
    const QSize own = m_picture.isNull() ? QSize(0, 0) : m_picture.image().size();
    m_width = PixelsToTwipsX(own.width() + border);
    m_height = PixelsToTwipsY(own.height() + border);
    applyGeometry();
}

void ImageControl::setLeftTwips(double twips) { moveTwips(twips, m_top, m_width, m_height); }
void ImageControl::setTopTwips(double twips) { moveTwips(m_left, twips, m_width, m_height); }
void ImageControl::setWidthTwips(double twips) { moveTwips(m_left, m_top, twips, m_height); }
void ImageControl::setHeightTwips(double twips) { moveTwips(m_left, m_top, m_width, twips); }

void ImageControl::moveTwips(double left, double top, double width, double height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    applyGeometry();
}

void ImageControl::applyGeometry()
{
    const QSize oldSize = size();
    SetGeometryTwips(this, m_left, m_top, m_width, m_height);
    // Only a real change in pixel size drops the scaled pixmap; a plain move keeps it.
    if (size() != oldSize)
        m_scaled = QPixmap();
}

QRect ImageControl::pictureRect() const
{
    return m_borderStyle ? rect().adjusted(1, 1, -1, -1) : rect();
}

void ImageControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect target = pictureRect();
    if (!m_picture.isNull() && !target.isEmpty()) {
        const QImage& image = m_picture.image();
        // When not stretching, or when the image already fits exactly, it is drawn at its own size
        // from the target's top-left corner.
        if (!m_stretch || image.size() == target.size()) {
            painter.drawImage(target.topLeft(), image);
        } else {
            // Rescaled smoothly, without keeping the aspect ratio, only when the cached pixmap
            // does not match the target, so repeated paints at one size reuse it.
            if (m_scaled.size() != target.size())
                m_scaled = QPixmap::fromImage(
                    image.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            painter.drawPixmap(target.topLeft(), m_scaled);
        }
    }
    if (m_borderStyle) {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ImageControl::mousePressEvent(QMouseEvent* event)
{
    emit mouseDown(ButtonCode(event->button()), ShiftState(event->modifiers()),
                   PixelsToTwipsX(event->position().x()), PixelsToTwipsY(event->position().y()));
}

void ImageControl::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMove(ButtonState(event->buttons()), ShiftState(event->modifiers()),
                   PixelsToTwipsX(event->position().x()), PixelsToTwipsY(event->position().y()));
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseUp(ButtonCode(event->button()), ShiftState(event->modifiers()),
                 PixelsToTwipsX(event->position().x()), PixelsToTwipsY(event->position().y()));
}

} // namespace platform
