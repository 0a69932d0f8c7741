#include "formats/heif/heif_grid.h"

#include "formats/codec_input.h"
#include "formats/heif/heif_tile_file.h"
#include "formats/piece_shrinker.h"

#include <QThread>
#include <array>
#include <atomic>
#include <libheif/heif.h>
#include <memory>
#include <thread>
#include <vector>

namespace platform::heif {

// Planes of red, green and blue, 8 bits a sample, of a picture libheif decoded.
struct RgbPlanes
{
    std::array<const uint8_t*, 3> starts{};
    std::array<int, 3> strides{};
    QSize size;

    // count pixels of row y from column x, as RGB bytes into out.
    void interleave(int x, int y, int count, uint8_t* out) const
    {
        const uint8_t* red = starts[0] + qsizetype(y) * strides[0] + x;
        const uint8_t* green = starts[1] + qsizetype(y) * strides[1] + x;
        const uint8_t* blue = starts[2] + qsizetype(y) * strides[2] + x;
        for (int i = 0; i < count; ++i, out += 3) {
            out[0] = red[i];
            out[1] = green[i];
            out[2] = blue[i];
        }
    }
};

namespace {

// libheif decodes a grid's tiles on this many threads at most.
constexpr int MaxThreads = 4;
// Each tile is a decode of its own: more tiles than a photo's grid has (a
// 16384 x 16384 grid of 512 x 512 tiles has 1024) are left to libheif, which
// bounds how much one decode makes of a tile named many times.
constexpr qsizetype MaxTiles = 4096;
// While a tile decodes, the decoder and libheif each hold its coded planes
// (up to three bytes a pixel in 8 bits), and libheif its planes of red,
// green and blue (three).
constexpr qint64 TileBytesPerPixel = 9;
// The shrinker's sums and counts, and the shrunk picture, a target pixel.
constexpr qint64 ShrunkBytesPerPixel = 4 * 8 + 4 + 4;

// The picture's planes of red, green and blue; nothing when it has not all
// three in 8 bits, of one size.
std::optional<RgbPlanes> RgbPlanesOf(const heif_image* image)
{
    static constexpr std::array<heif_channel, 3> Channels{heif_channel_R, heif_channel_G,
                                                          heif_channel_B};
    RgbPlanes planes;
    planes.size = QSize(heif_image_get_width(image, heif_channel_R),
                        heif_image_get_height(image, heif_channel_R));
    for (size_t c = 0; c < Channels.size(); ++c) {
        const heif_channel channel = Channels[c];
        planes.starts[c] = heif_image_get_plane_readonly(image, channel, &planes.strides[c]);
        if (planes.starts[c] == nullptr ||
            heif_image_get_bits_per_pixel_range(image, channel) != 8 ||
            heif_image_get_width(image, channel) != planes.size.width() ||
            heif_image_get_height(image, channel) != planes.size.height())
            return std::nullopt;
    }
    return planes;
}

struct ContextReleaser
{
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleReleaser
{
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageReleaser
{
    void operator()(heif_image* image) const { heif_image_release(image); }
};

} // namespace

std::optional<TiledGrid> TiledGrid::Of(const QByteArray& file, const Items& items, quint32 id)
{
    const std::optional<GridLayout> layout = GridLayoutOf(items.items.value(id));
    if (!layout || qsizetype(layout->rows) * layout->columns > MaxTiles)
        return std::nullopt;
    TiledGrid grid;
    grid.m_file = &file;
    grid.m_columns = layout->columns;
    grid.m_output = layout->output;
    for (const quint32 tileId : items.items.value(id).derivedFrom) {
        const auto tile = items.items.constFind(tileId);
        const std::optional<qint64> bytes =
            tile != items.items.cend() ? TileFileBytes(*tile) : std::nullopt;
        if (!bytes || tile->deep ||
            (!grid.m_tiles.isEmpty() && tile->type != grid.m_tiles.first().type))
            return std::nullopt;
        grid.m_tiles.append(*tile);
        grid.m_largestTileFile = qMax(grid.m_largestTileFile, *bytes);
    }
    // All tiles are of one size: the first one's, within the reader's limit.
    grid.m_tileSize = grid.m_tiles.first().stored;
    if (!codec::FitsAllocationLimit(grid.m_tileSize))
        return std::nullopt;
    const auto covers = [](int tiles, int tileLength, int length) {
        return tileLength > 0 && qint64(tiles) * tileLength >= length &&
               qint64(tiles - 1) * tileLength < length;
    };
    if (!covers(layout->columns, grid.m_tileSize.width(), layout->output.width()) ||
        !covers(layout->rows, grid.m_tileSize.height(), layout->output.height()))
        return std::nullopt;
    grid.m_threads = int(
        qMin(qsizetype(qBound(1, QThread::idealThreadCount(), MaxThreads)), grid.m_tiles.size()));
    return grid;
}

qint64 TiledGrid::heldBytes(QSize shrunkTo) const
{
    const qint64 tiles =
        m_threads *
        (qint64(m_tileSize.width()) * m_tileSize.height() * TileBytesPerPixel + m_largestTileFile);
    return tiles + (shrunkTo.isValid()
                        ? qint64(shrunkTo.width()) * shrunkTo.height() * ShrunkBytesPerPixel
                        : qint64(m_output.width()) * m_output.height() * 3);
}

QImage TiledGrid::canvas() const
{
    QImage canvas(m_output, QImage::Format_RGB888);
    if (canvas.isNull())
        return {};
    // Written through the bits taken once: the threads write apart.
    uchar* bits = canvas.bits();
    const qsizetype stride = canvas.bytesPerLine();
    const bool decoded = decodeTiles([&](QPoint at, const RgbPlanes& planes) {
        const int width = qMin(m_tileSize.width(), m_output.width() - at.x());
        const int height = qMin(m_tileSize.height(), m_output.height() - at.y());
        for (int y = 0; y < height; ++y)
            planes.interleave(0, y, width, bits + (at.y() + y) * stride + qsizetype(at.x()) * 3);
    });
    return decoded ? canvas : QImage();
}

QImage TiledGrid::shrunk(QRect part, QSize size) const
{
    codec::PieceShrinker shrinker(part.size(), size, false);
    const bool decoded = decodeTiles([&](QPoint at, const RgbPlanes& planes) {
        const QRect covered = QRect(at, m_tileSize).intersected(part);
        std::vector<uint8_t> row(size_t(qMax(covered.width(), 0)) * 3);
        for (int y = covered.top(); y <= covered.bottom(); ++y) {
            planes.interleave(covered.x() - at.x(), y - at.y(), covered.width(), row.data());
            shrinker.add(covered.x() - part.x(), y - part.y(), covered.width(), row.data(), 3,
                         false);
        }
    });
    return decoded ? shrinker.result() : QImage();
}

bool TiledGrid::decodeTiles(const TileSink& sink) const
{
    const std::unique_ptr<heif_decoding_options, void (*)(heif_decoding_options*)> options(
        heif_decoding_options_alloc(), heif_decoding_options_free);
    if (!options)
        return false;
    options->convert_hdr_to_8bit = 1;
    options->ignore_transformations = 1;
    std::atomic<qsizetype> next = 0;
    std::atomic<bool> failed = false;
    const auto work = [&] {
        for (qsizetype index = next++; index < m_tiles.size() && !failed; index = next++)
            if (!decodeTile(index, options.get(), sink))
                failed = true;
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < m_threads; ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
    return !failed;
}

bool TiledGrid::decodeTile(qsizetype index, const heif_decoding_options* options,
                           const TileSink& sink) const
{
    const QByteArray file = TileFile(*m_file, m_tiles[index]);
    const std::unique_ptr<heif_context, ContextReleaser> context(heif_context_alloc());
    if (!context)
        return false;
    // Nothing larger than a tile is decoded.
    heif_context_set_maximum_image_size_limit(context.get(),
                                              qMax(m_tileSize.width(), m_tileSize.height()) + 1);
    heif_image_handle* handle = nullptr;
    if (heif_context_read_from_memory_without_copy(context.get(), file.constData(),
                                                   size_t(file.size()), nullptr)
                .code != heif_error_Ok ||
        heif_context_get_primary_image_handle(context.get(), &handle).code != heif_error_Ok)
        return false;
    const std::unique_ptr<heif_image_handle, HandleReleaser> tile(handle);
    heif_image* made = nullptr;
    if (heif_decode_image(tile.get(), &made, heif_colorspace_RGB, heif_chroma_444, options).code !=
        heif_error_Ok)
        return false;
    const std::unique_ptr<heif_image, ImageReleaser> image(made);
    const std::optional<RgbPlanes> planes = RgbPlanesOf(image.get());
    if (!planes || planes->size != m_tileSize)
        return false;
    sink(QPoint(int(index % m_columns) * m_tileSize.width(),
                int(index / m_columns) * m_tileSize.height()),
         *planes);
    return true;
}

QImage ShrunkPlanes(const heif_image* planes, QRect part, QSize size)
{
    const std::optional<RgbPlanes> rgb = RgbPlanesOf(planes);
    if (!rgb || rgb->size.width() <= part.right() || rgb->size.height() <= part.bottom())
        return {};
    codec::PieceShrinker shrinker(part.size(), size, false);
    std::vector<uint8_t> row(size_t(part.width()) * 3);
    for (int y = 0; y < part.height(); ++y) {
        rgb->interleave(part.x(), part.y() + y, part.width(), row.data());
        shrinker.add(0, y, part.width(), row.data(), 3, false);
    }
    return shrinker.result();
}

} // namespace platform::heif
