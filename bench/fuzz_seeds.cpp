/*
 * Builds the starting inputs of the fuzz targets, one list per target. The seeds come from small
 * pictures made in memory, saved through Qt's writers or through the test builders for GIF, WMF,
 * HEIF, ICC and photo fixtures. Each seed is laid out as its target reads input: loader seeds
 * start with a byte naming a file suffix, name seeds pack an index, a text flag and two texts, and
 * the rest are whole files. LoaderSeeds reuses the GIF, SVG, WMF, HEIF, JPEG XL, WebP and raw
 * lists by position, so reordering those lists changes what it takes.
 */
#include "fuzz_seeds.h"

#include "gif_builder.h"
#include "heif_boxes.h"
#include "icc_writer.h"
#include "photo_fixtures.h"
#include "picture_bytes.h"
#include "wmf_builder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>

namespace fuzzseeds {

namespace {

// A small picture with a gradient, so that encoders keep some structure.
QByteArray Encoded(const char* format, QSize size = {16, 12})
{
    // Red rises by 16 per column, green by 20 per row, and alpha falls by 8 per column. At the
    // default 16 x 12, the last pixel is (240, 220, 128, 135).
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba(x * 16, y * 20, 128, 255 - x * 8));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray SvgSeed(const QString& content, const QString& prologue = {})
{
    // The prologue goes before the root element, where a DOCTYPE and its entities must stand.
    // Every drawing is 16 x 12 and declares the xlink namespace its image and use references need.
    return (prologue +
            "<svg xmlns=\"http://www.w3.org/2000/svg\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"16\" height=\"12\">" +
            content + "</svg>")
        .toUtf8();
}

QList<QByteArray> SvgSeeds()
{
    // The PNG seed is inlined as a data URL, so this image reference is followed without any file.
    const QString png = "data:image/png;base64," + QString::fromLatin1(Encoded("png").toBase64());
    // Each seed tries one SVG feature. "input.svg" is the name fuzz_loader gives an input with the
    // svg suffix, so that drawing refers to its own file. The others are a use of a definition, a
    // gradient applied through a style sheet, an entity from the DOCTYPE, and a rotated path with
    // a curve.
    return {
        SvgSeed("<rect width=\"8\" height=\"6\" fill=\"red\" stroke=\"blue\"/>"),
        SvgSeed("<image width=\"16\" height=\"12\" xlink:href=\"" + png + "\"/>"),
        SvgSeed("<image width=\"16\" height=\"12\" xlink:href=\"input.svg\"/>"),
        SvgSeed("<defs><g id=\"a\"><circle r=\"3\"/></g></defs><use xlink:href=\"#a\"/>"),
        SvgSeed("<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"red\"/></linearGradient>"
                "<style>rect { fill: url(#g) }</style><rect width=\"9\" height=\"9\"/>"),
        SvgSeed("<text x=\"1\" y=\"9\">&t;</text>", "<!DOCTYPE svg [<!ENTITY t \"text\">]>"),
        SvgSeed("<path d=\"M0 0 L16 12 Q 4 8 2 2 z\" transform=\"rotate(30)\"/>"),
    };
}

} // namespace

// The first byte of a loader input picks an entry modulo these 27 names, so byte 28 gives "bmp".
// The empty entry means a file without a suffix. The list and its order decide what every stored
// loader input means.
const QList<QByteArray>& LoaderSuffixes()
{
    static const QList<QByteArray> suffixes{
        "",    "bmp",  "cur", "gif", "icns", "ico",  "jpg", "jpeg", "png",
        "svg", "svgz", "tga", "tif", "wbmp", "webp", "wmf", "mng",  "pbm",
        "ppm", "xbm",  "xpm", "txt", "heic", "avif", "jxl", "dng",  "nef",
    };
    return suffixes;
}

QByteArray LoaderInput(const QString& fileName, const QByteArray& bytes)
{
    // The suffix is lower-cased, so "seed.JPG" gives index 6. An unlisted suffix, or none, gives
    // -1, which qMax turns into byte 0, the empty suffix.
    const qsizetype suffix =
        LoaderSuffixes().indexOf(QFileInfo(fileName).suffix().toLower().toLatin1());
    return char(qMax<qsizetype>(suffix, 0)) + bytes;
}

QList<QByteArray> LoaderSeeds()
{
    QList<QByteArray> seeds;
    // Qt writes these formats itself; the other seeds come from builders or from other targets'
    // lists.
    for (const char* format : {"bmp", "ico", "jpg", "png", "tif", "webp", "ppm", "xpm"})
        seeds.append(LoaderInput(QStringLiteral("seed.%1").arg(format), Encoded(format)));
    QList<QImage> icons;
    for (int side : {16, 32}) {
        icons.append(QImage(side, side, QImage::Format_ARGB32));
        icons.last().fill(Qt::blue);
    }
    // Icons of two sizes, so each container holds more than one entry.
    seeds.append(LoaderInput("seed.ico", picturebytes::Ico(icons)));
    seeds.append(LoaderInput("seed.icns", picturebytes::Icns(icons)));
    seeds.append(LoaderInput("seed.gif", picturebytes::Gif({5, 3})));
    for (const QByteArray& gif : GifSeeds())
        seeds.append(LoaderInput("seed.gif", gif));
    seeds.append(LoaderInput("seed.tga", picturebytes::Tga({5, 3}, Qt::green)));
    seeds.append(LoaderInput("seed.bmp", picturebytes::TopDownBmp({5, 3}, Qt::blue, Qt::red)));
    seeds.append(
        LoaderInput("seed.jpg", picturebytes::WithExifOrientation(Encoded("jpg", {8, 8}), 6)));
    seeds.append(LoaderInput("seed.png", picturebytes::PngClaimingSize({300, 200})));
    for (const QByteArray& svg : SvgSeeds())
        seeds.append(LoaderInput("input.svg", svg));
    // The first SVG seed, compressed for the svgz suffix.
    seeds.append(LoaderInput("input.svgz", picturebytes::Gzip(SvgSeeds().first())));
    for (const QByteArray& wmf : WmfSeeds())
        seeds.append(LoaderInput("seed.wmf", wmf));
    seeds.append(LoaderInput("seed.heic", HeifSeeds().first()));
    seeds.append(LoaderInput("seed.jxl", JxlSeeds().first()));
    // Index 4 is the first of the two WebP animations.
    seeds.append(LoaderInput("seed.webp", WebpSeeds()[4]));
    seeds.append(LoaderInput("seed.dng", RawSeeds().first()));
    return seeds;
}

QByteArray NameInput(qint32 listIndex, bool utf16, const QString& pattern, const QString& name)
{
    // This is the layout fuzz_names reads: four bytes of list index in little-endian order, then a
    // byte whose lowest bit selects UTF-16, then the pattern, a zero byte and the name.
    QByteArray input(4, '\0');
    qToLittleEndian(listIndex, input.data());
    input.append(char(utf16));
    const auto encoded = [utf16](const QString& text) {
        // UTF-16 text is copied as raw code units in the machine's byte order, two bytes each,
        // which is what fuzz_names reads back with fromUtf16.
        return utf16 ? QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)
                     : text.toUtf8();
    };
    return input + encoded(pattern) + '\0' + encoded(name);
}

