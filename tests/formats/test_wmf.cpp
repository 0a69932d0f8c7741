// The metafile reader: drawing through QImageReader at the own or a scaled
// size, giving up endless painting, and refusing malformed files.

#include "platform/pictures/picture_loader.h"
#include "formats/wmf/wmf_parser.h"
#include "formats/wmf/wmf_renderer.h"
#include "test_files.h"
#include "wmf_builder.h"

#include <QTemporaryDir>
#include <QtTest>

using platform::LoadPicture;

namespace {

// Expected colours in the 0xAARRGGBB form that QImage::pixel returns for Format_ARGB32, each
// opaque except Transparent.
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Green = 0xFF00FF00;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Transparent = 0x00000000;
// Style and mode numbers as the metafile records carry them; a null pen draws no outline, so
// filled shapes are checked by their fill alone.
constexpr int PenSolid = 0;
constexpr int PenNull = 5;
constexpr int BrushSolid = 0;
constexpr int BkTransparent = 1;

// A 100 x 100 unit drawing without a placeable header: its own size is its
// window extent, 100 x 100 pixels.
WmfBuilder Canvas()
{
    // The builder is returned by value, so each row chains its own records onto a fresh copy.
    WmfBuilder builder;
    builder.window({0, 0}, {100, 100});
    return builder;
}

using PixelChecks = QList<QPair<QPoint, QRgb>>;

// The paint budget of the endless-painting test, in whole pictures.
constexpr int kBudgetLayers = 20;

} // namespace

// Most tests write WmfBuilder bytes to a file and load them through LoadPicture or PictureReader;
// the endless-painting and malformed tests also call Parse and Render directly to see which step
// gives up and why.
class TestWmf : public QObject
{
    Q_OBJECT

private slots:
    void drawsAtOwnSize_data();
    void drawsAtOwnSize();
    void drawsText();
    void decodesScaled();
    void givesUpEndlessPainting_data();
    void givesUpEndlessPainting();
    void refusesMalformed_data();
    void refusesMalformed();

private:
    // The counter gives every file its own name in m_dir, so rows of one test never overwrite each
    // other's files.
    QString writeFile(const QByteArray& bytes);

    QTemporaryDir m_dir;
    int m_files = 0;
};

QString TestWmf::writeFile(const QByteArray& bytes)
{
    return testfiles::WriteFile(m_dir.filePath(QStringLiteral("picture%1.wmf").arg(++m_files)),
                                bytes);
}

