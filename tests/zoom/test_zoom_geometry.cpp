/*
 * Tests the zoom window's geometry helpers: repeated enlarge and shrink steps about a box's
 * centre, and the bounds that stop a step. Each data row gives a starting picture box and a string
 * of steps. The test replays the steps through CentreOf and AboutCentre, checking the centre and
 * the proportions after every step.
 */
#include "zoom/zoom_geometry.h"

#include <QTest>
#include <cmath>

// Registering the box type lets it travel in a QTest data column.
Q_DECLARE_METATYPE(zoom::PictureBox)

class TestZoomGeometry : public QObject
{
    Q_OBJECT
private slots:
    void sizeStepsKeepCentreAndProportions_data();
    void sizeStepsKeepCentreAndProportions();
    void boundsAndPicturesWithoutWidth();
};

void TestZoomGeometry::sizeStepsKeepCentreAndProportions_data()
{
    QTest::addColumn<zoom::PictureBox>("start");
    QTest::addColumn<QString>("steps"); // "+" enlarges, "-" shrinks

    // Centres on half twips, on the even and the odd side, and off the pixel grid.
    QTest::newRow("enlarge 40 times")
        << zoom::PictureBox{3502.5, 1800.5, 4995, 1155} << QString(40, QLatin1Char('+'));
    QTest::newRow("shrink 40 times")
        << zoom::PictureBox{-10001.25, 77.75, 23000, 17250} << QString(40, QLatin1Char('-'));
    QTest::newRow("back and forth")
        << zoom::PictureBox{101.3, 99.9, 150, 3000} << QStringLiteral("++-+--+++---+-+-+-++++----");
}

void TestZoomGeometry::sizeStepsKeepCentreAndProportions()
{
    QFETCH(zoom::PictureBox, start);
    QFETCH(QString, steps);
    // The aspect is taken once from the start, so any drift shows against the original proportion
    // instead of the previous box.
    const double aspect = zoom::AspectRatioOf(start.width, start.height);
    const double startX = start.left + start.width / 2;
    const double startY = start.top + start.height / 2;
    zoom::PictureBox box = start;
    for (QChar step : steps) {
        const double factor = step == QLatin1Char('+') ? zoom::kStepFactor : 1 / zoom::kStepFactor;
        box = zoom::AboutCentre(zoom::CentreOf(box), box.width * factor, aspect);
        // The centre is measured against the start after every step and may move by half a twip at
        // most, so rounding errors must not pile up.
        QVERIFY(std::abs(box.left + box.width / 2 - startX) <= 0.5);
        QVERIFY(std::abs(box.top + box.height / 2 - startY) <= 0.5);
        // The tolerance scales with the aspect, so tall and wide boxes are held to the same
        // relative precision.
        QVERIFY(std::abs(box.height / box.width - aspect) <= 1e-12 * aspect);
    }
}

void TestZoomGeometry::boundsAndPicturesWithoutWidth()
{
    const double own = 1500; // twips
    const double largest = 1e9;
    // The limit is 64 times the picture's own size in either direction, inclusive: 96000 twips
    // passes and 96015 fails.
    QVERIFY(zoom::WithinZoomBounds(own * 64, 10, own, largest));
    QVERIFY(!zoom::WithinZoomBounds(own * 64.01, 10, own, largest));
    QVERIFY(zoom::WithinZoomBounds(own / 64, 10, own, largest));
    QVERIFY(!zoom::WithinZoomBounds(own / 64.01, 10, own, largest));
    // A side beyond what a widget can take stops the step even inside 64 times.
    QVERIFY(!zoom::WithinZoomBounds(own * 2, 2e9, own, largest));
    // Without width there is no proportion, and nothing to zoom.
    QCOMPARE(zoom::AspectRatioOf(0, 300), 0.0);
    // With zero sizes the bounds check fails as well.
    QVERIFY(!zoom::WithinZoomBounds(0, 0, 0, largest));
}

QTEST_GUILESS_MAIN(TestZoomGeometry)
#include "test_zoom_geometry.moc"