QList<QByteArray> NameSeeds()
{
    // Each seed tries one edge: a list of patterns, a name without a dot, wildcards around a
    // bracket, and UTF-16 with spaces and an empty last pattern. The rest are a run of stars
    // against a full path, a negative index with a slash in the pattern and a name ending in a
    // dot, and ß against an upper-case name to exercise case folding.
    return {
        NameInput(0, false, "*.bmp;*.gif;*.ico;*.jpg;*.wmf", "tree.jpg"),
        NameInput(2, false, "*.*", "README"),
        NameInput(41, false, "?a*b?.J*G", "xab].jpg"),
        NameInput(7, true, "*.jpeg; *.png ;", "Baum \u00fc] [2] x.PNG"),
        NameInput(63, false, "***?**", "/home/user/pictures/a.bmp"),
        NameInput(-1, false, "a/b", "name."),
        NameInput(1000, true, "*\u00df*", "STRASSE.jpg"),
    };
}

QList<QByteArray> WmfSeeds()
{
    // Three points for the second seed's polyline.
    const QPolygon zigzag({QPoint(0, 0), QPoint(50, 90), QPoint(100, 0)});
    // The first metafile has a placeable header and filled shapes. The second has a window with a
    // negative height, a negative font size, text and a two-colour bitmap.
    return {
        WmfBuilder()
            .placeable({0, 0, 1440, 960}, 1440)
            .window({0, 0}, {1440, 960})
            .pen(0, 20, qRgb(0, 128, 0))
            .brush(0, qRgb(255, 0, 0))
            .rectangle({100, 100, 600, 400})
            .ellipse({700, 100, 600, 700})
            .bytes(),
        WmfBuilder()
            .window({0, 100}, {100, -100})
            .pen(2, 0, qRgb(0, 0, 0))
            .polyline(zigzag)
            .font(-30)
            .textOut({5, 5}, "Fuzz")
            .bitmap({10, 10, 80, 80}, {{qRgb(255, 0, 0), qRgb(0, 255, 0)}})
            .bytes(),
    };
}

