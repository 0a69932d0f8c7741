/*
 * Bounds what a decoder reads and how much memory decodes take together. ReadAtMost takes a file's
 * remaining bytes by its size, and a stream's in 1 MB pieces until it ends or passes maxBytes.
 * BytesAt reads an exact slice only after checking that it lies inside the device.
 * MemoryReservation objects share a mutex-guarded count of bytes in flight: construction blocks
 * until its bytes fit under the budget, and destruction returns them and wakes every waiter.
 */
#include "formats/codec_input.h"

#include <QIODevice>
#include <QImageReader>
#include <QMutex>
#include <QWaitCondition>
#include <limits>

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
    // One piece past maxBytes ends the loop, so at most maxBytes plus one piece is held before
    // refusing.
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
    // Comparing offset with size minus count keeps offset plus count from overflowing.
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

namespace {

QMutex BudgetMutex;
QWaitCondition BudgetFreed;
qint64 BytesInFlight = 0;

qint64 BudgetBytes()
{
    const qint64 limitMegabytes = QImageReader::allocationLimit();
    return limitMegabytes > 0 ? 2 * limitMegabytes * 1024 * 1024
                              : std::numeric_limits<qint64>::max();
}

} // namespace

MemoryReservation::MemoryReservation(qint64 bytes)
{
    const qint64 budget = BudgetBytes();
    if (bytes <= 0 || bytes > budget)
        return;
    const QMutexLocker lock(&BudgetMutex);
    // Subtracting from the budget cannot overflow when it is the qint64 maximum; the loop
    // re-checks because another waiter may take freed bytes first.
    while (BytesInFlight > budget - bytes)
        BudgetFreed.wait(&BudgetMutex);
    BytesInFlight += bytes;
    m_bytes = bytes;
}

MemoryReservation::~MemoryReservation()
{
    if (m_bytes == 0)
        return;
    const QMutexLocker lock(&BudgetMutex);
    BytesInFlight -= m_bytes;
    BudgetFreed.wakeAll();
}

} // namespace platform::codec
