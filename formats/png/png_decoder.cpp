#include "formats/png/png_decoder.h"

#include <QIODevice>
#include <vector>

namespace platform::png {

namespace {

// Colour profiles are the largest chunks read before the pixels; a few
// megabytes at most.
constexpr png_alloc_size_t MaxChunkBytes = png_alloc_size_t{16} * 1024 * 1024;
constexpr png_uint_32 MaxStoredChunks = 64;
// Text and suggested palettes are of no use here and may be large or many.
constexpr png_byte IgnoredChunks[] = "tEXt\0zTXt\0iTXt\0sPLT";
constexpr int IgnoredChunkCount = 4;

} // namespace

PngDecoder::PngDecoder(QIODevice* device) : m_device(device) {}

PngDecoder::~PngDecoder()
{
    if (m_png != nullptr)
        png_destroy_read_struct(&m_png, m_info != nullptr ? &m_info : nullptr, nullptr);
}

void PngDecoder::Read(png_structp png, png_bytep data, size_t length)
{
    auto* self = static_cast<PngDecoder*>(png_get_io_ptr(png));
    if (self->m_device->read(reinterpret_cast<char*>(data), qint64(length)) != qint64(length))
        png_error(png, "The file ends before the picture does");
}

void PngDecoder::Fail(png_structp png, png_const_charp message)
{
    static_cast<PngDecoder*>(png_get_error_ptr(png))->m_error = QString::fromLatin1(message);
    png_longjmp(png, 1);
}

// Damage libpng can work around (a bad checksum in an ancillary chunk, a
// damaged profile) leaves the picture readable.
void PngDecoder::Warn(png_structp, png_const_charp) {}

bool PngDecoder::readHeader()
{
    if (m_headerRead)
        return m_headerOk;
    m_headerRead = true;
    m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, Fail, Warn);
    if (m_png == nullptr)
        return false;
    m_info = png_create_info_struct(m_png);
    if (m_info == nullptr)
        return false;
    if (setjmp(png_jmpbuf(m_png)))
        return false;
    png_set_read_fn(m_png, this, Read);
    png_set_chunk_malloc_max(m_png, MaxChunkBytes);
    png_set_chunk_cache_max(m_png, MaxStoredChunks);
    png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_NEVER, IgnoredChunks, IgnoredChunkCount);
    png_read_info(m_png, m_info);

    m_size =
        QSize(int(png_get_image_width(m_png, m_info)), int(png_get_image_height(m_png, m_info)));
    const int colorType = png_get_color_type(m_png, m_info);
    m_hasAlpha =
        (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(m_png, m_info, PNG_INFO_tRNS) != 0;
    m_interlaced = png_get_interlace_type(m_png, m_info) != PNG_INTERLACE_NONE;
    readColorSpace();
    setUpTransforms();
    m_headerOk = png_get_rowbytes(m_png, m_info) == size_t(m_size.width()) * 4;
    if (!m_headerOk)
        m_error = QStringLiteral("Unexpected row layout");
    return m_headerOk;
}

// As Qt's own reader does: the file's profile, else sRGB when it says so,
// else its gamma with sRGB's primaries. The pixels are left as they are; a
// profile Qt cannot apply is kept for Little CMS.
void PngDecoder::readColorSpace()
{
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    double gamma = 0;
    if (png_get_valid(m_png, m_info, PNG_INFO_sRGB) != 0)
        m_colorSpace = QColorSpace::SRgb;
    else if (png_get_iCCP(m_png, m_info, &name, &compression, &profile, &length) != 0) {
        const QByteArray icc(reinterpret_cast<const char*>(profile), qsizetype(length));
        m_colorSpace = QColorSpace::fromIccProfile(icc);
        if (!m_colorSpace.isValid())
            m_unappliedProfile = icc;
    }
    if (!m_colorSpace.isValid() && png_get_gAMA(m_png, m_info, &gamma) != 0 && gamma > 0)
        m_colorSpace = QColorSpace(QColorSpace::Primaries::SRgb,
                                   QColorSpace::TransferFunction::Gamma, float(1 / gamma));
}

// Every colour type and depth ends as four 8-bit channels in QImage's
// 32-bit order: palettes and grey expanded, a transparent colour turned
// into alpha (compared at the file's own depth, before rounding to 8 bits).
void PngDecoder::setUpTransforms()
{
    png_set_expand(m_png);
    png_set_scale_16(m_png);
    png_set_gray_to_rgb(m_png);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(m_png);
    constexpr int FillerPlace = PNG_FILLER_AFTER;
#else
    png_set_swap_alpha(m_png);
    constexpr int FillerPlace = PNG_FILLER_BEFORE;
#endif
    if (!m_hasAlpha)
        png_set_filler(m_png, 0xFF, FillerPlace);
    png_set_interlace_handling(m_png);
    png_read_update_info(m_png, m_info);
}

bool PngDecoder::startPixels()
{
    if (!readHeader() || m_pixelsRead)
        return false;
    m_pixelsRead = true; // libpng reads the pixels once
    return true;
}

bool PngDecoder::readImage(QImage& image)
{
    if (!startPixels() || image.size() != m_size || image.depth() != 32)
        return false;
    std::vector<png_bytep> rows(std::size_t(m_size.height()));
    for (int y = 0; y < m_size.height(); ++y)
        rows[std::size_t(y)] = image.scanLine(y);
    if (setjmp(png_jmpbuf(m_png)))
        return false;
    png_read_image(m_png, rows.data());
    return true;
}

bool PngDecoder::readRows(QRgb* row, const std::function<void()>& rowReady)
{
    if (m_interlaced || !startPixels())
        return false;
    if (setjmp(png_jmpbuf(m_png)))
        return false;
    for (int y = 0; y < m_size.height(); ++y) {
        png_read_row(m_png, reinterpret_cast<png_bytep>(row), nullptr);
        rowReady();
    }
    return true;
}

} // namespace platform::png
