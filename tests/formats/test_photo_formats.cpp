// The photo formats read by the program's own plug-ins: HEIC, AVIF, JPEG XL,
// camera raw and JPEG. Each at its own size and orientation, decoded smaller from
// what the file offers for that, and failing cleanly when damaged.

#include "formats/area_shrinker.h"
#include "formats/piece_shrinker.h"
#include "heif_boxes.h"
#include "photo_fixtures.h"
#include "picture_bytes.h"
#include "platform/pictures/picture_loader.h"
#include "test_files.h"
#include "test_pictures.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using heifboxes::HeifBuilder;
using photofixtures::Marked;
using platform::LoadPicture;
using platform::LoadResult;
using platform::PictureReader;

namespace {

// The picture, of a format the area shrinker takes, shrunk to size in one go.
QImage AreaShrunk(const QImage& picture, QSize size)
{
    QImage target(size, picture.format());
    platform::codec::AreaShrinker shrinker(picture.size(), target);
    shrinker.addRows(picture.constBits(), picture.bytesPerLine(), picture.height());
    target.setColorSpace(picture.colorSpace());
    return target;
}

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

QByteArray Jxl(const QImage& picture, int orientation, int layers = 1)
{
    return photofixtures::JxlEncoded(picture, {orientation, layers});
}

// The picture as the only item of a file put together box by box, with
// these properties before and after its coding configuration.
QByteArray Boxed(const QByteArray& encoded, const QList<QByteArray>& before,
                 const QList<QByteArray>& after = {}, const QByteArray& brand = "heic")
{
    HeifBuilder file;
    const quint32 id = file.add(heifboxes::CodedPicture(encoded), before, after);
    return file.bytes(id, brand, {brand, "mif1"});
}

// A grid of 2 x 2 copies of tile, of this size, whose own size box claims claimed.
QByteArray LyingGrid(const QImage& tile, QSize claimed, QSize size = {})
{
    return heifboxes::Grid(heifboxes::CodedPicture(HeifEnc(tile)), {2, 2},
                           size.isValid() ? size : tile.size() * 2, claimed);
}

// A picture whose every pixel differs from its neighbours', so that a tile
// put in the wrong place or off by a pixel shows.
QImage Gradient(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(
                x, y,
                qRgb(x * 255 / size.width(), y * 255 / size.height(), (x * 7 + y * 13) % 256));
    return image;
}

// The picture cut into tiles of this size, in rows, each coded on its own.
QList<heifboxes::Coded> CodedTiles(const QImage& picture, QSize tile, bool avif = false)
{
    photofixtures::HeifOptions options;
    options.avif = avif;
    QList<heifboxes::Coded> tiles;
    for (int y = 0; y < picture.height(); y += tile.height())
        for (int x = 0; x < picture.width(); x += tile.width())
            tiles.append(heifboxes::CodedPicture(
                photofixtures::HeifEncoded(picture.copy(QRect(QPoint(x, y), tile)), options)));
    return tiles;
}

QImage WithoutColourSpace(QImage image)
{
    image = std::move(image).convertToFormat(QImage::Format_RGB32);
    image.setColorSpace(QColorSpace());
    return image;
}

// A blue picture of 640 x 480 with a green thumbnail of 160 x 120, each with
// its own properties; the thumbnail's coded bytes cut short when damaged.
QByteArray WithThumbnail(const QList<QByteArray>& pictureProperties,
                         const QList<QByteArray>& thumbnailProperties, bool damaged = false)
{
    heifboxes::Coded small = heifboxes::CodedPicture(HeifEnc(Filled({160, 120}, Qt::green)));
    if (damaged)
        small.data.truncate(small.data.size() / 4);
    return heifboxes::WithThumbnail(heifboxes::CodedPicture(HeifEnc(Filled({640, 480}, Qt::blue))),
                                    pictureProperties, small, thumbnailProperties);
}

// A 16-bit grey TIFF of two stripes, 51 and 204, as a film scanner or a
// monochrome camera writes one.
QByteArray GreyStripes(const QByteArray& make)
{
    QImage stripes(16, 8, QImage::Format_Grayscale16);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            reinterpret_cast<quint16*>(stripes.scanLine(y))[x] = x % 2 ? 204 * 257 : 51 * 257;
    return photofixtures::GreyTiff(stripes, make);
}

} // namespace

