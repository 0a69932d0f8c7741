// Fuzz target of the JPEG reader: the header, then the picture at its own
// size (decoded small when the picture is large), straight at a small size
// of another shape (from a reduced scale, or from the whole picture's rows
// when that size is above half of it), and into memory it is given, of the
// picture's size and of the small size.

#include "formats/jpeg/jpeg_handler.h"
#include "fuzz_seeds.h"
#include "fuzz_support.h"

#include <QBuffer>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::StartApplication("fuzz_jpeg");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    platform::jpeg::JpegHandler own;
    fuzzsupport::ReadWithHandler(own, bytes);
    platform::jpeg::JpegHandler smaller;
    smaller.setOption(QImageIOHandler::ScaledSize, QSize(37, 23));
    fuzzsupport::ReadWithHandler(smaller, bytes);

    for (const QSize scaled : {QSize(), QSize(37, 23)}) {
        QBuffer file;
        file.setData(bytes);
        file.open(QIODevice::ReadOnly);
        platform::jpeg::JpegHandler given;
        given.setDevice(&file);
        given.setOption(QImageIOHandler::ScaledSize, scaled);
        const QSize size = scaled.isValid() ? scaled : given.option(QImageIOHandler::Size).toSize();
        if (given.canRead() && !size.isEmpty() && size.width() <= 512 && size.height() <= 512) {
            const auto format = QImage::Format(given.option(QImageIOHandler::ImageFormat).toInt());
            QImage image(size, format == QImage::Format_Invalid ? QImage::Format_RGB32 : format);
            given.read(&image);
        }
    }
    return 0;
}

#ifndef VIEWER_LIBFUZZER
int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    return fuzzsupport::RunWithoutFuzzer(argc, argv, fuzzseeds::JpegSeeds(), 2000);
}
#endif
