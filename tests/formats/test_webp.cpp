// The WebP reader: at its own size what Qt's reader shows, pixel for pixel;
// at a tile's size what Qt's picture shrunk shows, within a tolerance; and
// files cut short or whose headers lie refused.

#include "formats/colour/colour_profile.h"
#include "formats/colour/embedded_profile.h"
#include "photo_fixtures.h"
#include "platform/pictures/picture_loader.h"
#include "test_files.h"
#include "test_pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Soft gradients with a few edges, in which each channel changes.
QImage Gradients(QSize size, bool alpha)
{
    QImage picture(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int edge = (x / 50 + y / 40) % 2 * 60;
            const int opacity = alpha ? 255 - x * 200 / size.width() : 255;
            picture.setPixel(
                x, y, qRgba(x * 255 / size.width(), y * 255 / size.height(), 120 + edge, opacity));
        }
    return picture;
}

// Qt's reader's picture in sRGB, its profile applied as the loader applied
// it before the program had its own reader.
QImage ReadByQt(const QByteArray& webp)
{
    QBuffer buffer;
    buffer.setData(webp);
    buffer.open(QIODevice::ReadOnly);
    QImage picture = QImageReader(&buffer, "webp").read();
    if (!picture.colorSpace().isValid())
        platform::colour::AttachIccProfile(picture, platform::colour::EmbeddedIccProfile(buffer));
    platform::colour::ConvertToSrgb(picture);
    return picture;
}

} // namespace

class TestWebp : public QObject
{
    Q_OBJECT

private slots:
    void pictures_data();
    void showsWhatQtsReaderShows_data() { pictures_data(); }
    void showsWhatQtsReaderShows();
    void smallerIsQtsPictureShrunk_data() { pictures_data(); }
    void smallerIsQtsPictureShrunk();
    void smallFrameOnAVastCanvas();
    void brokenFiles_data();
    void brokenFiles();

private:
    QString write(const QByteArray& webp);

    QTemporaryDir m_dir;
    int m_files = 0;
};

QString TestWebp::write(const QByteArray& webp)
{
    return testfiles::WriteFile(m_dir.filePath(QStringLiteral("%1.webp").arg(++m_files)), webp);
}

void TestWebp::pictures_data()
{
    QTest::addColumn<QByteArray>("webp");
    QTest::addColumn<bool>("alpha");
    // Shrunk, channels differ from Qt's picture shrunk by at most this much,
    // at sharp edges: libwebp shrinks a lossy picture's planes before their
    // colours are made, and the profile is applied after shrinking, not before.
    QTest::addColumn<int>("tolerance");
    const QSize size(400, 300);
    const QImage opaque = Gradients(size, false);
    QTest::newRow("lossy") << photofixtures::Webp(opaque, 80) << false << 16;
    QTest::newRow("lossy with alpha")
        << photofixtures::Webp(Gradients(size, true), 80) << true << 16;
    QTest::newRow("lossless with alpha")
        << photofixtures::Webp(Gradients(size, true), 100) << true << 12;
    QTest::newRow("animation, its first frame inside the canvas")
        << photofixtures::WebpAnimation(Gradients({200, 120}, true), 100, size, {60, 100}) << true
        << 12;
    QTest::newRow("an ICC profile Qt applies")
        << photofixtures::WithProfile(opaque, "webp",
                                      QColorSpace(QColorSpace::AdobeRgb).iccProfile())
        << false << 20;
    QTest::newRow("an ICC profile of lookup tables")
        << photofixtures::WithProfile(opaque, "webp",
                                      photofixtures::LookupTableProfile(QColorSpace::ProPhotoRgb))
        << false << 28;
}

void TestWebp::showsWhatQtsReaderShows()
{
    QFETCH(QByteArray, webp);
    QFETCH(bool, alpha);
    const platform::LoadResult own = platform::LoadPicture(write(webp));
    QVERIFY2(own.ok(), qPrintable(own.error));
    const QImage expected = ReadByQt(webp);
    QVERIFY(!expected.isNull());
    const QImage& image = own.picture.image();
    QCOMPARE(image.size(), expected.size());
    QCOMPARE(image.hasAlphaChannel(), alpha);
    QCOMPARE(testpictures::LargestDifference(image, expected), 0);
}

void TestWebp::smallerIsQtsPictureShrunk()
{
    QFETCH(QByteArray, webp);
    QFETCH(int, tolerance);
    const QSize tile(240, 180);
    const platform::LoadResult own = platform::PictureReader(write(webp)).read(tile);
    QVERIFY2(own.ok(), qPrintable(own.error));
    const QImage expected =
        ReadByQt(webp).scaled(tile, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QCOMPARE(own.picture.image().size(), tile);
    const int difference = testpictures::LargestDifference(own.picture.image(), expected);
    QVERIFY2(difference <= tolerance, qPrintable(QString::number(difference)));
}

// A frame of four pixels on a canvas of 16000 x 16000, read for a tile: the
// frame where it lies on the small picture, transparent around it.
void TestWebp::smallFrameOnAVastCanvas()
{
    QImage frame(2, 2, QImage::Format_RGB32);
    frame.fill(qRgb(200, 40, 60));
    const QString path =
        write(photofixtures::WebpAnimation(frame, 100, {16000, 16000}, {8000, 4000}));
    platform::PictureReader reader(path);
    QCOMPARE(reader.ownSize(), QSize(16000, 16000));
    const platform::LoadResult own = reader.read({160, 160});
    QVERIFY2(own.ok(), qPrintable(own.error));
    const QImage& image = own.picture.image();
    QCOMPARE(image.size(), QSize(160, 160));
    QCOMPARE(image.pixel(80, 40), qRgb(200, 40, 60));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(159, 159)), 0);
    QCOMPARE(qAlpha(image.pixel(82, 40)), 0);
}

void TestWebp::brokenFiles_data()
{
    QTest::addColumn<QByteArray>("webp");
    const QByteArray good = photofixtures::Webp(Gradients({64, 48}, false), 80);
    const QByteArray lossless = photofixtures::Webp(Gradients({64, 48}, true), 100);
    QTest::newRow("cut in half") << good.first(good.size() / 2);
    QTest::newRow("cut in its header") << good.first(20);
    QTest::newRow("lossless, cut in half") << lossless.first(lossless.size() / 2);
    QTest::newRow("a canvas larger than its picture")
        << photofixtures::WebpOnCanvas(good, {16383, 16383});
    QTest::newRow("a canvas smaller than its picture")
        << photofixtures::WebpOnCanvas(good, {32, 24});
    QTest::newRow("a frame reaching past its canvas")
        << photofixtures::WebpAnimation(Gradients({64, 48}, false), 100, {64, 48}, {2, 0});
}

void TestWebp::brokenFiles()
{
    QFETCH(QByteArray, webp);
    const QString path = write(webp);
    QVERIFY(!platform::LoadPicture(path).ok());
    QVERIFY(!platform::PictureReader(path).read({16, 12}).ok());
}

QTEST_MAIN(TestWebp)
#include "test_webp.moc"
