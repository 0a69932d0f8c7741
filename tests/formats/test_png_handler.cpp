// The PNG reader: every colour type and bit depth, interlaced or not, with a
// transparent colour, at sizes from 1 x 1, each against pixels computed here;
// shrinking while decoding; colour spaces; and that the loader uses it.

#include "picture_bytes.h"
#include "platform/pictures/picture_loader.h"
#include "formats/png/png_handler.h"
#include "test_files.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using picturebytes::PngLayout;

namespace {

// Holds one generated file and the picture it must decode to; expected is computed here from the
// same samples the file stores, not by any decoder.
struct GeneratedPng
{
    QByteArray bytes;
    QImage expected; // ARGB32, unpremultiplied
};

// Samples spread over the whole range of the bit depth.
quint16 Sample(int x, int y, int channel, int bitDepth)
{
    // Multiplies each coordinate and the channel by a different large odd constant and XORs the
    // products, so neighbouring pixels and channels get unrelated values; channel + 1 keeps
    // channel 0 from dropping out of the hash.
    const quint32 hash =
        (quint32(x) * 73856093u) ^ (quint32(y) * 19349663u) ^ (quint32(channel + 1) * 83492791u);
    // The second multiply spreads the bits. Bits from 8 up are masked to the depth, one bit for
    // depth 1 and 0xFFFF for depth 16, so every sample is legal for its depth and every palette
    // index lies inside the palette.
    const quint32 mixed = hash * 2654435761u;
    return quint16((mixed >> 8) & ((1u << bitDepth) - 1));
}

// Scales a sample to 0..255, the value the decoder is expected to give. For depths 1, 2, 4 and 8,
// 255 is a multiple of the largest sample, so the division is exact: at 4 bits, 7 * 255 / 15 is
// 119. At 16 bits it rounds to nearest: 32768 gives (8355840 + 32767) / 65535, which is 128.
int To8Bits(quint16 sample, int bitDepth)
{
    if (bitDepth == 16)
        return (sample * 255 + 32767) / 65535;
    return sample * 255 / ((1 << bitDepth) - 1);
}

// Writes a 16-bit value high byte first, as PNG stores it: 0x1234 becomes 0x12 then 0x34.
QByteArray Big16(quint16 value)
{
    return QByteArray(1, char(value >> 8)).append(char(value & 0xFF));
}

// A PNG of this layout and the pixels it must decode to. With a transparent
// colour: pixel (0, 0) has it, pixel (1, 0) differs from it in the lowest
// bit of one sample only; palettes make their first entries translucent.
GeneratedPng Generate(const PngLayout& layout, bool transparentColour)
{
    const int channels = layout.channels();
    const QSize size = layout.size;
    // Samples are ordered row by row, then pixel by pixel, then channel by channel, and are passed
    // to Png in this order.
    QList<quint16> samples;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            for (int c = 0; c < channels; ++c)
                samples << Sample(x, y, c, layout.bitDepth);
    // The transparent colour is whatever pixel (0, 0) got, so at least one pixel uses it; other
    // pixels that happen to match it on every sample are keyed as well when the expected picture
    // is built.
    const QList<quint16> key = samples.first(channels);
    // Index 2 * channels - 1 is the last sample of pixel (1, 0), its blue for RGB. Flipping its
    // lowest bit checks that the key is matched on every bit at full depth. At width 1 this index
    // would fall on pixel (0, 1), hence the width test. Palettes are skipped because they are
    // keyed per entry.
    if (transparentColour && layout.colourType != 3 && size.width() > 1)
        samples[2 * channels - 1] = key.last() ^ 1;

    QByteArray chunks;
    QList<QRgb> palette;
    QByteArray paletteAlpha;
    if (layout.colourType == 3) {
        QByteArray entries;
        // One entry for each possible index, 2^depth of them, so every sample names an entry;
        // index 1, for example, is (53, 101, 197).
        for (int i = 0; i < (1 << layout.bitDepth); ++i) {
            palette << qRgb(i * 53 & 0xFF, i * 101 & 0xFF, i * 197 & 0xFF);
            entries.append(char(qRed(palette.last())))
                .append(char(qGreen(palette.last())))
                .append(char(qBlue(palette.last())));
        }
        chunks += picturebytes::PngChunk("PLTE", entries);
        if (transparentColour) {
            // Alphas 0, 60, 120, 180 and 240 for the first five entries, or only 0 and 60 for a
            // 1-bit palette; entries past the chunk keep full alpha.
            for (int i = 0; i < qMin(5, int(palette.size())); ++i)
                paletteAlpha.append(char(i * 60));
            chunks += picturebytes::PngChunk("tRNS", paletteAlpha);
        }
    } else if (transparentColour) {
        QByteArray trns;
        // The chunk holds one value for grey and three for RGB, each written as 16 bits whatever
        // the bit depth.
        for (quint16 value : key)
            trns += Big16(value);
        chunks += picturebytes::PngChunk("tRNS", trns);
    }

    QImage expected(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QList<quint16> pixel =
                samples.sliced((qsizetype(y) * size.width() + x) * channels, channels);
            const auto to8 = [&](int c) { return To8Bits(pixel.at(c), layout.bitDepth); };
            // Used only by grey and RGB: a pixel equal to the key on every sample becomes fully
            // transparent but keeps its colour in this unpremultiplied picture.
            const int keyedAlpha = transparentColour && pixel == key ? 0 : 255;
            QRgb colour = 0;
            switch (layout.colourType) {
            case 0:
                colour = qRgba(to8(0), to8(0), to8(0), keyedAlpha);
                break;
            case 2:
                colour = qRgba(to8(0), to8(1), to8(2), keyedAlpha);
                break;
            case 3: {
                const int index = pixel.at(0);
                const int alpha =
                    index < paletteAlpha.size() ? quint8(paletteAlpha.at(index)) : 255;
                // The palette colour with the entry's alpha placed in the top byte, where QRgb
                // keeps alpha.
                colour = (palette.at(index) & 0xFFFFFF) | (QRgb(alpha) << 24);
                break;
            }
            // Grey with alpha: the grey sample fills all three colour channels.
            case 4:
                colour = qRgba(to8(0), to8(0), to8(0), to8(1));
                break;
            // Type 6 in the data rows: RGB plus alpha.
            default:
                colour = qRgba(to8(0), to8(1), to8(2), to8(3));
            }
            expected.setPixel(x, y, colour);
        }
    }
    // chunks holds PLTE and tRNS as built above, or nothing at all.
    return {picturebytes::Png(layout, samples, chunks), expected};
}

