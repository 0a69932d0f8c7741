#include "platform/widgets/image_control.h"

#include "platform/widgets/mouse_codes.h"
#include "platform/units.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Whether each pixel of a picture fills a whole block of device pixels, the
// same for every pixel, when the picture is drawn into that many device pixels.
bool CoversInWholeBlocks(QSize picture, QSize device)
{
    return !picture.isEmpty() && device.width() >= picture.width() &&
           device.height() >= picture.height() && device.width() % picture.width() == 0 &&
           device.height() % picture.height() == 0;
}

} // namespace

ImageControl::ImageControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ImageControl::setPicture(const Picture& picture)
{
    m_picture = picture;
    // A picture without transparency covers every pixel of the control, its
    // frame included, however it is drawn: the window need not paint its
    // background beneath first, which for a screen-sized picture costs as
    // much as drawing the picture.
    setAttribute(Qt::WA_OpaquePaintEvent, !picture.isNull() && !picture.image().hasAlphaChannel());
    m_halved.clear();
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

QSizeF ImageControl::ownSizeTwips(QSize picturePixels) const
{
    return {PixelsToTwipsX(picturePixels.width() + frameExtent(), this),
            PixelsToTwipsY(picturePixels.height() + frameExtent(), this)};
}

QSize PictureScale::devicePixelsFor(QSizeF controlTwips) const
{
    const QSize pixels(qMax(1, TwipsToPixels(controlTwips.width(), twipsPerPixelX) - frameExtent),
                       qMax(1, TwipsToPixels(controlTwips.height(), twipsPerPixelY) - frameExtent));
    return pixels * devicePixelRatio;
}

PictureScale ImageControl::pictureScale() const
{
    return {TwipsPerPixelX(this), TwipsPerPixelY(this), frameExtent(), devicePixelRatioF()};
}

void ImageControl::takeOwnSize()
{
    // The own size is in logical pixels: a screen snapshot holds more pixels
    // than that on a high-density screen.
    const QSizeF own = ownSizeTwips(m_picture.isNull() ? QSize(0, 0) : m_picture.ownSize());
    m_width = own.width();
    m_height = own.height();
    applyGeometry();
}

void ImageControl::setLeftTwips(double twips)
{
    moveTwips(twips, m_top, m_width, m_height);
}
void ImageControl::setTopTwips(double twips)
{
    moveTwips(m_left, twips, m_width, m_height);
}
void ImageControl::setWidthTwips(double twips)
{
    moveTwips(m_left, m_top, twips, m_height);
}
void ImageControl::setHeightTwips(double twips)
{
    moveTwips(m_left, m_top, m_width, twips);
}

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
    if (size() != oldSize)
        m_scaled = QPixmap();
}

QRect ImageControl::pictureRect() const
{
    const int inset = m_borderStyle ? kFrameWidth : 0;
    return rect().adjusted(inset, inset, -inset, -inset);
}

void ImageControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect target = pictureRect();
    if (!m_picture.isNull() && !target.isEmpty()) {
        const QImage& image = m_picture.image();
        // At its own size each pixel covers as many device pixels as the
        // screen's ratio says, and so it does stretched by a whole factor (a
        // picture at its own size on a screen of ratio 2): each is drawn as a
        // block of device pixels, sharp, where smooth scaling would blur the
        // edges between them. A picture holding exactly the device pixels of
        // the target, decoded at the size it is shown, is drawn as it is.
        const QSize shownPixels = devicePixels(target.size());
        if (!m_stretch || CoversInWholeBlocks(image.size(), shownPixels)) {
            painter.drawImage(QRectF(target), image);
        } else {
            drawStretched(painter, target);
        }
    }
    if (m_borderStyle) {
        painter.setPen(Qt::black);
        for (int ring = 0; ring < kFrameWidth; ++ring)
            painter.drawRect(rect().adjusted(ring, ring, -1 - ring, -1 - ring));
    }
}

