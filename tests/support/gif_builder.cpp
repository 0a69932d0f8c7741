/*
 * Builds GIF89a byte streams block by block, for calls chained in order. The constructor writes
 * the header, the logical screen and an optional global colour table. frame() adds an optional
 * graphic control, an image descriptor, an optional local table and LZW data, while frameWithData
 * writes the given data as it is. bytes() appends the trailer to a copy, so more blocks can still
 * follow.
 */
#include "gif_builder.h"

#include "picture_bytes.h"

#include <QHash>
#include <utility>

namespace {

void AppendTable(QByteArray& bytes, const QList<QRgb>& colours)
{
    // The table is padded with black up to its power of two; for example, 3 colours give TableBits
    // 1 and 4 entries, the last one zero.
    const int entries = 2 << GifBuilder::TableBits(colours.size());
    for (int i = 0; i < entries; ++i) {
        const QRgb colour = i < colours.size() ? colours[i] : 0;
        bytes.append(char(qRed(colour))).append(char(qGreen(colour))).append(char(qBlue(colour)));
    }
}

// Each sub-block is a length byte and up to 255 bytes, closed by a zero-length block; 600 bytes
// become 255, 255 and 90, then 0.
QByteArray SubBlocks(const QByteArray& data)
{
    QByteArray blocks;
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        blocks.append(char(block.size())).append(block);
    }
    return blocks.append('\0');
}

// The GIF interlace passes; a height of 5 gives rows 0, 4, 2, 1, 3.
QList<int> InterlacedOrder(int height)
{
    QList<int> rows;
    constexpr std::pair<int, int> Passes[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}}; // first row, step
    for (const auto& [first, step] : Passes)
        for (int row = first; row < height; row += step)
            rows.append(row);
    return rows;
}

} // namespace

// Returns the smallest bits for which 2 << bits reaches colours; 0 or 1 colour gives 0 (two
// entries), and 256 gives 7.
int GifBuilder::TableBits(qsizetype colours)
{
    int bits = 0;
    while ((2 << bits) < colours)
        ++bits;
    return bits;
}

GifBuilder::GifBuilder(QSize screen, const QList<QRgb>& colours, int backgroundIndex)
    : m_bytes("GIF89a")
{
    picturebytes::AppendLittle16(m_bytes, quint16(screen.width()));
    picturebytes::AppendLittle16(m_bytes, quint16(screen.height()));
    const bool table = !colours.isEmpty();
    // 0x80 flags a global table, and the low three bits give its size; the colour resolution and
    // sort bits stay zero.
    m_bytes.append(char(table ? 0x80 | TableBits(colours.size()) : 0));
    m_bytes.append(char(backgroundIndex)).append('\0');
    if (table)
        AppendTable(m_bytes, colours);
}

void GifBuilder::descriptor(const QRect& rect, quint8 flags)
{
    m_bytes.append(',');
    picturebytes::AppendLittle16(m_bytes, quint16(rect.x()));
    picturebytes::AppendLittle16(m_bytes, quint16(rect.y()));
    picturebytes::AppendLittle16(m_bytes, quint16(rect.width()));
    picturebytes::AppendLittle16(m_bytes, quint16(rect.height()));
    m_bytes.append(char(flags));
}

GifBuilder& GifBuilder::frame(const Frame& frame)
{
    if (frame.transparentIndex) {
        // A graphic control extension whose packed byte sets only the transparency flag, with a
        // zero delay; the transparent index and a block terminator follow.
        m_bytes.append("\x21\xF9\x04\x01\x00\x00", 6);
        m_bytes.append(char(*frame.transparentIndex)).append('\0');
    }
    quint8 flags = frame.interlaced ? 0x40 : 0;
    if (!frame.localColours.isEmpty())
        flags |= 0x80 | TableBits(frame.localColours.size());
    descriptor(frame.rect, flags);
    if (!frame.localColours.isEmpty())
        AppendTable(m_bytes, frame.localColours);

    QList<uchar> stored = frame.indices;
    // Frame keeps indices row by row, but interlaced data must be stored in pass order.
    if (frame.interlaced) {
        const int width = frame.rect.width();
        stored.clear();
        for (int row : InterlacedOrder(frame.rect.height()))
            stored.append(frame.indices.mid(qsizetype(row) * width, width));
    }
    // The code size covers indices up to the largest, with a minimum of 2: a largest index of 1
    // gives 2, 5 gives 3, and 255 gives 8.
    uchar largest = 1;
    for (uchar index : stored)
        largest = qMax(largest, index);
    m_bytes.append(Lzw(stored, qMax(2, TableBits(largest + 1) + 1)));
    return *this;
}

GifBuilder& GifBuilder::frameWithData(const QRect& rect, int minimumCodeSize,
                                      const QByteArray& data)
{
    descriptor(rect, 0);
    // Nothing is checked, so the data can hold codes the encoder would never write.
    m_bytes.append(char(minimumCodeSize)).append(SubBlocks(data));
    return *this;
}

GifBuilder& GifBuilder::comment(const QByteArray& text)
{
    m_bytes.append("\x21\xFE", 2).append(SubBlocks(text));
    return *this;
}

QByteArray GifBuilder::bytes() const
{
    // m_bytes is left without the trailer, so later frames still land before it.
    return m_bytes + ';';
}

// The encoder is one code ahead of a decoder's table: it widens its codes
// once the next code it would give out no longer fits, and clears the table
// when it is full.
QByteArray GifBuilder::Lzw(const QList<uchar>& indices, int minimumCodeSize)
{
    // clear is the clear code, clear+1 the end code, and clear+2 the first free code.
    const int clear = 1 << minimumCodeSize;
    QByteArray data;
    quint32 bits = 0;
    int bitCount = 0;
    int codeBits = minimumCodeSize + 1;
    // Codes are packed least significant bit first; at most 7 leftover bits plus a 12-bit code fit
    // in the 32-bit accumulator.
    const auto put = [&](int code) {
        bits |= quint32(code) << bitCount;
        for (bitCount += codeBits; bitCount >= 8; bitCount -= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
        }
    };
    QHash<quint32, int> table; // prefix code and index to code
    int next = clear + 2;
    put(clear);
    int prefix = -1;
    for (uchar index : indices) {
        if (prefix < 0) {
            prefix = index;
            continue;
        }
        // The index is below 256, so the key is unique for each prefix and index pair.
        const quint32 key = (quint32(prefix) << 8) | index;
        const auto known = table.constFind(key);
        if (known != table.cend()) {
            prefix = *known;
            continue;
        }
        put(prefix);
        if (next < 4096) {
            table.insert(key, next++);
            // For example, with minimum size 2 the codes start at 3 bits; giving out code 8 makes
            // next 9, so the following codes take 4 bits.
            if (next > (1 << codeBits) && codeBits < 12)
                ++codeBits;
        } else {
            // Once 4096 codes are taken, no entry is added; a clear is written and the widths
            // start over.
            put(clear);
            table.clear();
            next = clear + 2;
            codeBits = minimumCodeSize + 1;
        }
        prefix = index;
    }
    // Empty indices give only the clear and end codes.
    if (prefix >= 0)
        put(prefix);
    put(clear + 1);
    // The last partial byte is kept, with zero high bits.
    if (bitCount > 0)
        data.append(char(bits & 0xFF));
    return QByteArray(1, char(minimumCodeSize)) + SubBlocks(data);
}
