#include "formats/heif/heif_handler.h"

#include "formats/codec_input.h"
#include "formats/colour/colour_profile.h"
#include "formats/heif/heif_grid.h"
#include "formats/heif/heif_items.h"
#include "formats/piece_shrinker.h"

#include <QColorSpace>
#include <QIODevice>
#include <QImage>
#include <QVariant>
#include <QtEndian>
#include <QtMath>
#include <array>
#include <cmath>
#include <libheif/heif.h>
#include <vector>

namespace platform::heif {

namespace {

constexpr int SignatureBytes = 12;
// A thumbnail list longer than this is not a photo's.
constexpr int MaxThumbnails = 16;
// While decoding, libheif holds the coded picture's planes (up to three
// bytes a pixel in 8 bits, six in more) and the RGB picture they become
// (three or four): this many bytes a pixel of the canvas in all. A grid
// decoded a tile at a time holds less (TiledGrid::heldBytes).
constexpr qint64 DecodingBytesPerPixel = 10;
// ICC profiles are a few kilobytes; anything larger is not used.
constexpr size_t MaxProfileBytes = size_t(4) * 1024 * 1024;

// The file type box is read this far at most: its brands.
constexpr int MaxFileTypeBytes = 128;

// The brands of files libheif reads: still pictures of HEVC and AV1, image
// sequences whose primary item is a still picture, and files that name
// only the general image brands.
const QByteArrayList& ReadableBrands()
{
    static const QByteArrayList brands = {"heic", "heix", "heim", "heis", "hevc", "hevx", "hevm",
                                          "hevs", "mif1", "mif2", "msf1", "avif", "avis", "avio"};
    return brands;
}

// "avif" or "heif" by the file's major brand.
QByteArray FormatOf(QIODevice* device)
{
    const QByteArray brand = device->peek(SignatureBytes).mid(8, 4);
    return brand == "avif" || brand == "avis" ? QByteArray("avif") : QByteArray("heif");
}

struct ImageReleaser
{
    void operator()(heif_image* image) const { heif_image_release(image); }
};
using DecodedImage = std::unique_ptr<heif_image, ImageReleaser>;

struct Primaries
{
    heif_color_primaries number;
    QPointF white, red, green, blue; // CIE xy
};

// The primaries photos are tagged with, by their number in H.273.
const Primaries* KnownPrimaries(heif_color_primaries number)
{
    static const QPointF d65(0.3127, 0.3290);
    static const Primaries known[] = {
        {heif_color_primaries_ITU_R_BT_470_6_System_B_G,
         d65,
         {0.64, 0.33},
         {0.29, 0.60},
         {0.15, 0.06}},
        {heif_color_primaries_ITU_R_BT_601_6, d65, {0.63, 0.34}, {0.31, 0.595}, {0.155, 0.07}},
        {heif_color_primaries_SMPTE_240M, d65, {0.63, 0.34}, {0.31, 0.595}, {0.155, 0.07}},
        {heif_color_primaries_ITU_R_BT_2020_2_and_2100_0,
         d65,
         {0.708, 0.292},
         {0.170, 0.797},
         {0.131, 0.046}},
        {heif_color_primaries_SMPTE_RP_431_2,
         {0.314, 0.351},
         {0.680, 0.320},
         {0.265, 0.690},
         {0.150, 0.060}},
        {heif_color_primaries_SMPTE_EG_432_1, d65, {0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}},
    };
    for (const Primaries& primaries : known)
        if (primaries.number == number)
            return &primaries;
    return nullptr;
}

// The colour space an nclx description names, with the nearest transfer
// curve Qt knows; invalid (taken as sRGB) for BT.709 primaries, unspecified
// ones and those no photo uses.
QColorSpace FromNclx(const heif_color_profile_nclx& nclx)
{
    const Primaries* primaries = KnownPrimaries(nclx.color_primaries);
    if (primaries == nullptr)
        return {};
    QColorSpace::TransferFunction transfer = QColorSpace::TransferFunction::SRgb;
    float gamma = 0.0f;
    switch (nclx.transfer_characteristics) {
    case heif_transfer_characteristic_linear:
        transfer = QColorSpace::TransferFunction::Linear;
        break;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_M:
        transfer = QColorSpace::TransferFunction::Gamma;
        gamma = 2.2f;
        break;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G:
        transfer = QColorSpace::TransferFunction::Gamma;
        gamma = 2.8f;
        break;
    default: // sRGB, the BT.709 family and anything unspecified
        break;
    }
    return QColorSpace(primaries->white, primaries->red, primaries->green, primaries->blue,
                       transfer, gamma);
}

// What a file says of its colours: an ICC profile, or an nclx description.
struct Colours
{
    QByteArray icc;
    QColorSpace space;
};

// The image's colours, from its boxes.
Colours ColoursOf(const heif_image_handle* handle)
{
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
        const size_t size = heif_image_handle_get_raw_color_profile_size(handle);
        if (size == 0 || size > MaxProfileBytes)
            return {};
        QByteArray icc(qsizetype(size), Qt::Uninitialized);
        if (heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
            return {};
        return {icc, {}};
    }
    heif_color_profile_nclx* nclx = nullptr;
    const heif_error read = heif_image_handle_get_nclx_color_profile(handle, &nclx);
    // libheif hands the description over even when it reports an error
    // (primaries it does not know), so it is freed either way.
    const QColorSpace space =
        read.code == heif_error_Ok && nclx != nullptr ? FromNclx(*nclx) : QColorSpace();
    heif_nclx_color_profile_free(nclx);
    return {{}, space};
}

void AttachColours(QImage& image, const Colours& colours)
{
    if (!colours.icc.isEmpty())
        colour::AttachIccProfile(image, colours.icc);
    else if (colours.space.isValid())
        image.setColorSpace(colours.space);
}

// The decoded canvas as a QImage that keeps libheif's buffer alive, so that
// a photo is not held twice; null when the decoder made less than the
// canvas the file promised. A larger picture is taken in part: what shows
// never exceeds what was checked before decoding.
QImage Wrapped(DecodedImage decoded, QSize canvas, bool alpha, bool premultiplied)
{
    int stride = 0;
    uint8_t* pixels = heif_image_get_plane(decoded.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(decoded.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(decoded.get(), heif_channel_interleaved);
    if (pixels == nullptr || width < canvas.width() || height < canvas.height())
        return {};
    const QImage::Format format = !alpha          ? QImage::Format_RGB888
                                  : premultiplied ? QImage::Format_RGBA8888_Premultiplied
                                                  : QImage::Format_RGBA8888;
    heif_image* owner = decoded.release();
    return QImage(
        pixels, canvas.width(), canvas.height(), stride, format,
        [](void* image) { heif_image_release(static_cast<heif_image*>(image)); }, owner);
}

// libheif hands over the grey of a luma-only picture and the alpha as they
// are stored; in limited range, black lies at 16 and white at 235. Spreads
// them over the full range in place.
void ExpandLimitedRange(QImage& canvas, bool grey, bool alpha)
{
    static const auto full = [] {
        std::array<uchar, 256> table{};
        for (int value = 0; value < 256; ++value)
            table[size_t(value)] = uchar(qBound(0, ((value - 16) * 255 + 109) / 219, 255));
        return table;
    }();
    const int channels = canvas.format() == QImage::Format_RGB888 ? 3 : 4;
    for (int y = 0; y < canvas.height(); ++y) {
        uchar* pixel = canvas.scanLine(y);
        for (int x = 0; x < canvas.width(); ++x, pixel += channels) {
            if (grey)
                for (int c = 0; c < 3; ++c)
                    pixel[c] = full[pixel[c]];
            if (alpha)
                pixel[3] = full[pixel[3]];
        }
    }
}

// The picture turned and mirrored: first mirrored left to right when the
// turning mirrors, then turned by quarters.
QImage Turned(QImage image, const QTransform& turning)
{
    QTransform rotation = turning;
    if (turning.determinant() < 0) {
        image = std::move(image).mirrored(true, false);
        rotation = QTransform(-1, 0, 0, 1, 0, 0) * turning;
    }
    const int degrees =
        int(std::lround(qRadiansToDegrees(std::atan2(rotation.m12(), rotation.m11()))));
    if (degrees == 0)
        return image;
    if (qAbs(degrees) == 180)
        return std::move(image).mirrored(true, true);
    return image.transformed(QTransform().rotate(degrees));
}

// The canvas placed as the file says: its shown part, shrunk to size
// (upright pixels) when that is valid, then turned and mirrored. Shrinking
// first turns only the small picture.
QImage Placed(QImage canvas, const Placement& placement, QSize size)
{
    QImage part;
    if (size.isValid())
        part = codec::Shrunk(canvas, placement.shown,
                             placement.transposes() ? size.transposed() : size);
    else if (placement.shown != canvas.rect())
        part = canvas.copy(placement.shown);
    else
        part = std::move(canvas);
    return Turned(std::move(part), placement.turning);
}

// A grid decoded a tile at a time, placed as the file says: its shown part
// shrunk to shrunkTo (canvas pixels) when that is valid, then turned and
// mirrored; null when a tile fails.
QImage Tiled(const TiledGrid& grid, const Placement& placement, QSize shrunkTo)
{
    // Cropping, turning or mirroring the whole canvas makes a second copy of
    // the part shown.
    const bool placedWhole = !shrunkTo.isValid() && (placement.shown.size() != placement.canvas ||
                                                     !placement.turning.isIdentity());
    const qint64 placedCopy =
        placedWhole ? qint64(placement.shown.width()) * placement.shown.height() * 3 : 0;
    const codec::MemoryReservation reservation(grid.heldBytes(shrunkTo) + placedCopy);
    if (shrunkTo.isValid()) {
        QImage part = grid.shrunk(placement.shown, shrunkTo);
        return part.isNull() ? part : Turned(std::move(part), placement.turning);
    }
    QImage canvas = grid.canvas();
    return canvas.isNull() ? canvas : Placed(std::move(canvas), placement, QSize());
}

} // namespace

struct HeifHandler::Container
{
    QByteArray bytes; // libheif reads them in place
    Items items;
    Placement placement; // the primary image's
    std::unique_ptr<heif_context, void (*)(heif_context*)> context{heif_context_alloc(),
                                                                   heif_context_free};
    Handle primary;
};

void HeifHandler::HandleReleaser::operator()(heif_image_handle* handle) const
{
    heif_image_handle_release(handle);
}

HeifHandler::HeifHandler() = default;
HeifHandler::~HeifHandler() = default;

bool HeifHandler::canRead() const
{
    if (!canRead(device()))
        return false;
    setFormat(FormatOf(device()));
    return true;
}

bool HeifHandler::canRead(QIODevice* device)
{
    if (device == nullptr)
        return false;
    const QByteArray head = device->peek(MaxFileTypeBytes);
    if (head.size() < SignatureBytes || head.mid(4, 4) != "ftyp")
        return false;
    const qsizetype end = qMin(head.size(), qsizetype(qFromBigEndian<quint32>(head.constData())));
    // The major brand, then the compatible ones after the minor version.
    for (qsizetype at = 8; at + 4 <= end; at += at == 8 ? 8 : 4)
        if (ReadableBrands().contains(head.mid(at, 4)))
            return true;
    return false;
}

heif_image_handle* HeifHandler::primary() const
{
    if (m_parsed)
        return m_container ? m_container->primary.get() : nullptr;
    m_parsed = true;
    std::optional<QByteArray> bytes = codec::ReadAtMost(device(), MaxFileBytes);
    if (!bytes)
        return nullptr;
    auto container = std::make_unique<Container>();
    container->bytes = std::move(*bytes);
    std::optional<Items> items = ReadItems(container->bytes);
    if (!items)
        return nullptr;
    container->items = std::move(*items);
    const std::optional<Placement> placement =
        PlacementOf(container->items, container->items.primary);
    if (!placement)
        return nullptr;
    container->placement = *placement;
    heif_context* context = container->context.get();
    if (context == nullptr ||
        heif_context_read_from_memory_without_copy(context, container->bytes.constData(),
                                                   size_t(container->bytes.size()), nullptr)
                .code != heif_error_Ok)
        return nullptr;
    // libheif decodes the item whose boxes were read here, or nothing.
    heif_item_id id = 0;
    heif_image_handle* handle = nullptr;
    if (heif_context_get_primary_image_ID(context, &id).code != heif_error_Ok ||
        id != container->items.primary ||
        heif_context_get_primary_image_handle(context, &handle).code != heif_error_Ok)
        return nullptr;
    container->primary.reset(handle);
    // Nothing wider or taller than the primary image's canvas is decoded:
    // the decoder's own check of each part it decodes.
    const QSize canvas = placement->canvas;
    heif_context_set_maximum_image_size_limit(context, qMax(canvas.width(), canvas.height()) + 1);
    m_container = std::move(container);
    return handle;
}

// The smallest thumbnail at least as large as size (upright pixels) that
// shows the primary image's part of the picture, turned and mirrored the
// same way; with its placement.
HeifHandler::Thumbnail HeifHandler::thumbnailFor(QSize size) const
{
    const Items& items = m_container->items;
    heif_image_handle* main = m_container->primary.get();
    const int count = qMin(heif_image_handle_get_number_of_thumbnails(main), MaxThumbnails);
    if (count <= 0)
        return {};
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    const int listed = heif_image_handle_get_list_of_thumbnail_IDs(main, ids.data(), count);
    std::optional<std::pair<heif_item_id, Placement>> best;
    for (int i = 0; i < listed && i < count; ++i) {
        const std::optional<Placement> placement = PlacementOf(items, ids[size_t(i)]);
        if (!placement || !ShowsSameAs(*placement, m_container->placement))
            continue;
        const QSize thumbSize = placement->size();
        if (thumbSize.width() >= size.width() && thumbSize.height() >= size.height() &&
            (!best || thumbSize.width() < best->second.size().width()))
            best.emplace(ids[size_t(i)], *placement);
    }
    heif_image_handle* thumbnail = nullptr;
    if (!best ||
        heif_image_handle_get_thumbnail(main, best->first, &thumbnail).code != heif_error_Ok)
        return {};
    return {Handle(thumbnail), best->first, best->second};
}

// The image of handle, placed as the file says, at size (upright pixels)
// when that is valid; null when it cannot be decoded.
QImage HeifHandler::decoded(heif_image_handle* handle, quint32 id, const Placement& placement,
                            QSize size) const
{
    if (!codec::FitsAllocationLimit(placement.canvas) ||
        !codec::FitsAllocationLimit(placement.size()))
        return {};
    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    const Item item = m_container->items.items.value(id);
    const bool greyLimited = item.monochrome && item.limitedRange;
    const QSize shrunkTo = placement.transposes() ? size.transposed() : size;
    if (!alpha && !greyLimited) {
        const std::optional<TiledGrid> grid =
            TiledGrid::Of(m_container->bytes, m_container->items, id);
        if (grid)
            return Tiled(*grid, placement, shrunkTo);
    }
    const codec::MemoryReservation reservation(qint64(placement.canvas.width()) *
                                               placement.canvas.height() * DecodingBytesPerPixel);
    std::unique_ptr<heif_decoding_options, void (*)(heif_decoding_options*)> options(
        heif_decoding_options_alloc(), heif_decoding_options_free);
    if (!options)
        return {};
    options->convert_hdr_to_8bit = 1;
    options->ignore_transformations = 1; // placed here, as the size reported says
    // A grid left to libheif and shrunk for a smaller picture is taken from
    // libheif's planes as they are, not from an interleaved copy of the whole.
    const bool fromPlanes = size.isValid() && item.type == "grid" && !alpha && !greyLimited;
    heif_image* made = nullptr;
    if (heif_decode_image(handle, &made, heif_colorspace_RGB,
                          fromPlanes ? heif_chroma_444
                          : alpha    ? heif_chroma_interleaved_RGBA
                                     : heif_chroma_interleaved_RGB,
                          options.get())
            .code != heif_error_Ok)
        return {};
    if (fromPlanes) {
        const DecodedImage planes(made);
        QImage part = ShrunkPlanes(planes.get(), placement.shown, shrunkTo);
        return part.isNull() ? part : Turned(std::move(part), placement.turning);
    }
    const bool premultiplied = heif_image_handle_is_premultiplied_alpha(handle) != 0;
    QImage canvas = Wrapped(DecodedImage(made), placement.canvas, alpha, premultiplied);
    if (canvas.isNull())
        return {};
    const Item* alphaItem = alpha ? AlphaOf(m_container->items, id) : nullptr;
    const bool alphaLimited = alphaItem != nullptr && alphaItem->limitedRange && !premultiplied;
    if (greyLimited || alphaLimited)
        ExpandLimitedRange(canvas, greyLimited, alphaLimited);
    return Placed(std::move(canvas), placement, size);
}

bool HeifHandler::read(QImage* image)
{
    heif_image_handle* main = primary();
    if (main == nullptr)
        return false;
    const Placement& placement = m_container->placement;
    const bool scaled = !m_scaledSize.isEmpty() && m_scaledSize != placement.size();
    const QSize size = scaled ? m_scaledSize : QSize();
    QImage result;
    Colours colours;
    if (scaled) {
        // A thumbnail that fails to decode leaves the picture itself.
        const auto [thumbnail, thumbnailId, thumbnailPlacement] = thumbnailFor(m_scaledSize);
        if (thumbnail) {
            result = decoded(thumbnail.get(), thumbnailId, thumbnailPlacement, size);
            colours = ColoursOf(thumbnail.get());
        }
    }
    if (result.isNull()) {
        result = decoded(main, m_container->items.primary, placement, size);
        colours = {};
    }
    if (result.isNull())
        return false;
    if (colours.icc.isEmpty() && !colours.space.isValid())
        colours = ColoursOf(main); // a thumbnail without colours of its own takes the picture's
    AttachColours(result, colours);
    *image = result;
    return true;
}

QVariant HeifHandler::option(ImageOption option) const
{
    if (option == Size) {
        return primary() != nullptr ? m_container->placement.size() : QSize();
    }
    if (option == ScaledSize)
        return m_scaledSize;
    return {};
}

void HeifHandler::setOption(ImageOption option, const QVariant& value)
{
    if (option == ScaledSize)
        m_scaledSize = value.toSize();
}

bool HeifHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == ScaledSize;
}

} // namespace platform::heif
