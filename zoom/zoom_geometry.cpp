/*
 * Computes the zoom window's boxes in twips: a box's centre is rounded to whole twips, and a box
 * of a new width is rebuilt about that centre using the stored proportion.
 */
#include "zoom/zoom_geometry.h"

#include "platform/units.h"

namespace zoom {

double AspectRatioOf(double width, double height)
{
    return width > 0 ? height / width : 0.0;
}

Centre CentreOf(const PictureBox& box)
{
    // Halves go to the even neighbour, so a centre of 250.5 becomes 250.
    return {platform::RoundHalfEven(box.width / 2 + box.left),
            platform::RoundHalfEven(box.height / 2 + box.top)};
}

PictureBox AboutCentre(const Centre& centre, double width, double aspectRatio)
{
    const double height = width * aspectRatio;
    return {static_cast<double>(centre.x) - width / 2, static_cast<double>(centre.y) - height / 2,
            width, height};
}

bool WithinZoomBounds(double width, double height, double ownWidth, double largestSide)
{
    // Without an own width there is no zoom ratio, so no size is allowed.
    if (ownWidth <= 0)
        return false;
    const double zoom = width / ownWidth;
    return zoom >= kSmallestZoom && zoom <= kLargestZoom && width <= largestSide &&
           height <= largestSide;
}

double ArrowStep(double length)
{
    // A 1000-twip picture moves 19 twips.
    return length * 0.02 - 1;
}

double Centred(double outerLength, double length)
{
    return (outerLength - length) / 2;
}

} // namespace zoom
