// Fuzz target of the GIF reader: the blocks up to the first frame, its LZW
// data, and the frame placed on its screen at the screen's own size and
// straight at a smaller one, however large the screen claims to be.

#include "formats/gif/gif_handler.h"
#include "fuzz_seeds.h"
#include "fuzz_support.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace {

// Screens are made at their own size up to this side, in pixels; larger
// ones only smaller, as a tile would show them.
constexpr int MaxSide = 512;

void Decode(const QByteArray& bytes, bool shrink)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    platform::gif::GifHandler handler;
    handler.setDevice(&buffer);
    if (!handler.canRead())
        return;
    const QSize size = handler.option(QImageIOHandler::Size).toSize();
    if (size.isEmpty())
        return;
    const bool large = size.width() > MaxSide || size.height() > MaxSide;
    if (large && !shrink)
        return;
    if (shrink)
        handler.setOption(
            QImageIOHandler::ScaledSize,
            large ? size.scaled(MaxSide / 4, MaxSide / 4, Qt::KeepAspectRatio).expandedTo({1, 1})
                  : (size + QSize(2, 2)) / 3);
    QImage image;
    handler.read(&image);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::StartApplication("fuzz_gif");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QImageReader::setAllocationLimit(256);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Decode(bytes, false);
    Decode(bytes, true);
    return 0;
}

#ifndef VIEWER_LIBFUZZER
int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    return fuzzsupport::RunWithoutFuzzer(argc, argv, fuzzseeds::GifSeeds(), 20000);
}
#endif
