/*
 * Builds a Picture, taking the image's size when no valid own size is given, and converts that
 * size to twips.
 */
#include "platform/pictures/picture.h"

#include "platform/units.h"

namespace platform {

Picture::Picture(QImage image, QSize ownSize)
    : m_image(std::move(image)), m_ownSize(ownSize.isValid() ? ownSize : m_image.size())
{
}

double Picture::widthTwips() const { return PixelsToTwipsX(m_ownSize.width()); }
double Picture::heightTwips() const { return PixelsToTwipsY(m_ownSize.height()); }

} // namespace platform
