#include "formats/raw/raw_handler.h"

#include "formats/codec_input.h"
#include "formats/piece_shrinker.h"
#include "formats/raw/raw_device_stream.h"
#include "formats/raw/tiff_layout.h"

#include <QBuffer>
#include <QColorSpace>
#include <QIODevice>
#include <QImage>
#include <QImageReader>
#include <QTransform>
#include <QVariant>
#include <libraw/libraw.h>

namespace platform::raw {

namespace {

constexpr int SignatureBytes = 16;
// While developing, LibRaw holds the raw data (2 bytes a pixel), four 16-bit
// channels (8) and the result (3): this many bytes a pixel in all.
constexpr int DevelopingBytesPerPixel = 16;

bool StartsWith(const QByteArray& head, QByteArrayView magic, qsizetype at = 0)
{
    return head.mid(at, magic.size()) == magic;
}

// First bytes of the raw formats LibRaw reads: TIFF-based ones (DNG, CR2,
// NEF, ARW, PEF ...) and those with a signature of their own.
bool HasRawSignature(const QByteArray& head)
{
    static const QByteArrayView leading[] = {
        QByteArrayView("II*\0", 4), QByteArrayView("MM\0*", 4), QByteArrayView("IIRO", 4),
        QByteArrayView("IIRS", 4),  QByteArrayView("MMOR", 4),  QByteArrayView("IIU\0", 4),
        QByteArrayView("FUJIFILM"), QByteArrayView("FOVb"),     QByteArrayView("\0MRM", 4),
    };
    for (const QByteArrayView magic : leading)
        if (StartsWith(head, magic))
            return true;
    return StartsWith(head, "ftypcrx ", 4) || StartsWith(head, "HEAPCCDR", 6);
}

bool IsTiff(const QByteArray& head)
{
    return StartsWith(head, QByteArrayView("II*\0", 4)) ||
           StartsWith(head, QByteArrayView("MM\0*", 4));
}

void IgnoreDataErrors(void*, const char*, int) {}

template <typename Kind = LibRaw> std::unique_ptr<Kind> NewLibRaw()
{
    auto raw = std::make_unique<Kind>(LIBRAW_OPTIONS_NONE);
    raw->set_dataerror_handler(IgnoreDataErrors, nullptr);
    raw->imgdata.params.max_raw_memory_mb = unsigned(QImageReader::allocationLimit());
    return raw;
}

// Opens the file in LibRaw, which then knows the camera, the sizes and where
// the preview lies. Only files with a picture LibRaw can develop count, and
// only when the file is large enough for the sensor it claims: a camera
// stores several bits a pixel, never fewer than MinPixelsPerByte allow, and
// developing a small file that claims a huge sensor would take seconds.
bool Identify(LibRaw& raw, LibRaw_abstract_datastream& stream)
{
    constexpr qint64 MinPixelsPerByte = 16;
    if (raw.open_datastream(&stream) != LIBRAW_SUCCESS || raw.imgdata.idata.colors <= 0)
        return false;
    const libraw_image_sizes_t& sizes = raw.imgdata.sizes;
    const qint64 pixels = qint64(sizes.raw_width) * sizes.raw_height;
    return sizes.width > 0 && sizes.height > 0 && pixels <= stream.size() * MinPixelsPerByte;
}

bool IsTransposed(const LibRaw& raw)
{
    return (raw.imgdata.sizes.flip & 4) != 0;
}

// LibRaw that lets go of the sensor's data once it has developed them:
// otherwise it holds them beside the developed picture until it is recycled.
class Developer : public LibRaw
{
public:
    using LibRaw::LibRaw;

    void releaseRawData()
    {
        libraw_rawdata_t& data = imgdata.rawdata;
        if (data.raw_alloc == nullptr || data.raw_alloc == imgdata.image)
            return;
        free(data.raw_alloc);
        data.raw_alloc = nullptr;
        data.raw_image = nullptr;
        data.color3_image = nullptr;
        data.color4_image = nullptr;
        data.float_image = nullptr;
        data.float3_image = nullptr;
        data.float4_image = nullptr;
    }
};

// Turns a picture stored as the sensor saw it the way the camera was held:
// LibRaw's flip mirrors (bit 1 left-right, bit 2 top-bottom), then transposes.
QImage Upright(const QImage& stored, int flip)
{
    QImage image = stored.mirrored((flip & 1) != 0, (flip & 2) != 0);
    if (flip & 4)
        image = image.transformed(QTransform().rotate(90)).mirrored(true, false);
    return image;
}

} // namespace

struct RawHandler::Identified
{
    explicit Identified(QIODevice* device) : stream(device), raw(NewLibRaw()) {}

