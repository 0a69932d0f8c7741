#include "formats/webp/webp_handler.h"

#include "formats/codec_input.h"
#include "formats/colour/colour_profile.h"

#include <QIODevice>
#include <QImage>
#include <QVariant>
#include <memory>
#include <webp/decode.h>
#include <webp/demux.h>

namespace platform::webp {

namespace {

constexpr int SignatureBytes = 12;

// QImage's 32-bit pixels as bytes in memory, straight and premultiplied.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr WEBP_CSP_MODE StraightMode = MODE_BGRA;
constexpr WEBP_CSP_MODE PremultipliedMode = MODE_bgrA;
#else
constexpr WEBP_CSP_MODE StraightMode = MODE_ARGB;
constexpr WEBP_CSP_MODE PremultipliedMode = MODE_Argb;
#endif

struct DemuxerDeleter
{
    void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};
using Demuxer = std::unique_ptr<WebPDemuxer, DemuxerDeleter>;

QByteArray IccProfile(WebPDemuxer* demuxer)
{
    WebPChunkIterator chunk;
    if ((WebPDemuxGetI(demuxer, WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG) == 0 ||
        !WebPDemuxGetChunk(demuxer, "ICCP", 1, &chunk))
        return {};
    QByteArray icc(reinterpret_cast<const char*>(chunk.chunk.bytes), qsizetype(chunk.chunk.size));
    WebPDemuxReleaseChunkIterator(&chunk);
    return icc;
}

// Where a part of the canvas lands on a picture of the canvas at another
// size: its edges rounded to the nearest pixel, at least one pixel large.
QRect ScaledArea(const QRect& part, QSize canvas, QSize target)
{
    const auto edge = [](int at, int from, int to) {
        return int((qint64(at) * to + from / 2) / from);
    };
    const int left = qMin(edge(part.left(), canvas.width(), target.width()), target.width() - 1);
    const int top = qMin(edge(part.top(), canvas.height(), target.height()), target.height() - 1);
    const int right = edge(part.left() + part.width(), canvas.width(), target.width());
    const int bottom = edge(part.top() + part.height(), canvas.height(), target.height());
    return {left, top, qMax(1, right - left), qMax(1, bottom - top)};
}

// The memory libwebp holds beside the picture it writes: a lossless frame
// whole, four bytes a pixel, as its references reach back anywhere; a lossy
// frame's transparency, one byte a pixel. Lossy colours go row by row.
qint64 LibraryBytes(const WebPBitstreamFeatures& features)
{
    const qint64 pixels = qint64(features.width) * features.height;
    if (features.format == 2)
        return pixels * 4;
    return features.has_alpha ? pixels : 0;
}

// Decodes a frame into an area of the picture, shrinking or stretching it
// to the area's size as its rows come.
bool DecodeInto(const WebPData& frame, QImage& picture, const QRect& area, bool premultiplied)
{
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) ||
        WebPGetFeatures(frame.bytes, frame.size, &config.input) != VP8_STATUS_OK)
        return false;
    const codec::MemoryReservation reservation(LibraryBytes(config.input));
    const QSize own(config.input.width, config.input.height);
    if (area.size() != own) {
        config.options.use_scaling = 1;
        config.options.scaled_width = area.width();
        config.options.scaled_height = area.height();
    }
    const qsizetype stride = picture.bytesPerLine();
    WebPRGBABuffer& rgba = config.output.u.RGBA;
    config.output.colorspace = premultiplied ? PremultipliedMode : StraightMode;
    config.output.is_external_memory = 1;
    rgba.rgba = picture.bits() + area.top() * stride + qsizetype(area.left()) * 4;
    rgba.stride = int(stride);
    rgba.size = size_t(stride) * size_t(area.height() - 1) + size_t(area.width()) * 4;
    const VP8StatusCode status = WebPDecode(frame.bytes, frame.size, &config);
    WebPFreeDecBuffer(&config.output);
    return status == VP8_STATUS_OK;
}

// Decodes the first frame onto the picture of the canvas; the frame must
// lie within the canvas as the file's header says it is.
bool DecodeFirstFrame(WebPDemuxer* demuxer, QSize canvas, QImage& picture, bool premultiplied)
{
    WebPIterator frame;
    if (!WebPDemuxGetFrame(demuxer, 1, &frame))
        return false;
    const QRect part(frame.x_offset, frame.y_offset, frame.width, frame.height);
    const bool decoded = !part.isEmpty() && QRect(QPoint(0, 0), canvas).contains(part) &&
                         DecodeInto(frame.fragment, picture,
                                    ScaledArea(part, canvas, picture.size()), premultiplied);
    WebPDemuxReleaseIterator(&frame);
    return decoded;
}

} // namespace