class TestPhotoFormats : public QObject
{
    Q_OBJECT

private slots:
    void loadsAtOwnSizeAndOrientation_data();
    void loadsAtOwnSizeAndOrientation();
    void heifThumbnailServesSmallerSizes();
    void heifThumbnailOnlyWhenItShowsThePicture_data();
    void heifThumbnailOnlyWhenItShowsThePicture();
    void heifGridShowsLibheifsPixels_data();
    void heifGridShowsLibheifsPixels();
    void jxlPremultipliedAlphaKeepsItsColours();
    void limitedRangeGreyShowsFullRange();
    void jpegShowsQtsPixels_data();
    void jpegShowsQtsPixels();
    void jpegFillsTheImageItIsGiven();
    void areaShrinkerAverages_data();
    void areaShrinkerAverages();
    void plainTiffIsNoRaw_data();
    void plainTiffIsNoRaw();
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
    // Rows of three bytes a pixel, as a smaller picture is decoded, end
    // between the words Qt aligns its rows to.
    QTest::newRow("jxl of odd width")
        << "odd.jxl" << Cjxl(Marked({81, 41})) << QSize(81, 41) << QPoint(0, 0);
    QTest::newRow("jxl turned right") << "right.jxl" << Jxl(marked, 6) << tall << QPoint(39, 0);
    QTest::newRow("jxl upside down") << "down.jxl" << Jxl(marked, 3) << wide << QPoint(79, 39);
    QTest::newRow("jxl of three layers")
        << "layers.jxl" << Jxl(marked, 1, 3) << wide << QPoint(0, 0);
    QTest::newRow("dng behind a colour filter")
        << "mosaic.dng" << photofixtures::TinyDng(marked, 1, {}, true) << wide << QPoint(0, 0);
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
    // Turned, mirrored and cropped by properties in any order: the size
    // told before decoding is the size delivered.
    using namespace heifboxes;
    const QByteArray heic = HeifEnc(marked);
    const QByteArray avif = AvifEnc(marked);
    QTest::newRow("heic turned left, before its size")
        << "irot.heic" << Boxed(heic, {Irot(1), Ispe(wide)}) << tall << QPoint(0, 79);
    QTest::newRow("avif turned right, before its size")
        << "irot.avif" << Boxed(avif, {Irot(3), Ispe(wide)}, {}, "avif") << tall << QPoint(39, 0);
    QTest::newRow("heic turned right, after its size")
        << "irot-after.heic" << Boxed(heic, {Ispe(wide)}, {Irot(3)}) << tall << QPoint(39, 0);
    QTest::newRow("heic mirrored left to right")
        << "imir1.heic" << Boxed(heic, {Ispe(wide)}, {Imir(1)}) << wide << QPoint(79, 0);
    QTest::newRow("avif mirrored top to bottom")
        << "imir0.avif" << Boxed(avif, {Imir(0), Ispe(wide)}, {}, "avif") << wide << QPoint(0, 39);
    // The clean aperture keeps 60 x 30 from the top-left corner.
    const QSize cropped(60, 30);
    QTest::newRow("heic cropped") << "clap.heic"
                                  << Boxed(heic, {Ispe(wide)}, {Clap(cropped, {-10, -5})})
                                  << cropped << QPoint(0, 0);
    QTest::newRow("avif cropped, before its size")
        << "clap.avif" << Boxed(avif, {Clap(cropped, {-10, -5}), Ispe(wide)}, {}, "avif") << cropped
        << QPoint(0, 0);
    QTest::newRow("heic cropped, then turned left")
        << "clap-irot.heic" << Boxed(heic, {Ispe(wide)}, {Clap(cropped, {-10, -5}), Irot(1)})
        << cropped.transposed() << QPoint(0, 59);
    QTest::newRow("heic turned left, then cropped")
        << "irot-clap.heic" << Boxed(heic, {Ispe(wide)}, {Irot(1), Clap({30, 60}, {-5, 10})})
        << QSize(30, 60) << QPoint(0, 59);
    QTest::newRow("heic of brand mif2")
        << "mif2.heic" << Boxed(heic, {Ispe(wide)}, {}, "mif2") << wide << QPoint(0, 0);
    QTest::newRow("heic grid whose size box lies")
        << "grid.heic" << LyingGrid(Marked({40, 20}), {80, 10}) << wide << QPoint(0, 0);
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
    // The clipboard's copy, in the file's own colours, is the same picture.
    const LoadResult stored = PictureReader(path).read({}, platform::Colours::AsStored);
    QCOMPARE(stored.picture.image().size(), ownSize);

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
// A thumbnail is taken only when it shows the same part of the picture,
// turned and mirrored the same way, and when it decodes.
void TestPhotoFormats::heifThumbnailOnlyWhenItShowsThePicture_data()
{
    using namespace heifboxes;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("ownSize");
    QTest::addColumn<bool>("fromThumbnail");

    const QSize whole(640, 480);
    QTest::newRow("both plain") << WithThumbnail({}, {}) << whole << true;
    QTest::newRow("both mirrored") << WithThumbnail({Imir(1)}, {Imir(1)}) << whole << true;
    QTest::newRow("both turned") << WithThumbnail({Irot(1)}, {Irot(1)}) << whole.transposed()
                                 << true;
    QTest::newRow("picture mirrored, thumbnail not")
        << WithThumbnail({Imir(1)}, {}) << whole << false;
    QTest::newRow("picture turned, thumbnail not")
        << WithThumbnail({Irot(2)}, {}) << whole << false;
    // The crop keeps the proportions: only the part shown tells them apart.
    QTest::newRow("picture cropped, thumbnail whole")
        << WithThumbnail({Clap({320, 240}, {})}, {}) << QSize(320, 240) << false;
    QTest::newRow("both cropped alike")
        << WithThumbnail({Clap({320, 240}, {})}, {Clap({80, 60}, {})}) << QSize(320, 240) << true;
    QTest::newRow("thumbnail damaged") << WithThumbnail({}, {}, true) << whole << false;
}

void TestPhotoFormats::heifThumbnailOnlyWhenItShowsThePicture()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, ownSize);
    QFETCH(bool, fromThumbnail);
    const QString path = write("thumbnailed.heic", bytes);
    QCOMPARE(PictureReader(path).ownSize(), ownSize);
    const QSize tile = ownSize / 8;
    const LoadResult result = PictureReader(path).read(tile);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.picture.image().size(), tile);
    const QRgb centre = result.picture.image().pixel(tile.width() / 2, tile.height() / 2);
    QCOMPARE(IsGreen(centre), fromThumbnail);
    QCOMPARE(IsBlue(centre), !fromThumbnail);
}

