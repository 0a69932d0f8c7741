/*
 * Writes a folder of test files for the viewer: good pictures of each format, good pictures under
 * awkward names, empty or text files under picture names, damaged or oversized files of many
 * formats, colour-profile bombs, and entries that are no regular files. Cases() pairs each Entry,
 * with its name, description and expected outcome, with a Maker that puts it on disk. Entries()
 * lists the entries and Write() runs every maker into a folder. Makers get the target path as raw
 * bytes, so names that are not UTF-8 reach the file system unchanged. Cases() builds the fixed
 * contents each time it is called, so both public functions encode all of them afresh.
 */
#include "bad_inputs.h"

#include "gif_builder.h"
#include "heif_boxes.h"
#include "icc_writer.h"
#include "photo_fixtures.h"
#include "picture_bytes.h"
#include "wmf_builder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QUrl>
#include <QtEndian>
#include <climits>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace badinputs {

namespace {

using picturebytes::AppendLittle16;
using picturebytes::AppendLittle32;

// Size of every good picture and of the pictures behind the profile cases.
constexpr QSize kGoodSize(40, 30);
constexpr QRgb kGoodColour = 0xFF2E8B57;

// Contents are made from the folder's absolute path (for references that
// name it) and go to the file's path; a maker of something other than a
// regular file makes it itself.
using Maker = std::function<void(const QString& folder, const QByteArray& path)>;

// Pairs what the tests are told about a file with the code that makes it.
struct Case
{
    Entry entry;
    Maker make;
};

void WriteBytes(const QByteArray& path, const QByteArray& bytes)
{
    // QFile takes a QString, which cannot hold every name: open the exact
    // bytes and hand QFile the descriptor.
    QFile file;
    // O_TRUNC lets a rewrite replace older contents; O_CLOEXEC keeps the descriptor out of child
    // processes.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // A failed open, a failed hand-over or a short write all end the run, so no half-written
    // fixture is left for a test to read; AutoCloseHandle makes QFile close the descriptor.
    if (fd < 0 || !file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) ||
        file.write(bytes) != bytes.size())
        qFatal("cannot write %s", path.constData());
}

// The content function runs only when the maker does, and gets the folder, so contents may name
// files by absolute path.
Maker Bytes(std::function<QByteArray(const QString& folder)> content)
{
    return [content = std::move(content)](const QString& folder, const QByteArray& path) {
        WriteBytes(path, content(folder));
    };
}

Maker Fixed(const QByteArray& content)
{
    // The content is computed once by the caller and the same bytes are written on each call.
    return Bytes([content](const QString&) { return content; });
}

// Pseudo-random bytes from a fixed seed.
QByteArray Noise(int size, quint32 seed)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i) {
        // Three xorshift steps per byte; the same size and seed always give the same bytes, so
        // damaged files are the same on every run.
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        bytes.append(char(seed & 0xFF));
    }
    return bytes;
}

QByteArray Encoded(const QImage& image, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Only matters for formats that write progressively; the JPEG of many scans needs it.
    writer.setProgressiveScanWrite(progressive);
    // A format without a writer, or a failed write, ends the run here instead of yielding an empty
    // file.
    if (!writer.write(image))
        qFatal("cannot encode a %s: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

QImage Filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A picture with detail, so that its encodings have real entropy data.
QImage Pattern(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x ^ y) % 256));
    return image;
}

QByteArray Good(const char* format)
{
    return Encoded(Filled(kGoodSize, kGoodColour), format);
}

// Offset of the first marker of this type in a JPEG; markers cannot occur
// inside entropy data, where 0xFF is always followed by 0x00.
qsizetype JpegMarker(const QByteArray& jpeg, char type, bool last = false)
{
    // With last set the final occurrence is found, which is how the last scan header of a
    // progressive JPEG is reached.
    const QByteArray marker = QByteArray("\xFF", 1) + type;
    const qsizetype at = last ? jpeg.lastIndexOf(marker) : jpeg.indexOf(marker);
    if (at < 0)
        qFatal("no JPEG marker %02x", quint8(type));
    return at;
}