// Reads through the handler itself, not through the loader. The default QSize() is invalid and
// leaves ScaledSize unset. A failed read gives a null image, which callers test with isNull.
QImage Decode(const QByteArray& bytes, QSize scaledSize = QSize())
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    platform::png::PngHandler handler;
    handler.setDevice(&buffer);
    if (scaledSize.isValid())
        handler.setOption(QImageIOHandler::ScaledSize, scaledSize);
    QImage image;
    if (!handler.read(&image))
        return {};
    return image;
}

// Empty when the pictures agree; else where and how they first differ.
QString FirstDifference(const QImage& actual, const QImage& expected)
{
    // A size mismatch reports the actual size; pixels are compared only when the sizes are equal.
    if (actual.size() != expected.size())
        return QStringLiteral("size %1 x %2").arg(actual.width()).arg(actual.height());
    // Conversion to ARGB32 lets whatever format the decoder chose be compared value for value with
    // the unpremultiplied expected picture.
    const QImage argb = actual.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (argb.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("pixel (%1, %2) is %3, not %4")
                    .arg(x)
                    .arg(y)
                    .arg(argb.pixel(x, y), 8, 16, QChar('0'))
                    .arg(expected.pixel(x, y), 8, 16, QChar('0'));
    return {};
}

} // namespace