QList<QByteArray> GifSeeds()
{
    const QList<QRgb> colours = {qRgb(250, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 240),
                                 qRgb(255, 255, 255)};
    // Makes the indices of one frame. Every seventh index comes from a fixed linear congruential
    // sequence and the others are i / 5, so runs of five equal values broken by noise give LZW
    // both repeats and new codes. All are taken modulo count; for example, i = 5 and i = 6 both
    // give 1.
    const auto pattern = [](QSize size, int count) {
        QList<uchar> indices;
        quint32 seed = 7;
        for (int i = 0; i < size.width() * size.height(); ++i) {
            seed = seed * 1103515245 + 12345;
            indices.append(uchar((i % 7 == 0 ? seed >> 16 : quint32(i / 5)) % quint32(count)));
        }
        return indices;
    };
    QList<QRgb> many;
    // A full table of 256 colours, used for eight-bit indices and, through its first 16, as a
    // smaller table.
    for (int i = 0; i < 256; ++i)
        many.append(qRgb(i, 255 - i, i * 3 % 256));
    // The seeds are a frame placed inside a larger screen, two frames after a comment, a frame
    // with its own 16 colours, and a 256-colour frame. The last is a 16000 x 16000 screen holding
    // a 3 x 2 frame in its middle; fuzz_gif decodes that one only shrunk, since its sides exceed
    // 512.
    return {
        GifBuilder({24, 16}, colours, 3)
            .frame({{4, 2, 12, 9}, pattern({12, 9}, 4), {}, {}, false})
            .bytes(),
        GifBuilder({20, 19}, colours)
            .comment("seed")
            .frame({{0, 0, 20, 19}, pattern({20, 19}, 4), {}, 1, true})
            .frame({{1, 1, 5, 5}, pattern({5, 5}, 4), {}, {}, false})
            .bytes(),
        GifBuilder({9, 7})
            .frame({{0, 0, 9, 7}, pattern({9, 7}, 16), many.first(16), {}, false})
            .bytes(),
        GifBuilder({90, 60}, many)
            .frame({{0, 0, 90, 60}, pattern({90, 60}, 256), {}, {}, false})
            .bytes(),
        GifBuilder({16000, 16000}, colours)
            .frame({{8000, 8000, 3, 2}, pattern({3, 2}, 4), {}, {}, false})
            .bytes(),
    };
}

QList<QByteArray> PngSeeds()
{
    // The width of 13 is odd, so one-bit rows end in a partly used byte: 13 bits take 2 bytes.
    // Alpha runs from 64 to 208 across the columns.
    QImage picture(13, 7, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 19, y * 37, (x ^ y) * 11, 64 + x * 12));
    QList<QByteArray> seeds;
    // One PNG per format, from one bit per pixel up to 16 bits per channel with alpha, so the
    // reader meets each colour type and depth that these conversions produce.
    for (QImage::Format format :
         {QImage::Format_Mono, QImage::Format_Indexed8, QImage::Format_Grayscale8,
          QImage::Format_Grayscale16, QImage::Format_RGB32, QImage::Format_ARGB32,
          QImage::Format_RGBX64, QImage::Format_RGBA64}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        picture.convertToFormat(format).save(&buffer, "png");
        seeds.append(buffer.data());
    }
    return seeds;
}