QByteArray JpegDeclaring(QSize size)
{
    QByteArray jpeg = Encoded(Pattern(QSize(16, 16)), "JPEG");
    // A baseline frame header is marker (2 bytes), length (2), precision (1), then height and
    // width as big-endian 16-bit values, hence offsets 5 and 7.
    const qsizetype frame = JpegMarker(jpeg, char(0xC0)); // baseline frame header
    qToBigEndian(quint16(size.height()), jpeg.data() + frame + 5);
    // Only the header changes: the scan still holds 16 x 16 pixels, so a reader must trust or
    // refuse the declared size. Sizes must fit 16 bits; 65000 does.
    qToBigEndian(quint16(size.width()), jpeg.data() + frame + 7);
    return jpeg;
}

// A progressive JPEG whose last scan comes again and again before the end.
QByteArray JpegWithScans(int scans)
{
    const QByteArray jpeg = Encoded(Pattern(QSize(64, 64)), "JPEG", true);
    // The copied scan runs from the last start-of-scan marker up to the end-of-image marker.
    const qsizetype lastScan = JpegMarker(jpeg, char(0xDA), true);
    const qsizetype end = jpeg.size() - 2; // the end-of-image marker
    const QByteArray scan = jpeg.mid(lastScan, end - lastScan);
    // The original plus scans - 1 copies makes the last scan appear scans times; for 5000, 4999
    // copies go before the final two bytes.
    return jpeg.first(end) + scan.repeated(scans - 1) + jpeg.sliced(end);
}

// The JPEG's headers up to the first scan, then noise.
QByteArray JpegGarbageAfterHeader()
{
    const QByteArray jpeg = Encoded(Pattern(QSize(64, 64)), "JPEG");
    const qsizetype scan = JpegMarker(jpeg, char(0xDA));
    // The first scan's own header is dropped too: the noise starts where its marker was, after the
    // frame and tables.
    return jpeg.first(scan) + Noise(2000, 7);
}

// A good PNG with the CRC of its chunk of this type spoilt.
QByteArray PngWithBadCrc(const char* type)
{
    QByteArray png = Good("PNG");
    // A chunk is length (4), type (4), data (length), then CRC (4); a type that is absent gives -1
    // - 4, below zero.
    const qsizetype at = png.indexOf(type) - 4; // the chunk's length field
    if (at < 0)
        qFatal("no PNG chunk %s", type);
    const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
    // At + 8 + length is the first CRC byte; XOR with 0x5A changes it, so the stored CRC no longer
    // matches.
    png[at + 8 + length] = char(png[at + 8 + length] ^ 0x5A);
    return png;
}

QByteArray BmpWithHeight(qint32 height)
{
    QByteArray bmp = picturebytes::TopDownBmp(QSize(4, 4), Qt::red, Qt::blue);
    // Offset 22 is the height field: 14 bytes of file header, then the info header's size and
    // width of 4 bytes each.
    qToLittleEndian(height, bmp.data() + 22);
    return bmp;
}

// A GIF of one 1 x 1 frame on a logical screen of this size.
QByteArray GifScreen(QSize screen)
{
    QByteArray gif = picturebytes::Gif(QSize(1, 1));
    // After the 6-byte signature come the logical screen's width and height, little-endian; the
    // one frame stays 1 x 1.
    qToLittleEndian(quint16(screen.width()), gif.data() + 6);
    qToLittleEndian(quint16(screen.height()), gif.data() + 8);
    return gif;
}

