// Colour profiles: a picture whose profile is not sRGB is shown converted to
// sRGB, whatever format carries the profile; one without a profile is shown
// as stored; the clipboard gets the picture with its own profile.

#include "formats/colour/colour_profile.h"
#include "formats/colour/profile_bounds.h"
#include "icc_writer.h"
#include "photo_fixtures.h"
#include "platform/desktop/clipboard.h"
#include "platform/pictures/picture_loader.h"
#include "test_files.h"

#include <QBuffer>
#include <QClipboard>
#include <QColorSpace>
#include <QColorTransform>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

using platform::PictureReader;

namespace {

// A colour well inside the wide spaces, far from what it is in sRGB.
const QColor Stored(60, 170, 90);

QColorSpace Bt2020()
{
    return QColorSpace(QPointF(0.3127, 0.3290), QPointF(0.708, 0.292), QPointF(0.170, 0.797),
                       QPointF(0.131, 0.046), QColorSpace::TransferFunction::SRgb);
}

QImage Picture(const QColorSpace& space)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Stored);
    if (space.isValid())
        image.setColorSpace(space);
    return image;
}

// Pixels in the space the H.273 primaries name, with sRGB's transfer curve.
QByteArray NclxAvif(int primaries)
{
    photofixtures::HeifOptions options;
    options.primaries = primaries;
    options.avif = true;
    return photofixtures::HeifEncoded(Picture(QColorSpace()), options);
}

// ProPhoto RGB as a floating-point pipeline: a power curve for each
// channel, then the matrix to XYZ.
QByteArray PipelineProPhoto(const QList<QByteArray>& more = {})
{
    const QByteArray curve = iccwriter::PowerCurve(1.8f);
    const QList<float> toXyz{0.7977f, 0.1352f, 0.0313f, 0.2880f, 0.7119f,
                             0.0001f, 0.0f,    0.0f,    0.8249f};
    return iccwriter::PipelineProfile(
        "RGB ", QList<QByteArray>{iccwriter::CurveSetElement({curve, curve, curve}),
                                  iccwriter::MatrixElement(3, 3, toXyz)} +
                    more);
}

QByteArray Saved(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, 95))
        qFatal("cannot encode %s", format);
    return bytes;
}

int Distance(QRgb a, QRgb b)
{
    return qMax(qAbs(qRed(a) - qRed(b)),
                qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
}

} // namespace

class TestColourProfiles : public QObject
{
    Q_OBJECT

private slots:
    void shownInSrgb_data();
    void shownInSrgb();
    void lookupTablesAreBeyondQt();
    void threeBytePicturesConvertLikeFourBytePictures();
    void boundsOfAProfile_data();
    void boundsOfAProfile();
    void profileBombsShowUnconverted_data();
    void profileBombsShowUnconverted();
    void clipboardKeepsTheProfile();

private:
    QString write(const QString& name, const QByteArray& bytes);

    QTemporaryDir m_dir;
};

QString TestColourProfiles::write(const QString& name, const QByteArray& bytes)
{
    return testfiles::WriteFile(m_dir.filePath(name), bytes);
}