bool WebpHandler::canRead() const
{
    if (!canRead(device()))
        return false;
    setFormat("webpcanvas");
    return true;
}

bool WebpHandler::canRead(QIODevice* device)
{
    if (device == nullptr)
        return false;
    const QByteArray head = device->peek(SignatureBytes);
    return head.size() == SignatureBytes && head.startsWith("RIFF") && head.sliced(8) == "WEBP";
}

const std::optional<WebpHandler::Header>& WebpHandler::header() const
{
    if (m_header)
        return *m_header;
    m_header.emplace();
    std::optional<QByteArray> bytes = codec::ReadAtMost(device(), MaxFileBytes);
    WebPBitstreamFeatures features;
    if (!bytes || WebPGetFeatures(reinterpret_cast<const uint8_t*>(bytes->constData()),
                                  size_t(bytes->size()), &features) != VP8_STATUS_OK)
        return *m_header;
    const QSize canvas(features.width, features.height);
    if (canvas.isEmpty())
        return *m_header;
    m_header->emplace(
        Header{std::move(*bytes), canvas, features.has_alpha != 0, features.has_animation != 0});
    return *m_header;
}

QImage::Format WebpHandler::imageFormat() const
{
    const std::optional<Header>& head = header();
    return head && (head->alpha || head->animated) ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}

bool WebpHandler::read(QImage* image)
{
    const std::optional<Header>& head = header();
    const QSize target = m_scaledSize.isEmpty() ? (head ? head->canvas : QSize()) : m_scaledSize;
    if (!head || !codec::FitsAllocationLimit(head->canvas) || !codec::FitsAllocationLimit(target))
        return false;
    // The whole file is checked here, up to its last chunk: a file cut
    // short or whose chunks contradict its header is refused.
    const WebPData data{reinterpret_cast<const uint8_t*>(head->bytes.constData()),
                        size_t(head->bytes.size())};
    const Demuxer demuxer(WebPDemux(&data));
    if (!demuxer ||
        int(WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH)) != head->canvas.width() ||
        int(WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT)) != head->canvas.height())
        return false;

    // A shrunk picture with transparency is premultiplied, as the other
    // readers give it and as it is drawn.
    QImage::Format format = imageFormat();
    const bool premultiplied = format == QImage::Format_ARGB32 && target != head->canvas;
    if (premultiplied)
        format = QImage::Format_ARGB32_Premultiplied;
    QImage picture;
    if (!allocateImage(target, format, &picture))
        return false;
    if (head->animated)
        picture.fill(Qt::transparent); // around a first frame smaller than the canvas
    if (!DecodeFirstFrame(demuxer.get(), head->canvas, picture, premultiplied))
        return false;
    colour::AttachIccProfile(picture, IccProfile(demuxer.get()));
    *image = std::move(picture);
    return true;
}

QVariant WebpHandler::option(ImageOption option) const
{
    if (option == ScaledSize)
        return m_scaledSize;
    const std::optional<Header>& head = header();
    if (!head)
        return {};
    if (option == Size)
        return head->canvas;
    if (option == ImageFormat)
        return imageFormat();
    return {};
}

void WebpHandler::setOption(ImageOption option, const QVariant& value)
{
    if (option == ScaledSize)
        m_scaledSize = value.toSize();
}

bool WebpHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == ScaledSize || option == ImageFormat;
}

} // namespace platform::webp
