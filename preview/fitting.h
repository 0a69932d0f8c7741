#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

// Where a picture and its caption go inside the preview grid. Plain
// arithmetic on twips, no widgets.
namespace preview {

// A picture's size as a tile shows it, in twips. stretch is set when the
// picture is drawn smaller than its own size.
struct ShownSize
{
    double width = 0;
    double height = 0;
    bool stretch = false;
};

// Length of one grid cell (twips): the window's outer length split into
// tilesPerSide cells, nearest integer, halves to the even neighbour.
int CellLength(double windowLength, int tilesPerSide);

// Fits a picture of its own size (width x height twips, as the tile takes it)
// into a cell of cellWidth x cellHeight twips. When adapt is on and the
// picture is larger than the cell in either direction it is shrunk by the
// smaller of the two ratios, keeping its proportions, and with more than one
// tile a tenth more, to leave a margin. It is never enlarged.
ShownSize FitPicture(double width, double height, int cellWidth, int cellHeight, int tileCount,
                     bool adapt);

// Top-left corner (twips, window coordinates) that centres a picture of
// width x height twips in the cell of tile `tile`, which lies in row
// tile / tilesPerSide and column tile % tilesPerSide. The offsets keep their
// fractions of a twip.
QPointF CentreInCell(int tile, int tilesPerSide, int cellWidth, int cellHeight, double width,
                     double height);

// Top-left corner (twips) of a caption label of labelWidth x labelHeight
// twips: centred one twip under its tile, but pulled up so that its bottom
// never passes the window's outer bottom edge (windowHeight, twips).
QPointF CaptionPosition(const QRectF& tile, double labelWidth, double labelHeight,
                        double windowHeight);

} // namespace preview
