// On a screen of device pixel ratio 2 (run with QT_SCALE_FACTOR=2): a picture
// shown smaller than its own size is decoded and drawn at device resolution,
// a picture at its own size keeps its size in logical pixels and twips, and a
// tile's snapshot holds the device pixels the tile shows.

#include "platform/widgets/image_control.h"
#include "program/program.h"
#include "viewer_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

// Vertical stripes two pixels wide: columns x % 4 of 0 and 1 black, 2 and 3 white.
QImage stripes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, x % 4 < 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

// Single pixels, black and white like the squares of a chessboard.
QImage checkerboard(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

// The grey levels of one row of a picture.
QList<int> row(const QImage& image, int y)
{
    QList<int> greys;
    for (int x = 0; x < image.width(); ++x)
        greys << qGray(image.pixel(x, y));
    return greys;
}

// Black and white in turn, starting with black.
bool alternates(const QList<int>& greys)
{
    for (qsizetype x = 0; x < greys.size(); ++x)
        if (greys[x] != (x % 2 ? 255 : 0))
            return false;
    return true;
}

} // namespace

class TestHighDensity : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void shrunkPictureFillsTheDevicePixels_data();
    void shrunkPictureFillsTheDevicePixels();
    void ownSizeKeepsItsTwips();
    void stretchedByWholeFactorsStaysSharp_data();
    void stretchedByWholeFactorsStaysSharp();
    void snapshotKeepsTheTile();
    void slideShowDecodesAtDeviceResolution();
    void oneTileDecodesAtTheDevicePixelsShown_data();
    void oneTileDecodesAtTheDevicePixelsShown();

private:
    // The program in the test's folder, main window at its normal size, frames
    // off. False when the window stays full screen.
    bool start();

    std::unique_ptr<ViewerFixture> m_viewer;
};

bool TestHighDensity::start()
{
    if (!m_viewer->start())
        return false;
    m_viewer->form1().chkBilderrahmen->setChecked(false);
    return true;
}

void TestHighDensity::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void TestHighDensity::init()
{
    m_viewer = std::make_unique<ViewerFixture>();
    QVERIFY(m_viewer->isValid());
}

void TestHighDensity::cleanup()
{
    m_viewer.reset();
}

void TestHighDensity::shrunkPictureFillsTheDevicePixels_data()
{
    QTest::addColumn<QSize>("pictureSize"); // pixels
    QTest::addColumn<QSize>("shownSize");   // logical pixels, half the picture's device pixels
    QTest::newRow("fitted photo") << QSize(400, 200) << QSize(100, 50);
    // Shrunk to an eighth or less, the control scales from a halved copy.
    QTest::newRow("far smaller") << QSize(1600, 64) << QSize(400, 16);
}

void TestHighDensity::shrunkPictureFillsTheDevicePixels()
{
    QFETCH(QSize, pictureSize);
    QFETCH(QSize, shownSize);
    QWidget window;
    window.resize(shownSize * 2);
    platform::ImageControl control(&window);
    control.setPicture(platform::Picture(stripes(pictureSize)));
    control.setStretch(true);
    control.moveTwips(0, 0, shownSize.width() * 15, shownSize.height() * 15);
    QCOMPARE(control.size(), shownSize);

    const QImage shown = control.grab().toImage();
    QCOMPARE(shown.size(), shownSize * 2);
    QVERIFY(alternates(row(shown, shown.height() / 2)));
}

void TestHighDensity::ownSizeKeepsItsTwips()
{
    QWidget window;
    window.resize(200, 200);
    platform::ImageControl control(&window);
    const QImage picture = stripes(QSize(40, 30));
    control.setPicture(platform::Picture(picture));
    QCOMPARE(control.size(), QSize(40, 30));
    QCOMPARE(control.widthTwips(), 600.0);
    QCOMPARE(control.heightTwips(), 450.0);
    // Each of its pixels covers 2 x 2 device pixels.
    QImage doubled = picture.scaled(80, 60);
    doubled.setDevicePixelRatio(2);
    QCOMPARE(control.grab().toImage().convertToFormat(QImage::Format_RGB32), doubled);
}

void TestHighDensity::stretchedByWholeFactorsStaysSharp_data()
{
    QTest::addColumn<QSize>("shownSize"); // logical pixels, for a picture of 40 x 30
    // The zoom window shows a picture stretched to its own size at first.
    QTest::newRow("own size") << QSize(40, 30);
    QTest::newRow("twice its size") << QSize(80, 60);
    QTest::newRow("widened only") << QSize(120, 30);
}