// A grid is put together a tile at a time, yet shows exactly what libheif's
// own decode of the whole grid shows: the same pixels of every tile, each in
// its place; turned, mirrored and cropped the same. Tiles at the edges are
// cut off where the picture ends (libheif refuses such a grid when they
// reach far past it, so the whole grid cut is compared). At half size
// (pairs of pixels that turn and mirror alike), the same picture shrunk.
void TestPhotoFormats::heifGridShowsLibheifsPixels_data()
{
    using namespace heifboxes;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("expected");

    // 3 x 2 tiles of 64 x 48 make 192 x 96.
    const QList<Coded> tiles = CodedTiles(Gradient({192, 96}), {64, 48});
    const QSize whole(192, 96);
    const QImage libheif = photofixtures::LibheifDecoded(GridOf(tiles, 3, whole));
    QTest::newRow("heic of whole tiles") << GridOf(tiles, 3, whole) << libheif;
    QTest::newRow("heic, edge tiles cut off")
        << GridOf(tiles, 3, {180, 80}) << libheif.copy(0, 0, 180, 80);
    for (const auto& [name, properties] :
         {std::pair{"heic turned left and mirrored", QList<QByteArray>{Irot(1), Imir(1)}},
          std::pair{"heic upside down", QList<QByteArray>{Irot(2)}},
          std::pair{"heic cropped", QList<QByteArray>{Clap({120, 60}, {-10, -4})}}}) {
        const QByteArray grid = GridOf(tiles, 3, whole, properties);
        QTest::newRow(name) << grid << photofixtures::LibheifDecoded(grid);
    }
    const QList<Coded> column = {tiles[0], tiles[3]};
    QTest::newRow("heic of one column, cut off")
        << GridOf(column, 1, {60, 90})
        << photofixtures::LibheifDecoded(GridOf(column, 1, {64, 96})).copy(0, 0, 60, 90);
    const QList<Coded> av1 = CodedTiles(Gradient({128, 96}), {64, 48}, true);
    QTest::newRow("avif, edge tiles cut off")
        << GridOf(av1, 2, {120, 80})
        << photofixtures::LibheifDecoded(GridOf(av1, 2, {128, 96})).copy(0, 0, 120, 80);
}

