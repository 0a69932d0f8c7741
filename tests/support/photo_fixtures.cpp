/*
 * Produces encoded test pictures in many formats. It runs external encoders, drives libheif,
 * libjxl and libjpeg directly, and builds TIFF and DNG files with its own small IFD writer. Little
 * CMS makes lookup-table ICC profiles, and separate helpers splice a profile into JPEG, PNG, WebP
 * or TIFF bytes. Every failure goes through Fail, which stops the program with qFatal instead of
 * returning an error. The TIFF builders write each strip offset as zero, append the IFD, patch the
 * offset once the IFD's length is known, then append the pixels.
 */
#include "photo_fixtures.h"

#include "picture_bytes.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <functional>
#include <jpeglib.h>
#include <jxl/encode.h>
#include <lcms2.h>
#include <libheif/heif.h>
#include <memory>
#include <vector>

namespace photofixtures {

namespace {

[[noreturn]] void Fail(const QString& what)
{
    // qFatal stops the program, so callers need no return path after Fail.
    qFatal("%s", qPrintable(what));
}

QByteArray Packed(const QImage& picture)
{
    // Rows of 3 × width bytes with QImage's scan-line padding dropped: a 5-pixel-wide row gives 15
    // bytes, not the 16 that QImage stores.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    for (int y = 0; y < rgb.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(rgb.constScanLine(y)),
                     qsizetype(rgb.width()) * 3);
    return bytes;
}

heif_error WriteInto(heif_context*, const void* data, size_t size, void* target)
{
    // libheif writer callback: target is the QByteArray handed to heif_context_write, and each
    // block it receives is appended to it.
    static_cast<QByteArray*>(target)->append(static_cast<const char*>(data), qsizetype(size));
    return {heif_error_Ok, heif_suberror_Unspecified, ""};
}

// A little TIFF writer: one entry of an IFD.
struct Entry
{
    quint16 tag;
    quint16 type; // 1 byte, 2 ascii, 3 short, 4 long, 5 rational, 10 signed rational
    quint32 count;
    // Values of four bytes or fewer go into the entry itself; longer ones go after the table.
    QByteArray data; // little-endian values
};

QByteArray Shorts(std::initializer_list<quint16> values)
{
    QByteArray bytes;
    for (const quint16 value : values) {
        char word[2];
        qToLittleEndian(value, word);
        bytes.append(word, 2);
    }
    return bytes;
}

QByteArray Longs(std::initializer_list<qint32> values)
{
    QByteArray bytes;
    for (const qint32 value : values) {
        char word[4];
        qToLittleEndian(value, word);
        bytes.append(word, 4);
    }
    return bytes;
}

// Appends an IFD at the file's end, values too long for an entry after it;
// returns where the IFD's next-IFD offset lies.
qsizetype AppendIfd(QByteArray& file, const QList<Entry>& entries)
{
    const qsizetype start = file.size();
    // The IFD takes a two-byte count, twelve bytes per entry and the four-byte next-IFD offset:
    // three entries take 42 bytes.
    const qsizetype tableBytes = 2 + entries.size() * 12 + 4;
    QByteArray table = Shorts({quint16(entries.size())});
    QByteArray values;
    for (const Entry& entry : entries) {
        table += Shorts({entry.tag, entry.type}) + Longs({qint32(entry.count)});
        // Short values are left-justified and zero-padded to four bytes; longer values are
        // replaced by their file offset.
        if (entry.data.size() <= 4) {
            table += entry.data.leftJustified(4, '\0');
        } else {
            // The offset is the IFD start plus the table length plus the values written so far:
            // the first long value of a three-entry IFD at 8 lies at 8 + 42 = 50.
            table += Longs({qint32(start + tableBytes + values.size())});
            values += entry.data;
            // Keeps each following long value on an even offset, the word alignment TIFF asks of
            // value offsets.
            if (values.size() % 2)
                values += '\0';
        }
    }
    // Next-IFD offset 0 ends the chain unless a caller patches it through the returned position.
    table += Longs({0});
    file += table + values;
    return start + tableBytes - 4;
}

// Where the value of an IFD's entry lies: after the entry count, the entries
// before it (12 bytes each) and the entry's own tag, type and count.
qsizetype EntryValueOffset(qsizetype ifdStart, int entry)
{
    // Entry 6 of an IFD at 8 gives 8 + 2 + 72 + 8 = 90.
    return ifdStart + 2 + qsizetype(entry) * 12 + 8;
}

} // namespace

