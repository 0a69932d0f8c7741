#include "formats/jpeg/jpeg_segments.h"

#include "formats/codec_input.h"

#include <QIODevice>
#include <QtEndian>

namespace platform::jpeg {

namespace {

// Real headers have a few dozen segments.
constexpr int MaxSteps = 4096;
constexpr quint8 StartOfScan = 0xDA, EndOfImage = 0xD9;

} // namespace

bool VisitSegments(QIODevice& device, const std::function<bool(const Segment&)>& visit)
{
    if (codec::BytesAt(device, 0, 2) != QByteArray("\xFF\xD8", 2))
        return false;
    qint64 at = 2;
    for (int step = 0; step < MaxSteps; ++step) {
        const QByteArray head = codec::BytesAt(device, at, 4);
        if (head.size() < 4 || quint8(head[0]) != 0xFF)
            break;
        const quint8 marker = quint8(head[1]);
        if (marker == 0xFF) { // fill byte before a marker
            ++at;
            continue;
        }
        const quint16 length = qFromBigEndian<quint16>(head.constData() + 2);
        if (marker == StartOfScan || marker == EndOfImage || length < 2 ||
            !visit({marker, at + 4, quint16(length - 2)}))
            break;
        at += 2 + length;
    }
    device.seek(0);
    return true;
}

bool IsStartOfFrame(quint8 marker)
{
    // 0xC4, 0xC8 and 0xCC share the range but are tables and a reserved code.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace platform::jpeg
