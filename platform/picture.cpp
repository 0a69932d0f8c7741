/*
 * Builds Picture values that keep their own size, and scales images for display by halving them
 * repeatedly before a last smooth step to the target.
 */
#include "platform/picture.h"

#include "platform/units.h"

namespace platform {

Picture::Picture(QImage image, QSize ownSize)
    : m_image(std::move(image)), m_ownSize(ownSize.isValid() ? ownSize : m_image.size())
{
}

double Picture::widthTwips() const { return PixelsToTwipsX(m_ownSize.width()); }
double Picture::heightTwips() const { return PixelsToTwipsY(m_ownSize.height()); }

QSize NextHalving(QSize size, QSize target)
{
    const QSize half = size / 2;
    // Halving stops before either side would drop below the target. For example, 1000 x 800 toward
    // 300 x 300 halves to 500 x 400, and the next halving, 250 x 200, is too small.
    if (half.width() < target.width() || half.height() < target.height())
        return {};
    return half;
}

QImage ScaledForShowing(const QImage& image, QSize target)
{
    QImage source = image;
    for (QSize half = NextHalving(source.size(), target); half.isValid();
         half = NextHalving(source.size(), target))
        source = source.scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace platform