// A GIF whose image data is noise instead of LZW codes.
QByteArray GifBadLzw()
{
    QByteArray gif = picturebytes::Gif(QSize(40, 30));
    // Assumes the builder writes a two-colour global table and no extensions before the image
    // descriptor.
    const qsizetype data = 13 + 6 + 10 + 1; // header, colour table, descriptor, code size
    // Walks the data sub-blocks, each a length byte then that many bytes; lengths are kept, so the
    // block structure still parses and only the codes are noise. It stops at the zero terminator
    // or before the last two bytes.
    for (qsizetype at = data; at + 1 < gif.size() - 2;) {
        const int block = quint8(gif[at]);
        if (block == 0)
            break;
        // Seeding with the block's offset gives each block different noise.
        const QByteArray noise = Noise(block, quint32(at));
        gif.replace(at + 1, block, noise);
        at += 1 + block;
    }
    return gif;
}

// A GIF of about 100 KB whose LZW codes fill a frame of this size: each new
// code is the one before and one more index, until the table is full, then
// its longest string, of 4091 indices, again and again.
QByteArray GifLzwBomb(QSize frame)
{
    QByteArray data;
    quint32 bits = 0;
    int bitCount = 0;
    int codeBits = 3; // two-bit indices: clear 4, end 5, the first free code 6
    int available = 6;
    // Packs codes least significant bit first, as GIF does; at most 7 pending bits plus a 12-bit
    // code fit in 32 bits.
    const auto put = [&](int code) {
        bits |= quint32(code) << bitCount;
        for (bitCount += codeBits; bitCount >= 8; bitCount -= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
        }
    };
    // As a decoder's table grows with each code after the first.
    const auto grow = [&] {
        // Code 6 goes out at 3 bits and takes available to 7; code 7 takes it to 8, so from code 8
        // on codes are 4 bits. Growth stops at 12 bits and 4096 entries.
        if (available < 4096 && ++available == (1 << codeBits) && codeBits < 12)
            ++codeBits;
    };
    // Clear first, then a single index: the code after the first is the first to add a table
    // entry, so grow() is not called here.
    put(4);
    put(0);
    qint64 pixels = 1;
    // Each code is the next free one, so a decoder builds it from the string before plus one
    // index: code 6 decodes to 2 indices, code 4095 to 4091.
    for (int code = 6; code < 4096; ++code) {
        put(code);
        grow();
        // For 16000 x 16000 this pass covers 4091 x 4092 / 2 = 8,370,186 pixels.
        pixels += code - 4;
    }
    // The rest of 256,000,000 pixels takes 60,531 codes of 12 bits, about 91 KB, which is most of
    // the file.
    for (; pixels < qint64(frame.width()) * frame.height(); pixels += 4095 - 4)
        put(4095);
    put(5);
    // Flushes the bits left after the end code.
    if (bitCount > 0)
        data.append(char(bits & 0xFF));
    return GifBuilder(frame, {qRgb(0, 0, 0), qRgb(255, 255, 255)})
        .frameWithData(QRect(QPoint(0, 0), frame), 2, data)
        .bytes();
}

// A lossless WebP whose bitstream's header claims this size, cut short
// after a few bytes of its data.
QByteArray WebpCutAfterHeader(QSize claimed)
{
    constexpr char Signature = 0x2F;
    // The lossless header holds width - 1 and height - 1 in 14 bits each, so 16383 x 16383 fits.
    const quint32 header = quint32(claimed.width() - 1) | quint32(claimed.height() - 1) << 14;
    QByteArray bitstream(1, Signature);
    AppendLittle32(bitstream, header);
    // Sixteen bytes of data follow; the chunk and RIFF lengths agree with what is written, so a
    // reader gets past the containers and the header before it runs out of data.
    bitstream += Noise(16, 7);
    QByteArray body = "WEBPVP8L";
    AppendLittle32(body, quint32(bitstream.size()));
    body += bitstream;
    QByteArray webp = "RIFF";
    AppendLittle32(webp, quint32(body.size()));
    return webp + body;
}

