/*
 * Pure twip arithmetic the preview grid lays out with; no function keeps state, so each can be
 * called in any order.
 */
#include "preview/fitting.h"

#include "platform/units.h"

namespace preview {

int CellLength(double windowLength, int tilesPerSide)
{
    // Example: 9 twips over 2 tiles is 4.5, which rounds to 4, so the cells together need not fill
    // the window exactly.
    return static_cast<int>(platform::RoundHalfEven(windowLength / tilesPerSide));
}

ShownSize FitPicture(double width, double height, int cellWidth, int cellHeight, int tileCount,
                     bool adapt)
{
    if (!adapt || (cellHeight >= height && cellWidth >= width))
        return {width, height, false};
    // A side that already fits gives ratio 1, so only the overflowing side shrinks the picture;
    // e.g. 2000x1000 into a 1000x1000 cell gives ratios 0.5 and 1, hence 1000x500, or 900x450 with
    // several tiles.
    const double heightRatio = cellHeight < height ? cellHeight / height : 1.0;
    const double widthRatio = cellWidth < width ? cellWidth / width : 1.0;
    const double ratio = widthRatio < heightRatio ? widthRatio : heightRatio;
    const double margin = tileCount > 1 ? 0.9 : 1.0;
    return {width * ratio * margin, height * ratio * margin, true};
}

QPointF CentreInCell(int tile, int tilesPerSide, int cellWidth, int cellHeight, double width,
                     double height)
{
    const int row = tile / tilesPerSide;
    const int column = tile % tilesPerSide;
    return {column * cellWidth + (cellWidth - width) / 2,
            row * cellHeight + (cellHeight - height) / 2};
}

QPointF CaptionPosition(const QRectF& tile, double labelWidth, double labelHeight,
                        double windowHeight)
{
    double top = tile.top() + tile.height() + 1;
    if (top > windowHeight - labelHeight)
        top = windowHeight - labelHeight;
    return {tile.left() + (tile.width() - labelWidth) / 2, top};
}

} // namespace preview