QList<QByteArray> FileNameSeeds()
{
    // Valid UTF-8, the encoded replacement character, and byte runs that are not valid UTF-8: a
    // lone byte, a cut-off sequence and others. fuzz_file_name's round trip must keep raw bytes
    // apart from a real replacement character.
    return {"tree.jpg",          "Baum\xc3\xbc.png",     "x\xff.png",
            "x\xef\xbf\xbd.png", "\xed\xa0\x80\xc0\xaf", "\xf0\x9f\x98",
            "] [2] \n%.bmp"};
}

QList<QByteArray> MountTableSeeds()
{
    // mountinfo lines: one plain; one with the octal escape of a space in the mount point and two
    // optional fields; and a malformed one with stray backslashes, an empty line and too many
    // separators.
    return {
        "36 35 98:0 / / rw,noatime shared:1 - ext4 /dev/sda1 rw\n",
        "40 36 0:45 / /mnt/a\\040b rw shared:7 master:2 - nfs4 server:/x rw\n",
        "1 2 3:4 / /\\ - \\\n\n - - - - - - - - -\n",
    };
}

QList<QByteArray> HeifSeeds()
{
    // Fixture-made seeds, one with an orientation and a thumbnail and one as AVIF with other
    // colour primaries.
    const QImage picture = photofixtures::Marked({64, 48});
    QImage thumbnail(32, 24, QImage::Format_RGB32);
    thumbnail.fill(Qt::green);
    photofixtures::HeifOptions turned;
    turned.orientation = 6;
    turned.thumbnail = thumbnail;
    photofixtures::HeifOptions wide;
    wide.avif = true;
    wide.primaries = 9;
    // Found by fuzzing: a 64 x 64 HEIC whose grid names 16384 x 12288
    // pixels, which libheif decoded in full, in seconds, unless limited.
    const QByteArray grid = QByteArray::fromBase64(
        "AAAAKGZ0eXBoZWljAAAAAG1pZjFoZWljbWlhZm1pZjFoZWljbWlhZgAAAu9tZXRhAAAAAAAAACFoZGxy"
        "AAAAAAAAAABwaWN0AAAAAAAAAAAAAAAAAAAAAA5waXRtAAAAAAACAAAAGGlkYXQAAAAAAEAAMAAAAAAA"
        "IAAYAAAAYGlsb2MBAAAAREAABAABAAAAAAAAAx8AAQAAAAAAAABhAAIAAQAAAAAAAAABAAAAAQAAAAgA"
        "AwAAAAAAAAOAAAEAAAAAAAAANwAEAAEAAAAAAAAAAQAAAAgAAAAIAAAAYmlpbmYAAAAAAAQAAAAVaW5m"
        "ZQIAAAEAAQAAaHZjMQAAAAAVaW5mZQIAAAAAAgAAZ3JpZAAAAAAVaW5mZQIAAAEAAwAAaHZjMQAAAAAV"
        "aW5mZQIAAAAABAAAZ3JpZAAAAAGkaXBycAAAAXZpcGNvAAAAdmh2Y0MBA3AAAAAAAAAAAAAe8AD8/fj4"
        "AAAPAyAAAQAYQAEMAf//A3AAAAMAkAAAAwAAAwAeugJAIQABACpCAQEDcAAAAwCQAAADAAADAB6gIIEF"
        "lurkprm4EBAwIAAAAwAgAAADACEiAAEABkQBwXPAiQAAABRpc3BlAAAAAAAAAEAAAABAAAAACWlyb3QD"
        "AAAAFGlzcGUAAAAAAAAAMAAAK0AAAAAQcGl4aQAAAAADCAgIAAAAdmh2Y0MBA3AAAAAAAAAAAAAe8AD8"
        "/fj4AAAPAyAAAQAYQAEMAf//A3AAAAMAkAAAAwAAAwAeugJAIQABACpCAQEDcAAAAwCQAAADAAADAB6g"
        "IIEFluqumubgQEDAgAAAAwCAAAADAIQiAAEABkQBwXPBiQAAABRpc3BlAAAAAAAAAEAAAABAAAAACWly"
        "b3QDAAAAFGlzcGUAAAAAAAAAGAAAACAAAAAQcGl4aQAAAAADCAgIAAAAJmlwbWEAAAAAAAAABAABAoEC"
        "AAIDAwSFAAMChgcABAMICYoAAAA2aXJlZgAAAAAAAAAOZGltZwACAAEAAQAAAA5kaW1nAAQAAQADAAAA"
        "DnRobWIABAABAAIAAACgbWRhdAAVaW5mZQIAAAAABAAAZ3JpZAAAAAGkaXBycAAAAXZpcGNvAAAAdmh2"
        "Y0MBA3AAAAAAAAAAAAAe8AD8/fhLS0tLS0tLS/gAAA8DIAABABhAAQwB//8DcAAAAwCQAAADAAADAB66"
        "AkAhAAEAKkIBAQNwAAADAJAAAAMAAAMAHqAggQWW6uSmubgQEDAgAAADACAAAPMYOpYnGiNwrcCcu8A=");
    // Put together box by box: turned, mirrored and cropped by properties
    // before the size box, a thumbnail cropped unlike its picture, and a
    // grid whose size box claims less than the grid.
    using namespace heifboxes;
    // One coded 64 x 48 picture, shared by the files built box by box below.
    const Coded coded = CodedPicture(photofixtures::HeifEncoded(picture, {}));
    HeifBuilder transformed;
    transformed.add(coded, {Irot(1), Clap({40, 30}, {-3, 2}), Imir(1), Ispe(picture.size())});
    HeifBuilder thumbnailed;
    const quint32 main = thumbnailed.add(coded, {Ispe(picture.size()), Clap({32, 24}, {})});
    const quint32 small = thumbnailed.add(coded, {Ispe(picture.size())});
    // The second item is linked to the first as its thumbnail.
    thumbnailed.reference("thmb", small, {main});
    // Grids of tiles of their own, cut off at the right and bottom edges.
    const Coded mirrored = CodedPicture(photofixtures::HeifEncoded(picture.mirrored(), {}));
    photofixtures::HeifOptions av1;
    av1.avif = true;
    // The same picture coded as AV1, for a grid of AVIF tiles.
    const Coded avifTile = CodedPicture(photofixtures::HeifEncoded(picture, av1));
    // The last two grids are given less room than their tiles cover. Two columns of 64 x 48 tiles
    // span 128 x 96, so 120 x 90 leaves 8 columns and 6 rows out; two AVIF tiles span 128 x 48 and
    // are cut to 100.
    return {photofixtures::HeifEncoded(picture, turned),
            photofixtures::HeifEncoded(picture, wide),
            grid,
            transformed.bytes(1, "mif2", {"mif2"}),
            thumbnailed.bytes(main),
            Grid(coded, {2, 2}, picture.size() * 2, {128, 12}),
            GridOf({coded, mirrored, mirrored, coded}, 2, {120, 90}),
            GridOf({avifTile, avifTile}, 2, {100, 48})};
}

