#include "formats/codec_input.h"

#include <QIODevice>
#include <QImageReader>

namespace platform::codec {

std::optional<QByteArray> ReadAtMost(QIODevice* device, qint64 maxBytes)
{
    if (device == nullptr)
        return std::nullopt;
    // QIODevice::read() takes memory for as many bytes as it is asked for,
    // so a file is asked for no more than it has, a stream piece by piece.
    if (!device->isSequential()) {
        const qint64 remaining = device->size() - device->pos();
        if (remaining > maxBytes)
            return std::nullopt;
        return device->read(remaining);
    }
    constexpr qint64 PieceBytes = qint64(1024) * 1024;
    QByteArray bytes;
    while (bytes.size() <= maxBytes) {
        const QByteArray piece = device->read(PieceBytes);
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (bytes.size() > maxBytes)
        return std::nullopt;
    return bytes;
}

QByteArray BytesAt(QIODevice& device, qint64 offset, qint64 count)
{
    if (offset < 0 || count < 0 || count > MaxPieceBytes || offset > device.size() - count ||
        !device.seek(offset))
        return {};
    QByteArray bytes = device.read(count);
    return bytes.size() == count ? bytes : QByteArray();
}

bool FitsAllocationLimit(QSize size, int bytesPerPixel)
{
    if (size.width() <= 0 || size.height() <= 0)
        return false;
    const int limitMegabytes = QImageReader::allocationLimit();
    if (limitMegabytes == 0)
        return true; // no limit set
    const qint64 bytes = qint64(size.width()) * size.height() * bytesPerPixel;
    return bytes <= qint64(limitMegabytes) * 1024 * 1024;
}

} // namespace platform::codec