// An icon directory with entries; each entry's data offset and size as given.
QByteArray Icon(const QList<std::pair<quint32, quint32>>& entries)
{
    // Directory of reserved, type and count, then one 16-byte entry per image: width, height,
    // colours, reserved, planes, bits per pixel, then size and offset. With no entries only the
    // 6-byte directory remains.
    QByteArray ico;
    AppendLittle16(ico, 0);
    AppendLittle16(ico, 1); // icon
    AppendLittle16(ico, quint16(entries.size()));
    for (const auto& [offset, size] : entries) {
        ico.append(char(16)).append(char(16)).append('\0').append('\0');
        AppendLittle16(ico, 1);
        AppendLittle16(ico, 32);
        AppendLittle32(ico, size);
        AppendLittle32(ico, offset);
    }
    return ico;
}

QByteArray WmfRecordPastEnd()
{
    QByteArray record;
    // In 16-bit words this is nearly 4 GB of record, while only 6 bytes of it follow.
    AppendLittle32(record, 0x7FFFFFFF); // size in words
    AppendLittle16(record, WmfBuilder::Rectangle);
    return WmfBuilder().placeable(QRect(0, 0, 100, 100), 1440).raw(record).bytes();
}

QByteArray WmfEmptyRecord()
{
    QByteArray record;
    AppendLittle32(record, 0); // a record of no size, which would never advance
    AppendLittle16(record, WmfBuilder::Rectangle);
    return WmfBuilder().placeable(QRect(0, 0, 100, 100), 1440).raw(record).bytes();
}

QByteArray WmfHugeBounds()
{
    // The good metafile spans 600 units at 1440 a side; here the bounds span 65535 units at 1,
    // which the entry describes as 65535 inches.
    return WmfBuilder()
        .placeable(QRect(-32768, -32768, 65535, 65535), 1)
        .rectangle(QRect(0, 0, 100, 100))
        .bytes();
}

QByteArray Svg(const QString& body, const QString& prologue = {})
{
    // The prologue goes between the XML declaration and the root, where a document type must
    // stand; the blue rectangle is drawn whatever the body does.
    return (QStringLiteral("<?xml version=\"1.0\"?>\n") + prologue +
            QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                           "width=\"40\" height=\"30\">"
                           "<rect width=\"40\" height=\"30\" fill=\"blue\"/>") +
            body + QStringLiteral("</svg>\n"))
        .toUtf8();
}

QByteArray SvgImage(const QString& reference)
{
    return Svg(QStringLiteral("<image x=\"0\" y=\"0\" width=\"40\" height=\"30\" "
                              "xlink:href=\"%1\"/>")
                   .arg(reference));
}

// Nine definitions, each of ten references to the one before: a thousand
// million copies of the first, for a reader that expands them all.
QString TenfoldChain(const QString& open, const QString& reference, const QString& close)
{
    // Level n is opened, referenced ten times at level n - 1 and closed, so level 9 stands for
    // 10^9 copies of level 0.
    QString chain;
    for (int level = 1; level < 10; ++level) {
        chain += open.arg(level);
        for (int i = 0; i < 10; ++i)
            chain += reference.arg(level - 1);
        chain += close;
    }
    return chain;
}

// A billion laughs.
QByteArray SvgEntityBomb()
{
    const QString prologue = QStringLiteral("<!DOCTYPE svg [\n<!ENTITY e0 \"ha\">\n") +
                             TenfoldChain(QStringLiteral("<!ENTITY e%1 \""),
                                          QStringLiteral("&e%1;"), QStringLiteral("\">\n")) +
                             QStringLiteral("]>\n");
    // Expanding e9 gives 10^9 copies of e0's two characters.
    return Svg(QStringLiteral("<text y=\"20\">&e9;</text>"), prologue);
}

// A billion rectangles.
QByteArray SvgUseBomb()
{
    // Using u9 draws 10^9 copies of the 1 x 1 rectangle u0.
    return Svg(QStringLiteral("<defs><rect id=\"u0\" width=\"1\" height=\"1\"/>") +
               TenfoldChain(QStringLiteral("<g id=\"u%1\">"),
                            QStringLiteral("<use xlink:href=\"#u%1\"/>"), QStringLiteral("</g>")) +
               QStringLiteral("</defs><use xlink:href=\"#u9\"/>"));
}

