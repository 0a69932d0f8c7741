#include "platform/colour/embedded_profile.h"

#include <QIODevice>
#include <QtEndian>
#include <map>

namespace platform::colour {

namespace {

// A file's segments, directory entries and chunks are walked no further
// than this: real files have a few dozen.
constexpr int MaxSteps = 4096;

// Exactly count bytes at offset, or nothing when the file has fewer; the
// size is checked before anything is allocated.
QByteArray BytesAt(QIODevice& device, qint64 offset, qint64 count)
{
    if (offset < 0 || count < 0 || count > MaxProfileBytes || offset > device.size() - count ||
        !device.seek(offset))
        return {};
    QByteArray bytes = device.read(count);
    return bytes.size() == count ? bytes : QByteArray();
}

// A JPEG splits its profile into numbered APP2 segments of up to 64 KB,
// each beginning "ICC_PROFILE\0", its number (from 1) and the count.
QByteArray FromJpeg(QIODevice& device)
{
    static const QByteArray tag("ICC_PROFILE\0", 12);
    constexpr quint8 App2 = 0xE2, StartOfScan = 0xDA, EndOfImage = 0xD9;
    std::map<int, QByteArray> chunks;
    int count = 0;
    qint64 total = 0;
    qint64 at = 2;
    for (int step = 0; step < MaxSteps; ++step) {
        const QByteArray head = BytesAt(device, at, 4);
        if (head.size() < 4 || quint8(head[0]) != 0xFF)
            break;
        const quint8 marker = quint8(head[1]);
        if (marker == 0xFF) { // fill byte before a marker
            ++at;
            continue;
        }
        if (marker == StartOfScan || marker == EndOfImage)
            break;
        const quint16 length = qFromBigEndian<quint16>(head.constData() + 2);
        if (length < 2)
            break;
        if (marker == App2 && length >= 2 + tag.size() + 2) {
            const QByteArray segment = BytesAt(device, at + 4, length - 2);
            if (segment.startsWith(tag)) {
                const int number = quint8(segment[tag.size()]);
                const int of = quint8(segment[tag.size() + 1]);
                if (number == 0 || number > of || (count != 0 && of != count))
                    return {};
                count = of;
                chunks[number] = segment.sliced(tag.size() + 2);
                total += chunks[number].size();
                if (total > MaxProfileBytes)
                    return {};
            }
        }
        at += 2 + length;
    }
    if (count == 0 || int(chunks.size()) != count)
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
    const QByteArray header = BytesAt(device, 0, 8);
    const qint64 directory = Read<quint32>(header, 4, bigEndian);
    const QByteArray countBytes = BytesAt(device, directory, 2);
    if (countBytes.size() < 2)
        return {};
    const int entries = qMin<int>(Read<quint16>(countBytes, 0, bigEndian), MaxSteps);
    const QByteArray table = BytesAt(device, directory + 2, entries * EntryBytes);
    for (int i = 0; i < entries && !table.isEmpty(); ++i) {
        const qsizetype entry = i * EntryBytes;
        const quint16 type = Read<quint16>(table, entry + 2, bigEndian);
        const quint32 count = Read<quint32>(table, entry + 4, bigEndian);
        // A profile is undefined bytes (type 7) or bytes (type 1), longer
        // than the four an entry holds itself.
        if (Read<quint16>(table, entry, bigEndian) == IccTag && (type == 7 || type == 1) &&
            count > 4)
            return BytesAt(device, Read<quint32>(table, entry + 8, bigEndian), count);
    }
    return {};
}

// A WebP is a RIFF file of chunks; an extended one has an ICCP chunk.
QByteArray FromWebp(QIODevice& device)
{
    qint64 at = 12;
    for (int step = 0; step < MaxSteps; ++step) {
        const QByteArray head = BytesAt(device, at, 8);
        if (head.size() < 8)
            break;
        const quint32 size = qFromLittleEndian<quint32>(head.constData() + 4);
        if (head.startsWith("ICCP"))
            return BytesAt(device, at + 8, size);
        at += 8 + qint64(size) + (size & 1);
    }
    return {};
}

} // namespace

QByteArray EmbeddedIccProfile(QIODevice& device)
{
    const QByteArray head = BytesAt(device, 0, 12);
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
