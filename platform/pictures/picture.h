#pragma once

#include <QImage>
#include <QSize>

namespace platform {

// A picture object: cheap to copy (the pixels are shared) and carrying its
// own size, which stays the size of the file's picture even when the pixels
// were decoded smaller for display.
class Picture
{
public:
    Picture() = default;
    explicit Picture(QImage image, QSize ownSize = QSize());

    bool isNull() const { return m_image.isNull(); }
    const QImage& image() const { return m_image; }

    // Own size in pixels.
    QSize ownSize() const { return m_ownSize; }

    // Own size in twips at the screen's resolution.
    double widthTwips() const;
    double heightTwips() const;

private:
    QImage m_image;
    QSize m_ownSize;
};

} // namespace platform
