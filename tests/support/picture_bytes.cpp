/*
 * Builds whole picture files byte by byte for the tests and returns each as one finished byte
 * array, keeping no state between calls. The little-endian append helpers and a private CRC-32 are
 * shared by the writers. PNG output goes through PngChunk for every chunk and through ScanLines
 * for the pixel rows, once for a plain picture or once per Adam7 pass when interlaced. Two helpers
 * alter existing files instead: one splices an EXIF segment into a JPEG, the other rewrites the
 * size in a PNG that Qt saved.
 */
#include "picture_bytes.h"

#include <QBuffer>
#include <QImage>
#include <QPoint>
#include <QtEndian>
#include <zlib.h>

namespace picturebytes {

void AppendLittle16(QByteArray& bytes, quint16 value)
{
    char le[2];
    qToLittleEndian(value, le);
    bytes.append(le, 2);
}

void AppendLittle32(QByteArray& bytes, quint32 value)
{
    char le[4];
    qToLittleEndian(value, le);
    bytes.append(le, 4);
}

namespace {

void AppendBgr(QByteArray& bytes, QColor colour)
{
    bytes.append(char(colour.blue())).append(char(colour.green())).append(char(colour.red()));
}

// Bit-at-a-time CRC-32 as PNG chunks need it: it starts from all ones and is inverted at the end.
quint32 Crc32(QByteArrayView bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

} // namespace

QByteArray Gif(QSize size)
{
    QByteArray gif("GIF89a");
    AppendLittle16(gif, quint16(size.width()));
    AppendLittle16(gif, quint16(size.height()));
    // The global table follows at once, with no image data until the image descriptor that the
    // comma opens.
    gif.append(char(0x80)).append('\0').append('\0'); // two-colour global table
    gif.append("\x00\x00\xFF\xFF\xFF\xFF", 6);
    gif.append(',');
    AppendLittle16(gif, 0);
    AppendLittle16(gif, 0);
    AppendLittle16(gif, quint16(size.width()));
    AppendLittle16(gif, quint16(size.height()));
    gif.append('\0');
    // LZW with two-bit pixels: a clear code before every pixel keeps all
    // codes three bits wide.
    constexpr int Clear = 4;
    constexpr int End = 5;
    QByteArray data;
    quint32 bits = 0;
    int bitCount = 0;
    // Packs codes least significant bit first, as GIF requires, and flushes whole bytes. For
    // example, Clear (4) then 0 leaves bits 4 with 6 bits held; the next Clear makes bits 260 and
    // 9 bits, so 0x04 goes out and 1 bit stays.
    const auto put = [&](int code) {
        bits |= quint32(code) << bitCount;
        bitCount += 3;
        while (bitCount >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    for (int pixel = 0; pixel < size.width() * size.height(); ++pixel) {
        put(Clear);
        // Code 0 is the first entry of the global table, so every pixel takes that one colour.
        put(0);
    }
    put(End);
    // Pads the last partial byte with zero bits.
    if (bitCount > 0)
        data.append(char(bits & 0xFF));
    gif.append(char(2)); // minimum code size
    // Image data goes in sub-blocks of at most 255 bytes, each led by its length: 600 bytes become
    // 255, 255 and 90.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif.append(char(block.size())).append(block);
    }
    // A zero-length block ends the image data, and ';' ends the file.
    gif.append('\0').append(';');
    return gif;
}

QByteArray Tga(QSize size, QColor colour)
{
    // ID length, colour map fields and origin stay zero, and byte 2 is set next, so width and
    // height land at offsets 12 to 15.
    QByteArray tga(12, '\0');
    tga[2] = 2; // uncompressed true colour
    AppendLittle16(tga, quint16(size.width()));
    AppendLittle16(tga, quint16(size.height()));
    tga.append(char(24)).append(char(0x20)); // 24 bits, top row first
    for (int i = 0; i < size.width() * size.height(); ++i)
        AppendBgr(tga, colour);
    // The version 2 footer, without which Qt does not take the file for a TGA.
    tga.append(QByteArray(8, '\0')).append("TRUEVISION-XFILE.", 17).append('\0');
    return tga;
}

QByteArray TopDownBmp(QSize size, QColor colour, QColor topRow)
{
    // Each BMP row is padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up
    // to 16.
    const int stride = (size.width() * 3 + 3) / 4 * 4;
    QByteArray pixels;
    for (int y = 0; y < size.height(); ++y) {
        QByteArray row;
        for (int x = 0; x < size.width(); ++x)
            AppendBgr(row, y == 0 ? topRow : colour);
        row.resize(stride, '\0');
        pixels.append(row);
    }
    QByteArray bmp("BM");
    AppendLittle32(bmp, quint32(14 + 40 + pixels.size()));
    AppendLittle32(bmp, 0);
    // Pixels start right after the 14-byte file header and the 40-byte info header.
    AppendLittle32(bmp, 14 + 40);
    AppendLittle32(bmp, 40);
    AppendLittle32(bmp, quint32(size.width()));
    AppendLittle32(bmp, quint32(-size.height()));
    AppendLittle16(bmp, 1);
    AppendLittle16(bmp, 24);
    // Compression (none), image size, both resolutions and both colour counts are left at zero.
    for (int field = 0; field < 6; ++field)
        AppendLittle32(bmp, 0);
    return bmp + pixels;
}

QByteArray Svg(QSize size)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                          "<rect width=\"%1\" height=\"%2\" fill=\"blue\"/></svg>\n")
        .arg(size.width())
        .arg(size.height())
        .toUtf8();
}

QByteArray WithExifOrientation(const QByteArray& jpeg, int orientation)
{
    // A little-endian TIFF of 26 bytes: an 8-byte header, a 2-byte entry count, one 12-byte entry
    // and a 4-byte next-directory offset.
    QByteArray tiff("II*\0", 4);
    AppendLittle32(tiff, 8);      // first directory right after this header
    AppendLittle16(tiff, 1);      // one entry:
    AppendLittle16(tiff, 0x0112); // orientation,
    AppendLittle16(tiff, 3);      // a short,
    AppendLittle32(tiff, 1);      // one of it
    AppendLittle16(tiff, quint16(orientation));
    // A short is stored in the first half of the 4-byte value field, so the second half is zero
    // padding.
    AppendLittle16(tiff, 0);
    AppendLittle32(tiff, 0); // no next directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // The big-endian segment length counts its own two bytes but not the marker: a 32-byte payload
    // gives 34.
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
    segment.append(payload);
    // The input must begin with its two-byte start-of-image marker, because the segment is placed
    // after exactly two bytes.
    return jpeg.first(2) + segment + jpeg.sliced(2); // right after the start marker
}

int PngLayout::channels() const
{
    // Colour types 0 and 3 fall to the default, and so does any number not listed.
    switch (colourType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

QByteArray PngChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk(4, '\0');
    // The length counts only the data, while the checksum below covers type and data but not the
    // length.
    qToBigEndian(quint32(data.size()), chunk.data());
    chunk.append(type, 4).append(data);
    QByteArray crc(4, '\0');
    qToBigEndian(Crc32(QByteArrayView(chunk).sliced(4)), crc.data());
    return chunk + crc;
}

namespace {

// The filtered (filter type 0) scan lines of the pixels that start at
// (left, top) and step by (dx, dy): the whole picture, or one interlace pass.
QByteArray ScanLines(const PngLayout& layout, const QList<quint16>& samples, QPoint start,
                     QPoint step)
{
    const int channels = layout.channels();
    QByteArray lines;
    for (int y = start.y(); y < layout.size.height(); y += step.y()) {
        // A pass whose first column lies beyond the width has no pixels, so it writes no lines,
        // not even filter bytes.
        if (start.x() >= layout.size.width())
            break;
        // The filter-type byte that leads every scan line.
        lines.append('\0');
        quint32 bits = 0;
        int bitCount = 0;
        for (int x = start.x(); x < layout.size.width(); x += step.x()) {
            for (int c = 0; c < channels; ++c) {
                const quint16 sample =
                    samples.at((qsizetype(y) * layout.size.width() + x) * channels + c);
                if (layout.bitDepth == 16) {
                    lines.append(char(sample >> 8)).append(char(sample & 0xFF));
                    continue;
                }
                // Depths below 8 pack samples into a byte from the high bits down, and a byte is
                // emitted exactly at 8 bits because 1, 2 and 4 all divide 8.
                bits = (bits << layout.bitDepth) | sample;
                bitCount += layout.bitDepth;
                if (bitCount == 8) {
                    lines.append(char(bits));
                    bits = 0;
                    bitCount = 0;
                }
            }
        }
        if (bitCount > 0)
            lines.append(char(bits << (8 - bitCount)));
    }
    return lines;
}

} // namespace

QByteArray Png(const PngLayout& layout, const QList<quint16>& samples,
               const QByteArray& chunksBeforePixels)
{
    QByteArray header(13, '\0');
    qToBigEndian(quint32(layout.size.width()), header.data());
    qToBigEndian(quint32(layout.size.height()), header.data() + 4);
    header[8] = char(layout.bitDepth);
    header[9] = char(layout.colourType);
    // Bytes 10 and 11, compression and filter method, stay zero.
    header[12] = char(layout.interlaced ? 1 : 0);

    QByteArray pixels;
    if (layout.interlaced) {
        // Adam7: seven passes, each a picture of its own.
        static constexpr int Passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& pass : Passes)
            pixels += ScanLines(layout, samples, {pass[0], pass[1]}, {pass[2], pass[3]});
    } else {
        pixels = ScanLines(layout, samples, {0, 0}, {1, 1});
    }
    // qCompress puts a 4-byte length in front of the zlib stream, and sliced(4) drops it so IDAT
    // holds the bare stream.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + chunksBeforePixels +
           PngChunk("IDAT", qCompress(pixels).sliced(4)) + PngChunk("IEND", {});
}

QByteArray PngClaimingSize(QSize size)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(1, 1, QImage::Format_RGB32).save(&buffer, "PNG");
    // Header chunk: length at 8, type at 12, width at 16, height at 20, CRC at 29.
    qToBigEndian(quint32(size.width()), png.data() + 16);
    qToBigEndian(quint32(size.height()), png.data() + 20);
    // The checksum is recomputed over type and data (17 bytes from offset 12), or decoders would
    // reject the header chunk.
    qToBigEndian(Crc32(QByteArrayView(png).sliced(12, 17)), png.data() + 29);
    return png;
}

