// Loading picture files: every common format by its content, orientation,
// decoding at a smaller size, and failing cleanly on anything else.

#include "picture_bytes.h"
#include "platform/pictures/picture_loader.h"
#include "platform/units.h"
#include "test_files.h"
#include "wmf_builder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <sys/stat.h>

using platform::LoadPicture;
using platform::LoadResult;
using platform::PictureReader;
using platform::PixelBuffers;

namespace {

QByteArray Encoded(QSize size, const char* format, QColor colour = Qt::blue)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        qFatal("cannot encode %s", format);
    return bytes;
}

// A JPEG whose stored top-left corner is red and the rest blue.
QByteArray MarkedJpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < size.height() / 2; ++y)
        for (int x = 0; x < size.width() / 4; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 100);
    return bytes;
}

QByteArray ProgressiveJpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(image))
        qFatal("cannot encode a progressive jpeg");
    return bytes;
}

// A progressive JPEG whose frame header claims this size; its scans hold
// the few blocks of a small picture.
QByteArray ProgressiveJpegClaiming(QSize size)
{
    QByteArray bytes = ProgressiveJpeg({64, 64});
    const qsizetype frame = bytes.indexOf("\xFF\xC2");
    qToBigEndian(quint16(size.height()), bytes.data() + frame + 5);
    qToBigEndian(quint16(size.width()), bytes.data() + frame + 7);
    return bytes;
}

// A GIF of this first frame drawn on a logical screen of screenSize.
QByteArray GifOnScreen(QSize frameSize, QSize screenSize)
{
    QByteArray gif = picturebytes::Gif(frameSize);
    qToLittleEndian(quint16(screenSize.width()), gif.data() + 6);
    qToLittleEndian(quint16(screenSize.height()), gif.data() + 8);
    return gif;
}

bool IsRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qBlue(pixel) < 80;
}

} // namespace

class TestPictureLoader : public QObject
{
    Q_OBJECT

private slots:
    void loadsEveryFormatByContent_data();
    void loadsEveryFormatByContent();
    void topDownBitmapIsUpright();
    void appliesExifOrientation_data();
    void appliesExifOrientation();
    void failsCleanly_data();
    void failsCleanly();
    void neverOpensPipesOrDevices_data();
    void neverOpensPipesOrDevices();
    void loadsLargePictureAndDecodesItSmaller();
    void showsTheLargestImageOfAnIcon_data();
    void showsTheLargestImageOfAnIcon();
    void boundsTheDecodersMemory_data();
    void boundsTheDecodersMemory();
    void jpegsReuseMemoryOthersLetGo();

private:
    QString write(const QString& name, const QByteArray& bytes);

    QTemporaryDir m_dir;
};

QString TestPictureLoader::write(const QString& name, const QByteArray& bytes)
{
    return testfiles::WriteFile(m_dir.filePath(name), bytes);
}

void TestPictureLoader::loadsEveryFormatByContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("ownSize");

    const QSize size(40, 30);
    for (const char* format : {"bmp", "ico", "jpg", "png", "tiff", "webp"})
        QTest::newRow(format) << QStringLiteral("picture.%1").arg(format) << Encoded(size, format)
                              << size;
    QTest::newRow("gif") << "picture.gif" << picturebytes::Gif(size) << size;
    QTest::newRow("progressive jpeg") << "picture.jpg" << ProgressiveJpeg(size) << size;
    // Qt decodes a GIF onto its logical screen.
    QTest::newRow("gif frame on a larger screen")
        << "picture.gif" << GifOnScreen({10, 10}, size) << size;
    QTest::newRow("tga") << "picture.tga" << picturebytes::Tga(size, Qt::blue) << size;
    QTest::newRow("svg") << "picture.svg" << picturebytes::Svg(size) << size;
    // Half an inch by a third of an inch at 1440 units an inch, 96 pixels an inch.
    QTest::newRow("wmf") << "picture.wmf"
                         << WmfBuilder()
                                .placeable({0, 0, 720, 480}, 1440)
                                .brush(0, qRgb(0, 0, 255))
                                .rectangle({0, 0, 720, 480})
                                .bytes()
                         << QSize(48, 32);
    QTest::newRow("jpeg named .bmp") << "photo.bmp" << Encoded(size, "jpg") << size;
    QTest::newRow("png named .jpg") << "photo.jpg" << Encoded(size, "png") << size;
    QTest::newRow("wmf named .gif")
        << "drawing.gif" << WmfBuilder().window({0, 0}, size).bytes() << size;
}

