// The GIF reader: the first frame on its logical screen, as Qt's own reader
// shows it at the screen's size, and made straight at a smaller size.

#include "formats/gif/gif_handler.h"
#include "gif_builder.h"
#include "platform/pictures/picture_loader.h"
#include "test_files.h"
#include "test_pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Four clearly different colours, so a wrong index shows up as a wrong pixel.
const QList<QRgb> kFour = {qRgb(200, 30, 40), qRgb(20, 180, 60), qRgb(10, 20, 220),
                           qRgb(250, 240, 230)};

// Neighbouring indices get far-apart colours. With at most 256 entries, 255 - i stays within a
// byte.
QList<QRgb> Palette(int count)
{
    QList<QRgb> colours;
    for (int i = 0; i < count; ++i)
        colours.append(qRgb(i * 37 % 256, i * 91 % 256, 255 - i));
    return colours;
}

// Indices with detail, below count.
QList<uchar> Pattern(QSize size, int count)
{
    // Indices run row by row, the order in which GIF stores pixels. The final % count keeps each
    // index below the table size.
    QList<uchar> indices;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            indices.append(uchar((x / 3 + y / 2 + (x * y) % 5) % count));
    return indices;
}

// Pseudo-random indices below count, which fill the code table quickly.
QList<uchar> Noise(QSize size, int count)
{
    QList<uchar> indices;
    // A fixed seed makes the noise the same in every run. quint32 arithmetic wraps modulo 2^32,
    // and only the higher bits, from bit 16 up, pick the index.
    quint32 seed = 12345;
    for (int i = 0; i < size.width() * size.height(); ++i) {
        seed = seed * 1103515245 + 12345;
        indices.append(uchar((seed >> 16) % quint32(count)));
    }
    return indices;
}

GifBuilder::Frame FrameAt(QRect rect, int count)
{
    // The frame gets the pattern's indices. Its other fields are left empty or false; rows that
    // need a colour table, transparency or interlacing set those fields afterwards.
    return {rect, Pattern(rect.size(), count), {}, {}, false};
}

// Broken below in many ways.
QByteArray GoodForBreaking()
{
    // A 20 x 10 screen with background index 3, covered by one frame whose indices are 0 to 2.
    return GifBuilder({20, 10}, kFour, 3).frame(FrameAt({0, 0, 20, 10}, 3)).bytes();
}

QImage ReadByQt(const QByteArray& gif)
{
    // Qt's own GIF reader, the reference the program's reader is compared with.
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    return reader.read();
}

// The program's reader; a null picture when it fails.
QImage ReadOwn(const QByteArray& gif, QSize scaledSize = {})
{
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    // The handler is driven directly, so the scaled size reaches it as an option. An invalid
    // QSize, the default, reads at full size.
    platform::gif::GifHandler handler;
    handler.setDevice(&buffer);
    if (scaledSize.isValid())
        handler.setOption(QImageIOHandler::ScaledSize, scaledSize);
    QImage image;
    return handler.read(&image) ? image : QImage();
}

} // namespace

class TestGif : public QObject
{
    Q_OBJECT

private slots:
    void showsWhatQtsReaderShows_data();
    void showsWhatQtsReaderShows();
    void smallerIsQtsPictureShrunk_data();
    void smallerIsQtsPictureShrunk();
    void smallFrameOnAVastScreen();
    void brokenFiles_data();
    void brokenFiles();

private:
    QTemporaryDir m_dir;
};