void TestPhotoFormats::heifGridShowsLibheifsPixels()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, expected);
    const QString path = write("grid.heic", bytes);
    const QImage libheif = WithoutColourSpace(expected);

    const LoadResult own = PictureReader(path).read({}, platform::Colours::AsStored);
    QVERIFY2(own.ok(), qPrintable(own.error));
    QCOMPARE(WithoutColourSpace(own.picture.image()), libheif);

    const QSize half = libheif.size() / 2;
    const LoadResult small = PictureReader(path).read(half, platform::Colours::AsStored);
    QVERIFY2(small.ok(), qPrintable(small.error));
    QCOMPARE(WithoutColourSpace(small.picture.image()),
             WithoutColourSpace(platform::codec::Shrunk(libheif, libheif.rect(), half)));
}

// Colours stored multiplied by their alpha show as bright as they were.
void TestPhotoFormats::jxlPremultipliedAlphaKeepsItsColours()
{
    QImage half(32, 16, QImage::Format_ARGB32);
    half.fill(qRgba(255, 0, 0, 128));
    const QString path =
        write("premultiplied.jxl",
              photofixtures::Encoded(QStringLiteral("cjxl"), {"-d", "0", "--premultiply=1"}, half,
                                     QStringLiteral("jxl")));
    for (const QSize size : {QSize(), QSize(16, 8)}) {
        const LoadResult result = PictureReader(path).read(size);
        QVERIFY2(result.ok(), qPrintable(result.error));
        const QImage image = result.picture.image().convertToFormat(QImage::Format_ARGB32);
        const QRgb pixel = image.pixel(image.width() / 2, image.height() / 2);
        QVERIFY2(qRed(pixel) >= 250 && qAbs(qAlpha(pixel) - 128) <= 2,
                 qPrintable(QString::number(pixel, 16)));
    }
}

// A luma-only AVIF stored in limited range shows black and white, not two
// greys.
void TestPhotoFormats::limitedRangeGreyShowsFullRange()
{
    QImage stripes(32, 16, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x)
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, x < 16 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    photofixtures::HeifOptions options;
    options.avif = true;
    options.limitedGrey = true;
    const LoadResult result =
        LoadPicture(write("grey.avif", photofixtures::HeifEncoded(stripes, options)));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY(qGray(result.picture.image().pixel(4, 8)) <= 3);
    QVERIFY(qGray(result.picture.image().pixel(28, 8)) >= 252);
}

// The same libjpeg decodes as Qt's reader would, with the same settings:
// every way of coding a JPEG shows exactly Qt's pixels, turned as the file
// says. Decoded smaller, it stays close to the whole picture scaled down.
void TestPhotoFormats::jpegShowsQtsPixels_data()
{
    using photofixtures::Jpeg;
    QTest::addColumn<QByteArray>("bytes");
    // Odd sizes leave blocks and groups of blocks part-filled at the edges.
    const QImage picture = Gradient({67, 45});
    QTest::newRow("4:2:0") << Jpeg(picture);
    QTest::newRow("4:2:2") << Jpeg(picture, {.lumaSampling = {2, 1}});
    QTest::newRow("4:4:4") << Jpeg(picture, {.lumaSampling = {1, 1}});
    QTest::newRow("red, green and blue") << Jpeg(picture, {.lumaSampling = {1, 1}, .rgb = true});
    QTest::newRow("grey") << Jpeg(picture, {.grey = true});
    QTest::newRow("progressive") << Jpeg(picture, {.progressive = true});
    QTest::newRow("arithmetic coding") << Jpeg(picture, {.arithmetic = true});
    QTest::newRow("restart markers") << Jpeg(picture, {.restartRows = 1});
    for (const int orientation : {2, 4, 5, 6, 7, 8})
        QTest::addRow("exif orientation %d", orientation)
            << picturebytes::WithExifOrientation(Jpeg(picture), orientation);
    // What is missing is grey, as libjpeg fills it for both.
    const QImage larger = Gradient({300, 200});
    const QByteArray baseline = Jpeg(larger);
    const QByteArray progressive = Jpeg(larger, {.progressive = true});
    QTest::newRow("cut off") << baseline.first(baseline.size() / 2);
    QTest::newRow("progressive, cut off") << progressive.first(progressive.size() / 2);
}

