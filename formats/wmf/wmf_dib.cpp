/*
 * Decodes a bitmap embedded in a metafile record. It checks the header against the record's length
 * and the pixel budget, then puts a BMP file header in front of the bitmap, replacing a table of
 * palette indexes with the colours they name. Qt's BMP reader then decodes the result.
 */
#include "formats/wmf/wmf_dib.h"

#include <QtEndian>
#include <cstdlib>

namespace platform::wmf {

namespace {

constexpr int CoreHeaderBytes = 12;
constexpr int InfoHeaderBytes = 40;
constexpr int FileHeaderBytes = 14;
constexpr quint32 CompressionRgb = 0;
constexpr quint32 CompressionRle8 = 1;
constexpr quint32 CompressionRle4 = 2;
constexpr quint32 CompressionBitfields = 3;

// Neither reader checks bounds; every offset read has been checked against dib.size() first.
quint16 U16(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

quint32 U32(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

// The image is null, which callers take as the sign of failure.
DibResult Failure(const char* why)
{
    return {{}, false, QString::fromLatin1(why)};
}

} // namespace

DibResult DecodeDib(QByteArrayView dib, qint64 maxPixels, bool paletteIndexes,
                    const QList<QColor>& palette)
{
    if (dib.size() < 4)
        return Failure("bitmap header missing");
    const quint32 headerBytes = U32(dib, 0);
    const bool core = headerBytes == CoreHeaderBytes;
    // A core header is exactly 12 bytes; any other kind must be at least 40 bytes and lie within
    // the record.
    if (!core && (headerBytes < InfoHeaderBytes || headerBytes > quint32(dib.size())))
        return Failure("bitmap header malformed");
    if (core && dib.size() < CoreHeaderBytes)
        return Failure("bitmap header missing");

    // A core header stores unsigned 16-bit sizes; the others store signed 32-bit sizes, where a
    // negative height means the top row comes first.
    const qint64 width = core ? U16(dib, 4) : qint32(U32(dib, 4));
    const qint64 height = core ? U16(dib, 6) : qint32(U32(dib, 8));
    const int bitCount = core ? U16(dib, 10) : U16(dib, 14);
    const quint32 compression = core ? CompressionRgb : U32(dib, 16);
    const quint32 coloursUsed = core ? 0 : U32(dib, 32);

    // The absolute height counts bitmaps stored top row first; both factors stay below 2^32, so
    // the product cannot overflow qint64. For example, 4000 × -3000 costs 12,000,000 pixels.
    if (width <= 0 || height == 0 || width * std::llabs(height) > maxPixels)
        return Failure("bitmap dimensions out of range");
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return Failure("bitmap depth unknown");
    }
    const bool rle = compression == CompressionRle8 || compression == CompressionRle4;
    if (compression != CompressionRgb && compression != CompressionBitfields && !rle)
        return Failure("bitmap compression unsupported");

    // A colour count of zero means the full table for the depth (256 entries at 8 bits) and no
    // table above 8 bits.
    const qint64 tableEntries =
        coloursUsed != 0 ? qint64(coloursUsed) : (bitCount <= 8 ? qint64(1) << bitCount : 0);
    if (bitCount <= 8 && tableEntries > (qint64(1) << bitCount))
        return Failure("bitmap colour table too long");
    const int entryBytes = core ? 3 : 4;
    const qint64 storedEntryBytes = paletteIndexes ? 2 : entryBytes;
    // With a 40-byte header, bitfield compression puts three 32-bit masks after the header; longer
    // headers hold them inside.
    const qint64 maskBytes =
        compression == CompressionBitfields && headerBytes == InfoHeaderBytes ? 12 : 0;
    const qint64 tableAt = headerBytes + maskBytes;
    const qint64 pixelsAt = tableAt + tableEntries * storedEntryBytes;
    if (pixelsAt > dib.size())
        return Failure("bitmap colour table past the end of its record");
    if (!rle) {
        // Rows are padded to whole 32-bit words: 10 pixels at 24 bits is 240 bits, giving (240 +
        // 31) / 32 * 4 = 32 bytes. Run-length data is skipped because its size does not follow
        // from the dimensions.
        const qint64 stride = (width * bitCount + 31) / 32 * 4;
        if (stride * std::llabs(height) > dib.size() - pixelsAt)
            return Failure("bitmap pixels past the end of its record");
    }

    // Qt reads bitmap files; give the bitmap the file header it lacks, with
    // palette indexes turned into the colours they stand for.
    QByteArray table;
    if (paletteIndexes) {
        // Each 16-bit index becomes a blue, green, red entry of 3 or 4 bytes, matching the header
        // kind the BMP reader will see.
        for (qint64 i = 0; i < tableEntries; ++i) {
            const quint16 index = U16(dib, tableAt + i * 2);
            if (index >= palette.size())
                return Failure("palette index out of range");
            const QColor colour = palette.at(index);
            const char entry[4] = {char(colour.blue()), char(colour.green()), char(colour.red()),
                                   0};
            table.append(entry, entryBytes);
        }
    } else {
        table = dib.sliced(tableAt, pixelsAt - tableAt).toByteArray();
    }
    // The rebuilt table can differ in size from the stored one (2 bytes an entry against 3 or 4),
    // so the pixel offset is taken from the rebuilt table.
    const qint64 tableEnd = tableAt + table.size();
    QByteArray file(FileHeaderBytes, '\0');
    file[0] = 'B';
    file[1] = 'M';
    // The file size counts the file header, the header and masks, the table and the pixel bytes;
    // the field at byte 10 is where the pixels start.
    qToLittleEndian<quint32>(quint32(FileHeaderBytes + tableEnd + dib.size() - pixelsAt),
                             file.data() + 2);
    qToLittleEndian<quint32>(quint32(FileHeaderBytes + tableEnd), file.data() + 10);
    file.append(dib.first(tableAt).data(), tableAt);
    file.append(table);
    file.append(dib.sliced(pixelsAt).data(), dib.size() - pixelsAt);

    QImage image = QImage::fromData(file, "BMP");
    if (image.isNull())
        return Failure("bitmap unreadable");
    // Only the sign of the stored height decides bottomUp.
    return {std::move(image), height > 0, {}};
}

} // namespace platform::wmf
