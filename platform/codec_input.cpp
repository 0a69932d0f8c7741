/*
 * Size guards for decoding: reading a device only up to a limit, and checking a pixel buffer
 * against Qt's image allocation limit.
 */
#include "platform/codec_input.h"

#include <QIODevice>
#include <QImageReader>

namespace platform::codec {

std::optional<QByteArray> ReadAtMost(QIODevice* device, qint64 maxBytes)
{
    if (device == nullptr)
        return std::nullopt;
    // One byte past the limit: with maxBytes 10, getting 11 bytes means too long.
    QByteArray bytes = device->read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return std::nullopt;
    return bytes;
}

bool FitsAllocationLimit(QSize size, int bytesPerPixel)
{
    if (size.width() <= 0 || size.height() <= 0)
        return false;
    const int limitMegabytes = QImageReader::allocationLimit();
    if (limitMegabytes == 0)
        return true; // no limit set
    // Counted in 64 bits: 40000 x 40000 x 4 exceeds int.
    const qint64 bytes = qint64(size.width()) * size.height() * bytesPerPixel;
    return bytes <= qint64(limitMegabytes) * 1024 * 1024;
}

} // namespace platform::codec