QList<QByteArray> JxlSeeds()
{
    QImage translucent(24, 16, QImage::Format_ARGB32);
    translucent.fill(qRgba(200, 40, 90, 100));
    // The 600 x 520 picture exceeds fuzz_photo_formats' 512-pixel side, so its reader is asked for
    // a scaled size. The cjxl file is lossless, with premultiplied alpha over a translucent fill.
    return {photofixtures::JxlEncoded(photofixtures::Marked({64, 48}), {6, 1}),
            photofixtures::JxlEncoded(photofixtures::Marked({600, 520}), {1, 1}),
            photofixtures::Encoded("cjxl", {"-d", "0", "--premultiply=1"}, translucent, "jxl"),
            photofixtures::JxlEncoded(photofixtures::Marked({16, 12}), {1, 5})};
}

QList<QByteArray> WebpSeeds()
{
    const QImage opaque = photofixtures::Marked({48, 32});
    QImage translucent(24, 16, QImage::Format_ARGB32);
    translucent.fill(qRgba(200, 40, 90, 100));
    // The seeds are opaque and translucent lossy files, one with an embedded Adobe RGB profile,
    // and two animations, the second with sizes above 512 pixels.
    return {
        photofixtures::Webp(opaque, 80),
        photofixtures::Webp(translucent, 80),
        photofixtures::Webp(translucent, 100),
        photofixtures::WithProfile(opaque, "webp", QColorSpace(QColorSpace::AdobeRgb).iccProfile()),
        photofixtures::WebpAnimation(translucent, 100, {64, 40}, {10, 6}),
        photofixtures::WebpAnimation(opaque, 80, {1024, 1000}, {800, 600})};
}

