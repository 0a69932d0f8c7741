#pragma once

#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QSize>
#include <QStringList>

// Photo files of the newer formats, made at test time: through the
// encoders Debian ships where they have the option needed, and through the
// libraries' own encoding calls where they do not.
namespace photofixtures {

// Runs an encoder (heif-enc, cjxl ...) over the picture, handed to it as a
// PNG (with the picture's colour space as its ICC profile), and returns what
// it wrote to a file with this suffix. Stops the test run when it fails.
QByteArray Encoded(const QString& program, const QStringList& options, const QImage& picture,
                   const QString& suffix);

struct HeifOptions
{
    bool avif = false;
    int orientation = 1;      // EXIF-numbered, stored as the file's rotation and mirroring
    QImage thumbnail;         // a thumbnail of its own, of this size, when not null
    int primaries = 0;        // H.273 colour primaries of an nclx box (sRGB transfer), when not 0
    bool limitedGrey = false; // the picture's grey alone, in limited range, lossless
};

// HEIC (or AVIF) through libheif, for what heif-enc cannot write; the
// picture is the stored one.
QByteArray HeifEncoded(const QImage& picture, const HeifOptions& wanted);

// libheif's own decode of the file's primary image, turned, mirrored and
// cropped as the file says, as RGB888. Stops the test run when it fails.
QImage LibheifDecoded(const QByteArray& file);

struct JxlOptions
{
    int orientation = 1; // EXIF-numbered
    int layers = 1;      // the same picture this many times, as layers of one picture
};

// JPEG XL through libjxl.
QByteArray JxlEncoded(const QImage& picture, const JxlOptions& wanted);

// A DNG written byte by byte: the picture as linear-RGB raw data (8 bits a
// sample, camera space equal to sRGB), an EXIF-numbered orientation, and
// optionally a JPEG preview of the camera's in a second IFD. With mosaic,
// the raw data are one sample a pixel behind a red-green-green-blue colour
// filter, as most cameras store them.
QByteArray TinyDng(const QImage& picture, int orientation, const QImage& preview = QImage(),
                   bool mosaic = false);

// An RGB profile that gives the same colours as space, but through a lookup
// table of gridPoints a side instead of a matrix and curves: the kind Qt
// cannot apply itself.
QByteArray LookupTableProfile(const QColorSpace& space, int gridPoints = 33);

// A CMYK printer's profile, through a lookup table: its inks, taken as ideal
// (each the light it leaves), give colours of space.
QByteArray CmykProfile(const QColorSpace& space);

// The picture as a CMYK JPEG the way printing programs save one (inks
// inverted, no black), with this profile when it is not empty. The inks
// taken as ideal give the picture's colours. Progressive: in several scans.
QByteArray CmykJpeg(const QImage& picture, const QByteArray& icc = {}, bool progressive = false);

// How Jpeg() codes a picture.
struct JpegOptions
{
    QSize lumaSampling{2, 2}; // of the colour components': 2 x 2 is 4:2:0, 1 x 1 is 4:4:4
    bool grey = false;
    bool rgb = false; // stored as red, green and blue instead of luma and colour
    bool progressive = false;
    bool arithmetic = false;
    int restartRows = 0; // rows of blocks between restart markers; none when 0
};

// The picture as a JPEG by libjpeg, at quality 90.
QByteArray Jpeg(const QImage& picture, const JpegOptions& options = {});

// The picture in a format ("jpg", "png", "tiff" or "webp") with the profile
// embedded as that format embeds one, whatever the profile is.
QByteArray WithProfile(const QImage& picture, const QString& format, const QByteArray& icc);

// The picture as a WebP by Qt's writer: lossy at a quality below 100,
// lossless at 100.
QByteArray Webp(const QImage& picture, int quality);

// An animation whose first frame, the picture, lies at this offset (even
// numbers) on a canvas of this size; the file says the canvas may be
// transparent.
QByteArray WebpAnimation(const QImage& frame, int quality, QSize canvas, QPoint at);

// A still WebP whose header chunk claims a canvas of this size, whatever
// the size of the picture it holds.
QByteArray WebpOnCanvas(const QByteArray& webp, QSize canvas);

// An uncompressed 16-bit grey TIFF of a Format_Grayscale16 picture, with
// this maker in its Make tag, as film scanners and monochrome cameras write.
QByteArray GreyTiff(const QImage& grey16, const QByteArray& make);

// A picture whose stored top-left quarter is red and the rest blue.
QImage Marked(QSize size);

} // namespace photofixtures
