/*
 * Checks that taking a snapshot of tile 5 replaces the tile's picture with exactly the pixels the
 * tile shows, without its one-pixel frame when framed, and leaves the tile's place and look
 * unchanged. Each data row gives a frame setting, a picture size and a place in twips, with an
 * optional size that stretches the picture. The test grabs the widget before the snapshot, calls
 * KopieSetzen, then compares the new picture with that grab, with the source pattern when nothing
 * was stretched, and with a second grab.
 */
#include "platform/widgets/image_control.h"
#include "platform/units.h"
#include "program/program.h"
#include "viewer_fixture.h"

#include <QCheckBox>
#include <QTest>

namespace {

// Every pixel different from its neighbours, so a shift by one shows.
QImage pattern(QSize size)
{
    // Channels step by different amounts in x and y, so pixel (1, 0) is (7, 0, 1) and pixel (0, 1)
    // is (0, 5, 3).
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x + 3 * y) % 256));
    return image;
}

// Brings grabs and stored pictures to one format, so that comparing them compares pixels.
QImage rgb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestTileSnapshot : public QObject
{
    Q_OBJECT
private slots:
    void snapshotHoldsTheTilesPixels_data();
    void snapshotHoldsTheTilesPixels();
};

void TestTileSnapshot::snapshotHoldsTheTilesPixels_data()
{
    QTest::addColumn<bool>("framed");
    QTest::addColumn<QSize>("pictureSize"); // pixels
    QTest::addColumn<QRectF>("tile");       // twips; an empty size keeps the picture's own
    QTest::addColumn<QSize>("snapshotSize");

    // At 15 twips a pixel, 1500 twips is pixel 100; a 98 x 78 picture in its frame fills a 100 x
    // 80 tile.
    QTest::newRow("framed 100 x 80 tile")
        << true << QSize(98, 78) << QRectF(1500, 1500, 0, 0) << QSize(98, 78);
    // 157.5 twips is pixel 10.5, which rounds to 10; the inset edge 172.5 alone
    // would round to 12.
    QTest::newRow("framed, on half a pixel")
        << true << QSize(99, 77) << QRectF(157.5, 7.5, 0, 0) << QSize(99, 77);
    // Unframed, the whole widget is the picture, so the snapshot keeps all 100 x 80 pixels.
    QTest::newRow("unframed") << false << QSize(100, 80) << QRectF(157.5, 300, 0, 0)
                              << QSize(100, 80);
    // At 15 twips a pixel, the edges 1000.2 and 3254.7 round to pixels 67 and 217, and 2000.7 and
    // 3511.2 round to 133 and 234: a 150 x 101 tile whose inside is 148 x 99.
    QTest::newRow("framed and stretched")
        << true << QSize(300, 200) << QRectF(1000.2, 2000.7, 2254.5, 1510.5) << QSize(148, 99);
}

void TestTileSnapshot::snapshotHoldsTheTilesPixels()
{
    QFETCH(bool, framed);
    QFETCH(QSize, pictureSize);
    QFETCH(QRectF, tile);
    QFETCH(QSize, snapshotSize);

    ViewerFixture viewer;
    QVERIFY(viewer.isValid());
    QVERIFY(viewer.start());
    Form1& form = viewer.form1();
    preview::Preview& preview = viewer.preview();
    form.chkBilderrahmen->setChecked(framed);

    platform::ImageControl* image = preview.ImageObj[5];
    image->setBorderStyle(framed ? 1 : 0);
    image->setPicture(platform::Picture(pattern(pictureSize)));
    // An empty size only places the control, so it takes the picture's own size; otherwise
    // stretching fits the picture to the given rectangle.
    if (tile.isEmpty()) {
        image->setLeftTwips(tile.left());
        image->setTopTwips(tile.top());
    } else {
        image->setStretch(true);
        image->moveTwips(tile.left(), tile.top(), tile.width(), tile.height());
    }
    image->show();
    // Taken before the snapshot, so that the checks at the end can show the snapshot changed
    // neither.
    const QRect geometry = image->geometry();
    const QImage shown = rgb(image->grab().toImage());
    // The one-pixel border is drawn by the widget, not held in the picture, so it is cut from the
    // grab.
    const QRect inner = framed ? image->rect().adjusted(1, 1, -1, -1) : image->rect();

    preview.KopieSetzen(5);

    const QImage snapshot = rgb(image->picture().image());
    QCOMPARE(snapshot.size(), snapshotSize);
    QCOMPARE(snapshot, shown.copy(inner));
    // A stretched picture is resampled on screen, so only an unstretched one must match its source
    // pixel for pixel.
    if (!image->stretch())
        QCOMPARE(snapshot, pattern(pictureSize));
    QCOMPARE(viewer.state().TileState[5], TileContent::Snapshot);
    // The tile looks as before.
    QCOMPARE(image->geometry(), geometry);
    QCOMPARE(rgb(image->grab().toImage()), shown);
}

// Widgets are shown and grabbed, so the test needs the full application, not the GUI-less main.
QTEST_MAIN(TestTileSnapshot)
#include "test_tile_snapshot.moc"
