#include "formats/colour/colour_profile.h"

#include "formats/colour/profile_bounds.h"

#include <QColorSpace>
#include <QImage>
#include <cstring>
#include <lcms2.h>
#include <memory>

namespace platform::colour {

namespace {

struct ProfileCloser
{
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter
{
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

// The profile as Little CMS reads it, when it describes colours of this
// space and keeps to the bounds of what a transform may cost.
Profile OpenProfile(const QByteArray& icc, cmsColorSpaceSignature space)
{
    if (!IsWithinBounds(icc))
        return nullptr;
    Profile profile(cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())));
    if (!profile || cmsGetColorSpace(profile.get()) != space)
        return nullptr;
    return profile;
}

// Converts an RGB picture described by the profile to sRGB, in place.
bool ConvertThroughLittleCms(QImage& image, const QByteArray& icc)
{
    const Profile source = OpenProfile(icc, cmsSigRgbData);
    if (!source)
        return false;
    const Profile srgb(cmsCreate_sRGBProfile());
    const Transform transform(cmsCreateTransform(source.get(), TYPE_BGRA_8, srgb.get(), TYPE_BGRA_8,
                                                 INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA));
    if (!transform)
        return false;
    // Four bytes a pixel in memory order B, G, R, A on a little-endian machine.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                          : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        cmsDoTransform(transform.get(), image.constScanLine(y), image.scanLine(y),
                       cmsUInt32Number(image.width()));
    return true;
}

bool IsSrgb(const QColorSpace& space)
{
    return space == QColorSpace(QColorSpace::SRgb);
}

// Converts a picture of three bytes a pixel to sRGB a band of rows at a
// time, through the four-byte format the colour transform works on: the
// same colours as converting it whole, without a second copy of a photo.
void ConvertBandsToSrgb(QImage& image)
{
    constexpr int BandRows = 64;
    const qsizetype rowBytes = qsizetype(image.width()) * 3;
    for (int top = 0; top < image.height(); top += BandRows) {
        const int rows = qMin(BandRows, image.height() - top);
        QImage band = image.copy(0, top, image.width(), rows).convertToFormat(QImage::Format_RGB32);
        band.convertToColorSpace(QColorSpace::SRgb);
        band = std::move(band).convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < rows; ++y)
            std::memcpy(image.scanLine(top + y), band.constScanLine(y), size_t(rowBytes));
    }
    image.setColorSpace(QColorSpace::SRgb);
}

} // namespace

void AttachIccProfile(QImage& image, const QByteArray& icc)
{
    if (icc.isEmpty())
        return;
    const QColorSpace space = QColorSpace::fromIccProfile(icc);
    if (space.isValid()) {
        image.setColorSpace(space);
        return;
    }
    if (ConvertThroughLittleCms(image, icc))
        image.setColorSpace(QColorSpace::SRgb);
}

void ConvertToSrgb(QImage& image)
{
    const QColorSpace space = image.colorSpace();
    if (image.isNull() || !space.isValid() || IsSrgb(space))
        return;
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
        break;
    case QImage::Format_RGB888:
        ConvertBandsToSrgb(image);
        return;
    default: // the formats the colour transform works on
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                              : QImage::Format_RGB32);
    }
    image.convertToColorSpace(QColorSpace::SRgb);
}

CmykConverter::CmykConverter(const QByteArray& icc, bool inverted) : m_inverted(inverted)
{
    const Profile source = OpenProfile(icc, cmsSigCmykData);
    if (!source)
        return;
    const Profile srgb(cmsCreate_sRGBProfile());
    m_transform = cmsCreateTransform(source.get(), inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8,
                                     srgb.get(), TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
}

CmykConverter::~CmykConverter()
{
    if (m_transform != nullptr)
        cmsDeleteTransform(m_transform);
}

void CmykConverter::convert(const uchar* cmyk, QRgb* rgb, int pixels) const
{
    if (m_transform != nullptr) {
        static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN); // QRgb is B, G, R, A in memory
        cmsDoTransform(m_transform, cmyk, rgb, cmsUInt32Number(pixels));
        for (int i = 0; i < pixels; ++i)
            rgb[i] |= 0xFF000000u;
        return;
    }
    for (int i = 0; i < pixels; ++i, cmyk += 4) {
        // Stored inverted, a value is the paper left: multiplying gives the light.
        const auto paper = [this](uchar ink) { return m_inverted ? int(ink) : 255 - ink; };
        const int k = paper(cmyk[3]);
        rgb[i] = qRgb(paper(cmyk[0]) * k / 255, paper(cmyk[1]) * k / 255, paper(cmyk[2]) * k / 255);
    }
}

} // namespace platform::colour