void TestHighDensity::stretchedByWholeFactorsStaysSharp()
{
    QFETCH(QSize, shownSize);
    QWidget window;
    window.resize(200, 200);
    platform::ImageControl control(&window);
    const QImage picture = checkerboard(QSize(40, 30));
    control.setPicture(platform::Picture(picture));
    control.setStretch(true);
    control.moveTwips(0, 0, shownSize.width() * 15, shownSize.height() * 15);
    // Each pixel a block of device pixels, black or white; smoothed, the
    // edges between them would turn grey.
    QImage blocks = picture.scaled(shownSize * 2);
    blocks.setDevicePixelRatio(2);
    QCOMPARE(control.grab().toImage().convertToFormat(QImage::Format_RGB32), blocks);
}

void TestHighDensity::snapshotKeepsTheTile()
{
    QVERIFY(start());
    preview::Preview& preview = m_viewer->preview();
    platform::ImageControl* own = preview.ImageObj[1];
    own->setPicture(platform::Picture(stripes(QSize(40, 30))));
    own->moveTwips(1500, 1500, own->widthTwips(), own->heightTwips());
    platform::ImageControl* shrunk = preview.ImageObj[2];
    shrunk->setPicture(platform::Picture(stripes(QSize(400, 200))));
    shrunk->setStretch(true);
    shrunk->moveTwips(3000, 3000, 1500, 750);
    for (int t : {1, 2}) {
        platform::ImageControl* tile = preview.ImageObj[t];
        tile->show();
        const QRect geometry = tile->geometry();
        const QImage shown = tile->grab().toImage().convertToFormat(QImage::Format_RGB32);

        preview.KopieSetzen(t);

        QCOMPARE(tile->picture().image().size(), geometry.size() * 2);
        QCOMPARE(tile->geometry(), geometry);
        QCOMPARE(tile->grab().toImage().convertToFormat(QImage::Format_RGB32), shown);
    }
    QVERIFY(alternates(row(shrunk->picture().image(), 50)));
}

void TestHighDensity::slideShowDecodesAtDeviceResolution()
{
    // In the normal window, 529 x 446 pixels, a cell of the grid of four is
    // 3968 x 3345 twips; a picture 952 pixels wide is fitted with its margin
    // into 238 logical pixels, just half its width in device pixels.
    QVERIFY(stripes(QSize(952, 400)).save(m_viewer->path(QStringLiteral("stripes.bmp"))));
    QVERIFY(start());
    Form1& form = m_viewer->form1();
    preview::Preview& preview = m_viewer->preview();
    form.chkZeitsteuerung->setChecked(false);
    form.chkStoppen->setChecked(false);
    form.optVier->setChecked(true);
    m_viewer->form1().cmdStart->click();

    platform::ImageControl* tile = preview.ImageObj[0];
    QCOMPARE(m_viewer->state().TileState[0], TileContent::Snapshot);
    QCOMPARE(tile->width(), 238);
    // Decoded at 238 logical pixels and enlarged, the stripes would blur to grey.
    const QList<int> greys = row(tile->picture().image(), tile->picture().image().height() / 2);
    const auto [darkest, lightest] = std::minmax_element(greys.begin() + 2, greys.end() - 2);
    QVERIFY2(*lightest - *darkest > 200,
             qPrintable(QStringLiteral("grey levels %1 to %2").arg(*darkest).arg(*lightest)));
}

void TestHighDensity::oneTileDecodesAtTheDevicePixelsShown_data()
{
    QTest::addColumn<bool>("frame");
    QTest::newRow("no frame") << false;
    QTest::newRow("frame") << true;
}

void TestHighDensity::oneTileDecodesAtTheDevicePixelsShown()
{
    // A single tile's picture is decoded at exactly the device pixels inside
    // the tile's frame, which it is then painted onto as it is.
    QFETCH(bool, frame);
    QVERIFY(stripes(QSize(2400, 1000)).save(m_viewer->path(QStringLiteral("stripes.bmp"))));
    QVERIFY(start());
    Form1& form = m_viewer->form1();
    preview::Preview& preview = m_viewer->preview();
    form.chkZeitsteuerung->setChecked(false);
    form.chkBilderrahmen->setChecked(frame);
    m_viewer->form1().cmdStart->click();

    const platform::ImageControl* tile = preview.ImageObj[0];
    QCOMPARE(m_viewer->state().TileState[0], TileContent::Loaded);
    QCOMPARE(tile->picture().ownSize(), QSize(2400, 1000));
    QCOMPARE(tile->picture().image().size(), tile->pictureRect().size() * 2);
}

QTEST_MAIN(TestHighDensity)
#include "test_high_density.moc"