void TestPhotoFormats::jpegShowsQtsPixels()
{
    QFETCH(QByteArray, bytes);
    const QString file = write("picture.jpg", bytes);
    QImageReader qt(file, "jpeg");
    qt.setAutoTransform(true);
    const QImage expected = qt.read();
    QVERIFY2(!expected.isNull(), qPrintable(qt.errorString()));
    const LoadResult own = LoadPicture(file);
    QVERIFY2(own.ok(), qPrintable(own.error));
    QCOMPARE(own.picture.image(), expected);

    // Above half its size the whole picture is decoded and its rows shrunk
    // as they come, then turned as the picture is: the picture shrunk.
    const QSize twoThirds = expected.size() * 2 / 3;
    const LoadResult shrunk = PictureReader(file).read(twoThirds);
    QVERIFY(shrunk.ok());
    const QImage reference =
        platform::codec::AreaShrinker::CanShrink(expected.format())
            ? AreaShrunk(expected, twoThirds)
            : expected.scaled(twoThirds, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QCOMPARE(shrunk.picture.image().size(), twoThirds);
    QCOMPARE(shrunk.picture.image().format(), reference.format());
    QVERIFY(testpictures::LargestDifference(shrunk.picture.image(), reference) <= 1);

    const QSize small = expected.size() / 3;
    const LoadResult smaller = PictureReader(file).read(small);
    QVERIFY(smaller.ok());
    const QImage scaled = expected.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    const QImage decoded = smaller.picture.image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(decoded.size(), small);
    // Within a few levels on average: the noise of the picture's blue is
    // averaged over other pixels by a reduced decode than by scaling.
    qint64 difference = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            difference += qAbs(qRed(decoded.pixel(x, y)) - qRed(scaled.pixel(x, y))) +
                          qAbs(qGreen(decoded.pixel(x, y)) - qGreen(scaled.pixel(x, y)));
    const qint64 values = qint64(small.width()) * small.height() * 2;
    QVERIFY2(difference <= values * 8, qPrintable(QString::number(difference)));
}

// The slide show hands its decoder the memory of a picture it no longer
// shows; all of it is written, none of the old picture stays.
void TestPhotoFormats::jpegFillsTheImageItIsGiven()
{
    const QString file = write("given.jpg", photofixtures::Jpeg(Gradient({67, 45})));
    QImage given(67, 45, QImage::Format_RGB32);
    given.fill(Qt::magenta);
    const uchar* const memory = given.constBits();
    QImageReader reader(file, "ownjpeg");
    QVERIFY(reader.read(&given));
    QCOMPARE(given.constBits(), memory);
    QCOMPARE(given, LoadPicture(file).picture.image());
}

void TestPhotoFormats::areaShrinkerAverages_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    QTest::newRow("a third") << QSize(300, 120) << QSize(100, 40);
    QTest::newRow("uneven, odd width") << QSize(257, 131) << QSize(71, 53);
    QTest::newRow("a little smaller") << QSize(103, 61) << QSize(100, 60);
    QTest::newRow("own size") << QSize(31, 17) << QSize(31, 17);
    QTest::newRow("one pixel") << QSize(97, 61) << QSize(1, 1);
    QTest::newRow("a column") << QSize(1, 200) << QSize(1, 7);
    QTest::newRow("far smaller") << QSize(2000, 90) << QSize(9, 2);
    QTest::newRow("a row of a hundredth") << QSize(16000, 1) << QSize(100, 1);
    QTest::newRow("a column of a hundredth") << QSize(1, 16000) << QSize(1, 100);
    QTest::newRow("a hundred and twenty times smaller") << QSize(2400, 480) << QSize(20, 4);
}