void TestWmf::drawsAtOwnSize_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("ownSize");
    // Each check pairs a point with its expected colour; in the first row 1440 units are one inch
    // of 96 pixels, so the rectangle at 360, 240, 720 wide and 480 tall covers pixels 24 to 72
    // across and 16 to 48 down, putting (70, 46) inside it and (80, 56) outside.
    QTest::addColumn<PixelChecks>("pixels");

    // One inch of 1440 units is 96 pixels; the window maps onto the whole picture.
    QTest::newRow("filled rectangle, placeable header") << WmfBuilder()
                                                               .placeable({0, 0, 1440, 960}, 1440)
                                                               .window({0, 0}, {1440, 960})
                                                               .pen(PenNull, 0, Black)
                                                               .brush(BrushSolid, Red)
                                                               .rectangle({360, 240, 720, 480})
                                                               .bytes()
                                                        << QSize(96, 64)
                                                        << PixelChecks{{{48, 32}, Red},
                                                                       {{25, 17}, Red},
                                                                       {{70, 46}, Red},
                                                                       {{5, 5}, Transparent},
                                                                       {{80, 56}, Transparent}};
    // The circle fills the 100 x 100 box; (50, 3) lies just inside its top, while (4, 4) lies
    // about 65 pixels from the centre, outside the radius of 50.
    QTest::newRow("ellipse")
        << Canvas().pen(PenNull, 0, Black).brush(BrushSolid, Blue).ellipse({0, 0, 100, 100}).bytes()
        << QSize(100, 100)
        << PixelChecks{
               {{50, 50}, Blue}, {{50, 3}, Blue}, {{4, 4}, Transparent}, {{95, 95}, Transparent}};
    // A polyline is never filled, whatever brush is selected.
    QTest::newRow("polyline")
        << Canvas()
               .brush(BrushSolid, Red)
               .pen(PenSolid, 4, Green)
               .polyline({{QPoint(10, 10), QPoint(90, 10), QPoint(90, 90), QPoint(10, 10)}})
               .bytes()
        << QSize(100, 100)
        << PixelChecks{{{50, 10}, Green}, {{90, 50}, Green}, {{70, 40}, Transparent}};
    // From the radial through (100, 50) counter-clockwise to the one through
    // (50, 0): the top right quarter.
    QTest::newRow("pie") << Canvas()
                                .pen(PenNull, 0, Black)
                                .brush(BrushSolid, Green)
                                .record(WmfBuilder::Pie, {0, 50, 50, 100, 100, 100, 0, 0})
                                .bytes()
                         << QSize(100, 100)
                         << PixelChecks{{{75, 25}, Green},
                                        {{25, 25}, Transparent},
                                        {{75, 75}, Transparent}};
    // The y axis pointing up: the lower half of the units is the top of the picture.
    QTest::newRow("window turned upside down")
        << WmfBuilder()
               .window({0, 100}, {100, -100})
               .pen(PenNull, 0, Black)
               .brush(BrushSolid, Blue)
               .rectangle({0, 0, 100, 50})
               .bytes()
        << QSize(100, 100) << PixelChecks{{{50, 75}, Blue}, {{50, 25}, Transparent}};
    // A 2 x 2 bitmap stretched over 100 x 100 gives each source pixel a 50-pixel square, so a
    // point 10 pixels in from each corner sees one colour.
    QTest::newRow("embedded bitmap stretched")
        << Canvas().bitmap({0, 0, 100, 100}, {{Red, Green}, {Blue, Black}}).bytes()
        << QSize(100, 100)
        << PixelChecks{{{10, 10}, Red}, {{90, 10}, Green}, {{10, 90}, Blue}, {{90, 90}, Black}};
    // Source rows of a bitmap stored bottom row first count from its bottom.
    QTest::newRow("lower half of an embedded bitmap")
        << Canvas().bitmap({0, 0, 100, 100}, {{Red}, {Blue}}, {0, 0, 1, 1}).bytes()
        << QSize(100, 100) << PixelChecks{{{50, 10}, Blue}, {{50, 90}, Blue}};
    // The bitmap's colour table names palette entries 2 and 0.
    QTest::newRow("embedded bitmap in palette colours")
        << Canvas()
               .palette({Red, Green, Blue})
               .paletteBitmap({0, 0, 100, 100}, {2, 0}, {{0, 1}})
               .bytes()
        << QSize(100, 100) << PixelChecks{{{10, 50}, Blue}, {{90, 50}, Red}};
}

void TestWmf::drawsAtOwnSize()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, ownSize);
    QFETCH(PixelChecks, pixels);

    // Goes through the program's loader, not Parse, so the size and pixels are those the viewer
    // would show.
    const platform::LoadResult result = LoadPicture(writeFile(bytes));
    QVERIFY2(result.ok(), qPrintable(result.error));
    // The picture reports its own size apart from its image; both must equal the expected size at
    // full scale.
    QCOMPARE(result.picture.ownSize(), ownSize);
    // Converted so pixel() gives unpremultiplied ARGB that can be compared with the constants
    // whatever format the loader produced.
    const QImage image = result.picture.image().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), ownSize);
    // On a mismatch the message names the point and both colours as eight hex digits.
    for (const auto& [point, colour] : pixels)
        QVERIFY2(image.pixel(point) == colour,
                 qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")
                                .arg(point.x())
                                .arg(point.y())
                                .arg(image.pixel(point), 8, 16, QChar('0'))
                                .arg(colour, 8, 16, QChar('0'))));
}

void TestWmf::drawsText()
{
    // A transparent background mode and black text, so any opaque pixel that is not dark would
    // come from a painted background.
    const QByteArray bytes = Canvas()
                                 .record(WmfBuilder::SetBkMode, {BkTransparent})
                                 .record(WmfBuilder::SetTextColor, WmfBuilder::colourWords(Black))
                                 .font(-40)
                                 .textOut({10, 30}, "HH")
                                 .bytes();
    const platform::LoadResult result = LoadPicture(writeFile(bytes));
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QImage image = result.picture.image().convertToFormat(QImage::Format_ARGB32);

    // The letters hang below their anchor (top alignment) and stay right of it.
    QRect inked;
    // Counts opaque pixels lighter than gray 64, which black letters on a transparent background
    // never produce.
    int notTextColour = 0;
    // Scans every pixel; the union of pixels with alpha above 128 grows into the bounding box of
    // the ink.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) > 128) {
                inked |= QRect(x, y, 1, 1);
                notTextColour += qGray(pixel) > 64;
            }
        }
    }
    QVERIFY(!inked.isEmpty());
    QCOMPARE(notTextColour, 0); // no opaque background behind the letters
    // The text is anchored at (10, 30), so no ink may lie above or left of that point.
    QVERIFY2(inked.top() >= 30 && inked.left() >= 10, qPrintable(QDebug::toString(inked)));
    // The letters must be at least 20 pixels tall and still end by y 75 of the 100-pixel picture.
    QVERIFY2(inked.height() >= 20 && inked.bottom() <= 75, qPrintable(QDebug::toString(inked)));
}

