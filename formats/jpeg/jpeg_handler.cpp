#include "formats/jpeg/jpeg_handler.h"

#include "formats/area_shrinker.h"
#include "formats/codec_input.h"
#include "formats/colour/colour_profile.h"
#include "formats/jpeg/jpeg_segments.h"

#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <QVariant>
#include <QtEndian>
#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <jpeglib.h>
#include <memory>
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
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Damage libjpeg can work around leaves the picture readable, unreported.
void Ignore(j_common_ptr, int) {}
void Ignore(j_common_ptr) {}

// The smallest of libjpeg's reduced scales (eighths) that still gives at
// least size. Above a half the picture is decoded whole: libjpeg decodes at
// 5/8 to 7/8 without its SIMD code, slower than at the whole size.
unsigned int ScaleInEighths(QSize own, QSize size)
{
    for (unsigned int eighths = 1; eighths <= 4; ++eighths)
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
        errors.base.error_exit = Fail;
        errors.base.emit_message = Ignore;
        errors.base.output_message = Ignore;
        jpeg_create_decompress(&info);
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
};

// Feeds libjpeg from the device in large pieces: its fast entropy decoder
// runs only while a few kilobytes of coded data are at hand, so with Qt's
// reader's 4 KB pieces it hardly ever does, and a whole file in memory
// costs as much as the file. The device's end reads as an end-of-image
// marker, after which libjpeg fills what is missing with grey.
struct DeviceSource
{
    static constexpr std::size_t PieceBytes = std::size_t(256) * 1024;

    jpeg_source_mgr base{};
    QIODevice* device = nullptr;
    std::vector<JOCTET> piece;

    explicit DeviceSource(QIODevice* from) : device(from), piece(PieceBytes)
    {
        base.init_source = [](j_decompress_ptr) {};
        base.fill_input_buffer = Fill;
        base.skip_input_data = Skip;
        base.resync_to_restart = jpeg_resync_to_restart;
        base.term_source = [](j_decompress_ptr) {};
    }

    static DeviceSource& Of(j_decompress_ptr info)
    {
        return *reinterpret_cast<DeviceSource*>(info->src);
    }

    static boolean Fill(j_decompress_ptr info)
    {
        DeviceSource& source = Of(info);
        qint64 count = source.device->read(reinterpret_cast<char*>(source.piece.data()),
                                           qint64(source.piece.size()));
        if (count <= 0) {
            source.piece[0] = 0xFF;
            source.piece[1] = JPEG_EOI;
            count = 2;
        }
        source.base.next_input_byte = source.piece.data();
        source.base.bytes_in_buffer = std::size_t(count);
        return TRUE;
    }

    static void Skip(j_decompress_ptr info, long count)
    {
        DeviceSource& source = Of(info);
        while (count > 0) {
            if (source.base.bytes_in_buffer == 0)
                Fill(info);
            const std::size_t step = std::min(std::size_t(count), source.base.bytes_in_buffer);
            source.base.next_input_byte += step;
            source.base.bytes_in_buffer -= step;
            count -= long(step);
        }
    }
};

// Components this reader decodes: grey, colour, and printing inks.
bool IsReadable(int components)
{
    return components == 1 || components == 3 || components == 4;
}

QImage::Format FormatFor(int components)
{
    return components == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
}

// What libjpeg writes: grey and inks as they are (the inks are converted a
// row at a time), colour straight in the byte order of Format_RGB32, with
// 0xFF in its unused byte.
J_COLOR_SPACE OutputSpace(int components)
{
    if (components == 1)
        return JCS_GRAYSCALE;
    if (components == 4)
        return JCS_CMYK;
    return Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
}

// libjpeg hands out at most this many rows a call.
constexpr int MaxRowsACall = 16;

} // namespace

bool JpegHandler::canRead() const
{
    return canRead(device());
}

bool JpegHandler::canRead(QIODevice* device)
{
    if (device == nullptr || device->isSequential())
        return false;
    const qint64 start = device->pos();
    const bool readable = IsReadable(FrameOf(*device).components);
    device->seek(start);
    return readable;
}

void JpegHandler::readFrame() const
{
    if (m_size.isValid() || device() == nullptr)
        return;
    const Frame frame = FrameOf(*device());
    m_size = frame.size;
    m_components = frame.components;
}

