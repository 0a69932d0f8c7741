#include "formats/gif/gif_handler.h"

#include "formats/codec_input.h"
#include "formats/gif/lzw_decoder.h"
#include "formats/gif/screen_canvas.h"

#include <QIODevice>
#include <QVariant>
#include <array>
#include <span>
#include <vector>

namespace platform::gif {

namespace {

// The rows of an interlaced frame come in four passes: every eighth from
// the first, every eighth from the fifth, every fourth from the third,
// every second from the second.
struct Pass
{
    int first;
    int step;
};
constexpr std::array<Pass, 4> InterlacePasses = {{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
constexpr std::array<Pass, 1> Straight = {{{0, 1}}};

// The screen outside the first frame, where it does not cover it all:
// transparent (in the transparent index's colour) when the frame has a
// transparent colour, else the file's background colour; otherwise, and
// under a frame that covers it all, zero, which is black or transparent.
QRgb ScreenFill(const FirstFrame& first)
{
    if (first.coversScreen)
        return 0;
    if (first.transparentIndex >= 0)
        return first.colour(first.transparentIndex) & 0x00FFFFFF;
    return first.background.value_or(0);
}

} // namespace

bool GifHandler::canRead() const
{
    if (!canRead(device()))
        return false;
    setFormat("gifscreen");
    return true;
}

bool GifHandler::canRead(QIODevice* device)
{
    return device != nullptr && HasGifSignature(device->peek(SignatureBytes));
}

const StreamResult& GifHandler::stream() const
{
    if (!m_stream)
        m_stream = ReadUpToFirstFrame(*device());
    return *m_stream;
}

QImage::Format GifHandler::imageFormat() const
{
    const StreamResult& result = stream();
    return result.frame && result.frame->transparentIndex >= 0 ? QImage::Format_ARGB32
                                                               : QImage::Format_RGB32;
}

bool GifHandler::read(QImage* image)
{
    const StreamResult& result = stream();
    if (!result.frame)
        return false;
    const FirstFrame& first = *result.frame;
    // A frame's rows are decoded whole even where they reach past the
    // screen: its pixels are bounded as a picture's are.
    if (!first.frame.isEmpty() && !codec::FitsAllocationLimit(first.frame.size()))
        return false;
    const bool smaller = !m_scaledSize.isEmpty() && m_scaledSize.width() <= first.screen.width() &&
                         m_scaledSize.height() <= first.screen.height();
    const QSize size = smaller ? m_scaledSize : first.screen;
    QImage::Format format = imageFormat();
    if (smaller && format == QImage::Format_ARGB32)
        format = QImage::Format_ARGB32_Premultiplied;
    if (!allocateImage(size, format, image))
        return false;

    std::array<QRgb, 256> palette{};
    for (int index = 0; index < int(palette.size()); ++index)
        palette[std::size_t(index)] = index == first.transparentIndex
                                          ? first.colour(index) & 0x00FFFFFF
                                          : first.colour(index);
    ScreenCanvas canvas(*image, first.screen, first.frame, ScreenFill(first), palette);
    const int width = first.frame.width();
    const int height = first.frame.height();
    LzwDecoder decoder(*device(), first.minimumCodeSize);
    std::vector<uchar> indices(static_cast<std::size_t>(width));
    // Rows come top to bottom unless interlaced: those below the screen
    // need not be decoded at all.
    const int rows =
        first.interlaced ? height : qBound(0, first.screen.height() - first.frame.top(), height);
    bool ended = false;
    const std::span<const Pass> passes =
        first.interlaced ? std::span<const Pass>(InterlacePasses) : std::span<const Pass>(Straight);
    for (const Pass& pass : passes) {
        for (int row = pass.first; row < rows && !ended && width > 0; row += pass.step) {
            // Where the data ends, the rest of the row keeps the screen's colour.
            const int decoded = decoder.read(indices.data(), width);
            canvas.addRow(row, indices.data(), decoded);
            ended = decoded < width;
        }
    }
    canvas.finish();
    if (!smaller && m_scaledSize.isValid() && m_scaledSize != first.screen)
        *image = image->scaled(m_scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return true;
}

QVariant GifHandler::option(ImageOption option) const
{
    if (option == ScaledSize)
        return m_scaledSize;
    if (option == Size) {
        const StreamResult& result = stream();
        return result.frame ? result.frame->screen : QSize();
    }
    if (option == ImageFormat)
        return imageFormat();
    return {};
}

void GifHandler::setOption(ImageOption option, const QVariant& value)
{
    if (option == ScaledSize)
        m_scaledSize = value.toSize();
}

bool GifHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == ScaledSize || option == ImageFormat;
}

} // namespace platform::gif