// QTest runs each private slot in order of declaration; a slot with a _data companion runs once
// per row.
class TestPngHandler : public QObject
{
    Q_OBJECT

private slots:
    void decodesEveryLayout_data();
    void decodesEveryLayout();
    void shrinksWhileDecoding_data();
    void shrinksWhileDecoding();
    void reportsSizeBeforeDecoding();
    void refusesPicturesBeyondTheAllocationLimit();
    void keepsTheColourSpace_data();
    void keepsTheColourSpace();
    void loaderReadsPngWithIt();
};

void TestPngHandler::decodesEveryLayout_data()
{
    QTest::addColumn<int>("colourType");
    QTest::addColumn<int>("bitDepth");
    QTest::addColumn<bool>("interlaced");
    QTest::addColumn<bool>("transparentColour");
    QTest::addColumn<QSize>("size");

    // The bit depths PNG allows for each colour type: grey 0, RGB 2, palette 3, grey with alpha 4,
    // RGBA 6. With both interlace settings, tRNS where allowed and four sizes, this gives 208
    // rows.
    const QList<QPair<int, QList<int>>> depths = {
        {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    // Odd sizes: partial bytes at the ends of rows, and interlace passes
    // that are empty.
    const QList<QSize> sizes = {{1, 1}, {2, 9}, {13, 7}, {33, 17}};
    for (const auto& [colourType, bitDepths] : depths) {
        for (int bitDepth : bitDepths) {
            for (bool interlaced : {false, true}) {
                for (bool transparentColour : {false, true}) {
                    // Bit 2 of the colour type marks an alpha channel and is set for types 4 and
                    // 6.
                    if (transparentColour && (colourType & 4))
                        continue; // an alpha channel rules out a transparent colour
                    for (QSize size : sizes)
                        QTest::addRow("type %d, %d bits%s%s, %dx%d", colourType, bitDepth,
                                      interlaced ? ", interlaced" : "",
                                      transparentColour ? ", tRNS" : "", size.width(),
                                      size.height())
                            << colourType << bitDepth << interlaced << transparentColour << size;
                }
            }
        }
    }
}

void TestPngHandler::decodesEveryLayout()
{
    QFETCH(int, colourType);
    QFETCH(int, bitDepth);
    QFETCH(bool, interlaced);
    QFETCH(bool, transparentColour);
    QFETCH(QSize, size);
    // PngLayout is filled as size, colour type, bit depth, interlaced.
    const GeneratedPng png = Generate({size, colourType, bitDepth, interlaced}, transparentColour);

    const QImage image = Decode(png.bytes);
    QVERIFY(!image.isNull());
    const QString difference = FirstDifference(image, png.expected);
    // The message names the first differing pixel, so a failing row shows where the decoder went
    // wrong.
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestPngHandler::shrinksWhileDecoding_data()
{
    QTest::addColumn<int>("colourType");
    QTest::addColumn<bool>("interlaced");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("scaledSize");

    for (bool interlaced : {false, true}) {
        const char* how = interlaced ? "interlaced" : "plain";
        // The cases cover a shrink by factors that are not whole numbers, a shrink by less than
        // one pixel, a whole picture into one pixel, height only, and width only.
        QTest::addRow("%s RGBA 37x23 to 10x7", how)
            << 6 << interlaced << QSize(37, 23) << QSize(10, 7);
        QTest::addRow("%s RGB 37x23 to 36x22", how)
            << 2 << interlaced << QSize(37, 23) << QSize(36, 22);
        QTest::addRow("%s grey and alpha 5x5 to 1x1", how)
            << 4 << interlaced << QSize(5, 5) << QSize(1, 1);
        QTest::addRow("%s RGBA 7x3 to 7x1", how) << 6 << interlaced << QSize(7, 3) << QSize(7, 1);
        QTest::addRow("%s RGB 64x16 to 3x16", how)
            << 2 << interlaced << QSize(64, 16) << QSize(3, 16);
    }
}

// Each pixel is the average of the area it covers, partly covered pixels
// weighted by the part covered, colours weighted by their alpha.
void TestPngHandler::shrinksWhileDecoding()
{
    QFETCH(int, colourType);
    QFETCH(bool, interlaced);
    QFETCH(QSize, size);
    QFETCH(QSize, scaledSize);
    // Always 8 bits and no tRNS, so the expected pixels carry the samples unchanged.
    const GeneratedPng png = Generate({size, colourType, 8, interlaced}, false);

    const QImage image = Decode(png.bytes, scaledSize);
    QCOMPARE(image.size(), scaledSize);
    // Compared premultiplied, because weighting colours by alpha is what the sums below compute.
    const QImage actual = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Source pixels per target pixel on each axis: 37 / 10 = 3.7 across and 23 / 7, about 3.29,
    // down.
    const double sx = double(size.width()) / scaledSize.width();
    const double sy = double(size.height()) / scaledSize.height();
    for (int ty = 0; ty < scaledSize.height(); ++ty) {
        for (int tx = 0; tx < scaledSize.width(); ++tx) {
            double sums[4] = {};
            // Covers every source row the target row touches; h is the part of each row covered.
            // With 3.7 across, target column 0 takes x 0 to 3 with x = 3 weighted 0.7, and column
            // 1 starts at x = 3 weighted 0.3.
            for (int y = int(ty * sy); y < std::ceil((ty + 1) * sy); ++y) {
                const double h = std::min(y + 1.0, (ty + 1) * sy) - std::max(double(y), ty * sy);
                for (int x = int(tx * sx); x < std::ceil((tx + 1) * sx); ++x) {
                    const double w =
                        std::min(x + 1.0, (tx + 1) * sx) - std::max(double(x), tx * sx);
                    const QRgb pixel = png.expected.pixel(x, y);
                    const double alpha = qAlpha(pixel) / 255.0;
                    sums[0] += w * h * qRed(pixel) * alpha;
                    sums[1] += w * h * qGreen(pixel) * alpha;
                    sums[2] += w * h * qBlue(pixel) * alpha;
                    sums[3] += w * h * qAlpha(pixel);
                }
            }
            // Takes the stored premultiplied value straight from the scan line.
            const QRgb got = reinterpret_cast<const QRgb*>(actual.constScanLine(ty))[tx];
            const int channels[4] = {qRed(got), qGreen(got), qBlue(got), qAlpha(got)};
            // Dividing by sx * sy, a target pixel's area in source pixels, turns the weighted sums
            // into averages; each channel may be off by at most one.
            for (int c = 0; c < 4; ++c)
                QVERIFY2(std::abs(channels[c] - sums[c] / (sx * sy)) <= 1.0,
                         qPrintable(QStringLiteral("pixel (%1, %2), channel %3: %4, not %5")
                                        .arg(tx)
                                        .arg(ty)
                                        .arg(c)
                                        .arg(channels[c])
                                        .arg(sums[c] / (sx * sy))));
        }
    }
}

// The size is known from the header alone: the rest may be missing.
void TestPngHandler::reportsSizeBeforeDecoding()
{
    // 300 x 200 RGB at 8 bits needs 180000 bytes of samples, far more than the 60 bytes kept
    // below.
    const QByteArray png = Generate({{300, 200}, 2, 8, false}, false).bytes;
    QBuffer buffer;
    // 60 bytes cover the 8-byte signature and the 25-byte IHDR chunk that PNG puts first, but not
    // the pixel data.
    buffer.setData(png.first(60));
    buffer.open(QIODevice::ReadOnly);
    platform::png::PngHandler handler;
    handler.setDevice(&buffer);
    // canRead and the Size option have to work from the header alone; reading the whole picture
    // must then fail on the truncated data.
    QVERIFY(handler.canRead());
    QCOMPARE(handler.option(QImageIOHandler::Size).toSize(), QSize(300, 200));
    QImage image;
    QVERIFY(!handler.read(&image));

    QBuffer text;
    text.setData("Not a picture at all.");
    text.open(QIODevice::ReadOnly);
    // The static canRead has to reject bytes that lack the PNG signature.
    QVERIFY(!platform::png::PngHandler::canRead(&text));
}

// The whole picture counts, also when only a smaller one is made from it.
void TestPngHandler::refusesPicturesBeyondTheAllocationLimit()
{
    const QByteArray png = Generate({{600, 600}, 2, 8, false}, false).bytes; // 1.4 MB decoded
    const int limit = QImageReader::allocationLimit();
    // The limit is counted in megabytes, and 1 is less than the 600 * 600 * 4 = 1,440,000 bytes of
    // a whole 32-bit picture.
    QImageReader::setAllocationLimit(1);
    const QImage whole = Decode(png);
    // At 60 x 60 the result needs only 14,400 bytes, yet it must still be refused.
    const QImage small = Decode(png, {60, 60});
    // Restored before the checks, because a failing QVERIFY returns at once and would leave the
    // limit at 1 for every later test.
    QImageReader::setAllocationLimit(limit);
    QVERIFY(whole.isNull());
    QVERIFY(small.isNull());
    // With the limit restored the same shrink succeeds, so the null results above came from the
    // limit.
    QCOMPARE(Decode(png, {60, 60}).size(), QSize(60, 60));
}

void TestPngHandler::keepsTheColourSpace_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<QColorSpace>("colourSpace");

    const QColorSpace p3(QColorSpace::DisplayP3);
    // iCCP holds a profile name, its null terminator, compression method 0 and a zlib stream.
    // qCompress puts a four-byte length before its zlib stream, and sliced(4) drops it.
    QTest::newRow("embedded profile")
        << picturebytes::PngChunk("iCCP",
                                  QByteArray("P3\0\0", 4) + qCompress(p3.iccProfile()).sliced(4))
        << p3;
    // The one byte of sRGB is the rendering intent, here 0.
    QTest::newRow("sRGB") << picturebytes::PngChunk("sRGB", QByteArray(1, '\0'))
                          << QColorSpace(QColorSpace::SRgb);
    QByteArray gamma(4, '\0');
    // gAMA stores the file gamma times 100000; the colour space expected in return has the
    // inverse, 2.2, as its gamma.
    qToBigEndian(quint32(45455), gamma.data()); // 1 / 2.2
    QTest::newRow("gamma") << picturebytes::PngChunk("gAMA", gamma)
                           << QColorSpace(QColorSpace::Primaries::SRgb,
                                          QColorSpace::TransferFunction::Gamma, 2.2f);
}

void TestPngHandler::keepsTheColourSpace()
{
    QFETCH(QByteArray, chunk);
    QFETCH(QColorSpace, colourSpace);
    const PngLayout layout{{4, 4}, 2, 8, false};
    // All 48 samples of the 4 x 4 RGB picture are 128, so every pixel should be mid grey.
    QList<quint16> samples(qsizetype{4} * 4 * 3, 128);
    const QImage image = Decode(picturebytes::Png(layout, samples, chunk));
    QVERIFY(!image.isNull());
    QCOMPARE(image.colorSpace(), colourSpace);
    // Only the profile is attached; the pixels are as stored.
    QCOMPARE(image.pixel(1, 1), qRgb(128, 128, 128));
}

// Qt's own reader turns a 16-bit RGB picture with a transparent colour into
// stripes; the loader's answer must be the picture.
void TestPngHandler::loaderReadsPngWithIt()
{
    // 32 x 32 RGB at 16 bits with tRNS: pixel (0, 0) carries the key, and pixel (1, 0) differs
    // from it only in the lowest bit of blue.
    const GeneratedPng png = Generate({{32, 32}, 2, 16, false}, true);
    QTemporaryDir dir;
    // The loader takes a path, so the bytes are written into a temporary folder that is removed
    // along with dir.
    const QString path = testfiles::WriteFile(dir.filePath("transparent.png"), png.bytes);

    // LoadPicture chooses the decoder itself, and the picture has to match what was computed here
    // pixel for pixel.
    const platform::LoadResult result = platform::LoadPicture(path);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QString difference = FirstDifference(result.picture.image(), png.expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Builds a main that runs the slots; the moc include is needed because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(TestPngHandler)
#include "test_png_handler.moc"
