// The photo formats read by the program's own plug-ins: HEIC, AVIF, JPEG XL,
// camera raw and CMYK JPEG. Each at its own size and orientation, decoded smaller from
// what the file offers for that, and failing cleanly when damaged.

#include "photo_fixtures.h"
#include "picture_bytes.h"
#include "platform/pictures/picture_loader.h"
#include "test_files.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using photofixtures::Marked;
using platform::LoadPicture;
using platform::LoadResult;
using platform::PictureReader;

namespace {

bool IsRed(QRgb pixel)
{
    return qRed(pixel) > 180 && qBlue(pixel) < 90;
}

bool IsGreen(QRgb pixel)
{
    return qGreen(pixel) > 150 && qRed(pixel) < 90 && qBlue(pixel) < 90;
}

bool IsBlue(QRgb pixel)
{
    return qBlue(pixel) > 150 && qRed(pixel) < 90 && qGreen(pixel) < 90;
}

QImage Filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray HeifEnc(const QImage& picture, const QStringList& options = {})
{
    return photofixtures::Encoded(QStringLiteral("heif-enc"), QStringList{"-q", "95"} + options,
                                  picture, QStringLiteral("heic"));
}

QByteArray AvifEnc(const QImage& picture)
{
    return photofixtures::Encoded(QStringLiteral("heif-enc"), {"-A", "-q", "95"}, picture,
                                  QStringLiteral("avif"));
}

QByteArray TurnedHeif(const QImage& picture, int orientation, bool avif = false)
{
    photofixtures::HeifOptions options;
    options.orientation = orientation;
    options.avif = avif;
    return photofixtures::HeifEncoded(picture, options);
}

QByteArray HeifWithThumbnail(const QImage& picture, const QImage& thumbnail)
{
    photofixtures::HeifOptions options;
    options.thumbnail = thumbnail;
    return photofixtures::HeifEncoded(picture, options);
}

QByteArray Cjxl(const QImage& picture)
{
    return photofixtures::Encoded(QStringLiteral("cjxl"), {"-q", "95"}, picture,
                                  QStringLiteral("jxl"));
}

} // namespace

class TestPhotoFormats : public QObject
{
    Q_OBJECT

private slots:
    void loadsAtOwnSizeAndOrientation_data();
    void loadsAtOwnSizeAndOrientation();
    void heifThumbnailServesSmallerSizes();
    void rawPreviewServesTiles();
    void failsCleanly_data();
    void failsCleanly();

private:
    QString write(const QString& name, const QByteArray& bytes);

    QTemporaryDir m_dir;
};

QString TestPhotoFormats::write(const QString& name, const QByteArray& bytes)
{
    return testfiles::WriteFile(m_dir.filePath(name), bytes);
}

void TestPhotoFormats::loadsAtOwnSizeAndOrientation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("ownSize");
    QTest::addColumn<QPoint>("redCorner"); // where the stored top-left corner shows

    const QImage marked = Marked({80, 40});
    const QSize wide(80, 40);
    const QSize tall(40, 80);
    QTest::newRow("heic") << "photo.heic" << HeifEnc(marked) << wide << QPoint(0, 0);
    QTest::newRow("avif") << "photo.avif" << AvifEnc(marked) << wide << QPoint(0, 0);
    QTest::newRow("jxl") << "photo.jxl" << Cjxl(marked) << wide << QPoint(0, 0);
    QTest::newRow("dng") << "photo.dng" << photofixtures::TinyDng(marked, 1) << wide
                         << QPoint(0, 0);
    QTest::newRow("heic turned right")
        << "right.heic" << TurnedHeif(marked, 6) << tall << QPoint(39, 0);
    QTest::newRow("heic turned left")
        << "left.heic" << TurnedHeif(marked, 8) << tall << QPoint(0, 79);
    QTest::newRow("heic upside down")
        << "down.heic" << TurnedHeif(marked, 3) << wide << QPoint(79, 39);
    QTest::newRow("avif mirrored")
        << "mirrored.avif" << TurnedHeif(marked, 2, true) << wide << QPoint(79, 0);
    QTest::newRow("jxl turned right")
        << "right.jxl" << photofixtures::JxlWithOrientation(marked, 6) << tall << QPoint(39, 0);
    QTest::newRow("jxl upside down")
        << "down.jxl" << photofixtures::JxlWithOrientation(marked, 3) << wide << QPoint(79, 39);
    QTest::newRow("dng turned right")
        << "right.dng" << photofixtures::TinyDng(marked, 6) << tall << QPoint(39, 0);
    QTest::newRow("dng turned left")
        << "left.dng" << photofixtures::TinyDng(marked, 8) << tall << QPoint(0, 79);
    // The content decides: Qt's TIFF reader must not take a raw file.
    QTest::newRow("dng named .tif")
        << "raw.tif" << photofixtures::TinyDng(marked, 1) << wide << QPoint(0, 0);
    QTest::newRow("cmyk jpeg") << "print.jpg" << photofixtures::CmykJpeg(marked) << wide
                               << QPoint(0, 0);
    QTest::newRow("cmyk jpeg turned right")
        << "print.jpeg" << picturebytes::WithExifOrientation(photofixtures::CmykJpeg(marked), 6)
        << tall << QPoint(39, 0);
    QTest::newRow("heic named .jpg") << "phone.jpg" << HeifEnc(marked) << wide << QPoint(0, 0);
    QTest::newRow("jxl without suffix") << "picture" << Cjxl(marked) << wide << QPoint(0, 0);
}