void TestColourProfiles::shownInSrgb_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QColorSpace>("space"); // the space the stored colour is in

    const QColorSpace proPhoto(QColorSpace::ProPhotoRgb);
    const QImage wide = Picture(proPhoto);
    for (const char* format : {"jpg", "png", "tiff", "webp"})
        QTest::addRow("%s with an ICC profile", format)
            << QStringLiteral("wide.%1").arg(format) << Saved(wide, format) << proPhoto;
    QTest::newRow("heic with an ICC profile")
        << "wide.heic"
        << photofixtures::Encoded("heif-enc", {"-q", "95"}, wide, QStringLiteral("heic"))
        << proPhoto;
    QTest::newRow("avif with an ICC profile")
        << "wide.avif"
        << photofixtures::Encoded("heif-enc", {"-A", "-q", "95"}, wide, QStringLiteral("avif"))
        << proPhoto;
    QTest::newRow("lossless jxl with an ICC profile")
        << "wide.jxl" << photofixtures::Encoded("cjxl", {"-d", "0"}, wide, QStringLiteral("jxl"))
        << proPhoto;
    QTest::newRow("lossy jxl with an ICC profile")
        << "lossy.jxl" << photofixtures::Encoded("cjxl", {"-d", "0.5"}, wide, QStringLiteral("jxl"))
        << proPhoto;
    // Profiles of lookup tables, which Qt cannot apply, in the formats Qt's
    // readers read (JPEG's spread over several segments).
    const QByteArray table = photofixtures::LookupTableProfile(proPhoto);
    for (const char* format : {"jpg", "png", "tiff", "webp"})
        QTest::addRow("%s with a lookup-table profile", format)
            << QStringLiteral("table.%1").arg(format)
            << photofixtures::WithProfile(wide, format, table) << proPhoto;
    QTest::newRow("png with a floating-point pipeline profile")
        << "pipeline.png" << photofixtures::WithProfile(wide, "png", PipelineProPhoto())
        << proPhoto;
    QTest::newRow("cmyk jpg with a printer's profile")
        << "print.jpg"
        << photofixtures::CmykJpeg(Picture(QColorSpace()), photofixtures::CmykProfile(proPhoto))
        << proPhoto;
    QTest::newRow("avif with BT.2020 nclx") << "bt2020.avif" << NclxAvif(9) << Bt2020();
    QTest::newRow("png without a profile")
        << "plain.png" << Saved(Picture(QColorSpace()), "png") << QColorSpace(QColorSpace::SRgb);
}

void TestColourProfiles::shownInSrgb()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QColorSpace, space);
    const QRgb expected = space.transformationToColorSpace(QColorSpace::SRgb).map(Stored.rgb());
    if (space != QColorSpace(QColorSpace::SRgb))
        QVERIFY(Distance(expected, Stored.rgb()) > 30); // the conversion shows

    // At the size of a tile, as the preview decodes it.
    const platform::LoadResult tile = PictureReader(write(name, bytes)).read({16, 12});
    QVERIFY2(tile.ok(), qPrintable(tile.error));
    const QRgb shown = tile.picture.image().pixel(8, 6);
    QVERIFY2(Distance(shown, expected) <= 8,
             qPrintable(QStringLiteral("shown %1, expected %2")
                            .arg(QColor(shown).name(), QColor(expected).name())));
}

// Else the lookup-table rows above would pass through Qt alone.
void TestColourProfiles::lookupTablesAreBeyondQt()
{
    const QByteArray table = photofixtures::LookupTableProfile(QColorSpace::ProPhotoRgb);
    QVERIFY(!QColorSpace::fromIccProfile(table).isValid());
    QVERIFY(table.size() > 65519); // more than one JPEG segment
}

// Pictures of three bytes a pixel (HEIF's, a raw file's) are converted in
// bands of rows: the colours are those of converting the picture whole, in
// every band and in the last, shorter one.
void TestColourProfiles::threeBytePicturesConvertLikeFourBytePictures()
{
    QImage picture(37, 150, QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 7, y, (x * y) % 256));
    picture.setColorSpace(QColorSpace::AdobeRgb);
    const QImage whole =
        picture.convertToFormat(QImage::Format_RGB32).convertedToColorSpace(QColorSpace::SRgb);

    platform::colour::ConvertToSrgb(picture);
    QCOMPARE(picture.colorSpace(), QColorSpace(QColorSpace::SRgb));
    QCOMPARE(picture.convertToFormat(QImage::Format_RGB32), whole);
}