QList<QByteArray> RawSeeds()
{
    QImage preview(32, 24, QImage::Format_RGB32);
    preview.fill(Qt::green);
    QImage grey(8, 4, QImage::Format_Grayscale16);
    grey.fill(Qt::gray);
    // A DNG with a preview, a plain DNG, and a 16-bit grey TIFF naming a camera maker.
    return {photofixtures::TinyDng(photofixtures::Marked({64, 48}), 6, preview),
            photofixtures::TinyDng(photofixtures::Marked({40, 30}), 1),
            photofixtures::GreyTiff(grey, "NIKON CORPORATION")};
}

QList<QByteArray> JpegSeeds()
{
    using photofixtures::Jpeg;
    // 37 x 21 is no multiple of 8 or 16, so the last blocks of each row and column are partial: 37
    // is 2 x 16 + 5.
    const QImage picture = photofixtures::Marked({37, 21});
    const QByteArray progressive = Jpeg(picture, {.progressive = true});
    // The seeds cover chroma sampling, a restart after every row, RGB without conversion, grey,
    // progressive, arithmetic coding, an orientation and CMYK. The last is the progressive file
    // cut in half, so the decoder runs out of data between scans.
    return {Jpeg(picture),
            Jpeg(picture, {.lumaSampling = {2, 1}, .restartRows = 1}),
            Jpeg(picture, {.lumaSampling = {1, 1}, .rgb = true}),
            Jpeg(picture, {.grey = true}),
            progressive,
            Jpeg(picture, {.arithmetic = true}),
            picturebytes::WithExifOrientation(Jpeg(picture), 6),
            photofixtures::CmykJpeg(picture),
            progressive.first(progressive.size() / 2)};
}

QList<QByteArray> ColourSeeds()
{
    const QColorSpace proPhoto(QColorSpace::ProPhotoRgb);
    // A lookup-table profile derived from ProPhoto RGB; it is the profile embedded in the JPEG,
    // TIFF and WebP seeds below.
    const QByteArray table = photofixtures::LookupTableProfile(proPhoto, 5);
    QImage picture(5, 3, QImage::Format_RGB32);
    // The colour fuzz_colour fills its own picture with, so both meet the same pixels.
    picture.fill(qRgb(60, 170, 90));
    QList<QByteArray> seeds = {proPhoto.iccProfile(), table};
    for (const char* format : {"jpg", "tiff", "webp"})
        seeds.append(photofixtures::WithProfile(picture, format, table));
    // One CMYK JPEG carries a profile made from ProPhoto; the other has none passed.
    seeds.append(photofixtures::CmykJpeg(picture, photofixtures::CmykProfile(proPhoto)));
    seeds.append(photofixtures::CmykJpeg(picture));
    // Floating-point pipelines: a sound one, and small ones of each kind
    // built to stall a transform.
    const QByteArray curve = iccwriter::PowerCurve(1.8f, 2);
    // One curve per channel, followed by a 3 x 3 matrix.
    seeds.append(iccwriter::PipelineProfile(
        "RGB ", {iccwriter::CurveSetElement({curve, curve, curve}),
                 iccwriter::MatrixElement(3, 3, {0.8f, 0.1f, 0, 0.3f, 0.7f, 0, 0, 0, 0.8f})}));
    seeds.append(iccwriter::SharedElementBomb("RGB ", 64));
    seeds.append(photofixtures::CmykJpeg(picture, iccwriter::SharedElementBomb("CMYK", 64)));
    seeds.append(iccwriter::ManySegmentsBomb(100));
    seeds.append(photofixtures::WithProfile(picture, "jpg", iccwriter::WideTableBomb(9)));
    return seeds;
}

} // namespace fuzzseeds