void TestPictureLoader::loadsEveryFormatByContent()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, ownSize);
    const QString path = write(name, bytes);

    PictureReader reader(path);
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QCOMPARE(reader.ownSize(), ownSize);

    const LoadResult result = LoadPicture(path);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY(result.error.isEmpty());
    QCOMPARE(result.picture.ownSize(), ownSize);
    QCOMPARE(result.picture.image().size(), ownSize);
    QCOMPARE(result.picture.widthTwips(), platform::PixelsToTwipsX(ownSize.width()));
    QCOMPARE(result.picture.heightTwips(), platform::PixelsToTwipsY(ownSize.height()));
}

// Such a bitmap's header gives a negative height; the picture has a
// positive own size and its first stored row on top.
void TestPictureLoader::topDownBitmapIsUpright()
{
    const QString path =
        write("topdown.bmp", picturebytes::TopDownBmp({32, 24}, Qt::blue, Qt::red));
    PictureReader reader(path);
    QCOMPARE(reader.ownSize(), QSize(32, 24));
    const LoadResult result = reader.read();
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.picture.ownSize(), QSize(32, 24));
    QVERIFY(IsRed(result.picture.image().pixel(5, 0)));
    QVERIFY(!IsRed(result.picture.image().pixel(5, 23)));
}

void TestPictureLoader::appliesExifOrientation_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("ownSize");
    QTest::addColumn<QPoint>("redCorner"); // where the stored top-left corner shows

    QTest::newRow("upright") << 1 << QSize(80, 40) << QPoint(0, 0);
    QTest::newRow("upside down") << 3 << QSize(80, 40) << QPoint(79, 39);
    QTest::newRow("turned right") << 6 << QSize(40, 80) << QPoint(39, 0);
    QTest::newRow("turned left") << 8 << QSize(40, 80) << QPoint(0, 79);
}

void TestPictureLoader::appliesExifOrientation()
{
    QFETCH(int, orientation);
    QFETCH(QSize, ownSize);
    QFETCH(QPoint, redCorner);
    const QString path =
        write(QStringLiteral("exif%1.jpg").arg(orientation),
              picturebytes::WithExifOrientation(MarkedJpeg({80, 40}), orientation));

    PictureReader header(path);
    QCOMPARE(header.ownSize(), ownSize);
    const LoadResult full = header.read();
    QVERIFY2(full.ok(), qPrintable(full.error));
    QCOMPARE(full.picture.image().size(), ownSize);
    QVERIFY(IsRed(full.picture.image().pixel(redCorner)));

    // Decoded at half size, the picture is turned the same way.
    const LoadResult half = PictureReader(path).read(ownSize / 2);
    QVERIFY2(half.ok(), qPrintable(half.error));
    QCOMPARE(half.picture.image().size(), ownSize / 2);
    QCOMPARE(half.picture.ownSize(), ownSize);
    const QPoint halfCorner(redCorner.x() ? half.picture.image().width() - 1 : 0,
                            redCorner.y() ? half.picture.image().height() - 1 : 0);
    QVERIFY(IsRed(half.picture.image().pixel(halfCorner)));
}