void TestGif::showsWhatQtsReaderShows_data()
{
    QTest::addColumn<QByteArray>("gif");

    // Each row is a file Qt's reader shows. The test requires the same size, format and every
    // pixel.
    QTest::newRow("frame filling the screen")
        << GifBuilder({40, 30}, kFour).frame(FrameAt({0, 0, 40, 30}, 4)).bytes();
    QTest::newRow("frame on a larger screen of background colour")
        << GifBuilder({60, 50}, kFour, 2).frame(FrameAt({10, 5, 40, 30}, 4)).bytes();
    GifBuilder::Frame transparent = FrameAt({7, 3, 20, 15}, 4);
    transparent.transparentIndex = 1;
    QTest::newRow("transparent colour")
        << GifBuilder({30, 25}, kFour, 2).frame(transparent).bytes();
    GifBuilder::Frame covering = FrameAt({0, 0, 30, 25}, 4);
    covering.transparentIndex = 3;
    QTest::newRow("transparent colour in a frame filling the screen")
        << GifBuilder({30, 25}, kFour, 2).frame(covering).bytes();
    // Background index 9 points past a table of four colours.
    QTest::newRow("background index past the colour table")
        << GifBuilder({60, 50}, kFour, 9).frame(FrameAt({10, 5, 40, 30}, 4)).bytes();
    GifBuilder::Frame local = FrameAt({0, 0, 33, 17}, 16);
    local.localColours = Palette(16);
    QTest::newRow("frame's own colour table") << GifBuilder({33, 17}, kFour).frame(local).bytes();
    GifBuilder::Frame interlaced = FrameAt({2, 1, 23, 37}, 4);
    interlaced.interlaced = true;
    QTest::newRow("interlaced, rows not a multiple of eight")
        << GifBuilder({27, 40}, kFour, 3).frame(interlaced).bytes();
    // 300 x 200 pixels of 256-colour noise fill the code table many times over, so the decoder
    // must handle every clear and restart.
    QTest::newRow("noise of 256 colours, the code table cleared again and again")
        << GifBuilder({300, 200}, Palette(256))
               .frame({{0, 0, 300, 200}, Noise({300, 200}, 256), {}, {}, false})
               .bytes();
    // The frame ends at 50 on a screen 40 wide and 30 high, so part of it lies off the screen.
    QTest::newRow("frame reaching past the screen")
        << GifBuilder({40, 30}, kFour, 1).frame(FrameAt({30, 20, 20, 20}, 4)).bytes();
    QTest::newRow("second frame left out")
        << GifBuilder({40, 30}, kFour)
               .frame(FrameAt({0, 0, 40, 30}, 4))
               .frame({{5, 5, 10, 10}, QList<uchar>(100, 3), {}, {}, false})
               .bytes();
    QTest::newRow("comment before the frame") << GifBuilder({20, 10}, kFour)
                                                     .comment("made by a test")
                                                     .frame(FrameAt({0, 0, 20, 10}, 4))
                                                     .bytes();
    // The table has two colours, but the frame uses indices up to 3.
    QTest::newRow("index past the colour table")
        << GifBuilder({20, 10}, kFour.first(2)).frame(FrameAt({0, 0, 20, 10}, 4)).bytes();
    QTest::newRow("no colour table")
        << GifBuilder({20, 10}).frame(FrameAt({0, 0, 20, 10}, 4)).bytes();
    // The screen is declared as 0 x 0, while the frame is 20 x 10.
    QTest::newRow("screen of no size")
        << GifBuilder({0, 0}, kFour).frame(FrameAt({0, 0, 20, 10}, 4)).bytes();
}

void TestGif::showsWhatQtsReaderShows()
{
    QFETCH(QByteArray, gif);
    const QImage expected = ReadByQt(gif);
    QVERIFY(!expected.isNull());
    const QImage own = ReadOwn(gif);
    QCOMPARE(own.size(), expected.size());
    QCOMPARE(own.format(), expected.format());
    // On a mismatch, the message names the first differing pixel and gives both values in
    // hexadecimal.
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x)
            QVERIFY2(own.pixel(x, y) == expected.pixel(x, y),
                     qPrintable(QStringLiteral("pixel %1, %2: %3 for %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(own.pixel(x, y), 8, 16)
                                    .arg(expected.pixel(x, y), 8, 16)));
}

void TestGif::smallerIsQtsPictureShrunk_data()
{
    QTest::addColumn<QByteArray>("gif");
    QTest::addColumn<QSize>("size");

    // 300 x 200 is shrunk to 97 x 61, so the output pixels cover uneven areas.
    QTest::newRow("noise, shrunk by an odd factor")
        << GifBuilder({300, 200}, Palette(256))
               .frame({{0, 0, 300, 200}, Noise({300, 200}, 256), {}, {}, false})
               .bytes()
        << QSize(97, 61);
    GifBuilder::Frame transparent = FrameAt({31, 17, 120, 90}, 4);
    transparent.transparentIndex = 2;
    transparent.interlaced = true;
    QTest::newRow("transparent interlaced frame on a larger screen")
        << GifBuilder({200, 150}, kFour, 3).frame(transparent).bytes() << QSize(45, 40);
    // The frame reaches 120 across and 90 down on a 90 x 60 screen, so the shrink must clip it
    // first.
    QTest::newRow("frame reaching past the screen")
        << GifBuilder({90, 60}, kFour, 1).frame(FrameAt({70, 40, 50, 50}, 4)).bytes()
        << QSize(30, 20);
}

// Each pixel is the average of the area it covers, as Qt's smooth scaling
// makes it; the two round differently.
void TestGif::smallerIsQtsPictureShrunk()
{
    QFETCH(QByteArray, gif);
    QFETCH(QSize, size);
    const QImage expected =
        ReadByQt(gif).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage own = ReadOwn(gif, size);
    QCOMPARE(own.size(), size);
    // Up to 3 per channel is allowed, because the two readers round their averages differently.
    const int difference = testpictures::LargestDifference(own, expected);
    QVERIFY2(difference <= 3, qPrintable(QString::number(difference)));
}