QByteArray Encoded(const QString& program, const QStringList& options, const QImage& picture,
                   const QString& suffix)
{
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("input.png"));
    const QString output = dir.filePath(QStringLiteral("output.") + suffix);
    // The encoder gets the picture as a PNG in a temporary directory that is removed when dir goes
    // out of scope.
    if (!picture.save(input, "PNG"))
        Fail(QStringLiteral("cannot write %1").arg(input));
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // heif-enc takes its output after -o; every other program takes input then output as
    // positional arguments.
    const QStringList arguments = program == QLatin1String("heif-enc")
                                      ? options + QStringList{QStringLiteral("-o"), output, input}
                                      : options + QStringList{input, output};
    process.start(program, arguments);
    // Waits with no time limit; the merged channels put the program's error output into the
    // failure message.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        Fail(QStringLiteral("%1 failed: %2")
                 .arg(program, QString::fromLocal8Bit(process.readAll())));
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("%1 wrote nothing").arg(program));
    return file.readAll();
}

namespace {

// An image libheif can encode, holding the picture's pixels.
heif_image* HeifImage(const QImage& picture)
{
    heif_image* image = nullptr;
    // An interleaved 8-bit RGB plane. Rows are copied one at a time because the plane's stride can
    // exceed width × 3.
    heif_image_create(picture.width(), picture.height(), heif_colorspace_RGB,
                      heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, picture.width(), picture.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + qsizetype(y) * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    return image;
}

// A luma-only image of the picture's grey, in limited range: black at 16,
// white at 235.
heif_image* LimitedGreyImage(const QImage& picture)
{
    heif_image* image = nullptr;
    heif_image_create(picture.width(), picture.height(), heif_colorspace_monochrome,
                      heif_chroma_monochrome, &image);
    heif_image_add_plane(image, heif_channel_Y, picture.width(), picture.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_Y, &stride);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            plane[qsizetype(y) * stride + x] = uint8_t(16 + qGray(picture.pixel(x, y)) * 219 / 255);
    return image;
}

} // namespace

QByteArray HeifEncoded(const QImage& picture, const HeifOptions& wanted)
{
    std::unique_ptr<heif_context, void (*)(heif_context*)> context(heif_context_alloc(),
                                                                   heif_context_free);
    heif_encoder* encoder = nullptr;
    // AVIF uses the AV1 encoder and HEIF uses HEVC; the lack of either is fatal.
    if (heif_context_get_encoder_for_format(
            context.get(), wanted.avif ? heif_compression_AV1 : heif_compression_HEVC, &encoder)
            .code != heif_error_Ok)
        Fail(QStringLiteral("no HEIF encoder"));
    heif_encoder_set_lossy_quality(encoder, 95);
    heif_image* image = wanted.limitedGrey ? LimitedGreyImage(picture) : HeifImage(picture);
    // The grey image is encoded losslessly, so its 16 to 235 levels come back unchanged, and its
    // nclx profile has the full-range flag cleared.
    if (wanted.limitedGrey) {
        heif_encoder_set_lossless(encoder, 1);
        heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
        nclx->full_range_flag = 0;
        heif_image_set_nclx_color_profile(image, nclx);
        heif_nclx_color_profile_free(nclx);
    }
    // A nonzero primaries code attaches an nclx profile with those primaries and sRGB's transfer
    // curve, set after any limited-range profile.
    if (wanted.primaries != 0) {
        heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
        heif_nclx_color_profile_set_color_primaries(nclx, quint16(wanted.primaries));
        heif_nclx_color_profile_set_transfer_characteristics(
            nclx, heif_transfer_characteristic_IEC_61966_2_1);
        heif_image_set_nclx_color_profile(image, nclx);
        heif_nclx_color_profile_free(nclx);
    }
    heif_encoding_options* options = heif_encoding_options_alloc();
    // The orientation number is passed as it stands to libheif's encoding options.
    options->image_orientation = heif_orientation(wanted.orientation);
    heif_image_handle* handle = nullptr;
    heif_error encoded = heif_context_encode_image(context.get(), image, encoder, options, &handle);
    // The image is released right after encoding; the handle is kept for the thumbnail.
    heif_image_release(image);
    const QImage& thumbnail = wanted.thumbnail;
    if (encoded.code == heif_error_Ok && !thumbnail.isNull()) {
        // libheif makes the thumbnail by scaling down a picture of the full size.
        heif_image* small = HeifImage(thumbnail.scaled(picture.size()));
        encoded =
            heif_context_encode_thumbnail(context.get(), small, handle, encoder, options,
                                          qMax(thumbnail.width(), thumbnail.height()), nullptr);
        heif_image_release(small);
    }
    heif_image_handle_release(handle);
    heif_encoding_options_free(options);
    heif_encoder_release(encoder);
    // Checked only after the encoder and options are freed, so both the main encode and the
    // thumbnail encode report here.
    if (encoded.code != heif_error_Ok)
        Fail(QStringLiteral("HEIF encoding failed: %1").arg(QString::fromUtf8(encoded.message)));
    QByteArray bytes;
    // Writer API version 1, with WriteInto appending each block to bytes.
    heif_writer writer{1, WriteInto};
    heif_context_write(context.get(), &writer, &bytes);
    return bytes;
}

QImage LibheifDecoded(const QByteArray& file)
{
    std::unique_ptr<heif_context, void (*)(heif_context*)> context(heif_context_alloc(),
                                                                   heif_context_free);
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    // Read without a copy, so file's bytes must stay alive as long as the context does; both last
    // until return.
    if (heif_context_read_from_memory_without_copy(context.get(), file.constData(),
                                                   size_t(file.size()), nullptr)
                .code != heif_error_Ok ||
        heif_context_get_primary_image_handle(context.get(), &handle).code != heif_error_Ok ||
        heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr)
                .code != heif_error_Ok)
        Fail(QStringLiteral("libheif cannot decode the file"));
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    // The QImage wraps libheif's plane without copying, so copy() makes an owned image before the
    // heif image is released.
    QImage decoded = QImage(pixels, heif_image_get_width(image, heif_channel_interleaved),
                            heif_image_get_height(image, heif_channel_interleaved), stride,
                            QImage::Format_RGB888)
                         .copy();
    heif_image_release(image);
    heif_image_handle_release(handle);
    return decoded;
}

