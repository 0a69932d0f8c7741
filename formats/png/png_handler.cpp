/*
 * Reads PNG files for QImageReader over a PngDecoder made on first need and kept for the handler's
 * life. read checks the header and the allocation limit, then either shrinks the picture while its
 * rows decode, when the asked size is no larger on either side, or decodes it whole and scales it
 * afterwards; the file's colour space and any profile Qt cannot apply are attached to either
 * result.
 */
#include "formats/png/png_handler.h"

#include "formats/area_shrinker.h"
#include "formats/colour/colour_profile.h"
#include "formats/png/png_decoder.h"

#include <QIODevice>
#include <QImageReader>
#include <QVariant>
#include <vector>

namespace platform::png {

namespace {

constexpr char Signature[] = "\x89PNG\r\n\x1a\n";
constexpr int SignatureBytes = 8;

bool FitsAllocationLimit(QSize size)
{
    // QImageReader's limit is in megabytes, and zero or less means none; at 256 MB a 10000 x 10000
    // picture needs 400,000,000 bytes and is refused.
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return limitBytes <= 0 || qint64(size.width()) * size.height() * 4 <= limitBytes;
}

} // namespace

PngHandler::PngHandler() = default;
PngHandler::~PngHandler() = default;

bool PngHandler::canRead(QIODevice* device)
{
    return device != nullptr &&
           device->peek(SignatureBytes) == QByteArray(Signature, SignatureBytes);
}

bool PngHandler::canRead() const
{
    if (!canRead(device()))
        return false;
    setFormat("png");
    return true;
}

PngDecoder& PngHandler::decoder() const
{
    if (!m_decoder)
        m_decoder = std::make_unique<PngDecoder>(device());
    return *m_decoder;
}

bool PngHandler::read(QImage* image)
{
    PngDecoder& png = decoder();
    if (!png.readHeader() || !FitsAllocationLimit(png.size()))
        return false;
    const QSize own = png.size();
    // A 4000 x 3000 file asked for at 800 x 600 is shrunk as it decodes; asked for at 800 x 4000
    // it is read whole and then scaled.
    const bool smaller = !m_scaledSize.isEmpty() && m_scaledSize.width() <= own.width() &&
                         m_scaledSize.height() <= own.height();
    QImage result;
    if (!(smaller ? readSmaller(result) : readWhole(result)))
        return false;
    if (!smaller && m_scaledSize.isValid() && m_scaledSize != own)
        result = result.scaled(m_scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.setColorSpace(png.colorSpace());
    colour::AttachIccProfile(result, png.unappliedProfile());
    *image = std::move(result);
    return true;
}

bool PngHandler::readWhole(QImage& image)
{
    PngDecoder& png = decoder();
    const QImage::Format format = png.hasAlpha() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    return allocateImage(png.size(), format, &image) && png.readImage(image);
}

// Colours are averaged premultiplied, so that transparent pixels lend no
// colour to their neighbours.
bool PngHandler::readSmaller(QImage& image)
{
    PngDecoder& png = decoder();
    const bool alpha = png.hasAlpha();
    const QImage::Format format =
        alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (!allocateImage(m_scaledSize, format, &image))
        return false;
    codec::AreaShrinker shrinker(png.size(), image);
    // Non-interlaced rows pass one at a time through a single row buffer, premultiplied in place
    // before they reach the shrinker.
    if (!png.isInterlaced()) {
        std::vector<QRgb> row(std::size_t(png.size().width()));
        return png.readRows(row.data(), [&] {
            if (alpha)
                for (QRgb& pixel : row)
                    pixel = qPremultiply(pixel);
            shrinker.addRows(reinterpret_cast<const uchar*>(row.data()), 0, 1);
        });
    }
    // Interlaced rows come in passes, so the picture is read whole and premultiplied to match what
    // the streamed rows give.
    QImage whole;
    if (!readWhole(whole))
        return false;
    if (alpha)
        whole.convertTo(QImage::Format_ARGB32_Premultiplied);
    shrinker.addRows(whole.constBits(), whole.bytesPerLine(), whole.height());
    return true;
}

QVariant PngHandler::option(ImageOption option) const
{
    if (option == ScaledSize)
        return m_scaledSize;
    // Every option but ScaledSize needs the header; a header that fails to read answers with an
    // empty value.
    if (!decoder().readHeader())
        return {};
    if (option == Size)
        return decoder().size();
    if (option == ImageFormat)
        return decoder().hasAlpha() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    return {};
}

void PngHandler::setOption(ImageOption option, const QVariant& value)
{
    if (option == ScaledSize)
        m_scaledSize = value.toSize();
}

bool PngHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == ScaledSize || option == ImageFormat;
}

} // namespace platform::png