bool JpegHandler::read(QImage* image)
{
    if (device() == nullptr)
        return false;
    // Everything that owns memory lives before the jump point: a jump back
    // from libjpeg skips the destructors of what was made after it.
    Decompressor jpeg;
    DeviceSource source(device());
    QByteArray profile;
    QImage result; // the picture, unless decoded into the image given
    QImage strip;  // rows on their way to the shrinker, when only a smaller picture is kept
    QImage shrunk;
    std::optional<codec::AreaShrinker> shrinker;
    std::vector<JSAMPLE> inks;
    std::unique_ptr<colour::CmykConverter> converter;
    if (setjmp(jpeg.errors.jump))
        return false;
    jpeg.info.src = &source.base;
    jpeg_save_markers(&jpeg.info, JPEG_APP0 + 2, 0xFFFF); // the profile's
    jpeg_read_header(&jpeg.info, TRUE);
    const QSize own(int(jpeg.info.image_width), int(jpeg.info.image_height));
    const int components = jpeg.info.num_components;
    if (!IsReadable(components) || !codec::FitsAllocationLimit(own))
        return false;
    jpeg.info.out_color_space = OutputSpace(components);
    const bool smaller = !m_scaledSize.isEmpty() && m_scaledSize.width() <= own.width() &&
                         m_scaledSize.height() <= own.height();
    jpeg.info.scale_num = smaller ? ScaleInEighths(own, m_scaledSize) : 8;
    jpeg.info.scale_denom = 8;

    JOCTET* icc = nullptr;
    unsigned int iccBytes = 0;
    if (jpeg_read_icc_profile(&jpeg.info, &icc, &iccBytes)) {
        profile = QByteArray(reinterpret_cast<const char*>(icc), qsizetype(iccBytes));
        std::free(icc);
    }
    if (components == 4) {
        // Printing programs store the inks inverted, and say so in Adobe's segment.
        converter =
            std::make_unique<colour::CmykConverter>(profile, jpeg.info.saw_Adobe_marker != 0);
    }

    jpeg_start_decompress(&jpeg.info);
    const QSize decoded(int(jpeg.info.output_width), int(jpeg.info.output_height));
    const QImage::Format format = FormatFor(components);
    const bool shrinkable = codec::AreaShrinker::CanShrink(format);
    const bool scaling = m_scaledSize.isValid() && decoded != m_scaledSize;
    if (scaling && smaller && shrinkable) {
        // Only the smaller picture is kept; the decoded rows pass through.
        strip = QImage(decoded.width(), MaxRowsACall, format);
        shrunk = image->size() == m_scaledSize && image->format() == format
                     ? std::move(*image)
                     : QImage(m_scaledSize, format);
        if (strip.isNull() || shrunk.isNull())
            return false;
        shrinker.emplace(decoded, shrunk);
    }
    const bool intoGiven = strip.isNull() && image->size() == decoded && image->format() == format;
    if (strip.isNull() && !intoGiven) {
        result = QImage(decoded, format);
        if (result.isNull())
            return false;
    }
    QImage& pixels = !strip.isNull() ? strip : intoGiven ? *image : result;
    if (converter)
        inks.resize(std::size_t(decoded.width()) * 4);
    // Rows shrink right after they are decoded, while they are in the cache.
    while (jpeg.info.output_scanline < jpeg.info.output_height) {
        const int line = int(jpeg.info.output_scanline);
        const int top = strip.isNull() ? line : 0;
        int count = 0;
        if (converter) {
            JSAMPROW samples = inks.data();
            if (jpeg_read_scanlines(&jpeg.info, &samples, 1) != 1)
                return false;
            converter->convert(inks.data(), reinterpret_cast<QRgb*>(pixels.scanLine(top)),
                               decoded.width());
            count = 1;
        } else {
            JSAMPROW rows[MaxRowsACall];
            const int wanted = std::min(MaxRowsACall, decoded.height() - line);
            for (int i = 0; i < wanted; ++i)
                rows[i] = pixels.scanLine(top + i);
            count = int(jpeg_read_scanlines(&jpeg.info, rows, JDIMENSION(wanted)));
            if (count == 0)
                return false;
        }
        if (shrinker)
            shrinker->addRows(pixels.constScanLine(top), pixels.bytesPerLine(), count);
    }
    jpeg_finish_decompress(&jpeg.info);
    const QColorSpace space = converter           ? QColorSpace(QColorSpace::SRgb)
                              : profile.isEmpty() ? QColorSpace()
                                                  : QColorSpace::fromIccProfile(profile);
    if (!shrunk.isNull()) {
        shrunk.setColorSpace(space);
        *image = std::move(shrunk);
        return true;
    }
    pixels.setColorSpace(space);
    if (scaling) // grey, or larger than the picture
        *image = pixels.scaled(m_scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else if (!intoGiven)
        *image = std::move(result);
    return true;
}

QVariant JpegHandler::option(ImageOption option) const
{
    if (option == Size) {
        readFrame();
        return m_size;
    }
    if (option == ImageFormat) {
        readFrame();
        return IsReadable(m_components) ? FormatFor(m_components) : QImage::Format_Invalid;
    }
    if (option == ScaledSize)
        return m_scaledSize;
    if (option == ImageTransformation) {
        if (!m_transformation) {
            // Qt's reader finds the orientation in the file's EXIF data.
            if (device() == nullptr)
                return {};
            const qint64 start = device()->pos();
            m_transformation = int(QImageReader(device(), "jpeg").transformation());
            device()->seek(start);
        }
        return *m_transformation;
    }
    return {};
}

void JpegHandler::setOption(ImageOption option, const QVariant& value)
{
    if (option == ScaledSize)
        m_scaledSize = value.toSize();
}

bool JpegHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == ImageFormat || option == ScaledSize ||
           option == ImageTransformation;
}

} // namespace platform::jpeg
