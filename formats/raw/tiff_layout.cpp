/*
 * Tells a TIFF that holds a camera's sensor data from a plain TIFF by walking its image
 * directories. HoldsRawData reads the header at the device's position, then visits the directory
 * chain and its sub-directories in the order found, through Tiff, which reads bytes relative to
 * the file's start in the header's byte order. The walk ends at the first entry naming a DNG
 * version, a raw photometric interpretation or a raw compression, and the device is sought back
 * before returning.
 */
#include "formats/raw/tiff_layout.h"

#include "formats/codec_input.h"

#include <QIODevice>
#include <QList>
#include <QtEndian>

namespace platform::raw {

namespace {

// Directories looked at, and entries in one: a camera's file has a handful
// of each.
constexpr int MaxDirectories = 32;
// A damaged count of up to 65535 entries thus reads at most 1024 × 12 + 4 = 12292 bytes.
constexpr int MaxEntries = 1024;
constexpr int MaxSubDirectories = 16;

constexpr quint16 CompressionTag = 259;
constexpr quint16 PhotometricTag = 262;
constexpr quint16 SubDirectoriesTag = 330;
constexpr quint16 DngVersionTag = 50706;

bool IsRawPhotometric(quint32 value)
{
    return value == 32803 || value == 34892; // colour filter array, linear raw
}

// Nikon's, Sony's and Kodak's compressions of raw sensor data.
bool IsRawCompression(quint32 value)
{
    return value == 34713 || value == 32767 || value == 65000;
}

class Tiff
{
public:
    // start is the device position of the header; TIFF offsets count from there, so a file that
    // begins partway into the device still reads correctly.
    Tiff(QIODevice& device, qint64 start, bool littleEndian)
        : m_device(device), m_start(start), m_little(littleEndian)
    {
    }

    quint16 u16(const char* at) const
    {
        return m_little ? qFromLittleEndian<quint16>(at) : qFromBigEndian<quint16>(at);
    }
    quint32 u32(const char* at) const
    {
        return m_little ? qFromLittleEndian<quint32>(at) : qFromBigEndian<quint32>(at);
    }
    QByteArray bytes(qint64 offset, qint64 count) const
    {
        return codec::BytesAt(m_device, m_start + offset, count);
    }

private:
    QIODevice& m_device;
    qint64 m_start;
    bool m_little;
};

// An entry's value of type SHORT or LONG, held in the entry itself.
quint32 SmallValue(const Tiff& tiff, const char* entry)
{
    // Type 3 is SHORT, held in the first two of the four value bytes at offset 8; any other type
    // is read as a LONG.
    const quint16 type = tiff.u16(entry + 2);
    return type == 3 ? tiff.u16(entry + 8) : tiff.u32(entry + 8);
}

} // namespace

bool HoldsRawData(QIODevice& device)
{
    const qint64 start = device.pos();
    const QByteArray header = codec::BytesAt(device, start, 10);
    device.seek(start);
    if (header.size() < 10 || (!header.startsWith(QByteArray("II*\0", 4)) &&
                               !header.startsWith(QByteArray("MM\0*", 4))))
        return false;
    if (header.mid(8, 2) == "CR")
        return true; // Canon's CR2 marks itself after the header
    const Tiff tiff(device, start, header[0] == 'I');
    QList<quint32> pending = {tiff.u32(header.constData() + 4)};
    QList<quint32> seen;
    bool raw = false;
    while (!pending.isEmpty() && !raw && seen.size() < MaxDirectories) {
        const quint32 offset = pending.takeFirst();
        // An offset already seen is skipped, so a chain that loops back ends instead of circling;
        // seen also caps the walk at MaxDirectories.
        if (offset == 0 || seen.contains(offset))
            continue;
        seen.append(offset);
        const QByteArray countBytes = tiff.bytes(offset, 2);
        if (countBytes.isEmpty())
            continue;
        // Each entry is 12 bytes (tag 2, type 2, count 4, value or offset 4), and the 4 bytes
        // after the last entry hold the next directory's offset.
        const int count = qMin<int>(tiff.u16(countBytes.constData()), MaxEntries);
        const QByteArray entries = tiff.bytes(qint64(offset) + 2, qint64(count) * 12 + 4);
        if (entries.isEmpty())
            continue;
        for (int i = 0; i < count && !raw; ++i) {
            const char* entry = entries.constData() + qsizetype(i) * 12;
            const quint16 tag = tiff.u16(entry);
            if (tag == DngVersionTag)
                raw = true;
            else if (tag == PhotometricTag)
                raw = IsRawPhotometric(SmallValue(tiff, entry));
            else if (tag == CompressionTag)
                raw = IsRawCompression(SmallValue(tiff, entry));
            else if (tag == SubDirectoriesTag) {
                const quint32 subCount = qMin<quint32>(tiff.u32(entry + 4), MaxSubDirectories);
                // A single sub-directory's offset is held in the entry itself; continue only moves
                // on to the next entry.
                if (subCount == 1) {
                    pending.append(tiff.u32(entry + 8));
                    continue;
                }
                // Two or more offsets lie elsewhere, 4 bytes each: three sub-directories read 12
                // bytes.
                const QByteArray offsets = tiff.bytes(tiff.u32(entry + 8), qint64(subCount) * 4);
                for (qsizetype at = 0; at + 4 <= offsets.size(); at += 4)
                    pending.append(tiff.u32(offsets.constData() + at));
            }
        }
        // An offset of 0 ends the chain and is dropped at the top of the loop.
        pending.append(tiff.u32(entries.constData() + qsizetype(count) * 12)); // the next one
    }
    device.seek(start);
    return raw;
}

} // namespace platform::raw
