#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>

// Picture files the tests build byte by byte, for what Qt cannot write:
// formats without a writer, header fields Qt never sets, hostile headers.
namespace picturebytes {

// Little-endian fields, as the binary picture formats store them.
void AppendLittle16(QByteArray& bytes, quint16 value);
void AppendLittle32(QByteArray& bytes, quint32 value);

// A GIF of one colour.
QByteArray Gif(QSize size);
// An uncompressed 24-bit TGA (version 2) stored top row first.
QByteArray Tga(QSize size, QColor colour);
// A 24-bit BMP stored top row first (negative height), its top row marked.
QByteArray TopDownBmp(QSize size, QColor colour, QColor topRow);
QByteArray Svg(QSize size);
// The JPEG with an EXIF block carrying this orientation (1 upright .. 8).
QByteArray WithExifOrientation(const QByteArray& jpeg, int orientation);
// A valid PNG whose header claims this size while its data holds one pixel.
QByteArray PngClaimingSize(QSize size);

// An icon holding these pictures (32-bit bitmaps), in this order.
QByteArray Ico(const QList<QImage>& images);
// An Apple icon holding these pictures as PNGs, in this order; each is
// square, 16 to 256 pixels wide.
QByteArray Icns(const QList<QImage>& images);
// The bytes compressed as a .gz file.
QByteArray Gzip(const QByteArray& bytes);
// How a PNG stores its pixels.
struct PngLayout
{
    QSize size;
    int colourType = 2; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    int bitDepth = 8;   // 1, 2, 4, 8 or 16, as the colour type allows
    bool interlaced = false;

    int channels() const;
};
// A PNG of these samples: channels() values a pixel, row by row, each within
// the bit depth. Extra chunks (PLTE, tRNS, iCCP...) go before the pixels.
QByteArray Png(const PngLayout& layout, const QList<quint16>& samples,
               const QByteArray& chunksBeforePixels = {});
// One chunk: length, type, data and checksum.
QByteArray PngChunk(const char* type, const QByteArray& data);

} // namespace picturebytes