QByteArray JxlEncoded(const QImage& picture, const JxlOptions& wanted)
{
    std::unique_ptr<JxlEncoder, void (*)(JxlEncoder*)> encoder(JxlEncoderCreate(nullptr),
                                                               JxlEncoderDestroy);
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = uint32_t(picture.width());
    info.ysize = uint32_t(picture.height());
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    info.orientation = JxlOrientation(wanted.orientation);
    JxlColorEncoding srgb;
    // JXL_FALSE selects the colour variant of sRGB, not the grey one.
    JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
    JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
    const QByteArray pixels = Packed(picture);
    // Three 8-bit channels in native order with no row alignment, which matches Packed's tight
    // rows.
    const JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    if (JxlEncoderSetBasicInfo(encoder.get(), &info) != JXL_ENC_SUCCESS ||
        JxlEncoderSetColorEncoding(encoder.get(), &srgb) != JXL_ENC_SUCCESS)
        Fail(QStringLiteral("JPEG XL encoding failed"));
    // Each layer adds the same pixels again, so the file holds layers identical frames.
    for (int layer = 0; layer < wanted.layers; ++layer)
        if (JxlEncoderAddImageFrame(settings, &format, pixels.constData(), size_t(pixels.size())) !=
            JXL_ENC_SUCCESS)
            Fail(QStringLiteral("JPEG XL encoding failed"));
    // Closing the input lets ProcessOutput finish the codestream instead of waiting for more
    // frames.
    JxlEncoderCloseInput(encoder.get());
    QByteArray bytes(4096, '\0');
    size_t used = 0;
    // Starts with 4096 bytes and doubles the buffer whenever the encoder reports NEED_MORE_OUTPUT.
    for (;;) {
        uint8_t* next = reinterpret_cast<uint8_t*>(bytes.data()) + used;
        size_t available = size_t(bytes.size()) - used;
        const JxlEncoderStatus status = JxlEncoderProcessOutput(encoder.get(), &next, &available);
        // The encoder advances next past what it wrote, so used is measured from next; next is
        // rebuilt on each pass because resize may move the data.
        used = size_t(next - reinterpret_cast<uint8_t*>(bytes.data()));
        if (status == JXL_ENC_SUCCESS)
            break;
        if (status != JXL_ENC_NEED_MORE_OUTPUT)
            Fail(QStringLiteral("JPEG XL encoding failed"));
        bytes.resize(bytes.size() * 2);
    }
    // Drops the unused tail of the last doubling.
    bytes.truncate(qsizetype(used));
    return bytes;
}

