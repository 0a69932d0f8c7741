/*
 * Reads JPEG files whose frame has four components. libjpeg decodes them as CMYK, and each decoded
 * row is converted to RGB32 by a converter built from the embedded ICC profile and the Adobe
 * marker. The file's bytes are read once and cached, serving both read and the transformation
 * option, while canRead and the Size option look only at the first frame header. A smaller
 * requested size is met first by libjpeg's reduced scale in eighths and then by a smooth scale to
 * the exact size.
 */
#include "formats/jpeg/cmyk_jpeg_handler.h"

#include "formats/codec_input.h"
#include "formats/colour/colour_profile.h"
#include "formats/jpeg/jpeg_segments.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <QVariant>
#include <QtEndian>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace platform::jpeg {

namespace {

struct Frame
{
    QSize size;
    int components = 0;
};

// The first frame header: height, width and components follow the sample
// precision.
Frame FrameOf(QIODevice& device)
{
    // Keeps an invalid size and 0 components when no frame header is found or it is truncated.
    Frame frame;
    VisitSegments(device, [&](const Segment& segment) {
        if (!IsStartOfFrame(segment.marker))
            return true;
        const QByteArray header = codec::BytesAt(device, segment.offset, 6);
        if (header.size() == 6 && segment.length >= 6) {
            frame.size = QSize(qFromBigEndian<quint16>(header.constData() + 3),
                               qFromBigEndian<quint16>(header.constData() + 1));
            frame.components = quint8(header[5]);
        }
        // Stops at the first frame header.
        return false;
    });
    return frame;
}

struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void Fail(j_common_ptr info)
{
    // Jumps back to the setjmp in read, which then returns false.
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Damage libjpeg can work around leaves the picture readable, unreported.
void Ignore(j_common_ptr, int) {}
void Ignore(j_common_ptr) {}

// The largest of libjpeg's reduced scales (eighths) that still gives at
// least size.
unsigned int ScaleInEighths(QSize own, QSize size)
{
    // Rounds up as libjpeg's scaled output does. Example: 4000 by 3000 asked for 1000 by 750 gives
    // 500 at one eighth, too small, and 1000 by 750 at two eighths, so 2.
    for (unsigned int eighths = 1; eighths < 8; ++eighths)
        if ((qint64(own.width()) * eighths + 7) / 8 >= size.width() &&
            (qint64(own.height()) * eighths + 7) / 8 >= size.height())
            return eighths;
    return 8;
}

struct Decompressor
{
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    Decompressor()
    {
        info.err = jpeg_std_error(&errors.base);
        // Replaces libjpeg's default, which would end the process, with the jump back into read.
        errors.base.error_exit = Fail;
        errors.base.emit_message = Ignore;
        errors.base.output_message = Ignore;
        jpeg_create_decompress(&info);
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
};

} // namespace

bool CmykJpegHandler::canRead() const
{
    return canRead(device());
}

bool CmykJpegHandler::canRead(QIODevice* device)
{
    // Sequential devices are refused because the frame header is found by seeking; the position is
    // restored afterwards.
    if (device == nullptr || device->isSequential())
        return false;
    const qint64 start = device->pos();
    const bool fourComponents = FrameOf(*device).components == 4;
    device->seek(start);
    return fourComponents;
}

const QByteArray& CmykJpegHandler::bytes() const
{
    // Read only once: an empty result, from a failed or too large read, is cached too, and read
    // then fails.
    if (!m_bytesRead) {
        m_bytesRead = true;
        m_bytes = codec::ReadAtMost(device(), MaxFileBytes).value_or(QByteArray());
    }
    return m_bytes;
}

bool CmykJpegHandler::read(QImage* image)
{
    const QByteArray& file = bytes();
    if (file.isEmpty())
        return false;
    // Everything that owns memory lives before the jump point: a jump back
    // from libjpeg skips the destructors of what was made after it.
    Decompressor jpeg;
    QByteArray profile;
    QImage result;
    std::vector<JSAMPLE> row;
    std::unique_ptr<colour::CmykConverter> converter;
    if (setjmp(jpeg.errors.jump))
        return false;
    jpeg_mem_src(&jpeg.info, reinterpret_cast<const unsigned char*>(file.constData()),
                 static_cast<unsigned long>(file.size()));
    // Must come before jpeg_read_header, so the APP2 segments are kept for jpeg_read_icc_profile.
    jpeg_save_markers(&jpeg.info, JPEG_APP0 + 2, 0xFFFF); // the profile's
    jpeg_read_header(&jpeg.info, TRUE);
    const QSize own(int(jpeg.info.image_width), int(jpeg.info.image_height));
    // Checked on the full size before any pixels are allocated.
    if (jpeg.info.num_components != 4 || !codec::FitsAllocationLimit(own))
        return false;
    jpeg.info.out_color_space = JCS_CMYK;
    // Only a size within the picture's own uses a reduced scale; a larger one decodes at full
    // scale and is scaled up at the end.
    const bool smaller = !m_scaledSize.isEmpty() && m_scaledSize.width() <= own.width() &&
                         m_scaledSize.height() <= own.height();
    jpeg.info.scale_num = smaller ? ScaleInEighths(own, m_scaledSize) : 8;
    jpeg.info.scale_denom = 8;

    JOCTET* icc = nullptr;
    unsigned int iccBytes = 0;
    if (jpeg_read_icc_profile(&jpeg.info, &icc, &iccBytes)) {
        profile = QByteArray(reinterpret_cast<const char*>(icc), qsizetype(iccBytes));
        // libjpeg allocates the profile with malloc, so free releases it.
        std::free(icc);
    }
    // Printing programs store the inks inverted, and say so in Adobe's segment.
    converter = std::make_unique<colour::CmykConverter>(profile, jpeg.info.saw_Adobe_marker != 0);

    jpeg_start_decompress(&jpeg.info);
    result =
        QImage(int(jpeg.info.output_width), int(jpeg.info.output_height), QImage::Format_RGB32);
    if (result.isNull())
        return false;
    // Four samples a pixel for CMYK.
    row.resize(std::size_t(jpeg.info.output_width) * 4);
    while (jpeg.info.output_scanline < jpeg.info.output_height) {
        JSAMPROW samples = row.data();
        // Taken before reading, because jpeg_read_scanlines advances output_scanline.
        const int line = int(jpeg.info.output_scanline);
        if (jpeg_read_scanlines(&jpeg.info, &samples, 1) != 1)
            return false;
        converter->convert(row.data(), reinterpret_cast<QRgb*>(result.scanLine(line)),
                           result.width());
    }
    jpeg_finish_decompress(&jpeg.info);
    // Eighths seldom give the exact size, so the rest is done by a smooth scale.
    if (m_scaledSize.isValid() && result.size() != m_scaledSize)
        result = result.scaled(m_scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.setColorSpace(QColorSpace::SRgb);
    *image = std::move(result);
    return true;
}

QVariant CmykJpegHandler::option(ImageOption option) const
{
    if (option == Size) {
        // Cached after the first frame header is found.
        if (!m_size.isValid() && device() != nullptr)
            m_size = FrameOf(*device()).size;
        return m_size;
    }
    if (option == ScaledSize)
        return m_scaledSize;
    if (option == ImageTransformation) {
        // Qt's reader finds the orientation in the file's EXIF data.
        QBuffer buffer;
        // Uses the cached bytes rather than the device, whose position is left alone.
        buffer.setData(bytes());
        buffer.open(QIODevice::ReadOnly);
        return int(QImageReader(&buffer, "jpeg").transformation());
    }
    return {};
}

void CmykJpegHandler::setOption(ImageOption option, const QVariant& value)
{
    if (option == ScaledSize)
        m_scaledSize = value.toSize();
}

bool CmykJpegHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == ScaledSize || option == ImageTransformation;
}

} // namespace platform::jpeg
