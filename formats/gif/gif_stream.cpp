/*
 * Parses a GIF's header, global colour table and the blocks before the first image descriptor into
 * a FirstFrame, or returns an error text. All reads go through one BlockReader, whose byte count
 * ends the parse once MaxBytesBeforeFrame is passed. Extensions are skipped except a graphic
 * control, whose transparent index carries over to the frame. The parse stops right after the
 * frame's code-size byte, where the LZW data begins.
 */
#include "formats/gif/gif_stream.h"

#include <QIODevice>
#include <QtEndian>

namespace platform::gif {

namespace {

constexpr char ExtensionIntroducer = 0x21;
constexpr char ImageSeparator = 0x2C;
constexpr char Trailer = 0x3B;
constexpr quint8 GraphicControlLabel = 0xF9;

// Reads the file's blocks front to back, counting what it has read.
class BlockReader
{
public:
    explicit BlockReader(QIODevice& device) : m_device(device) {}

    bool bytes(int count, QByteArray* out)
    {
        // Counted as asked, before reading: the call fails on a short read, and once the sum of
        // all requests passes MaxBytesBeforeFrame.
        m_read += count;
        *out = m_device.read(count);
        return out->size() == count && m_read <= MaxBytesBeforeFrame;
    }
    bool byte(quint8* out)
    {
        QByteArray one;
        if (!bytes(1, &one))
            return false;
        *out = quint8(one[0]);
        return true;
    }
    // The sub-blocks of an extension, up to their terminator; the first in
    // *first when asked for.
    bool subBlocks(QByteArray* first = nullptr)
    {
        // isFirst holds only on the first pass, so *first gets the first sub-block and later ones
        // are read and dropped.
        for (bool isFirst = true;; isFirst = false) {
            quint8 size = 0;
            if (!byte(&size))
                return false;
            if (size == 0)
                return true;
            QByteArray block;
            if (!bytes(size, &block))
                return false;
            if (isFirst && first != nullptr)
                *first = block;
        }
    }
    bool colourTable(quint8 packed, QList<QRgb>* colours)
    {
        QByteArray table;
        // The low three bits N give 2 << N entries of three bytes: N = 0 is 2 colours (6 bytes), N
        // = 7 is 256 colours (768 bytes).
        if (!bytes(3 * (2 << (packed & 0x07)), &table))
            return false;
        for (qsizetype at = 0; at < table.size(); at += 3)
            colours->append(qRgb(quint8(table[at]), quint8(table[at + 1]), quint8(table[at + 2])));
        return true;
    }

private:
    QIODevice& m_device;
    qint64 m_read = 0;
};

StreamResult Failed(const char* error)
{
    return {std::nullopt, QString::fromLatin1(error)};
}

} // namespace

QRgb FirstFrame::colour(int index) const
{
    // With no table, indices up to and including namedColours give 0, and later ones PastTheTable.
    if (colours.isEmpty())
        return index <= namedColours ? 0 : PastTheTable;
    return index < colours.size() ? colours[index] : PastTheTable;
}

bool HasGifSignature(const QByteArray& bytes)
{
    return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

StreamResult ReadUpToFirstFrame(QIODevice& device)
{
    BlockReader reader(device);
    QByteArray header;
    // Signature, then width and height as little-endian 16-bit values at 6 and 8, flags at 10,
    // background index at 11, and one byte more.
    if (!reader.bytes(13, &header) || !HasGifSignature(header))
        return Failed("Not a GIF file");
    FirstFrame first;
    first.screen = QSize(qFromLittleEndian<quint16>(header.constData() + 6),
                         qFromLittleEndian<quint16>(header.constData() + 8));
    const quint8 screenFlags = quint8(header[10]);
    const bool globalTable = (screenFlags & 0x80) != 0;
    // Taken from the size field even when the table flag is clear: flags 0x07 give 256.
    first.namedColours = 2 << (screenFlags & 0x07);
    QList<QRgb> globalColours;
    if (globalTable && !reader.colourTable(screenFlags, &globalColours))
        return Failed("The GIF's colour table is cut short");
    const int backgroundIndex = quint8(header[11]);
    // A background exists only with a global table; an index past its end shows as PastTheTable.
    if (globalTable)
        first.background =
            backgroundIndex < globalColours.size() ? globalColours[backgroundIndex] : PastTheTable;

    for (;;) {
        quint8 block = 0;
        if (!reader.byte(&block))
            return Failed("The GIF ends before its first frame");
        if (block == quint8(Trailer))
            return Failed("The GIF holds no frame");
        if (block == quint8(ExtensionIntroducer)) {
            quint8 label = 0;
            QByteArray control;
            if (!reader.byte(&label) || !reader.subBlocks(&control))
                return Failed("The GIF ends in an extension");
            // The graphic control of the frame that follows: flags, delay,
            // transparent index.
            if (label == GraphicControlLabel && control.size() >= 4)
                first.transparentIndex = (control[0] & 0x01) != 0 ? quint8(control[3]) : -1;
            continue;
        }
        if (block != quint8(ImageSeparator))
            return Failed("The GIF holds a block of unknown kind");

        QByteArray descriptor;
        // Left, top, width and height as little-endian 16-bit values, then flags: 0x40 interlace,
        // 0x80 a local table sized by the low three bits.
        if (!reader.bytes(9, &descriptor))
            return Failed("The GIF's frame is cut short");
        first.frame = QRect(qFromLittleEndian<quint16>(descriptor.constData()),
                            qFromLittleEndian<quint16>(descriptor.constData() + 2),
                            qFromLittleEndian<quint16>(descriptor.constData() + 4),
                            qFromLittleEndian<quint16>(descriptor.constData() + 6));
        const quint8 frameFlags = quint8(descriptor[8]);
        first.interlaced = (frameFlags & 0x40) != 0;
        if ((frameFlags & 0x80) != 0) {
            if (!reader.colourTable(frameFlags, &first.colours))
                return Failed("The GIF's frame colour table is cut short");
        } else {
            first.colours = globalColours;
        }
        quint8 codeSize = 0;
        // After this byte the device stands at the frame's first data sub-block, where LzwDecoder
        // starts reading.
        if (!reader.byte(&codeSize))
            return Failed("The GIF's frame is cut short");
        first.minimumCodeSize = codeSize;
        if (first.screen.isEmpty())
            first.screen = first.frame.size();
        // True only when the frame's rectangle contains the whole screen from the origin.
        first.coversScreen = first.frame.contains(QRect(QPoint(0, 0), first.screen));
        return {first, {}};
    }
}

} // namespace platform::gif