QRect ImageControl::parentArea() const
{
    const QWidget* parent = parentWidget();
    return parent ? QRect(mapFromParent(QPoint(0, 0)), parent->size()) : rect();
}

void ImageControl::drawStretched(QPainter& painter, const QRect& target)
{
    // Only what the parent can show is scaled: the whole of a picture zoomed
    // far into would make a pixmap of many times the screen's size.
    const QRect visible = target & parentArea();
    if (visible.isEmpty())
        return;
    if (m_scaled.isNull() || !m_scaledRect.contains(visible) ||
        m_scaled.devicePixelRatio() != devicePixelRatioF()) {
        // A margin of a quarter each side lets a drag move the picture a
        // little before the next scaling.
        const int marginX = visible.width() / 4;
        const int marginY = visible.height() / 4;
        scalePart(target, visible.adjusted(-marginX, -marginY, marginX, marginY) & target);
    }
    painter.drawPixmap(m_scaledRect, m_scaled);
}

QSize ImageControl::devicePixels(QSize logical) const
{
    const qreal ratio = devicePixelRatioF();
    return {qRound(logical.width() * ratio), qRound(logical.height() * ratio)};
}

void ImageControl::scalePart(const QRect& target, const QRect& wanted)
{
    // Scaled to the screen's device pixels, not to logical ones doubled later.
    const QImage& image = sourceFor(devicePixels(target.size()));
    const double sourcePerTargetX = double(image.width()) / target.width();
    const double sourcePerTargetY = double(image.height()) / target.height();
    // The whole source pixels that cover the wanted part, and where they land.
    const int sourceLeft = int(std::floor((wanted.left() - target.left()) * sourcePerTargetX));
    const int sourceTop = int(std::floor((wanted.top() - target.top()) * sourcePerTargetY));
    const int sourceRight = std::min(
        image.width(), int(std::ceil((wanted.right() + 1 - target.left()) * sourcePerTargetX)));
    const int sourceBottom = std::min(
        image.height(), int(std::ceil((wanted.bottom() + 1 - target.top()) * sourcePerTargetY)));
    const QRect source(sourceLeft, sourceTop, sourceRight - sourceLeft, sourceBottom - sourceTop);
    m_scaledRect = QRect(QPoint(target.left() + qRound(sourceLeft / sourcePerTargetX),
                                target.top() + qRound(sourceTop / sourcePerTargetY)),
                         QPoint(target.left() + qRound(sourceRight / sourcePerTargetX) - 1,
                                target.top() + qRound(sourceBottom / sourcePerTargetY) - 1));
    const QImage part = source == image.rect() ? image : image.copy(source);
    m_scaled = QPixmap::fromImage(part.scaled(devicePixels(m_scaledRect.size()),
                                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_scaled.setDevicePixelRatio(devicePixelRatioF());
}

const QImage& ImageControl::sourceFor(QSize target)
{
    // The smallest halving still at least the target's size; each is made
    // once, from the one before.
    const QImage* source = &m_picture.image();
    for (size_t level = 0;; ++level) {
        const QSize half = source->size() / 2;
        if (half.width() < target.width() || half.height() < target.height())
            return *source;
        if (level == m_halved.size())
            m_halved.push_back(
                source->scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        source = &m_halved[level];
    }
}

void ImageControl::mousePressEvent(QMouseEvent* event)
{
    emit mouseDown(ButtonCode(event->button()), ShiftState(event->modifiers()),
                   PixelsToTwipsX(event->position().x(), this),
                   PixelsToTwipsY(event->position().y(), this));
}

void ImageControl::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMove(ButtonState(event->buttons()), ShiftState(event->modifiers()),
                   PixelsToTwipsX(event->position().x(), this),
                   PixelsToTwipsY(event->position().y(), this));
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseUp(ButtonCode(event->button()), ShiftState(event->modifiers()),
                 PixelsToTwipsX(event->position().x(), this),
                 PixelsToTwipsY(event->position().y(), this));
}

} // namespace platform
