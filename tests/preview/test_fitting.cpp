/*
 * Checks the preview's layout arithmetic as pure functions with no widgets. FitPicture gives a
 * picture's shown size in a cell and whether it is stretched, and CentreInCell places that size in
 * one cell of a square grid. CellLength divides a window length by the tiles per side, and
 * CaptionPosition puts a caption under a tile inside the window. Every length is in twips, and
 * each row's expected values are worked out by hand.
 */
#include "preview/fitting.h"

#include <QTest>

class TestFitting : public QObject
{
    Q_OBJECT
private slots:
    void fitsAndCentresInItsCell_data();
    void fitsAndCentresInItsCell();
    void cellLengthRoundsHalfToEven_data();
    void cellLengthRoundsHalfToEven();
    void captionSitsUnderTheTile_data();
    void captionSitsUnderTheTile();
};

void TestFitting::fitsAndCentresInItsCell_data()
{
    // Lengths in twips; the cell is the tile's cell in the grid.
    QTest::addColumn<double>("ownWidth");
    QTest::addColumn<double>("ownHeight");
    QTest::addColumn<int>("cellWidth");
    QTest::addColumn<int>("cellHeight");
    QTest::addColumn<int>("tilesPerSide");
    QTest::addColumn<int>("tile");
    QTest::addColumn<bool>("adapt");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<bool>("stretch");

    // In a 2000 cell the width ratio 2000/3000 is the smaller; times 0.9 it gives 0.6, so 1800 x
    // 600, at (2000 − 1800)/2 = 100 and (2000 − 600)/2 = 700.
    QTest::newRow("wide, 4 tiles: ratio 2/3 and a tenth of margin")
        << 3000.0 << 1000.0 << 2000 << 2000 << 2 << 0 << true << 1800.0 << 600.0 << 100.0 << 700.0
        << true;
    // Tile 3 of a 2 x 2 grid is column 1, row 1, so each offset gains one cell of 2000.
    QTest::newRow("the same in the last cell of 4")
        << 3000.0 << 1000.0 << 2000 << 2000 << 2 << 3 << true << 1800.0 << 600.0 << 2100.0 << 2700.0
        << true;
    // 2000/4000 = 0.5 beats 2000/1000, and 0.5 × 0.9 = 0.45 gives 450 x 1800, left (2000 − 450)/2
    // = 775.
    QTest::newRow("tall, 4 tiles: the height ratio wins")
        << 1000.0 << 4000.0 << 2000 << 2000 << 2 << 0 << true << 450.0 << 1800.0 << 775.0 << 100.0
        << true;
    QTest::newRow("one tile: no margin") << 3000.0 << 1000.0 << 2000 << 2000 << 1 << 0 << true
                                         << 2000.0 << 2000.0 / 3 << 0.0 << 2000.0 / 3 << true;
    QTest::newRow("smaller than the cell: never enlarged")
        << 900.0 << 600.0 << 2000 << 2000 << 2 << 0 << true << 900.0 << 600.0 << 550.0 << 700.0
        << false;
    // The margin is taken only from a picture larger than its cell.
    QTest::newRow("exactly the cell's size: not shrunk")
        << 2000.0 << 2000.0 << 2000 << 2000 << 2 << 0 << true << 2000.0 << 2000.0 << 0.0 << 0.0
        << false;
    QTest::newRow("adapt off: own size, overflowing the cell")
        << 3000.0 << 1000.0 << 2000 << 2000 << 2 << 0 << false << 3000.0 << 1000.0 << -500.0
        << 500.0 << false;
    // Column and row 7: left 7 × 1501 + (1501 − 1000)/2 = 10757.5, top 7 × 1201 + (1201 − 601)/2 =
    // 8707, with no rounding.
    QTest::newRow("tile 63 of 64 keeps half a twip")
        << 1000.0 << 601.0 << 1501 << 1201 << 8 << 63 << true << 1000.0 << 601.0 << 10757.5
        << 8707.0 << false;
}

void TestFitting::fitsAndCentresInItsCell()
{
    QFETCH(double, ownWidth);
    QFETCH(double, ownHeight);
    QFETCH(int, cellWidth);
    QFETCH(int, cellHeight);
    QFETCH(int, tilesPerSide);
    QFETCH(int, tile);
    QFETCH(bool, adapt);

    const preview::ShownSize shown = preview::FitPicture(ownWidth, ownHeight, cellWidth, cellHeight,
                                                         tilesPerSide * tilesPerSide, adapt);
    QTEST(shown.width, "width");
    QTEST(shown.height, "height");
    QTEST(shown.stretch, "stretch");
    const QPointF at =
        preview::CentreInCell(tile, tilesPerSide, cellWidth, cellHeight, shown.width, shown.height);
    QTEST(at.x(), "left");
    QTEST(at.y(), "top");
}

void TestFitting::cellLengthRoundsHalfToEven_data()
{
    QTest::addColumn<double>("windowLength");
    QTest::addColumn<int>("tilesPerSide");
    QTest::addColumn<int>("cellLength");
    QTest::newRow("whole") << 28800.0 << 8 << 3600;
    // 10045 / 2 = 5022.5 goes to the even 5022; 10035 / 2 = 5017.5 goes up to 5018.
    QTest::newRow("half goes down to even") << 10045.0 << 2 << 5022;
    QTest::newRow("half goes up to even") << 10035.0 << 2 << 5018;
    QTest::newRow("nearest") << 6690.0 << 4 << 1672; // 1672.5 -> 1672
    QTest::newRow("one tile") << 7935.0 << 1 << 7935;
}

void TestFitting::cellLengthRoundsHalfToEven()
{
    QFETCH(double, windowLength);
    QFETCH(int, tilesPerSide);
    QTEST(preview::CellLength(windowLength, tilesPerSide), "cellLength");
}

void TestFitting::captionSitsUnderTheTile_data()
{
    QTest::addColumn<QRectF>("tile");
    QTest::addColumn<double>("windowHeight");
    QTest::addColumn<QPointF>("position");
    // The label is 600 x 150 twips.
    QTest::newRow("centred one twip under the tile")
        << QRectF(100, 700, 1800, 600) << 6690.0 << QPointF(700, 1301);
    // The top would be 6601, but 6601 + 150 passes 6690, so it becomes 6690 − 150 = 6540.
    QTest::newRow("pulled up to the window's bottom edge")
        << QRectF(100.5, 6000, 1800, 600) << 6690.0 << QPointF(700.5, 6540);
    // The tile ends at 6539, so the caption's bottom is exactly 6690, not past the edge.
    QTest::newRow("touching the bottom edge stays")
        << QRectF(0, 5939, 600, 600) << 6690.0 << QPointF(0, 6540);
}

void TestFitting::captionSitsUnderTheTile()
{
    QFETCH(QRectF, tile);
    QFETCH(double, windowHeight);
    QTEST(preview::CaptionPosition(tile, 600, 150, windowHeight), "position");
}

QTEST_APPLESS_MAIN(TestFitting)
#include "test_fitting.moc"