// The good picture with a profile embedded, made only when it is written.
Maker GoodWithProfile(const char* format, std::function<QByteArray()> profile)
{
    // The profile is built only when the file is written, so listing the entries does not build
    // the large profiles.
    return Bytes([format, profile = std::move(profile)](const QString&) {
        return photofixtures::WithProfile(Filled(kGoodSize, kGoodColour),
                                          QString::fromLatin1(format), profile());
    });
}

Maker Fifo()
{
    return [](const QString&, const QByteArray& path) {
        // Unlike WriteBytes, which truncates, this maker and the two after it abort if the name
        // already exists, so Write needs a folder without these entries.
        if (::mkfifo(path.constData(), 0644) != 0)
            qFatal("cannot make the FIFO %s", path.constData());
    };
}

Maker Folder()
{
    return [](const QString&, const QByteArray& path) {
        if (::mkdir(path.constData(), 0755) != 0)
            qFatal("cannot make the folder %s", path.constData());
    };
}

Maker Link(const QByteArray& target)
{
    return [target](const QString&, const QByteArray& path) {
        // The target is stored as given; a relative one resolves against the link's own folder.
        if (::symlink(target.constData(), path.constData()) != 0)
            qFatal("cannot make the link %s", path.constData());
    };
}

// A good HEIF grid of 2 x 2 copies of one tile, of this size, whose own
// size box claims claimed.
QByteArray HeifGrid(QSize claimed, QSize size)
{
    const QSize tile(64, 64);
    // One coded 64 x 64 tile, laid out 2 x 2, with the grid's size and its size box set apart.
    return heifboxes::Grid(
        heifboxes::CodedPicture(photofixtures::HeifEncoded(Filled(tile, kGoodColour), {})), {2, 2},
        size, claimed);
}

QByteArray HeifWithDamagedThumbnail()
{
    heifboxes::Coded thumbnail =
        heifboxes::CodedPicture(photofixtures::HeifEncoded(Filled({320, 240}, kGoodColour), {}));
    // Keeps the first quarter of the thumbnail's coded data; the 640 x 480 main picture stays
    // whole.
    thumbnail.data.truncate(thumbnail.data.size() / 4);
    return heifboxes::WithThumbnail(
        heifboxes::CodedPicture(photofixtures::HeifEncoded(Filled({640, 480}, kGoodColour), {})),
        {}, thumbnail, {});
}

QByteArray GreyTiffFromMaker()
{
    QImage grey(kGoodSize, QImage::Format_Grayscale16);
    // The 16-bit grey image stores the colour as a single grey level.
    grey.fill(QColor::fromRgb(kGoodColour));
    return photofixtures::GreyTiff(grey, "NIKON CORPORATION");
}