// The picture's samples behind a red-green-green-blue colour filter: one a
// pixel, of the colour the filter lets through there.
QByteArray Mosaic(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // One byte per pixel.
    QByteArray bytes(qsizetype(rgb.width()) * rgb.height(), Qt::Uninitialized);
    char* out = bytes.data();
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            *out++ = char(line[x * 3 + (y % 2) + (x % 2)]);
    }
    return bytes;
}

QByteArray TinyDng(const QImage& picture, int orientation, const QImage& preview, bool mosaic)
{
    const quint32 width = quint32(picture.width());
    const quint32 height = quint32(picture.height());
    // Little-endian TIFF header whose first IFD is at offset 8.
    QByteArray file("II*\0\x08\0\0\0", 8);
    const QByteArray pixels = mosaic ? Mosaic(picture) : Packed(picture);
    QByteArray jpeg;
    if (!preview.isNull()) {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // The preview is saved as a quality-95 JPEG, and only when one is given.
        preview.save(&buffer, "JPEG", 95);
    }
    // XYZ to linear sRGB: the camera sees in sRGB's own primaries.
    const qint32 xyzToSrgb[9] = {32406, -15372, -4986, -9689, 18758, 415, 557, -2040, 10570};
    QByteArray matrix;
    for (const qint32 value : xyzToSrgb)
        matrix += Longs({value, 10000});
    // A mosaic holds one sample per pixel; linear raw holds three.
    const quint16 samples = mosaic ? 1 : 3;
    // The entries are in ascending tag order; the seventh, the strip offset, is written as zero
    // and patched once the IFD's end is known.
    QList<Entry> raw = {
        {254, 4, 1, Longs({0})},
        {256, 4, 1, Longs({qint32(width)})},
        {257, 4, 1, Longs({qint32(height)})},
        {258, 3, samples, mosaic ? Shorts({8}) : Shorts({8, 8, 8})},
        {259, 3, 1, Shorts({1})},
        {262, 3, 1, Shorts({quint16(mosaic ? 32803 : 34892)})}, // colour filter or linear raw
        {273, 4, 1, Longs({0})},                                // placed below
        {274, 3, 1, Shorts({quint16(orientation)})},
        {277, 3, 1, Shorts({samples})},
        {278, 4, 1, Longs({qint32(height)})},
        {279, 4, 1, Longs({qint32(pixels.size())})},
        {284, 3, 1, Shorts({1})},
        {50706, 1, 4, QByteArray("\x01\x04\0\0", 4)},
        {50707, 1, 4, QByteArray("\x01\x01\0\0", 4)},
        {50708, 2, 12, QByteArray("Viewer test", 12)},
        {50717, 4, 1, Longs({255})},
        {50721, 10, 9, matrix},
        {50728, 5, 3, Longs({1, 1, 1, 1, 1, 1})},
        {50778, 3, 1, Shorts({21})}, // D65
    };
    if (mosaic) { // the filter's pattern of two by two: red, green; green, blue
        // Inserting at 12 and 13 keeps the tags ascending and leaves the strip offset entry at
        // index 6, where stripEntry expects it.
        raw.insert(12, {33421, 3, 2, Shorts({2, 2})});
        raw.insert(13, {33422, 1, 4, QByteArray("\0\1\1\2", 4)});
    }
    const qsizetype rawNext = AppendIfd(file, raw);
    // The strip offset is the seventh entry's value, after the count word.
    const qsizetype stripEntry = 8 + 2 + 6 * 12 + 8;
    // The pixels follow the IFD and its long values directly, so the strip starts at the file's
    // current size.
    qToLittleEndian<qint32>(qint32(file.size()), file.data() + stripEntry);
    file += pixels;
    if (!jpeg.isEmpty()) {
        // Pads so that the preview IFD starts on an even offset.
        if (file.size() % 2)
            file += '\0';
        // Chains the raw IFD to the preview IFD through the raw IFD's next-IFD offset.
        qToLittleEndian<qint32>(qint32(file.size()), file.data() + rawNext);
        const QList<Entry> thumbnail = {
            {254, 4, 1, Longs({1})},
            {256, 4, 1, Longs({preview.width()})},
            {257, 4, 1, Longs({preview.height()})},
            {258, 3, 3, Shorts({8, 8, 8})},
            {259, 3, 1, Shorts({7})}, // JPEG
            {262, 3, 1, Shorts({6})}, // YCbCr
            {273, 4, 1, Longs({0})},
            {277, 3, 1, Shorts({3})},
            {278, 4, 1, Longs({preview.height()})},
            {279, 4, 1, Longs({qint32(jpeg.size())})},
        };
        const qsizetype start = file.size();
        AppendIfd(file, thumbnail);
        // The preview's strip offset is its seventh entry, and the JPEG follows the IFD directly.
        qToLittleEndian<qint32>(qint32(file.size()), file.data() + EntryValueOffset(start, 6));
        file += jpeg;
    }
    return file;
}

