#pragma once

#include "formats/heif/heif_items.h"

#include <QByteArray>
#include <optional>

// A grid's tile as a HEIF file of its own, whose primary item it is: libheif
// hands out no handle to a tile, but decodes such a file as it decodes the
// tile inside its grid. The file holds the tile's coded bytes and its
// properties but those that turn, mirror or crop, copied from the grid's file.
namespace platform::heif {

// The bytes a file of the tile copies from the grid's file, its coded bytes
// and its properties; nothing when no file can be made of it: when it is not
// a coded picture of HEVC or AV1 whose bytes lie in the file, or larger than
// a tile ever is.
std::optional<qint64> TileFileBytes(const Item& tile);

// The file of a tile for which TileFileBytes holds, from the bytes of the
// file whose items were read.
QByteArray TileFile(const QByteArray& file, const Item& tile);

} // namespace platform::heif