QByteArray Ico(const QList<QImage>& images)
{
    QByteArray directory;
    AppendLittle16(directory, 0);
    AppendLittle16(directory, 1); // an icon, not a cursor
    AppendLittle16(directory, quint16(images.size()));
    QByteArray data;
    for (const QImage& source : images) {
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        QByteArray bitmap;
        AppendLittle32(bitmap, 40);
        AppendLittle32(bitmap, quint32(image.width()));
        // ICO bitmaps declare twice the height because the colour rows are followed by an AND
        // mask.
        AppendLittle32(bitmap, quint32(image.height() * 2)); // colours and mask
        AppendLittle16(bitmap, 1);
        AppendLittle16(bitmap, 32);
        bitmap.append(QByteArray(24, '\0'));
        // Rows are written bottom row first. A QRgb stored little-endian comes out as blue, green,
        // red, alpha.
        for (int y = image.height() - 1; y >= 0; --y)
            for (int x = 0; x < image.width(); ++x)
                AppendLittle32(bitmap, image.pixel(x, y));
        // Mask rows are one bit a pixel, padded to 32 bits: a width of 48 gives 8 bytes. All zero
        // bits leave every pixel to its alpha.
        const qsizetype maskStride = (image.width() + 31) / 32 * 4;
        bitmap.append(QByteArray(maskStride * image.height(), '\0'));

        // A width or height of 256 is stored as 0.
        directory.append(char(image.width() % 256)).append(char(image.height() % 256));
        directory.append('\0').append('\0');
        AppendLittle16(directory, 1);
        AppendLittle16(directory, 32);
        AppendLittle32(directory, quint32(bitmap.size()));
        // The data offset follows the 6-byte header and one 16-byte entry per picture: with two
        // pictures, the first is at 38.
        AppendLittle32(directory, quint32(6 + 16 * images.size() + data.size()));
        data.append(bitmap);
    }
    return directory + data;
}