void TestPictureLoader::failsCleanly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // part of the error, when it matters

    const QByteArray png = Encoded({40, 30}, "png");
    QByteArray corrupt = png;
    for (qsizetype i = 40; i < corrupt.size(); ++i)
        corrupt[i] = char(i * 7);
    QTest::newRow("zero bytes") << "empty.jpg" << QByteArray() << QString();
    QTest::newRow("text named .bmp")
        << "notes.bmp" << QByteArray("Not a picture at all.\n") << QString();
    QTest::newRow("corrupt png") << "corrupt.png" << corrupt << QString();
    QTest::newRow("truncated png") << "truncated.png" << png.first(png.size() / 2) << QString();
    QTest::newRow("png header only") << "header.png" << png.first(33) << QString();
    QTest::newRow("missing file") << QString() << QByteArray() << QString();

    // Refused from the header, before any pixel memory is taken.
    const QString tooLarge = QStringLiteral("too large");
    QTest::newRow("decompression bomb")
        << "bomb.png" << picturebytes::PngClaimingSize({100000, 100000}) << tooLarge;
    // 65536 x 65537 pixels are 65536 once the count wraps at 32 bits.
    QTest::newRow("pixel count wrapping at 32 bits")
        << "wrap.png" << picturebytes::PngClaimingSize({65536, 65537}) << tooLarge;
    // Qt's bitmap reader gives no size for such a header; the read fails.
    QByteArray topDown = picturebytes::TopDownBmp({2, 2}, Qt::blue, Qt::red);
    qToLittleEndian<qint32>(100000, topDown.data() + 18);
    qToLittleEndian<qint32>(-100000, topDown.data() + 22);
    QTest::newRow("top-down bitmap bomb") << "bomb.bmp" << topDown << QString();
}

void TestPictureLoader::failsCleanly()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = name.isEmpty() ? m_dir.filePath("absent.jpg") : write(name, bytes);

    const LoadResult result = LoadPicture(path);
    QVERIFY(!result.ok());
    QVERIFY(result.picture.image().isNull());
    QVERIFY(!result.error.isEmpty());
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
}

void TestPictureLoader::neverOpensPipesOrDevices_data()
{
    QTest::addColumn<QString>("path");
    const QString pipe = m_dir.filePath("pipe.jpg");
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0)
        qFatal("cannot make a pipe");
    QTest::newRow("pipe") << pipe;
    QTest::newRow("link to a pipe") << m_dir.filePath("link.jpg");
    QFile::link(pipe, m_dir.filePath("link.jpg"));
    // Reading these would never end.
    QTest::newRow("character device") << "/dev/zero";
    QTest::newRow("folder") << m_dir.path();
}

// Opening a pipe for reading would wait for a writer for ever: the test
// hangs, and its time limit fails it, if the loader ever opens one.
void TestPictureLoader::neverOpensPipesOrDevices()
{
    QFETCH(QString, path);
    PictureReader reader(path);
    QVERIFY(!reader.canRead());
    QVERIFY(!reader.errorString().isEmpty());
    QVERIFY(!reader.ownSize().isValid());
    const LoadResult result = LoadPicture(path);
    QVERIFY(!result.ok());
    QCOMPARE(result.error, reader.errorString());
}

// Qt's default limit refuses anything above 128 MB; this photo needs 148 MB,
// just enough to cross it.
void TestPictureLoader::loadsLargePictureAndDecodesItSmaller()
{
    const QSize size(7200, 5400);
    const QString path = write("large.jpg", Encoded(size, "jpg"));

    const LoadResult full = LoadPicture(path);
    QVERIFY2(full.ok(), qPrintable(full.error));
    QCOMPARE(full.picture.image().size(), size);

    PictureReader reader(path);
    QCOMPARE(reader.ownSize(), size);
    const LoadResult small = reader.read(QSize(300, 225));
    QVERIFY2(small.ok(), qPrintable(small.error));
    QCOMPARE(small.picture.image().size(), QSize(300, 225));
    QCOMPARE(small.picture.ownSize(), size);
}

void TestPictureLoader::showsTheLargestImageOfAnIcon_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    // The largest image is red and neither the first nor the last.
    QList<QImage> images;
    for (int side : {16, 64, 32}) {
        images.append(QImage(side, side, QImage::Format_ARGB32));
        images.last().fill(side == 64 ? Qt::red : Qt::blue);
    }
    QTest::newRow("ico") << "icon.ico" << picturebytes::Ico(images);
    QTest::newRow("icns") << "icon.icns" << picturebytes::Icns(images);
}

void TestPictureLoader::showsTheLargestImageOfAnIcon()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = write(name, bytes);

    const LoadResult result = LoadPicture(path);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.picture.ownSize(), QSize(64, 64));
    QCOMPARE(result.picture.image().size(), QSize(64, 64));
    QVERIFY(IsRed(result.picture.image().pixel(32, 32)));

    // Asked for a smaller decode, the reader still starts from the largest.
    const LoadResult small = PictureReader(path).read(QSize(20, 20));
    QVERIFY2(small.ok(), qPrintable(small.error));
    QCOMPARE(small.picture.ownSize(), QSize(64, 64));
    const QImage& image = small.picture.image();
    QVERIFY(IsRed(image.pixel(image.width() / 2, image.height() / 2)));
}

