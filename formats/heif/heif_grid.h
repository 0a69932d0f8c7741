#pragma once

#include "formats/heif/heif_items.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

struct heif_decoding_options;
struct heif_image;

// A grid picture never put together twice. libheif 1.15 builds a grid as
// planes of red, green and blue of the whole canvas and then interleaves
// them into a second whole copy; here a grid of coded tiles is decoded a
// tile at a time, and each tile's pixels go at once where they belong.
namespace platform::heif {

struct RgbPlanes;

// A grid of coded HEVC or AV1 tiles. Each tile goes to libheif as a file of
// its own (heif_tile_file.h) and is decoded to planes of red, green and blue
// as libheif decodes a grid's tiles, so that the pixels are libheif's own;
// the tiles are decoded on a few threads at once, as libheif does.
class TiledGrid
{
public:
    // The grid item id of items read from file (which must outlive the
    // grid): when its tiles are of one coding in 8 bits, a file can be made
    // of each, and the first tile's size (within the reader's allocation
    // limit), in the grid's rows and columns, covers the output with no row
    // or column wholly beyond it. Nothing otherwise: libheif's own decode of
    // the grid is left for it.
    static std::optional<TiledGrid> Of(const QByteArray& file, const Items& items, quint32 id);

    // The bytes held while decoding: the tiles being decoded, and the canvas
    // or, for a picture shrunk to that size when it is valid, its sums.
    qint64 heldBytes(QSize shrunkTo) const;

    // The whole canvas, RGB888; null when a tile fails to decode or is not
    // of the tiles' size.
    QImage canvas() const;
    // The part of the canvas shrunk to size, RGB32; null likewise. No canvas
    // is made.
    QImage shrunk(QRect part, QSize size) const;

private:
    // Receives each tile's pixels, from several threads, at the tile's place
    // in the canvas.
    using TileSink = std::function<void(QPoint at, const RgbPlanes& planes)>;
    bool decodeTiles(const TileSink& sink) const;
    bool decodeTile(qsizetype index, const heif_decoding_options* options,
                    const TileSink& sink) const;

    const QByteArray* m_file = nullptr;
    QList<Item> m_tiles; // in rows
    int m_columns = 0;
    QSize m_output;
    QSize m_tileSize;
    qint64 m_largestTileFile = 0;
    int m_threads = 1;
};

// The part of a picture libheif decoded as planes of red, green and blue, 8
// bits each (as it puts a grid together), shrunk to size a row at a time,
// never interleaved whole. Null when the planes are not as asked for or
// smaller than the part.
QImage ShrunkPlanes(const heif_image* planes, QRect part, QSize size);

} // namespace platform::heif
