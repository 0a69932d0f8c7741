#include "formats/jxl/jxl_handler.h"

#include "formats/codec_input.h"
#include "formats/colour/colour_profile.h"
#include "formats/piece_shrinker.h"

#include <QIODevice>
#include <QImage>
#include <QVariant>
#include <jxl/decode.h>
#include <jxl/encode.h>
#include <jxl/thread_parallel_runner.h>
#include <memory>

namespace platform::jxl {

namespace {

constexpr int SignatureBytes = 12;
// More events than a picture's first frame needs mean a damaged file.
constexpr int MaxEvents = 64;
constexpr size_t MaxProfileBytes = size_t(4) * 1024 * 1024;
// The layers merged into the first picture: editors save a few dozen at
// most, and each costs a pass over the whole picture.
constexpr int MaxLayers = 256;
// While decoding, libjxl holds its own planes beside the picture it writes,
// four bytes a pixel: this many bytes a pixel in all.
constexpr qint64 DecodingBytesPerPixel = 12;

struct DecoderDeleter
{
    void operator()(JxlDecoder* decoder) const { JxlDecoderDestroy(decoder); }
};
using Decoder = std::unique_ptr<JxlDecoder, DecoderDeleter>;

struct RunnerDeleter
{
    void operator()(void* runner) const { JxlThreadParallelRunnerDestroy(runner); }
};
using Runner = std::unique_ptr<void, RunnerDeleter>;

Decoder DecoderOver(const QByteArray& bytes, int events)
{
    Decoder decoder(JxlDecoderCreate(nullptr));
    if (!decoder || JxlDecoderSubscribeEvents(decoder.get(), events) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(decoder.get(), reinterpret_cast<const uint8_t*>(bytes.constData()),
                           size_t(bytes.size())) != JXL_DEC_SUCCESS)
        return {};
    JxlDecoderCloseInput(decoder.get());
    return decoder;
}

// Orientations 5 to 8 turn the picture by a quarter.
bool IsTransposing(JxlOrientation orientation)
{
    return orientation >= JXL_ORIENT_TRANSPOSE;
}

QByteArray DataProfile(JxlDecoder* decoder)
{
    size_t size = 0;
    if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) !=
            JXL_DEC_SUCCESS ||
        size == 0 || size > MaxProfileBytes)
        return {};
    QByteArray icc(qsizetype(size), Qt::Uninitialized);
    if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                       reinterpret_cast<uint8_t*>(icc.data()),
                                       size) != JXL_DEC_SUCCESS)
        return {};
    return icc;
}

// How many frames make up the first picture: the layers drawn before the
// first that is shown for a while, or the last; nothing when the file ends
// before that or has more than MaxLayers. Reads frame headers only.
std::optional<int> LayerCount(JxlDecoder* decoder)
{
    for (int layers = 1; layers <= MaxLayers; ++layers) {
        JxlFrameHeader frame;
        if (JxlDecoderProcessInput(decoder) != JXL_DEC_FRAME ||
            JxlDecoderGetFrameHeader(decoder, &frame) != JXL_DEC_SUCCESS)
            return std::nullopt;
        if (frame.is_last || frame.duration > 0)
            return layers;
    }
    return std::nullopt;
}

} // namespace

bool JxlHandler::canRead() const
{
    if (!canRead(device()))
        return false;
    setFormat("jxl");
    return true;
}

bool JxlHandler::canRead(QIODevice* device)
{
    if (device == nullptr)
        return false;
    const QByteArray head = device->peek(SignatureBytes);
    const JxlSignature signature =
        JxlSignatureCheck(reinterpret_cast<const uint8_t*>(head.constData()), size_t(head.size()));
    return signature == JXL_SIG_CODESTREAM || signature == JXL_SIG_CONTAINER;
}

