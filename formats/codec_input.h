#pragma once

#include <QByteArray>
#include <QSize>
#include <optional>

class QIODevice;

// What the plug-ins over outside decoding libraries share: the file's bytes,
// read within a bound, pieces of them, and the check of a picture's size before the library
// is asked to decode it.
namespace platform::codec {

// The device's remaining bytes, or nothing when there are more than maxBytes.
std::optional<QByteArray> ReadAtMost(QIODevice* device, qint64 maxBytes);

// Exactly count bytes at offset of a random-access device, or nothing when
// it has fewer; the size is checked before anything is allocated, and a
// count above MaxPieceBytes is never read.
QByteArray BytesAt(QIODevice& device, qint64 offset, qint64 count);
constexpr qint64 MaxPieceBytes = qint64(16) * 1024 * 1024;

// Whether a picture of this size, at bytesPerPixel, stays within the
// reader's allocation limit (QImageReader::allocationLimit()).
bool FitsAllocationLimit(QSize size, int bytesPerPixel = 4);

// The memory a decode of the photo readers will take, held against one
// budget for all decodes running at the same time: twice the allocation
// limit, so that the largest picture admitted decodes beside small ones but
// never beside another as large. A reservation that does not fit waits for
// decodes in flight to end; one larger than the whole budget holds nothing.
class MemoryReservation
{
public:
    explicit MemoryReservation(qint64 bytes);
    ~MemoryReservation();
    MemoryReservation(const MemoryReservation&) = delete;
    MemoryReservation& operator=(const MemoryReservation&) = delete;

    bool ok() const { return m_bytes > 0; }

private:
    qint64 m_bytes = 0;
};

} // namespace platform::codec