QImage Marked(QSize size)
{
    // Blue, with a red block of width / 4 by height / 2 in the top-left corner: for 8×4 the block
    // is 2×2, and its corner moves under any flip or rotation.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < size.height() / 2; ++y)
        for (int x = 0; x < size.width() / 4; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

namespace {

using Sampler = cmsInt32Number (*)(const cmsUInt16Number in[], cmsUInt16Number out[], void* toLab);

// A profile of a device with this many channels, through a lookup table
// that sample fills from a transform of space's RGB to Lab.
QByteArray TableProfile(cmsColorSpaceSignature device, int channels, int gridPoints,
                        const QColorSpace& space, Sampler sample)
{
    // Qt's ICC for space is the source of the RGB-to-Lab transform the sampler uses.
    const QByteArray matrixProfile = space.iccProfile();
    const cmsHPROFILE source =
        cmsOpenProfileFromMem(matrixProfile.constData(), cmsUInt32Number(matrixProfile.size()));
    const cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    const cmsHTRANSFORM toLab =
        cmsCreateTransform(source, TYPE_RGB_16, lab, TYPE_Lab_16, INTENT_RELATIVE_COLORIMETRIC, 0);
    if (toLab == nullptr)
        Fail(QStringLiteral("Little CMS cannot read the colour space's profile"));
    const cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    // Version 4.3, with the output class for four channels and the display class otherwise, and
    // Lab as the connection space.
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, channels == 4 ? cmsSigOutputClass : cmsSigDisplayClass);
    cmsSetColorSpace(profile, device);
    cmsSetPCS(profile, cmsSigLabData);
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, cmsUInt32Number(channels), 3);
    cmsStage* table = cmsStageAllocCLut16bit(nullptr, cmsUInt32Number(gridPoints),
                                             cmsUInt32Number(channels), 3, nullptr);
    // Fills every grid point through sample, with toLab passed as its cargo.
    cmsStageSampleCLut16bit(table, sample, toLab, 0);
    // The table between identity curves, the shape the tag is saved in.
    cmsPipelineInsertStage(pipeline, cmsAT_END,
                           cmsStageAllocToneCurves(nullptr, cmsUInt32Number(channels), nullptr));
    cmsPipelineInsertStage(pipeline, cmsAT_END, table);
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsWriteTag(profile, cmsSigAToB0Tag, pipeline);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsUInt32Number size = 0;
    // The first call, with a null buffer, only reports the size; the second fills icc.
    if (!cmsSaveProfileToMem(profile, nullptr, &size))
        Fail(QStringLiteral("Little CMS cannot save the profile"));
    QByteArray icc(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, icc.data(), &size);
    cmsPipelineFree(pipeline);
    cmsCloseProfile(profile);
    cmsDeleteTransform(toLab);
    cmsCloseProfile(lab);
    cmsCloseProfile(source);
    return icc;
}

} // namespace

QByteArray LookupTableProfile(const QColorSpace& space, int gridPoints)
{
    return TableProfile(cmsSigRgbData, 3, gridPoints, space,
                        [](const cmsUInt16Number in[], cmsUInt16Number out[], void* toLab) {
                            // The grid point's 16-bit values are taken as RGB and converted
                            // straight to Lab.
                            cmsDoTransform(toLab, in, out, 1);
                            return cmsInt32Number(TRUE);
                        });
}

QByteArray CmykProfile(const QColorSpace& space)
{
    // Nine points on each of four channels: 9^4 = 6561 grid points.
    return TableProfile(cmsSigCmykData, 4, 9, space,
                        [](const cmsUInt16Number in[], cmsUInt16Number out[], void* toLab) {
                            // paper = 65535 − K, and each colour is (65535 − ink) × paper / 65535:
                            // C = 0 with K = 32768 gives 32767.
                            const quint32 paper = 65535u - in[3];
                            cmsUInt16Number rgb[3];
                            for (int c = 0; c < 3; ++c)
                                rgb[c] = cmsUInt16Number((65535u - in[c]) * paper / 65535u);
                            cmsDoTransform(toLab, rgb, out, 1);
                            return cmsInt32Number(TRUE);
                        });
}