void TestPhotoFormats::loadsAtOwnSizeAndOrientation()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, ownSize);
    QFETCH(QPoint, redCorner);
    const QString path = write(name, bytes);

    PictureReader header(path);
    QVERIFY2(header.canRead(), qPrintable(header.errorString()));
    QCOMPARE(header.ownSize(), ownSize);
    const LoadResult full = header.read();
    QVERIFY2(full.ok(), qPrintable(full.error));
    QCOMPARE(full.picture.image().size(), ownSize);
    QVERIFY(IsRed(full.picture.image().pixel(redCorner)));
    const QPoint opposite(ownSize.width() - 1 - redCorner.x(),
                          ownSize.height() - 1 - redCorner.y());
    QVERIFY(IsBlue(full.picture.image().pixel(opposite)));

    // Decoded at half size, the picture is turned the same way.
    const LoadResult half = PictureReader(path).read(ownSize / 2);
    QVERIFY2(half.ok(), qPrintable(half.error));
    QCOMPARE(half.picture.image().size(), ownSize / 2);
    QCOMPARE(half.picture.ownSize(), ownSize);
    const QPoint halfCorner(redCorner.x() ? half.picture.image().width() - 1 : 0,
                            redCorner.y() ? half.picture.image().height() - 1 : 0);
    QVERIFY(IsRed(half.picture.image().pixel(halfCorner)));
}

// A thumbnail of another colour than the picture shows which one was decoded.
void TestPhotoFormats::heifThumbnailServesSmallerSizes()
{
    const QString path =
        write("thumbnailed.heic",
              HeifWithThumbnail(Filled({640, 480}, Qt::blue), Filled({160, 120}, Qt::green)));
    PictureReader header(path);
    QCOMPARE(header.ownSize(), QSize(640, 480));

    const LoadResult tile = PictureReader(path).read({80, 60});
    QVERIFY2(tile.ok(), qPrintable(tile.error));
    QCOMPARE(tile.picture.image().size(), QSize(80, 60));
    QVERIFY(IsGreen(tile.picture.image().pixel(40, 30)));

    // Larger than the thumbnail: the picture itself.
    const LoadResult larger = PictureReader(path).read({320, 240});
    QVERIFY2(larger.ok(), qPrintable(larger.error));
    QCOMPARE(larger.picture.image().size(), QSize(320, 240));
    QVERIFY(IsBlue(larger.picture.image().pixel(160, 120)));
}

// A preview of another colour than the raw data shows which one was used.
void TestPhotoFormats::rawPreviewServesTiles()
{
    const QString path = write("camera.dng", photofixtures::TinyDng(Filled({320, 240}, Qt::blue), 1,
                                                                    Filled({160, 120}, Qt::green)));
    QCOMPARE(PictureReader(path).ownSize(), QSize(320, 240));

    const LoadResult tile = PictureReader(path).read({80, 60});
    QVERIFY2(tile.ok(), qPrintable(tile.error));
    QCOMPARE(tile.picture.image().size(), QSize(80, 60));
    QVERIFY(IsGreen(tile.picture.image().pixel(40, 30)));

    // Larger than the preview, and more than half the picture: developed in full.
    const LoadResult zoomed = PictureReader(path).read({200, 150});
    QVERIFY2(zoomed.ok(), qPrintable(zoomed.error));
    QCOMPARE(zoomed.picture.image().size(), QSize(200, 150));
    QVERIFY(IsBlue(zoomed.picture.image().pixel(100, 75)));

    const LoadResult own = LoadPicture(path);
    QVERIFY2(own.ok(), qPrintable(own.error));
    QCOMPARE(own.picture.image().size(), QSize(320, 240));
    QVERIFY(IsBlue(own.picture.image().pixel(160, 120)));
}

void TestPhotoFormats::failsCleanly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    const QImage picture = Marked({64, 48});
    const QList<std::pair<QString, QByteArray>> files = {
        {"heic", HeifEnc(picture)},
        {"avif", AvifEnc(picture)},
        {"jxl", Cjxl(picture)},
        {"dng", photofixtures::TinyDng(picture, 1)},
    };
    for (const auto& [suffix, bytes] : files) {
        const QString name = QStringLiteral("damaged.") + suffix;
        QTest::addRow("%s header only", qPrintable(suffix)) << name << bytes.first(24);
        QTest::addRow("%s truncated", qPrintable(suffix)) << name << bytes.first(bytes.size() / 3);
        QByteArray corrupt = bytes;
        for (qsizetype i = 16; i < corrupt.size(); ++i)
            corrupt[i] = char(i * 7);
        QTest::addRow("%s corrupt", qPrintable(suffix)) << name << corrupt;
    }
    // A raw file whose header claims more than the file holds.
    QByteArray huge = photofixtures::TinyDng(picture, 1);
    qToLittleEndian<qint32>(60000, huge.data() + 8 + 2 + 12 + 8);
    qToLittleEndian<qint32>(60000, huge.data() + 8 + 2 + 24 + 8);
    QTest::newRow("dng claiming 60000 x 60000") << "huge.dng" << huge;
    // The last scan's header broken (entropy-coded data never holds its
    // marker): libjpeg gives up after the profile has been read.
    QByteArray scans = photofixtures::CmykJpeg(
        picture, photofixtures::CmykProfile(QColorSpace::ProPhotoRgb), true);
    scans[scans.lastIndexOf("\xFF\xDA") + 4] = char(9); // more components than there are
    QTest::newRow("cmyk jpeg with a broken scan") << "scans.jpg" << scans;
}

void TestPhotoFormats::failsCleanly()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const LoadResult result = LoadPicture(write(name, bytes));
    QVERIFY(!result.ok());
    QVERIFY(result.picture.image().isNull());
    QVERIFY(!result.error.isEmpty());
}

QTEST_MAIN(TestPhotoFormats)
#include "test_photo_formats.moc"
