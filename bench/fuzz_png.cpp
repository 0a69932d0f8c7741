// Fuzz target of the PNG reader: the header, then the pixels at their own
// size and shrunk while decoding. Checksums are mended before each run, so
// that mutations reach the chunks' contents instead of stopping at the
// checksum test.
//
// Built with clang and CXXFLAGS=-fsanitize=fuzzer-no-link,address,undefined
// (so that the reader itself is instrumented) this is a libFuzzer binary.
// Otherwise it replays the files named on its command line or, given
// --write-seeds and a folder, writes PNGs of several layouts there to start
// a corpus from.

#include "platform/png/png_handler.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>
#include <cstdint>
#include <cstdio>
#include <zlib.h>

namespace {

// Pictures are decoded no larger than this: the target looks for faults,
// and the allocation limit is part of what it checks.
constexpr int AllocationLimitMegabytes = 16;
constexpr qsizetype SignatureBytes = 8;

// Each chunk's checksum made right, as far as the chunks can be followed.
QByteArray WithValidChecksums(QByteArray bytes)
{
    qsizetype at = SignatureBytes;
    while (at + 12 <= bytes.size()) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        if (length > quint32(bytes.size() - at - 12))
            break;
        const auto* typeAndData = reinterpret_cast<const Bytef*>(bytes.constData() + at + 4);
        const quint32 crc = quint32(crc32(crc32(0, nullptr, 0), typeAndData, uInt(length + 4)));
        qToBigEndian(crc, bytes.data() + at + 8 + length);
        at += 12 + qsizetype(length);
    }
    return bytes;
}

void Decode(const QByteArray& bytes, bool shrink)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    platform::png::PngHandler handler;
    handler.setDevice(&buffer);
    const QSize size = handler.option(QImageIOHandler::Size).toSize();
    if (shrink && !size.isEmpty())
        handler.setOption(QImageIOHandler::ScaledSize, (size + QSize(2, 2)) / 3);
    QImage image;
    handler.read(&image);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QImageReader::setAllocationLimit(AllocationLimitMegabytes);
    const QByteArray bytes =
        WithValidChecksums(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    Decode(bytes, false);
    Decode(bytes, true);
    return 0;
}

#ifndef VIEWER_LIBFUZZER

namespace {

// Qt's writer stores each of these formats in another colour type and depth.
int WriteSeeds(const QString& folder)
{
    QDir().mkpath(folder);
    QImage picture(13, 7, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 19, y * 37, (x ^ y) * 11, 64 + x * 12));
    const QImage::Format formats[] = {QImage::Format_Mono,       QImage::Format_Indexed8,
                                      QImage::Format_Grayscale8, QImage::Format_Grayscale16,
                                      QImage::Format_RGB32,      QImage::Format_ARGB32,
                                      QImage::Format_RGBX64,     QImage::Format_RGBA64};
    int written = 0;
    for (QImage::Format format : formats) {
        QImageWriter writer(QDir(folder).filePath(QStringLiteral("seed%1.png").arg(written++)),
                            "png");
        if (!writer.write(picture.convertToFormat(format)))
            return 1;
    }
    std::printf("%d seeds written\n", written);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--write-seeds")
        return WriteSeeds(QFile::decodeName(argv[2]));
    for (int i = 1; i < argc; ++i) {
        QFile file(QFile::decodeName(argv[i]));
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                   size_t(bytes.size()));
        }
    }
    return 0;
}

#endif
