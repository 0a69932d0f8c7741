#pragma once

// The arithmetic of the zoom window, free of widgets. All lengths are twips.
namespace zoom {

// The picture's rectangle in the zoom window.
struct PictureBox
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// A centre recorded in whole twips.
struct Centre
{
    long long x = 0;
    long long y = 0;
};

// One enlarging step multiplies the width by this, one shrinking step divides by it.
constexpr double kStepFactor = 1.1;

// Steps stop at these multiples of the picture's own width.
constexpr double kLargestZoom = 64.0;
constexpr double kSmallestZoom = 1.0 / 64.0;

// Height over width, or 0 when a picture has no width and so no proportion.
double AspectRatioOf(double width, double height);

// The centre of the box, to the nearest twip (halves to the even neighbour).
Centre CentreOf(const PictureBox& box);

// A box of this width about the centre, its height set by the proportion.
PictureBox AboutCentre(const Centre& centre, double width, double aspectRatio);

// Whether a picture of this width and height may be shown: between the
// smallest and largest zoom of its own width, and no side longer than
// largestSide (what the toolkit can place).
bool WithinZoomBounds(double width, double height, double ownWidth, double largestSide);

// The distance an arrow key moves a picture of this length: 2 % less one
// twip. Left and Up add it to the position, Right and Down subtract it.
double ArrowStep(double length);

// The position that centres a length inside an outer length.
double Centred(double outerLength, double length);

} // namespace zoom
