#pragma once

#include "platform/pictures/picture.h"

#include <QPixmap>
#include <QWidget>
#include <vector>

class QPainter;

namespace platform {

// How a picture control of some size in twips maps onto the screen's device
// pixels, taken from one: a plain value that a worker thread may use.
struct PictureScale
{
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
    int frameExtent = 0; // pixels the control's frame adds to each direction
    qreal devicePixelRatio = 1;

    // The device pixels a picture is drawn into when the control is this
    // large (twips): the control less its frame.
    QSize devicePixelsFor(QSizeF controlTwips) const;
    bool operator==(const PictureScale&) const = default;
};

// Shows a picture at its own size or stretched to the control's size, with
// an optional one-pixel frame. Position and size are floating-point twips;
// the widget itself sits on the nearest pixels.
class ImageControl : public QWidget
{
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent = nullptr);

    const Picture& picture() const { return m_picture; }
    // Without stretching the control takes the picture's own size.
    void setPicture(const Picture& picture);

    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch);

    // 0 no frame, 1 a thin frame around the picture.
    int borderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);

    // The size (twips) the control takes for a picture of this many pixels
    // shown at its own size: the picture and its frame.
    QSizeF ownSizeTwips(QSize picturePixels) const;
    // The control's mapping onto the screen's pixels, as it is now.
    PictureScale pictureScale() const;
    // Where the picture is drawn, in the control's pixels: inside the frame.
    QRect pictureRect() const;

    double leftTwips() const { return m_left; }
    double topTwips() const { return m_top; }
    double widthTwips() const { return m_width; }
    double heightTwips() const { return m_height; }
    void setLeftTwips(double twips);
    void setTopTwips(double twips);
    void setWidthTwips(double twips);
    void setHeightTwips(double twips);
    void moveTwips(double left, double top, double width, double height);

    void bringToFront() { raise(); }

signals:
    // Button codes and shift state as in mouse_codes.h; x and y in twips
    // relative to the control.
    void mouseDown(int button, int shift, double x, double y);
    void mouseMove(int buttons, int shift, double x, double y);
    void mouseUp(int button, int shift, double x, double y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void takeOwnSize();
    void applyGeometry();
    // The frame: the only place that knows how thick it is and what it adds.
    static constexpr int kFrameWidth = 1;
    int frameExtent() const { return m_borderStyle ? 2 * kFrameWidth : 0; }
    QRect parentArea() const;
    void drawStretched(QPainter& painter, const QRect& target);
    void scalePart(const QRect& target, const QRect& wanted);
    QSize devicePixels(QSize logical) const;
    const QImage& sourceFor(QSize target);

    Picture m_picture;
    bool m_stretch = false;
    int m_borderStyle = 0;
    double m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    // The picture smoothly scaled to pictureRect() in device pixels, built on demand: the
    // whole of it, or only the part around what the parent shows when the
    // control reaches beyond its parent (a picture zoomed far into).
    QPixmap m_scaled;
    QRect m_scaledRect; // where m_scaled lies in the control, pixels
    // The picture halved, quartered, ..., made when it is shown at a half
    // or less, so that shrinking a large picture reads fewer pixels.
    std::vector<QImage> m_halved;
};

} // namespace platform