// Each pixel is the average of the area it covers, up to far smaller sizes:
// within a level (rounded) of the exact average, worked out here in doubles
// over noise, where rounding errors show most.
void TestPhotoFormats::areaShrinkerAverages()
{
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    QImage noise(source, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator random(7);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const int alpha = int(random.bounded(256));
            noise.setPixel(x, y,
                           qRgba(int(random.bounded(alpha + 1)), int(random.bounded(alpha + 1)),
                                 int(random.bounded(alpha + 1)), alpha));
        }
    const QImage shrunk = AreaShrunk(noise, target);
    QCOMPARE(shrunk.size(), target);
    QCOMPARE(shrunk.format(), noise.format());
    // Target pixel (x, y) covers source [x * sw / tw, (x + 1) * sw / tw) across, likewise down.
    const auto overlap = [](int sourcePixel, int targetPixel, int sourceLength, int targetLength) {
        const double step = double(sourceLength) / targetLength;
        return std::max(0.0, std::min(sourcePixel + 1.0, (targetPixel + 1) * step) -
                                 std::max(double(sourcePixel), targetPixel * step));
    };
    int worst = 0;
    for (int ty = 0; ty < target.height(); ++ty)
        for (int tx = 0; tx < target.width(); ++tx) {
            double sums[4] = {};
            double area = 0;
            for (int sy = 0; sy < source.height(); ++sy) {
                const double down = overlap(sy, ty, source.height(), target.height());
                for (int sx = 0; down > 0 && sx < source.width(); ++sx) {
                    const double part = down * overlap(sx, tx, source.width(), target.width());
                    const QRgb pixel = noise.pixel(sx, sy);
                    const int channels[4] = {qRed(pixel), qGreen(pixel), qBlue(pixel),
                                             qAlpha(pixel)};
                    for (int c = 0; c < 4; ++c)
                        sums[c] += part * channels[c];
                    area += part;
                }
            }
            const QRgb pixel = shrunk.pixel(tx, ty);
            const int channels[4] = {qRed(pixel), qGreen(pixel), qBlue(pixel), qAlpha(pixel)};
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, int(std::lround(std::abs(channels[c] - sums[c] / area))));
        }
    QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
}

// A plain TIFF from a camera maker's scanner or monochrome camera is shown
// as stored, not developed as raw data.
void TestPhotoFormats::plainTiffIsNoRaw_data()
{
    QTest::addColumn<QByteArray>("make");
    for (const char* make :
         {"NIKON CORPORATION", "Canon", "EASTMAN KODAK COMPANY", "Phase One", "Leaf"})
        QTest::newRow(make) << QByteArray(make);
}

void TestPhotoFormats::plainTiffIsNoRaw()
{
    QFETCH(QByteArray, make);
    const LoadResult result = LoadPicture(write("scan.tif", GreyStripes(make)));
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QImage& image = result.picture.image();
    QCOMPARE(image.size(), QSize(16, 8));
    QCOMPARE(qGray(image.pixel(2, 4)), 51);
    QCOMPARE(qGray(image.pixel(3, 4)), 204);
}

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
    QTest::newRow("jxl of 1000 layers") << "layers.jxl" << Jxl(Marked({16, 16}), 1, 1000);
    // A grid that names more pixels than the reader takes.
    QTest::newRow("heic grid beyond the limit")
        << "grid.heic" << LyingGrid(Marked({64, 64}), {64, 64}, {20000, 20000});
    // A grid's tiles are all of one size, and each must decode: none is
    // shown in part.
    const heifboxes::Coded tile = CodedTiles(Gradient({64, 48}), {64, 48}).first();
    const heifboxes::Coded wide = CodedTiles(Gradient({128, 48}), {128, 48}).first();
    QTest::newRow("heic grid of tiles of two sizes")
        << "sizes.heic" << heifboxes::GridOf({tile, wide}, 2, {96, 48});
    heifboxes::Coded damaged = tile;
    damaged.data.truncate(8);
    QTest::newRow("heic grid with a damaged tile")
        << "damaged.heic" << heifboxes::GridOf({tile, damaged, tile, tile}, 2, {128, 96});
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