namespace {

// A JPEG by libjpeg of the picture's size: setup sets the coding after the
// defaults, fill writes each row's samples.
QByteArray Compressed(QSize size, int components, J_COLOR_SPACE space, const QByteArray& icc,
                      const std::function<void(jpeg_compress_struct&)>& setup,
                      const std::function<void(int y, JSAMPLE* row)>& fill)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long bytes = 0;
    // libjpeg allocates and grows buffer itself; it is released with free after the bytes are
    // copied out.
    jpeg_mem_dest(&info, &buffer, &bytes);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = components;
    info.in_color_space = space;
    // setup runs after the defaults, so its choices override them.
    jpeg_set_defaults(&info);
    setup(info);
    jpeg_start_compress(&info, TRUE);
    // The profile is written after jpeg_start_compress writes the headers and before any scan
    // line.
    if (!icc.isEmpty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(icc.constData()),
                               unsigned(icc.size()));
    // One row of width × components samples, refilled for each scan line.
    std::vector<JSAMPLE> row(std::size_t(size.width()) * std::size_t(components));
    while (info.next_scanline < info.image_height) {
        fill(int(info.next_scanline), row.data());
        JSAMPROW samples = row.data();
        jpeg_write_scanlines(&info, &samples, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray encoded(reinterpret_cast<const char*>(buffer), qsizetype(bytes));
    std::free(buffer);
    return encoded;
}

} // namespace

QByteArray CmykJpeg(const QImage& picture, const QByteArray& icc, bool progressive)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // The defaults write Adobe's segment, which says the inks are inverted.
    return Compressed(
        rgb.size(), 4, JCS_CMYK, icc,
        [&](jpeg_compress_struct& info) {
            // Quality 95, optionally as a progressive file.
            jpeg_set_quality(&info, 95, TRUE);
            if (progressive)
                jpeg_simple_progression(&info);
        },
        [&](int y, JSAMPLE* row) {
            const uchar* pixel = rgb.constScanLine(y);
            for (int x = 0; x < rgb.width(); ++x, pixel += 3) {
                // No black ink; stored inverted, each value is the paper left.
                std::copy(pixel, pixel + 3, row + std::ptrdiff_t(x) * 4);
                row[std::ptrdiff_t(x) * 4 + 3] = 255;
            }
        });
}