const std::optional<JxlHandler::Header>& JxlHandler::header() const
{
    if (m_header)
        return *m_header;
    m_header.emplace();
    std::optional<QByteArray> bytes = codec::ReadAtMost(device(), MaxFileBytes);
    if (!bytes)
        return *m_header;
    // Layers are counted one by one: merged, they would reach the decoding
    // loop below as a single picture, however many passes they cost.
    const Decoder decoder = DecoderOver(*bytes, JXL_DEC_BASIC_INFO | JXL_DEC_FRAME);
    JxlBasicInfo info;
    if (!decoder || JxlDecoderSetCoalescing(decoder.get(), JXL_FALSE) != JXL_DEC_SUCCESS ||
        JxlDecoderProcessInput(decoder.get()) != JXL_DEC_BASIC_INFO ||
        JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS ||
        !LayerCount(decoder.get()))
        return *m_header;
    QSize size(int(qMin<uint32_t>(info.xsize, INT_MAX)), int(qMin<uint32_t>(info.ysize, INT_MAX)));
    if (IsTransposing(info.orientation))
        size.transpose();
    if (size.isEmpty())
        return *m_header;
    m_header->emplace(Header{std::move(*bytes), size, info.uses_original_profile != 0,
                             info.num_color_channels == 1, info.alpha_bits > 0});
    return *m_header;
}

bool JxlHandler::read(QImage* image)
{
    const std::optional<Header>& head = header();
    if (!head || !codec::FitsAllocationLimit(head->size))
        return false;
    const bool scaled = !m_scaledSize.isEmpty() && m_scaledSize != head->size;
    const codec::MemoryReservation reservation(qint64(head->size.width()) * head->size.height() *
                                               DecodingBytesPerPixel);
    const Decoder decoder = DecoderOver(head->bytes, JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE);
    const Runner runner(
        JxlThreadParallelRunnerCreate(nullptr, JxlThreadParallelRunnerDefaultNumWorkerThreads()));
    // Colours stored premultiplied by their alpha come straight, as the
    // pixel format below says.
    if (!decoder || !runner ||
        JxlDecoderSetParallelRunner(decoder.get(), JxlThreadParallelRunner, runner.get()) !=
            JXL_DEC_SUCCESS ||
        JxlDecoderSetUnpremultiplyAlpha(decoder.get(), JXL_TRUE) != JXL_DEC_SUCCESS)
        return false;

    // Four bytes a pixel, which Qt turns into its own order in place; or,
    // for a smaller picture without alpha, three, which are shrunk as they
    // are. (Handed over in pieces instead, this libjxl keeps a whole picture
    // of its own in floating point and takes longer.) Rows are aligned as
    // Qt aligns them.
    const bool packed = scaled && !head->alpha;
    const JxlPixelFormat format{packed ? 3u : 4u, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 4};
    const QImage::Format delivered = head->alpha ? QImage::Format_RGBA8888
                                     : packed    ? QImage::Format_RGB888
                                                 : QImage::Format_RGBX8888;
    QImage result;
    QByteArray icc;
    bool done = false;
    for (int event = 0; event < MaxEvents && !done; ++event) {
        switch (JxlDecoderProcessInput(decoder.get())) {
        case JXL_DEC_COLOR_ENCODING:
            if (!head->originalProfile) {
                // The decoder can give sRGB itself when it converts from its own space.
                JxlColorEncoding srgb;
                JxlColorEncodingSetToSRGB(&srgb, head->gray);
                JxlDecoderSetPreferredColorProfile(decoder.get(), &srgb);
            }
            icc = DataProfile(decoder.get());
            break;
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            size_t needed = 0;
            if (JxlDecoderImageOutBufferSize(decoder.get(), &format, &needed) != JXL_DEC_SUCCESS ||
                !allocateImage(head->size, delivered, &result) ||
                needed != size_t(result.sizeInBytes()) ||
                JxlDecoderSetImageOutBuffer(decoder.get(), &format, result.bits(), needed) !=
                    JXL_DEC_SUCCESS)
                return false;
            break;
        }
        case JXL_DEC_FULL_IMAGE: // the first frame of an animation is the picture
            done = true;
            break;
        default: // an error, or a file that ends too early
            return false;
        }
    }
    if (!done)
        return false;
    // Qt draws and scales these two without converting; the full picture is
    // converted in place.
    result = scaled ? codec::Shrunk(result, result.rect(), m_scaledSize)
                    : std::move(result).convertToFormat(
                          head->alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (result.isNull())
        return false;
    colour::AttachIccProfile(result, icc);
    *image = result;
    return true;
}

QVariant JxlHandler::option(ImageOption option) const
{
    if (option == Size) {
        const std::optional<Header>& head = header();
        return head ? head->size : QSize();
    }
    if (option == ScaledSize)
        return m_scaledSize;
    return {};
}

void JxlHandler::setOption(ImageOption option, const QVariant& value)
{
    if (option == ScaledSize)
        m_scaledSize = value.toSize();
}

bool JxlHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == ScaledSize;
}

} // namespace platform::jxl