QList<Case> Cases()
{
    // Shared by the three cases that file text under picture names.
    const QByteArray text("this is no picture\n");
    const Maker goodPng = Fixed(Good("PNG"));
    const QByteArray jpeg = Encoded(Pattern(QSize(64, 64)), "JPEG");
    const QByteArray webp = Encoded(Pattern(QSize(64, 64)), "WEBP");
    // Written by its own case below and named by the SVG cases, so both use one name.
    const QString referenced = QString::fromLatin1(ReferencedName());
    // Shows and Fails state one outcome, Either leaves both open, and Unlisted marks entries that
    // are no regular files.
    QList<Case> cases = {
        // Good pictures, one of each format the default pattern names and more.
        {{"good.png", "a PNG", Expect::Shows}, goodPng},
        {{"good.jpg", "a JPEG", Expect::Shows}, Fixed(Good("JPEG"))},
        {{"good.bmp", "a BMP", Expect::Shows}, Fixed(Good("BMP"))},
        {{"good.gif", "a GIF", Expect::Shows}, Fixed(picturebytes::Gif(kGoodSize))},
        {{"good.webp", "a WebP", Expect::Shows}, Fixed(Good("WEBP"))},
        {{"good.ico", "an icon", Expect::Shows}, Fixed(Good("ICO"))},
        {{"good.wmf", "a metafile", Expect::Shows},
         Fixed(WmfBuilder()
                   .placeable(QRect(0, 0, 600, 450), 1440)
                   .rectangle({0, 0, 600, 450})
                   .bytes())},
        {{"good.svg", "an SVG", Expect::Shows}, Fixed(Svg({}))},
        {{ReferencedName(), "the picture the SVGs name", Expect::Shows},
         Fixed(Encoded(Filled(kGoodSize, kReferencedColour), "PNG"))},
        {{"link.png", "a link to a good picture", Expect::Shows}, Link("good.png")},
        {{"svg-data.svg", "an SVG with a picture of its own as data", Expect::Either},
         Fixed(SvgImage(QStringLiteral("data:image/png;base64,") +
                        QString::fromLatin1(Good("PNG").toBase64())))},

        // Names that text handling trips over; good pictures all.
        {{"with space.png", "a space in the name", Expect::Shows}, goodPng},
        {{"gr\xC3\xBCn.png", "a UTF-8 name", Expect::Shows}, goodPng},
        {{"not-utf8-\xFF\xFE.png", "a name that is no UTF-8", Expect::Shows}, goodPng},
        {{"-dash.png", "a leading dash", Expect::Shows}, goodPng},
        {{"new\nline.png", "a newline in the name", Expect::Shows}, goodPng},
        {{"100%.png", "a percent sign", Expect::Shows}, goodPng},
        {{"back\\slash.png", "a backslash", Expect::Shows}, goodPng},
        {{"a] b.png", "the caption's own separator", Expect::Shows}, goodPng},

        // Nothing or text under a picture's name.
        {{"empty.jpg", "a zero-byte JPEG", Expect::Fails}, Fixed({})},
        {{"empty.png", "a zero-byte PNG", Expect::Fails}, Fixed({})},
        {{"empty.gif", "a zero-byte GIF", Expect::Fails}, Fixed({})},
        {{"empty.bmp", "a zero-byte BMP", Expect::Fails}, Fixed({})},
        {{"empty.ico", "a zero-byte icon", Expect::Fails}, Fixed({})},
        {{"empty.wmf", "a zero-byte metafile", Expect::Fails}, Fixed({})},
        {{"empty.svg", "a zero-byte SVG", Expect::Fails}, Fixed({})},
        {{"text.jpg", "text named JPEG", Expect::Fails}, Fixed(text)},
        {{"text.png", "text named PNG", Expect::Fails}, Fixed(text)},
        {{"text.gif", "text named GIF", Expect::Fails}, Fixed(text)},
        {{"text.bmp", "text named BMP", Expect::Fails}, Fixed(text)},
        {{"text.ico", "text named icon", Expect::Fails}, Fixed(text)},
        {{"text.wmf", "text named metafile", Expect::Fails}, Fixed(text)},
        {{"text.svg", "text named SVG", Expect::Fails}, Fixed(text)},

        // JPEG.
        {{"truncated.jpg", "a JPEG cut in half", Expect::Either},
         Fixed(jpeg.first(jpeg.size() / 2))},
        {{"truncated-header.jpg", "a JPEG cut in its header", Expect::Fails},
         Fixed(jpeg.first(20))},
        {{"garbage-after-header.jpg", "a JPEG whose scan is noise", Expect::Either},
         Fixed(JpegGarbageAfterHeader())},
        {{"huge.jpg", "a JPEG declaring 16000 x 16000 pixels", Expect::Either},
         Fixed(JpegDeclaring(QSize(16000, 16000)))},
        {{"too-large.jpg", "a JPEG declaring 65000 x 65000 pixels", Expect::Fails},
         Fixed(JpegDeclaring(QSize(65000, 65000)))},
        {{"many-scans.jpg", "a progressive JPEG of 5000 scans", Expect::Either},
         Fixed(JpegWithScans(5000))},

        // PNG.
        {{"bad-crc-header.png", "a PNG whose header's CRC is wrong", Expect::Either},
         Fixed(PngWithBadCrc("IHDR"))},
        {{"bad-crc-data.png", "a PNG whose data's CRC is wrong", Expect::Either},
         Fixed(PngWithBadCrc("IDAT"))},
        {{"huge.png", "a PNG declaring 16000 x 16000 pixels", Expect::Either},
         Fixed(picturebytes::PngClaimingSize(QSize(16000, 16000)))},
        {{"too-large.png", "a PNG declaring 100000 x 100000 pixels", Expect::Fails},
         Fixed(picturebytes::PngClaimingSize(QSize(100000, 100000)))},

        // BMP.
        {{"huge-height.bmp", "a BMP 2^31 - 1 rows high", Expect::Fails},
         Fixed(BmpWithHeight(INT_MAX))},
        {{"int-min-height.bmp", "a BMP -2^31 rows high", Expect::Fails},
         Fixed(BmpWithHeight(INT_MIN))},

        // WebP.
        {{"truncated.webp", "a WebP cut in half", Expect::Fails},
         Fixed(webp.first(webp.size() / 2))},
        {{"huge-canvas.webp", "a 1 x 1 WebP frame on a 16383 x 16383 canvas", Expect::Either},
         Fixed(photofixtures::WebpAnimation(Filled({1, 1}, kGoodColour), 100, {16383, 16383},
                                            {0, 0}))},
        {{"lying-canvas.webp", "a 1 x 1 WebP whose header claims 16383 x 16383", Expect::Either},
         Fixed(photofixtures::WebpOnCanvas(photofixtures::Webp(Filled({1, 1}, kGoodColour), 100),
                                           {16383, 16383}))},
        {{"cut-huge.webp", "a WebP of 16383 x 16383 pixels cut after its header", Expect::Fails},
         Fixed(WebpCutAfterHeader({16383, 16383}))},

        // GIF.
        {{"bad-lzw.gif", "a GIF whose LZW stream is noise", Expect::Either}, Fixed(GifBadLzw())},
        {{"huge-screen.gif", "a 1 x 1 GIF on a 16000 x 16000 screen", Expect::Either},
         Fixed(GifScreen(QSize(16000, 16000)))},
        {{"largest-screen.gif", "a 1 x 1 GIF on a 65535 x 65535 screen", Expect::Fails},
         Fixed(GifScreen(QSize(65535, 65535)))},
        {{"lzw-bomb.gif", "a GIF of 100 KB whose codes fill 16000 x 16000 pixels", Expect::Either},
         Fixed(GifLzwBomb(QSize(16000, 16000)))},

        // Icons.
        {{"no-image.ico", "an icon of no image", Expect::Fails}, Fixed(Icon({}))},
        {{"past-end.ico", "an icon whose image lies past the end", Expect::Fails},
         Fixed(Icon({{1000000, 1128}}))},

        // Metafiles.
        {{"record-past-end.wmf", "a metafile record longer than the file", Expect::Either},
         Fixed(WmfRecordPastEnd())},
        {{"empty-record.wmf", "a metafile record of no size", Expect::Either},
         Fixed(WmfEmptyRecord())},
        {{"huge-bounds.wmf", "a metafile 65535 inches wide", Expect::Either},
         Fixed(WmfHugeBounds())},

        // SVG: references out of the document, and bombs.
        {{"svg-self.svg", "an SVG that shows itself", Expect::Either},
         Fixed(SvgImage("svg-self.svg"))},
        {{"svg-fifo.svg", "an SVG that shows a FIFO", Expect::Either}, Fixed(SvgImage("fifo.jpg"))},
        {{"svg-other.svg", "an SVG that shows another file", Expect::Either},
         Fixed(SvgImage(referenced))},
        {{"svg-absolute.svg", "an SVG that shows another file by URL", Expect::Either},
         Bytes([referenced](const QString& folder) {
             // This is why makers get the folder: the URL names the referenced picture by its
             // absolute path.
             return SvgImage(QUrl::fromLocalFile(QDir(folder).filePath(referenced)).toString());
         })},
        {{"svg-entity-bomb.svg", "an SVG of a billion laughs", Expect::Either},
         Fixed(SvgEntityBomb())},
        {{"svg-use-bomb.svg", "an SVG of a billion uses", Expect::Either}, Fixed(SvgUseBomb())},

        // Colour profiles built to stall the colour transform: shown as stored.
        // (libpng takes profiles of up to 8 MB.)
        {{"profile-elements.png", "a PNG whose profile names one element 900000 times",
          Expect::Shows},
         GoodWithProfile("png", [] { return iccwriter::SharedElementBomb("RGB ", 900000); })},
        {{"profile-elements.jpg", "a JPEG whose profile names one element 2^17 times",
          Expect::Shows},
         GoodWithProfile("jpg", [] { return iccwriter::SharedElementBomb("RGB ", 1 << 17); })},
        {{"profile-elements-cmyk.jpg", "a CMYK JPEG whose profile names one element 2^17 times",
          Expect::Shows},
         Bytes([](const QString&) {
             // Built by its own function, since the CMYK JPEG needs the profile given with the
             // image rather than through GoodWithProfile.
             return photofixtures::CmykJpeg(Filled(kGoodSize, kGoodColour),
                                            iccwriter::SharedElementBomb("CMYK", 1 << 17));
         })},
        {{"profile-segments.png", "a PNG whose profile has curves of 20000 segments",
          Expect::Shows},
         GoodWithProfile("png", [] { return iccwriter::ManySegmentsBomb(20000); })},
        {{"profile-wide-table.png", "a PNG whose profile has a table of 15 inputs", Expect::Shows},
         GoodWithProfile("png", [] { return iccwriter::WideTableBomb(15); })},

        // No regular files.
        {{"fifo.jpg", "a FIFO", Expect::Unlisted}, Fifo()},
        {{"x.jpg", "a folder", Expect::Unlisted}, Folder()},
        {{"dangling.jpg", "a link to nothing", Expect::Unlisted}, Link("nowhere.jpg")},
        {{"loop.jpg", "a link to itself", Expect::Unlisted}, Link("loop.jpg")},

        // Photo formats whose headers lie or whose parts are broken.
        {{"lying-grid.heic", "a HEIF grid four times its size box", Expect::Shows},
         Fixed(HeifGrid({64, 16}, {128, 128}))},
        {{"huge-grid.heic", "a HEIF grid of 20000 x 20000 pixels from one tile", Expect::Fails},
         Fixed(HeifGrid({64, 64}, {20000, 20000}))},
        {{"damaged-thumbnail.heic", "a HEIF whose thumbnail is cut short", Expect::Shows},
         Fixed(HeifWithDamagedThumbnail())},
        {{"layers.jxl", "a JPEG XL of 1000 layers", Expect::Fails},
         Fixed(photofixtures::JxlEncoded(Filled({16, 16}, kGoodColour), {1, 1000}))},
        {{"nikon-grey.tif", "a 16-bit grey TIFF made by a camera maker", Expect::Shows},
         Fixed(GreyTiffFromMaker())},
    };
    // Order matters only for the list Entries() returns; links and SVG references name their
    // targets whether or not these exist yet.
    return cases;
}

} // namespace

QByteArray ReferencedName()
{
    // The single name both the written picture and the SVGs that refer to it use.
    return QByteArrayLiteral("referenced.png");
}

QList<Entry> Entries()
{
    QList<Entry> entries;
    // Builds every case, encoding all fixed contents, just to read the entries; order matches
    // Write.
    for (const Case& c : Cases())
        entries.append(c.entry);
    return entries;
}

void Write(const QString& folder)
{
    // encodeName gives the folder as the bytes the file system uses; entry names are appended as
    // raw bytes, so names that are not UTF-8 are kept.
    const QByteArray base = QFile::encodeName(QDir(folder).absolutePath()) + '/';
    for (const Case& c : Cases())
        c.make(QDir(folder).absolutePath(), base + c.entry.name);
}

} // namespace badinputs