QByteArray Jpeg(const QImage& picture, const JpegOptions& options)
{
    // Grey pictures become one 8-bit channel; all others become packed RGB.
    const QImage pixels =
        picture.convertToFormat(options.grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    const int components = options.grey ? 1 : 3;
    return Compressed(
        pixels.size(), components, options.grey ? JCS_GRAYSCALE : JCS_RGB, {},
        [&](jpeg_compress_struct& info) {
            jpeg_set_quality(&info, 90, TRUE);
            // By default an RGB input is coded as YCbCr; options.rgb keeps the components as RGB.
            if (options.rgb)
                jpeg_set_colorspace(&info, JCS_RGB);
            // Only the first component's sampling factors change; the others keep their defaults.
            info.comp_info[0].h_samp_factor = options.lumaSampling.width();
            info.comp_info[0].v_samp_factor = options.lumaSampling.height();
            // Restart markers every restartRows rows of MCUs, and arithmetic coding instead of
            // Huffman when asked.
            info.restart_in_rows = options.restartRows;
            info.arith_code = options.arithmetic ? TRUE : FALSE;
            if (options.progressive)
                jpeg_simple_progression(&info);
        },
        [&](int y, JSAMPLE* row) {
            // Copies width × components bytes of the converted row, skipping its padding.
            std::copy_n(pixels.constScanLine(y), pixels.width() * components, row);
        });
}

namespace {

QByteArray BigEndian16(int value)
{
    char word[2];
    qToBigEndian(quint16(value), word);
    return QByteArray(word, 2);
}

QByteArray LittleEndian32(qsizetype value)
{
    char word[4];
    qToLittleEndian(quint32(value), word);
    return QByteArray(word, 4);
}

// Numbered APP2 segments right after the start marker, as many as the
// profile needs: a segment holds at most 64 KB.
QByteArray JpegWithProfile(const QByteArray& jpeg, const QByteArray& icc)
{
    // 65519 = 65535 − 2 length bytes − 12 signature bytes − 2 counter bytes.
    constexpr qsizetype ChunkBytes = 65519;
    // Ceiling division: a 70000-byte profile takes 2 segments, and an empty one takes none.
    const qsizetype chunks = (icc.size() + ChunkBytes - 1) / ChunkBytes;
    QByteArray segments;
    for (qsizetype i = 0; i < chunks; ++i) {
        // Each segment carries its 1-based number and the total count, one byte each.
        const QByteArray payload = QByteArray("ICC_PROFILE\0", 12) + char(i + 1) + char(chunks) +
                                   icc.mid(i * ChunkBytes, ChunkBytes);
        // The length field counts its own two bytes but not the marker.
        segments += QByteArray("\xFF\xE2") + BigEndian16(int(payload.size()) + 2) + payload;
    }
    // Inserted right after the two-byte start-of-image marker.
    return jpeg.first(2) + segments + jpeg.sliced(2);
}

// A compressed iCCP chunk right after the header chunk.
QByteArray PngWithProfile(const QByteArray& png, const QByteArray& icc)
{
    // The 8-byte signature plus the header chunk: 4 length, 4 type, 13 data and 4 CRC bytes.
    constexpr qsizetype HeaderEnd = 8 + 25;
    // qCompress puts four bytes of length before the zlib stream, and iCCP wants only the stream.
    const QByteArray zlib = qCompress(icc).sliced(4); // without Qt's length prefix
    // The profile name "lut", its terminating zero, then compression method 0.
    return png.first(HeaderEnd) + picturebytes::PngChunk("iCCP", QByteArray("lut\0\0", 5) + zlib) +
           png.sliced(HeaderEnd);
}

QByteArray RiffChunk(const char* type, const QByteArray& data)
{
    // The size field excludes the pad byte added after odd-length data.
    QByteArray chunk = type + LittleEndian32(data.size()) + data;
    return data.size() % 2 ? chunk + '\0' : chunk;
}

// The chunks of a WebP after its file header, without the header chunk of
// an extended one: what a still picture and an animation frame hold.
QByteArray WebpPictureChunks(const QByteArray& webp)
{
    const QByteArray chunks = webp.sliced(12);
    // Skips the whole VP8X chunk: 8 header bytes and 10 data bytes.
    return chunks.startsWith("VP8X") ? chunks.sliced(8 + 10) : chunks;
}

constexpr char WebpHasProfile = 0x20;
constexpr char WebpHasAlpha = 0x10;
constexpr char WebpIsAnimation = 0x02;

// The alpha flag for an extended WebP of the picture of this one: as its own
// header chunk says, or as the header of its lossless bitstream does.
char WebpAlphaFlag(const QByteArray& webp)
{
    const QByteArray chunks = webp.sliced(12);
    if (chunks.startsWith("VP8X"))
        return char(chunks[8] & WebpHasAlpha);
    constexpr int AlphaBit = 28; // after the bitstream's signature byte
    const bool alpha = chunks.startsWith("VP8L") &&
                       (qFromLittleEndian<quint32>(chunks.constData() + 9) >> AlphaBit & 1) != 0;
    // A simple lossy WebP reports no alpha.
    return alpha ? WebpHasAlpha : char(0);
}

// An extended WebP: its header chunk, of this canvas and these flags, then
// the chunks.
QByteArray ExtendedWebp(QSize canvas, char flags, const QByteArray& chunks)
{
    // A flags byte, three zero bytes, then width − 1 and height − 1 in three bytes each: a 100×50
    // canvas stores 99 and 49.
    QByteArray header = QByteArray(1, flags) + QByteArray(3, '\0');
    header +=
        LittleEndian32(canvas.width() - 1).first(3) + LittleEndian32(canvas.height() - 1).first(3);
    const QByteArray body = "WEBP" + RiffChunk("VP8X", header) + chunks;
    // The RIFF size counts everything after itself, starting at "WEBP".
    return "RIFF" + LittleEndian32(body.size()) + body;
}

// The profile ahead of the picture's chunks.
QByteArray WebpWithProfile(const QByteArray& webp, QSize size, const QByteArray& icc)
{
    // The picture's own size serves as the canvas.
    return ExtendedWebp(size, char(WebpHasProfile | WebpAlphaFlag(webp)),
                        RiffChunk("ICCP", icc) + WebpPictureChunks(webp));
}

// An uncompressed RGB TIFF, the profile a tag of its directory.
QByteArray TiffWithProfile(const QImage& picture, const QByteArray& icc)
{
    const QByteArray pixels = Packed(picture);
    QByteArray file("II*\0\x08\0\0\0", 8);
    AppendIfd(file, {
                        {256, 4, 1, Longs({picture.width()})},
                        {257, 4, 1, Longs({picture.height()})},
                        {258, 3, 3, Shorts({8, 8, 8})},
                        {259, 3, 1, Shorts({1})},
                        {262, 3, 1, Shorts({2})},
                        {273, 4, 1, Longs({0})}, // placed below
                        {277, 3, 1, Shorts({3})},
                        {278, 4, 1, Longs({picture.height()})},
                        {279, 4, 1, Longs({qint32(pixels.size())})},
                        {34675, 7, quint32(icc.size()), icc},
                    });
    // The strip offset is the sixth entry's value, after the count word.
    qToLittleEndian<qint32>(qint32(file.size()), file.data() + EntryValueOffset(8, 5));
    // The pixels follow the IFD, where the patched strip offset points.
    return file + pixels;
}

} // namespace

QByteArray Webp(const QImage& picture, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encodes through Qt's image writer for "webp", passing quality to it.
    if (!picture.save(&buffer, "webp", quality))
        Fail(QStringLiteral("cannot encode WebP"));
    return bytes;
}

QByteArray WebpAnimation(const QImage& frame, int quality, QSize canvas, QPoint at)
{
    constexpr char DoNotBlend = 0x02;
    // A 24-bit little-endian field.
    const auto three = [](int value) { return LittleEndian32(value).first(3); };
    // Background colour and loop count, all zero.
    const QByteArray animation = QByteArray(4, '\0') + QByteArray(2, '\0'); // background, loops
    // Frame offsets are stored halved, so odd coordinates lose one: at (5, 3) is written as (2, 1)
    // and lands at (4, 2). The duration is 100, and the frame does not blend.
    const QByteArray placed = three(at.x() / 2) + three(at.y() / 2) + three(frame.width() - 1) +
                              three(frame.height() - 1) + three(100) + QByteArray(1, DoNotBlend) +
                              WebpPictureChunks(Webp(frame, quality));
    // The flags always claim alpha, whatever the frame holds.
    return ExtendedWebp(canvas, char(WebpIsAnimation | WebpHasAlpha),
                        RiffChunk("ANIM", animation) + RiffChunk("ANMF", placed));
}

QByteArray WebpOnCanvas(const QByteArray& webp, QSize canvas)
{
    // Re-wraps a WebP's picture under an extended header with a canvas of its own, keeping only
    // its alpha flag.
    return ExtendedWebp(canvas, WebpAlphaFlag(webp), WebpPictureChunks(webp));
}

QByteArray GreyTiff(const QImage& grey16, const QByteArray& make)
{
    QByteArray pixels;
    for (int y = 0; y < grey16.height(); ++y)
        for (int x = 0; x < grey16.width(); ++x)
            pixels += Shorts({reinterpret_cast<const quint16*>(grey16.constScanLine(y))[x]});
    QByteArray file("II*\0\x08\0\0\0", 8);
    // The ASCII count includes the terminating zero: a three-letter make gives a count of 4.
    const QByteArray maker = make + '\0';
    AppendIfd(file, {
                        {256, 4, 1, Longs({grey16.width()})},
                        {257, 4, 1, Longs({grey16.height()})},
                        {258, 3, 1, Shorts({16})},
                        {259, 3, 1, Shorts({1})},
                        {262, 3, 1, Shorts({1})}, // black is zero
                        {271, 2, quint32(maker.size()), maker},
                        {273, 4, 1, Longs({0})}, // placed below
                        {277, 3, 1, Shorts({1})},
                        {278, 4, 1, Longs({grey16.height()})},
                        {279, 4, 1, Longs({qint32(pixels.size())})},
                    });
    // The strip offset is the seventh entry's value.
    qToLittleEndian<qint32>(qint32(file.size()), file.data() + EntryValueOffset(8, 6));
    return file + pixels;
}

QByteArray WithProfile(const QImage& picture, const QString& format, const QByteArray& icc)
{
    QImage plain = picture;
    // With no colour space, Qt's writer embeds no profile of its own next to the one spliced in.
    plain.setColorSpace(QColorSpace());
    if (format == QLatin1String("tiff"))
        return TiffWithProfile(plain, icc);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 95 is passed to whichever writer format names.
    if (!plain.save(&buffer, qPrintable(format), 95))
        Fail(QStringLiteral("cannot encode %1").arg(format));
    if (format == QLatin1String("jpg"))
        return JpegWithProfile(bytes, icc);
    if (format == QLatin1String("png"))
        return PngWithProfile(bytes, icc);
    if (format == QLatin1String("webp"))
        return WebpWithProfile(bytes, picture.size(), icc);
    // Fail never returns, so no value follows.
    Fail(QStringLiteral("no profile can be embedded in %1").arg(format));
}

} // namespace photofixtures
