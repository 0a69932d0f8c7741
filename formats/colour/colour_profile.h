#pragma once

#include <QByteArray>
#include <QRgb>
#include <memory>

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

// Converts rows of CMYK ink values (8 bits each, inverted when stored as
// printing programs store them) to sRGB: through a CMYK ICC profile when
// the file has one Little CMS reads, else by the plain formula that takes
// the inks as ideal.
class CmykConverter
{
public:
    CmykConverter(const QByteArray& icc, bool inverted);
    ~CmykConverter();
    CmykConverter(const CmykConverter&) = delete;
    CmykConverter& operator=(const CmykConverter&) = delete;

    void convert(const uchar* cmyk, QRgb* rgb, int pixels) const;

private:
    void* m_transform = nullptr; // Little CMS's, when there is a profile
    bool m_inverted;
};

} // namespace platform::colour