void TestWmf::decodesScaled()
{
    // No window record here: the placeable header alone gives the size, and the rectangle covers
    // the right half, units 720 to 1440.
    const QString path = writeFile(WmfBuilder()
                                       .placeable({0, 0, 1440, 960}, 1440)
                                       .pen(PenNull, 0, Black)
                                       .brush(BrushSolid, Red)
                                       .rectangle({720, 0, 720, 960})
                                       .bytes());
    // The reader knows the own size before drawing anything: 1440 x 960 units at 1440 per inch is
    // 96 x 64 pixels.
    platform::PictureReader reader(path);
    QCOMPARE(reader.ownSize(), QSize(96, 64));
    // At half size the red half starts at x 24, so (36, 16) lies inside it and (12, 16) outside
    // it.
    const platform::LoadResult result = reader.read(QSize(48, 32));
    QVERIFY2(result.ok(), qPrintable(result.error));
    // The picture keeps its own size even though its image was drawn at the tile's size.
    QCOMPARE(result.picture.ownSize(), QSize(96, 64));
    QCOMPARE(result.picture.image().size(), QSize(48, 32));
    QCOMPARE(result.picture.image().pixel(36, 16), Red);
    QCOMPARE(result.picture.image().pixel(12, 16), Transparent);
}

void TestWmf::givesUpEndlessPainting_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Each layer paints the whole picture of 100 x 100 pixels.
    WmfBuilder filled;
    // Null pen and red brush: every rectangle paints all 10000 pixels.
    filled.window({0, 0}, {100, 100}).pen(PenNull, 0, Black).brush(BrushSolid, Red);
    WmfBuilder stroked;
    // A pen 100 units wide along the middle line covers the whole 100-unit height.
    stroked.window({0, 0}, {100, 100}).pen(PenSolid, 100, Red);
    // Twenty-one layers of 10000 pixels, 210000 in all, are one layer more than the budget of
    // 200000.
    for (int layer = 0; layer < kBudgetLayers + 1; ++layer) {
        filled.rectangle({0, 0, 100, 100});
        stroked.polyline({{QPoint(0, 50), QPoint(100, 50)}});
    }
    QTest::newRow("filled") << filled.bytes();
    QTest::newRow("stroked") << stroked.bytes();
}

// A few kilobytes that paint the picture thousands of times over would hold
// the program up for as long as they like. One layer more than the budget
// allows shows it as well as thousands do.
void TestWmf::givesUpEndlessPainting()
{
    QFETCH(QByteArray, bytes);
    // Parsed and rendered directly, so the budget can be passed in and Render's own result
    // checked.
    const platform::wmf::ParseResult parsed = platform::wmf::Parse(bytes);
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));
    QCOMPARE(parsed.metafile.ownSize(), QSize(100, 100));
    // Twenty pictures' worth of pixels: 20 x 100 x 100 = 200000.
    const double budget = kBudgetLayers * 100 * 100;
    QImage full(parsed.metafile.ownSize(), QImage::Format_ARGB32_Premultiplied);
    full.fill(Qt::transparent);
    // At full size the 21 layers paint 210000 pixels, over the budget, and Render is expected to
    // report failure.
    QVERIFY(!platform::wmf::Render(parsed.metafile, full, budget));

    // The same layers at a tenth of the size are drawn.
    QImage small(10, 10, QImage::Format_ARGB32_Premultiplied);
    small.fill(Qt::transparent);
    QVERIFY(platform::wmf::Render(parsed.metafile, small, budget));
    // Comparing with Red works on the premultiplied image because an opaque pixel is stored the
    // same way either way.
    QCOMPARE(small.pixel(5, 5), Red);
}