void TestColourProfiles::boundsOfAProfile_data()
{
    using platform::colour::MaxCurveSegments;
    using platform::colour::MaxPipelineElements;
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<bool>("accepted");

    const QList<float> identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
    const QByteArray step = iccwriter::MatrixElement(3, 3, identity);
    const QByteArray sound = PipelineProPhoto();
    QTest::newRow("a floating-point pipeline") << sound << true;
    QTest::newRow("as many elements as allowed")
        << PipelineProPhoto(QList<QByteArray>(MaxPipelineElements - 2, step)) << true;
    QTest::newRow("one element more")
        << PipelineProPhoto(QList<QByteArray>(MaxPipelineElements - 1, step)) << false;
    QTest::newRow("one element named twice") << iccwriter::SharedElementBomb("RGB ", 2) << false;
    QTest::newRow("as many segments as allowed")
        << iccwriter::ManySegmentsBomb(MaxCurveSegments) << true;
    QTest::newRow("one segment more") << iccwriter::ManySegmentsBomb(MaxCurveSegments + 1) << false;
    QTest::newRow("a table of five inputs") << iccwriter::WideTableBomb(5) << true;
    QTest::newRow("a table of seven inputs") << iccwriter::WideTableBomb(7) << false;
    QTest::newRow("a lookup table of 2.4 MB") << iccwriter::LookupTableProfile("CMYK", 25) << false;
    QTest::newRow("a lookup-table profile")
        << photofixtures::LookupTableProfile(QColorSpace::ProPhotoRgb) << true;
    QTest::newRow("cut short") << sound.first(sound.size() - 4) << false;
    QTest::newRow("no more than a header") << sound.first(128) << false;
    QByteArray tagPastEnd = sound;
    qToBigEndian(quint32(sound.size()), tagPastEnd.data() + 128 + 4 + 4); // the first tag's offset
    QTest::newRow("a tag past the end") << tagPastEnd << false;
}

// The bounds refuse what is built to stall, and no more.
void TestColourProfiles::boundsOfAProfile()
{
    QFETCH(QByteArray, profile);
    QFETCH(bool, accepted);
    QCOMPARE(platform::colour::IsWithinBounds(profile), accepted);
}

void TestColourProfiles::profileBombsShowUnconverted_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    const QImage picture = Picture(QColorSpace());
    QTest::newRow("png, many elements")
        << "shared.png"
        << photofixtures::WithProfile(picture, "png",
                                      iccwriter::SharedElementBomb("RGB ", 1 << 16));
    QTest::newRow("jpg, many elements")
        << "shared.jpg"
        << photofixtures::WithProfile(picture, "jpg",
                                      iccwriter::SharedElementBomb("RGB ", 1 << 16));
    QTest::newRow("cmyk jpg, many elements")
        << "shared-cmyk.jpg"
        << photofixtures::CmykJpeg(picture, iccwriter::SharedElementBomb("CMYK", 1 << 16));
    QTest::newRow("png, curves of many segments")
        << "segments.png"
        << photofixtures::WithProfile(picture, "png", iccwriter::ManySegmentsBomb(20000));
    QTest::newRow("png, a table of fifteen inputs")
        << "wide.png" << photofixtures::WithProfile(picture, "png", iccwriter::WideTableBomb(15));
}

// A profile that would stall the transform is left out, as one that cannot
// be read: the picture shows as stored.
void TestColourProfiles::profileBombsShowUnconverted()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const platform::LoadResult loaded = PictureReader(write(name, bytes)).read({16, 12});
    QVERIFY2(loaded.ok(), qPrintable(loaded.error));
    const QRgb shown = loaded.picture.image().pixel(8, 6);
    QVERIFY2(Distance(shown, Stored.rgb()) <= 8, qPrintable(QColor(shown).name()));
}

// Another program reads the clipboard's PNG; its iCCP chunk tells it the colours.
void TestColourProfiles::clipboardKeepsTheProfile()
{
    const QColorSpace proPhoto(QColorSpace::ProPhotoRgb);
    const QString path = write("clip.jpg", Saved(Picture(proPhoto), "jpg"));
    const platform::LoadResult loaded = platform::LoadPicture(path, platform::Colours::AsStored);
    QVERIFY2(loaded.ok(), qPrintable(loaded.error));
    QCOMPARE(loaded.picture.image().size(), QSize(64, 48));

    platform::PutPictureOnClipboard(loaded.picture.image());
    const QByteArray png = QGuiApplication::clipboard()->mimeData()->data("image/png");
    QVERIFY(png.contains("iCCP"));
    const QImage pasted = QImage::fromData(png, "PNG");
    QCOMPARE(pasted.colorSpace(), proPhoto);
    QVERIFY(Distance(pasted.pixel(32, 24), Stored.rgb()) <= 8);
}

QTEST_MAIN(TestColourProfiles)
#include "test_colour_profiles.moc"