    RawDeviceStream stream; // LibRaw reads through it for as long as it is open
    std::unique_ptr<LibRaw> raw;
    qint64 start = 0;
};

RawHandler::RawHandler() = default;
RawHandler::~RawHandler() = default;

bool RawHandler::canRead() const
{
    if (!canRead(device()))
        return false;
    setFormat("raw");
    return true;
}

bool RawHandler::canRead(QIODevice* device)
{
    if (device == nullptr || device->isSequential())
        return false;
    // LibRaw develops any TIFF whose Make names a camera maker; a scan or a
    // monochrome camera's picture must reach the TIFF reader instead.
    const QByteArray head = device->peek(SignatureBytes);
    if (!HasRawSignature(head) || (IsTiff(head) && !HoldsRawData(*device)))
        return false;
    const qint64 start = device->pos();
    RawDeviceStream stream(device);
    const std::unique_ptr<LibRaw> raw = NewLibRaw();
    const bool known = Identify(*raw, stream);
    raw->recycle();
    device->seek(start);
    return known;
}

LibRaw* RawHandler::identified() const
{
    if (m_identified)
        return m_raw ? m_raw->raw.get() : nullptr;
    m_identified = true;
    if (device() == nullptr || device()->isSequential())
        return nullptr;
    auto opened = std::make_unique<Identified>(device());
    opened->start = device()->pos();
    if (!Identify(*opened->raw, opened->stream))
        return nullptr;
    m_raw = std::move(opened);
    return m_raw->raw.get();
}

QSize RawHandler::ownSize() const
{
    const LibRaw* raw = identified();
    if (raw == nullptr)
        return {};
    const QSize stored(raw->imgdata.sizes.width, raw->imgdata.sizes.height);
    return IsTransposed(*raw) ? stored.transposed() : stored;
}

// The embedded preview JPEG, decoded at about size (upright pixels), when it
// is at least that large and shows the whole picture; null otherwise.
QImage RawHandler::preview(QSize size) const
{
    LibRaw* raw = identified();
    if (raw->unpack_thumb() != LIBRAW_SUCCESS ||
        raw->imgdata.thumbnail.tformat != LIBRAW_THUMBNAIL_JPEG ||
        raw->imgdata.thumbnail.thumb == nullptr)
        return {};
    const QByteArray jpeg = QByteArray::fromRawData(raw->imgdata.thumbnail.thumb,
                                                    qsizetype(raw->imgdata.thumbnail.tlength));
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    const QSize stored = reader.size();
    const QSize wanted = IsTransposed(*raw) ? size.transposed() : size;
    const QSize own(raw->imgdata.sizes.width, raw->imgdata.sizes.height);
    const double ownRatio = double(own.width()) / own.height();
    if (stored.width() < wanted.width() || stored.height() < wanted.height() ||
        stored.height() <= 0 ||
        qAbs(double(stored.width()) / stored.height() - ownRatio) > ownRatio * 0.02)
        return {};
    reader.setScaledSize(wanted);
    const QImage image = reader.read();
    return image.isNull() ? image : Upright(image, raw->imgdata.sizes.flip);
}

// The raw data developed to sRGB with the camera's white balance. LibRaw
// reads the whole file from memory here, the only way its JPEG-compressed
// DNG path works.
QImage RawHandler::developed(bool halfSize) const
{
    QIODevice* file = device();
    if (!file->seek(m_raw->start))
        return {};
    std::optional<QByteArray> bytes = codec::ReadAtMost(file, MaxFileBytes);
    if (!bytes)
        return {};
    const std::unique_ptr<Developer> raw = NewLibRaw<Developer>();
    libraw_output_params_t& params = raw->imgdata.params;
    params.output_bps = 8;
    params.output_color = 1; // sRGB
    params.use_camera_wb = 1;
    params.half_size = halfSize ? 1 : 0;
    if (raw->open_buffer(bytes->data(), size_t(bytes->size())) != LIBRAW_SUCCESS)
        return {};
    const QSize sensor(raw->imgdata.sizes.raw_width, raw->imgdata.sizes.raw_height);
    if (!codec::FitsAllocationLimit(sensor, DevelopingBytesPerPixel))
        return {};
    const codec::MemoryReservation reservation(
        qint64(sensor.width()) * sensor.height() * DevelopingBytesPerPixel + bytes->size());
    if (raw->unpack() != LIBRAW_SUCCESS || raw->dcraw_process() != LIBRAW_SUCCESS)
        return {};
    // Developed, the picture needs neither the sensor's data nor the file:
    // they go before the picture's copy for the program is made.
    raw->releaseRawData();
    bytes.reset();
    int error = LIBRAW_SUCCESS;
    libraw_processed_image_t* made = raw->dcraw_make_mem_image(&error);
    raw->recycle();
    if (made == nullptr)
        return {};
    if (made->type != LIBRAW_IMAGE_BITMAP || made->colors != 3 || made->bits != 8 ||
        made->width == 0 || made->height == 0 ||
        size_t(made->width) * made->height * 3 > made->data_size) {
        LibRaw::dcraw_clear_mem(made);
        return {};
    }
    // The developed rows become the picture's, not a copy of them.
    QImage image(
        made->data, made->width, made->height, qsizetype(made->width) * 3, QImage::Format_RGB888,
        [](void* developed) {
            LibRaw::dcraw_clear_mem(static_cast<libraw_processed_image_t*>(developed));
        },
        made);
    if (!image.isNull())
        image.setColorSpace(QColorSpace::SRgb);
    return image;
}

bool RawHandler::read(QImage* image)
{
    const QSize size = ownSize();
    if (size.isEmpty() || !codec::FitsAllocationLimit(size))
        return false;
    const bool scaled = !m_scaledSize.isEmpty() && m_scaledSize != size;
    QImage result = scaled ? preview(m_scaledSize) : QImage();
    if (result.isNull()) {
        const bool halfEnough = scaled && m_scaledSize.width() * 2 <= size.width() &&
                                m_scaledSize.height() * 2 <= size.height();
        result = developed(halfEnough);
    }
    if (result.isNull())
        return false;
    // The size told before decoding is the size delivered, whatever LibRaw
    // made of the sensor's pixels.
    const QSize wanted = scaled ? m_scaledSize : size;
    if (result.size() != wanted)
        result = result.width() >= wanted.width() && result.height() >= wanted.height()
                     ? codec::Shrunk(result, result.rect(), wanted)
                     : result.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    *image = result;
    return true;
}

QVariant RawHandler::option(ImageOption option) const
{
    if (option == Size)
        return ownSize();
    if (option == ScaledSize)
        return m_scaledSize;
    return {};
}

void RawHandler::setOption(ImageOption option, const QVariant& value)
{
    if (option == ScaledSize)
        m_scaledSize = value.toSize();
}

bool RawHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == ScaledSize;
}

} // namespace platform::raw
