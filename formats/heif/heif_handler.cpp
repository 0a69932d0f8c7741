#include "formats/heif/heif_handler.h"

#include "formats/codec_input.h"
#include "formats/colour/colour_profile.h"

#include <QColorSpace>
#include <QIODevice>
#include <QImage>
#include <QVariant>
#include <QtEndian>
#include <libheif/heif.h>
#include <vector>

namespace platform::heif {

namespace {

constexpr int SignatureBytes = 12;
// A thumbnail list longer than this is not a photo's.
constexpr int MaxThumbnails = 16;
// ICC profiles are a few kilobytes; anything larger is not used.
constexpr size_t MaxProfileBytes = size_t(4) * 1024 * 1024;

QByteArray MajorBrand(QIODevice* device)
{
    const QByteArray head = device != nullptr ? device->peek(SignatureBytes) : QByteArray();
    if (head.size() < SignatureBytes || head.mid(4, 4) != "ftyp")
        return {};
    return head.mid(8, 4);
}

// "avif" or "heif" by the file's brand.
QByteArray FormatOf(QIODevice* device)
{
    const QByteArray brand = MajorBrand(device);
    return brand == "avif" || brand == "avis" ? QByteArray("avif") : QByteArray("heif");
}

struct ImageReleaser
{
    void operator()(heif_image* image) const { heif_image_release(image); }
};
using DecodedImage = std::unique_ptr<heif_image, ImageReleaser>;

struct HandleReleaser
{
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
using Handle = std::unique_ptr<heif_image_handle, HandleReleaser>;

QSize SizeOf(const heif_image_handle* handle)
{
    return {heif_image_handle_get_width(handle), heif_image_handle_get_height(handle)};
}

// The size as stored, before any cropping: what the decoder allocates.
QSize StoredSize(const heif_image_handle* handle)
{
    return {heif_image_handle_get_ispe_width(handle), heif_image_handle_get_ispe_height(handle)};
}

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

// The decoded pixels as a QImage that keeps libheif's buffer alive, so that
// a photo is not held twice.
QImage Wrapped(DecodedImage decoded, bool alpha, bool premultiplied)
{
    int stride = 0;
    const uint8_t* pixels =
        heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(decoded.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(decoded.get(), heif_channel_interleaved);
    if (pixels == nullptr || width <= 0 || height <= 0)
        return {};
    const QImage::Format format = !alpha          ? QImage::Format_RGB888
                                  : premultiplied ? QImage::Format_RGBA8888_Premultiplied
                                                  : QImage::Format_RGBA8888;
    heif_image* owner = decoded.release();
    return QImage(
        pixels, width, height, stride, format,
        [](void* image) { heif_image_release(static_cast<heif_image*>(image)); }, owner);
}

} // namespace

struct HeifHandler::Container
{
    QByteArray bytes; // libheif reads them in place
    std::unique_ptr<heif_context, void (*)(heif_context*)> context{heif_context_alloc(),
                                                                   heif_context_free};
    Handle primary;
};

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
    static const QByteArrayList brands = {"heic", "heix", "heim", "heis", "hevc", "hevx",
                                          "hevm", "hevs", "mif1", "msf1", "avif", "avis"};
    return brands.contains(MajorBrand(device));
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
    heif_context* context = container->context.get();
    if (context == nullptr ||
        heif_context_read_from_memory_without_copy(context, container->bytes.constData(),
                                                   size_t(container->bytes.size()), nullptr)
                .code != heif_error_Ok)
        return nullptr;
    heif_image_handle* handle = nullptr;
    if (heif_context_get_primary_image_handle(context, &handle).code != heif_error_Ok)
        return nullptr;
    container->primary.reset(handle);
    const QSize size = SizeOf(handle);
    if (size.isEmpty())
        return nullptr;
    // A grid is decoded at the size the grid names, which may exceed the
    // size the header gives and the reader checks: nothing wider or taller
    // than the stored picture ('ispe', before any cropping) is decoded.
    const QSize stored = StoredSize(handle);
    const int side = qMax(qMax(size.width(), size.height()), qMax(stored.width(), stored.height()));
    heif_context_set_maximum_image_size_limit(context, side + 1);
    m_container = std::move(container);
    return handle;
}

// The smallest thumbnail at least as large as size, with the primary image's
// proportions (a thumbnail cut or turned differently is not the picture).
heif_image_handle* HeifHandler::thumbnailFor(QSize size) const
{
    heif_image_handle* main = m_container->primary.get();
    const QSize mainSize = SizeOf(main);
    const int count = qMin(heif_image_handle_get_number_of_thumbnails(main), MaxThumbnails);
    if (count <= 0)
        return nullptr;
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    const int listed = heif_image_handle_get_list_of_thumbnail_IDs(main, ids.data(), count);
    heif_image_handle* best = nullptr;
    for (int i = 0; i < listed && i < count; ++i) {
        heif_image_handle* thumbnail = nullptr;
        if (heif_image_handle_get_thumbnail(main, ids[size_t(i)], &thumbnail).code != heif_error_Ok)
            continue;
        const QSize thumbSize = SizeOf(thumbnail);
        const double mainRatio = double(mainSize.width()) / mainSize.height();
        const bool fits =
            thumbSize.width() >= size.width() && thumbSize.height() >= size.height() &&
            thumbSize.height() > 0 &&
            qAbs(double(thumbSize.width()) / thumbSize.height() - mainRatio) < mainRatio * 0.02;
        if (fits && (best == nullptr || thumbSize.width() < SizeOf(best).width())) {
            if (best != nullptr)
                heif_image_handle_release(best);
            best = thumbnail;
        } else {
            heif_image_handle_release(thumbnail);
        }
    }
    return best;
}

bool HeifHandler::read(QImage* image)
{
    heif_image_handle* main = primary();
    if (main == nullptr || !codec::FitsAllocationLimit(SizeOf(main)))
        return false;
    const QSize stored = StoredSize(main);
    if (!stored.isEmpty() && !codec::FitsAllocationLimit(stored))
        return false;
    const bool scaled = !m_scaledSize.isEmpty() && m_scaledSize != SizeOf(main);
    Handle thumbnail(scaled ? thumbnailFor(m_scaledSize) : nullptr);
    heif_image_handle* source = thumbnail ? thumbnail.get() : main;

    const bool alpha = heif_image_handle_has_alpha_channel(source) != 0;
    std::unique_ptr<heif_decoding_options, void (*)(heif_decoding_options*)> options(
        heif_decoding_options_alloc(), heif_decoding_options_free);
    if (!options)
        return false;
    options->convert_hdr_to_8bit = 1; // irot and imir stay applied, as by default
    heif_image* decoded = nullptr;
    if (heif_decode_image(source, &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                          options.get())
            .code != heif_error_Ok)
        return false;
    Colours colours = ColoursOf(source);
    if (colours.icc.isEmpty() && !colours.space.isValid() && source != main)
        colours = ColoursOf(main); // a thumbnail without colours of its own
    QImage result = Wrapped(DecodedImage(decoded), alpha,
                            heif_image_handle_is_premultiplied_alpha(source) != 0);
    if (result.isNull())
        return false;
    if (scaled)
        result = result.scaled(m_scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    AttachColours(result, colours);
    *image = result;
    return true;
}

QVariant HeifHandler::option(ImageOption option) const
{
    if (option == Size) {
        const heif_image_handle* main = primary();
        return main != nullptr ? SizeOf(main) : QSize();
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