QByteArray Icns(const QList<QImage>& images)
{
    const auto appendBig32 = [](QByteArray& bytes, quint32 value) {
        char be[4];
        qToBigEndian(value, be);
        bytes.append(be, 4);
    };
    QByteArray entries;
    for (const QImage& image : images) {
        const QByteArray type = image.width() <= 16    ? "icp4"
                                : image.width() <= 32  ? "icp5"
                                : image.width() <= 64  ? "icp6"
                                : image.width() <= 128 ? "ic07"
                                                       : "ic08";
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        entries.append(type);
        // Each entry's length includes its own 8-byte type and length header, and the file length
        // below does the same.
        appendBig32(entries, quint32(8 + png.size()));
        entries.append(png);
    }
    QByteArray icns("icns");
    appendBig32(icns, quint32(8 + entries.size()));
    return icns + entries;
}

QByteArray Gzip(const QByteArray& bytes)
{
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of a zlib
    // one.
    constexpr int GzipWindowBits = 16 + MAX_WBITS;
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, GzipWindowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives room enough for the whole input, so a single deflate call with Z_FINISH
    // must reach the stream end, and anything else stops the run.
    QByteArray compressed(qsizetype(deflateBound(&stream, uLong(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_out = uInt(compressed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        qFatal("cannot compress");
    compressed.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return compressed;
}

} // namespace picturebytes
