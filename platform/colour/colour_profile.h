#pragma once

#include <QByteArray>

class QImage;

// Colour profiles: pictures are shown in sRGB, the screen's assumed space.
namespace platform::colour {

// Gives a decoded picture the colour space of its embedded ICC profile. A
// matrix/curve profile becomes the picture's QColorSpace; a profile Qt cannot
// apply (lookup tables) is applied here through Little CMS, leaving an sRGB
// picture. A profile neither can read is ignored: the picture counts as sRGB.
void AttachIccProfile(QImage& image, const QByteArray& icc);

// Converts the pixels to sRGB when the picture carries another colour space.
// A picture without one is taken as sRGB and left alone.
void ConvertToSrgb(QImage& image);

} // namespace platform::colour
