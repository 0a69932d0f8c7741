// Fuzz target of the PNG reader: the header, then the pixels at their own
// size and shrunk while decoding. Checksums are mended before each run, so
// that mutations reach the chunks' contents instead of stopping at the
// checksum test.
//

#include "fuzz_seeds.h"
#include "fuzz_support.h"
#include "formats/png/png_handler.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>
#include <cstdint>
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
int main(int argc, char** argv)
{
    return fuzzsupport::RunWithoutFuzzer(argc, argv, fuzzseeds::PngSeeds(), 20000);
}
#endif