void TestWmf::refusesMalformed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    // Builds a record by hand: a 32-bit size in 16-bit words and a 16-bit function, both
    // little-endian, then the parameters, so the size can disagree with the bytes that follow.
    const auto sized = [](quint32 sizeWords, quint16 function, const QByteArray& params) {
        QByteArray record;
        record.append(char(sizeWords & 0xFF)).append(char(sizeWords >> 8 & 0xFF));
        record.append(char(sizeWords >> 16 & 0xFF)).append(char(sizeWords >> 24));
        record.append(char(function & 0xFF)).append(char(function >> 8));
        return record + params;
    };

    // A size of 0 would leave a record reader stuck on the same record.
    QTest::newRow("record of size 0")
        << Canvas().raw(sized(0, WmfBuilder::Rectangle, QByteArray(8, '\0'))).bytes()
        << "has size 0";
    // 400 words claim 800 bytes, but the record holds only 14.
    QTest::newRow("record past the end")
        << Canvas().raw(sized(400, WmfBuilder::Rectangle, QByteArray(8, '\0'))).bytes()
        << "past the end";
    // 0xFFFFFFFF words doubled to bytes no longer fits in 32 bits; the row expects a past-the-end
    // refusal all the same.
    QTest::newRow("record claiming four gigabytes")
        << Canvas().raw(sized(0xFFFFFFFF, WmfBuilder::Rectangle, QByteArray(8, '\0'))).bytes()
        << "past the end";
    QTest::newRow("header claiming a huge record")
        << Canvas().rectangle({0, 0, 10, 10}).bytes(0x7FFFFFFF) << "claims a record";
    // A count of 1000 points followed by only four words, enough for two.
    QTest::newRow("polyline claiming more points than it holds")
        << Canvas().record(WmfBuilder::Polyline, {1000, 1, 2, 3, 4}).bytes() << "more points";
    // Two words where a rectangle needs four.
    QTest::newRow("rectangle missing its corners")
        << Canvas().record(WmfBuilder::Rectangle, {1, 2}).bytes() << "shorter";
    // A text length of 500 followed by a single word of characters and the position.
    QTest::newRow("text longer than its record")
        << Canvas().record(WmfBuilder::TextOut, {500, 0x4141, 10, 10}).bytes() << "shorter";
    // A window 0 units wide gives no size to draw at.
    QTest::newRow("zero window extent")
        << WmfBuilder().window({0, 0}, {0, 100}).bytes() << "zero extent";
    // With neither a window record nor a placeable header, the file gives no size.
    QTest::newRow("no size at all")
        << WmfBuilder().rectangle({0, 0, 10, 10}).bytes() << "zero extents";
    // No object has been created, so index 7 names nothing.
    QTest::newRow("object index out of range")
        << Canvas().record(WmfBuilder::SelectObject, {7}).bytes() << "object index";
    // The palette holds two entries, and the bitmap's colour table names entry 5.
    QTest::newRow("bitmap naming a palette entry past the end")
        << Canvas().palette({Red, Green}).paletteBitmap({0, 0, 10, 10}, {5}, {{0}}).bytes()
        << "palette index";
    // The high byte 0x01 of the colour's second word marks it as palette index 5, and no palette
    // has been selected.
    QTest::newRow("palette colour without a palette")
        << Canvas().record(WmfBuilder::SetTextColor, {5, 0x0100}).bytes() << "palette index";
    // Three hundred saves without a restore.
    WmfBuilder deep = Canvas();
    for (int level = 0; level < 300; ++level)
        deep.record(WmfBuilder::SaveDc, {});
    QTest::newRow("saved states nested too deep") << deep.bytes() << "nested too deep";
    // A one-bit bitmap claiming 100000 x 100000 pixels.
    QList<quint16> absurd{0x0020, 0x00CC, 0,      1, 1,      0, 0, 100, 100, 0, 0, // placement
                          40,     0,      0x86A0, 1, 0x86A0, 1, 1, 1};             // bitmap header
    // The eight header words given plus twelve zero words make the 40-byte bitmap header; four
    // more words hold two 4-byte colour entries.
    absurd.resize(absurd.size() + 12 + 4); // rest of the header, two colours
    QTest::newRow("absurd bitmap dimensions")
        << Canvas().record(WmfBuilder::StretchDibits, absurd).bytes() << "bitmap dimensions";
    // Keeps only the first 20 bytes of a valid file.
    QTest::newRow("header only, cut short") << Canvas().bytes().first(20) << "truncated";
}

void TestWmf::refusesMalformed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    // Parse is checked for the reason text; the loader's own message is only required not to be
    // empty.
    const platform::wmf::ParseResult parsed = platform::wmf::Parse(bytes);
    QVERIFY2(parsed.error.contains(reason), qPrintable(parsed.error));

    // The loader must refuse the same bytes through the file path too.
    const platform::LoadResult result = LoadPicture(writeFile(bytes));
    QVERIFY(!result.ok());
    QVERIFY(!result.error.isEmpty());
}

// Runs the test class with a Qt application object.
QTEST_MAIN(TestWmf)
#include "test_wmf.moc"
