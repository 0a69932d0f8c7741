#include "formats/colour/embedded_profile.h"

#include "formats/codec_input.h"
#include "formats/colour/profile_bounds.h"
#include "formats/jpeg/jpeg_segments.h"

#include <QIODevice>
#include <QtEndian>
#include <map>

namespace platform::colour {

namespace {

// Directory entries and chunks are walked no further than this: real files
// have a few dozen.
constexpr int MaxSteps = 4096;

// A JPEG splits its profile into numbered APP2 segments of up to 64 KB,
// each beginning "ICC_PROFILE\0", its number (from 1) and the count.
QByteArray FromJpeg(QIODevice& device)
{
    static const QByteArray tag("ICC_PROFILE\0", 12);
    constexpr quint8 App2 = 0xE2;
    std::map<int, QByteArray> chunks;
    int count = 0;
    qint64 total = 0;
    bool damaged = false;
    jpeg::VisitSegments(device, [&](const jpeg::Segment& segment) {
        if (segment.marker != App2 || segment.length < tag.size() + 2)
            return true;
        const QByteArray payload = codec::BytesAt(device, segment.offset, segment.length);
        if (!payload.startsWith(tag))
            return true;
        const int number = quint8(payload[tag.size()]);
        const int of = quint8(payload[tag.size() + 1]);
        total += payload.size();
        damaged =
            number == 0 || number > of || (count != 0 && of != count) || total > MaxProfileBytes;
        count = of;
        chunks[number] = payload.sliced(tag.size() + 2);
        return !damaged;
    });
    if (damaged || count == 0 || int(chunks.size()) != count)
        return {};
    QByteArray profile;
    for (const auto& [number, chunk] : chunks)
        profile += chunk;
    return profile;
}

template <typename T> T Read(const QByteArray& bytes, qsizetype at, bool bigEndian)
{
    return bigEndian ? qFromBigEndian<T>(bytes.constData() + at)
                     : qFromLittleEndian<T>(bytes.constData() + at);
}

// A TIFF keeps its profile as tag 34675 of the first directory.
QByteArray FromTiff(QIODevice& device, bool bigEndian)
{
    constexpr quint16 IccTag = 34675;
    constexpr qint64 EntryBytes = 12;
    const QByteArray header = codec::BytesAt(device, 0, 8);
    const qint64 directory = Read<quint32>(header, 4, bigEndian);
    const QByteArray countBytes = codec::BytesAt(device, directory, 2);
    if (countBytes.size() < 2)
        return {};
    const int entries = qMin<int>(Read<quint16>(countBytes, 0, bigEndian), MaxSteps);
    const QByteArray table = codec::BytesAt(device, directory + 2, entries * EntryBytes);
    for (int i = 0; i < entries && !table.isEmpty(); ++i) {
        const qsizetype entry = i * EntryBytes;
        const quint16 type = Read<quint16>(table, entry + 2, bigEndian);
        const quint32 count = Read<quint32>(table, entry + 4, bigEndian);
        // A profile is undefined bytes (type 7) or bytes (type 1), longer
        // than the four an entry holds itself.
        if (Read<quint16>(table, entry, bigEndian) == IccTag && (type == 7 || type == 1) &&
            count > 4)
            return codec::BytesAt(device, Read<quint32>(table, entry + 8, bigEndian), count);
    }
    return {};
}

// A WebP is a RIFF file of chunks; an extended one has an ICCP chunk.
QByteArray FromWebp(QIODevice& device)
{
    qint64 at = 12;
    for (int step = 0; step < MaxSteps; ++step) {
        const QByteArray head = codec::BytesAt(device, at, 8);
        if (head.size() < 8)
            break;
        const quint32 size = qFromLittleEndian<quint32>(head.constData() + 4);
        if (head.startsWith("ICCP"))
            return codec::BytesAt(device, at + 8, size);
        at += 8 + qint64(size) + (size & 1);
    }
    return {};
}

} // namespace

QByteArray EmbeddedIccProfile(QIODevice& device)
{
    const QByteArray head = codec::BytesAt(device, 0, 12);
    QByteArray profile;
    if (head.startsWith("\xFF\xD8"))
        profile = FromJpeg(device);
    else if (head.startsWith(QByteArray("II*\0", 4)))
        profile = FromTiff(device, false);
    else if (head.startsWith(QByteArray("MM\0*", 4)))
        profile = FromTiff(device, true);
    else if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        profile = FromWebp(device);
    device.seek(0);
    return profile;
}

} // namespace platform::colour