// Each of these would take more memory than the limit allows, though not
// (or not only) for the picture its header announces: refused, also when
// the picture is wanted at the size of a tile, and before the memory is
// taken.
void TestPictureLoader::boundsTheDecodersMemory_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // part of the error, when it matters

    // 768 MB of coefficients held while the scans are decoded.
    QTest::newRow("progressive jpeg")
        << "progressive.jpg" << ProgressiveJpegClaiming({16000, 16000}) << QString();
    QTest::newRow("gif with a huge screen")
        << "screen.gif" << GifOnScreen({1, 1}, {20000, 20000}) << "too large";
    // Qt's reader of this animation format learns the size by decoding; one
    // claiming 16000 x 16000 pixels took 1 GB to find out.
    QByteArray header(28, '\0');
    qToBigEndian(quint32(16000), header.data());
    qToBigEndian(quint32(16000), header.data() + 4);
    qToBigEndian(quint32(1), header.data() + 8);
    QTest::newRow("animation named .gif")
        << "fake.gif" << QByteArray("\x8AMNG\r\n\x1A\n", 8) + picturebytes::PngChunk("MHDR", header)
        << "size cannot be read";
}

void TestPictureLoader::boundsTheDecodersMemory()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = write(name, bytes);

    for (const QSize decodeSize : {QSize(), QSize(240, 240)}) {
        const LoadResult result = PictureReader(path).read(decodeSize);
        QVERIFY(!result.ok());
        QVERIFY2(!result.error.isEmpty() && result.error.contains(reason),
                 qPrintable(result.error));
    }
}

void TestPictureLoader::jpegsReuseMemoryOthersLetGo()
{
    QImage wide(64, 48, QImage::Format_RGB32);
    wide.fill(Qt::red);
    wide.setColorSpace(QColorSpace::ProPhotoRgb);
    const QString first = m_dir.filePath("first.jpg");
    QVERIFY(wide.save(first));
    QImage plain(64, 48, QImage::Format_RGB32);
    plain.fill(Qt::green);
    const QString second = m_dir.filePath("second.jpg");
    QVERIFY(plain.save(second));
    const QString png = m_dir.filePath("second.png");
    QVERIFY(plain.save(png));
    const PixelBuffers buffers(1);
    const auto read = [&](const QString& path, QSize size = QSize()) {
        PictureReader reader(path);
        reader.setPixelBuffers(&buffers);
        return reader.read(size, platform::Colours::AsStored).picture.image();
    };

    QImage shown = read(first);
    QCOMPARE(shown.colorSpace(), QColorSpace(QColorSpace::ProPhotoRgb));
    const uchar* memory = shown.constBits();
    // Let go of, its memory waits for the next JPEG, which keeps nothing of
    // the picture before; other formats take their own memory.
    shown = QImage();
    QVERIFY(read(png).constBits() != memory);
    QImage next = read(second);
    const auto isGreen = [](QColor colour) { return colour.green() > 250 && colour.red() < 8; };
    QCOMPARE(next.constBits(), memory);
    QVERIFY(!next.colorSpace().isValid());
    QVERIFY(isGreen(next.pixelColor(0, 0)));
    // Memory still shown is never written to.
    QImage again = read(first);
    QVERIFY(again.constBits() != memory);
    QVERIFY(isGreen(next.pixelColor(0, 0)));
    // A picture decoded smaller is shrunk into memory let go of too, all of it.
    const uchar* spare = again.constBits();
    again = QImage();
    const QImage smaller = read(second, QSize(40, 30));
    QCOMPARE(smaller.constBits(), spare);
    QCOMPARE(smaller.size(), QSize(40, 30));
    for (const QPoint at : {QPoint(0, 0), QPoint(39, 29)})
        QVERIFY(isGreen(smaller.pixelColor(at)));
}

QTEST_MAIN(TestPictureLoader)
#include "test_picture_loader.moc"