// A frame of 100 x 100 pixels in the middle of a screen of 16000 x 16000
// (a picture of 1 GB), read for a tile of 160 x 160: the frame is one pixel.
void TestGif::smallFrameOnAVastScreen()
{
    const QList<QRgb> colours = {qRgb(0, 0, 255), qRgb(255, 0, 0)};
    // The background is index 0, blue, and the frame is index 1, red. 16000 / 160 is 100, so each
    // tile pixel covers 100 x 100 screen pixels, and the frame at 8000, 8000 becomes exactly the
    // pixel at 80, 80.
    const QString path = testfiles::WriteFile(
        m_dir.filePath(QStringLiteral("vast.gif")),
        GifBuilder({16000, 16000}, colours, 0)
            .frame({{8000, 8000, 100, 100}, QList<uchar>(10000, 1), {}, {}, false})
            .bytes());
    platform::PictureReader reader(path);
    // ownSize reports the logical screen, not the frame.
    QCOMPARE(reader.ownSize(), QSize(16000, 16000));
    const platform::LoadResult loaded = reader.read(QSize(160, 160));
    QVERIFY2(loaded.ok(), qPrintable(loaded.error));
    const QImage& image = loaded.picture.image();
    QCOMPARE(image.size(), QSize(160, 160));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), x == 80 && y == 80 ? colours[1] : colours[0]);
}

void TestGif::brokenFiles_data()
{
    QTest::addColumn<QByteArray>("gif");
    QTest::addColumn<bool>("shows");
    QTest::addColumn<int>("framePixels"); // shown first, row by row; -1: any

    const QByteArray good = GoodForBreaking();
    // chopped(1) drops the builder's closing ';', which leaves the header and colour table with no
    // frame, ready to be broken or closed again.
    const QByteArray header = GifBuilder({20, 10}, kFour, 3).bytes().chopped(1);
    QTest::newRow("no frame") << header + ';' << false << 0;
    // The header and screen descriptor take 13 bytes and the four-colour table 12 more, so 20
    // bytes stop inside the table.
    QTest::newRow("cut in the colour table") << good.first(20) << false << 0;
    QTest::newRow("cut in the frame's descriptor") << good.first(header.size() + 5) << false << 0;
    // A stray byte is set in front of the frame's block.
    QTest::newRow("block of unknown kind")
        << header + '!' + good.sliced(header.size()) << false << 0;
    // How many pixels decode depends on where the cut lands, so only the rules that hold for any
    // cut are checked.
    QTest::newRow("cut in the frame's data") << good.first(good.size() / 2) << true << -1;
    // Three-bit codes: a clear, index 0, then 7 where the table holds 6 codes.
    QTest::newRow("code the table does not hold yet")
        << GifBuilder({20, 10}, kFour, 3).frameWithData({0, 0, 20, 10}, 2, "\xC4\x01").bytes()
        << true << 1;
    // Data made of clear codes alone decodes no pixel, so the whole screen stays black.
    QTest::newRow("clear codes only")
        << GifBuilder({20, 10}, kFour, 3)
               .frameWithData({0, 0, 20, 10}, 2, QByteArray("\x24\x49\x92").repeated(100))
               .bytes()
        << true << 0;
    // Code sizes too large for GIF's 12-bit codes still give a picture, with no frame pixel
    // decoded.
    for (const int codeSize : {12, 255})
        QTest::addRow("code size %d", codeSize)
            << GifBuilder({20, 10}, kFour, 3)
                   .frameWithData({0, 0, 20, 10}, codeSize, QByteArray(20, '\x11'))
                   .bytes()
            << true << 0;
}

// A broken file is refused, or shows the pixels that decoded on the
// screen's colour, the same every time.
void TestGif::brokenFiles()
{
    QFETCH(QByteArray, gif);
    QFETCH(bool, shows);
    QFETCH(int, framePixels);
    const QImage own = ReadOwn(gif);
    QCOMPARE(!own.isNull(), shows);
    if (!shows)
        return;
    // A second read must give the same picture, so no pixel depends on memory left over from
    // before.
    QCOMPARE(own, ReadOwn(gif));
    QCOMPARE(own.pixel(19, 9), qRgb(0, 0, 0)); // nothing under a frame that covers the screen
    if (framePixels < 0)
        return;
    const QImage whole = ReadOwn(GoodForBreaking());
    // The 200 pixels are walked row by row, like the decoder. With framePixels 1, only the pixel
    // at 0, 0 matches the good file, and every later pixel must be black.
    for (int i = 0; i < 200; ++i) {
        const int x = i % 20;
        const int y = i / 20;
        QCOMPARE(own.pixel(x, y), i < framePixels ? whole.pixel(x, y) : qRgb(0, 0, 0));
    }
}

QTEST_GUILESS_MAIN(TestGif)
#include "test_gif.moc"
