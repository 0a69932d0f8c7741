#include "platform/pictures/picture_loader.h"

#include "formats/colour/colour_profile.h"
#include "formats/colour/embedded_profile.h"
#include "formats/gif/gif_handler.h"
#include "formats/jpeg/jpeg_handler.h"
#include "formats/raw/raw_handler.h"
#include "formats/svg/svg_screen.h"
#include "formats/webp/webp_handler.h"
#include "platform/files/posix_file.h"
#include "platform/pictures/largest_icon.h"

#include <QColorSpace>
#include <QFileInfo>
#include <QtPlugin>
#include <cstdlib>
#include <unistd.h>

// The project's own readers are linked in statically; importing them beside
// the loader makes sure that every program that loads pictures uses them.
Q_IMPORT_PLUGIN(WmfPlugin)
Q_IMPORT_PLUGIN(PngPlugin)
Q_IMPORT_PLUGIN(HeifPlugin)
Q_IMPORT_PLUGIN(JxlPlugin)
Q_IMPORT_PLUGIN(RawPlugin)
Q_IMPORT_PLUGIN(JpegPlugin)
Q_IMPORT_PLUGIN(GifPlugin)
Q_IMPORT_PLUGIN(WebpPlugin)

namespace platform {

namespace {

constexpr qint64 BytesPerPixel = 4;

// Whether a picture of this header size (pixels; a top-down bitmap reports a
// negative height) can be decoded within the allocation limit. Works on
// absolute 64-bit values so that neither a sign nor an overflow slips past.
bool FitsAllocationLimit(QSize size)
{
    const qint64 width = std::llabs(size.width());
    const qint64 height = std::llabs(size.height());
    const qint64 limitBytes = qint64(PictureReader::AllocationLimitMegabytes) * 1024 * 1024;
    return width * height <= limitBytes / BytesPerPixel;
}

// The program's own readers of files that Qt's readers would take by their
// name or first bytes and show wrongly or slowly: camera raw files begin like a TIFF
// (Qt's reader would show the small preview they carry), Qt's JPEG
// reader cannot apply the profile of a CMYK JPEG and decodes a photo with
// libjpeg's slow entropy decoder most of the time, and Qt's GIF reader
// composes a GIF's whole logical screen, however large, before a tile's
// picture is shrunk from it; Qt's WebP reader likewise decodes the whole
// canvas. Empty for other files.
QByteArray OwnFormatByContent(QFile& file)
{
    if (gif::GifHandler::canRead(&file))
        return "gifscreen";
    if (webp::WebpHandler::canRead(&file))
        return "webpcanvas";
    if (raw::RawHandler::canRead(&file))
        return "raw";
    if (jpeg::JpegHandler::canRead(&file))
        return "ownjpeg";
    return {};
}

// A reader that could not say its size before decoding answers (-1, -1).
bool IsUnknownSize(QSize size)
{
    return size.width() == -1 && size.height() == -1;
}

// Qt's own bound on a decoded picture, set once for the process before any
// reader runs on any thread.
const bool AllocationLimitSet = [] {
    QImageReader::setAllocationLimit(PictureReader::AllocationLimitMegabytes);
    return true;
}();

// libjpeg holds a progressive or multi-scan picture's coefficients whole
// while it decodes, beside the decoded picture: two bytes a sample, at least
// half as many bytes as the picture's. Bounded to a quarter of the limit, the
// two together stay within it. Qt's reader has no setting for this, but
// libjpeg reads its bound from the environment each time it starts.
const bool JpegWorkingMemoryBounded = [] {
    const qint64 bytes = qint64(PictureReader::AllocationLimitMegabytes) * 1024 * 1024 / 4;
    return qputenv("JPEGMEM", QByteArray::number(bytes / 1000)); // in thousands of bytes
}();

} // namespace

PictureReader::PictureReader(const QString& fileName)
{
    if (!openRegularFile(fileName))
        return;
    m_reader.setAutoTransform(true);
    if (!chooseFormat(fileName)) {
        m_error = m_reader.errorString();
        return;
    }
    if (!screenDrawing())
        return;
    JumpToLargestIcon(m_reader);
    const QSize headerSize = SizeBeforeDecoding(m_reader);
    if (IsUnknownSize(headerSize)) {
        // A reader that learns the size only by decoding (Qt's animation
        // reader) could take any amount of memory on the way.
        m_error = QStringLiteral("The picture's size cannot be read");
        return;
    }
    if (!FitsAllocationLimit(headerSize)) {
        m_error = QStringLiteral("The picture is too large (%1 x %2 pixels)")
                      .arg(std::llabs(headerSize.width()))
                      .arg(std::llabs(headerSize.height()));
        return;
    }
    m_ownSize = QSize(std::abs(headerSize.width()), std::abs(headerSize.height()));
    if (isRotatedQuarter())
        m_ownSize.transpose();
}

bool PictureReader::openRegularFile(const QString& fileName)
{
    const int fd = OpenRegularFile(fileName, &m_fileStatus, &m_error);
    if (fd < 0)
        return false;
    if (!m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

// Files that the program's own readers must take are chosen by content
// first. Then the name's format is taken when the content bears it out:
// formats without a signature (TGA) would otherwise be mistaken for one that
// has a weak one (a TGA's first bytes pass for a cursor's). Otherwise the
// content decides, so that a JPEG named .bmp still loads.
bool PictureReader::chooseFormat(const QString& fileName)
{
    const QByteArray ownFormat = OwnFormatByContent(m_file);
    if (!ownFormat.isEmpty()) {
        // By its key alone: Qt's GIF plug-in claims a GIF whatever format
        // it is asked for.
        m_reader.setAutoDetectImageFormat(false);
        m_reader.setFormat(ownFormat);
        m_reader.setDevice(&m_file);
        return m_reader.canRead();
    }
    const QByteArray suffix = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (!suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix)) {
        m_reader.setFormat(suffix);
        m_reader.setDevice(&m_file);
        if (m_reader.canRead())
            return true;
        m_file.seek(0);
        m_reader.setFormat({});
    }
    m_reader.setDevice(&m_file); // a new device makes the reader look afresh
    return m_reader.canRead();
}

// A drawing could name other files, even itself or a pipe; the renderer
// only ever reads it screened, from memory, so that a picture file shows its
// own content only and the renderer opens no file at all.
bool PictureReader::screenDrawing()
{
    const QByteArray format = m_reader.format();
    if (format != "svg" && format != "svgz")
        return true;
    m_file.seek(0);
    // read() takes memory for as many bytes as it is asked for.
    const qint64 bytes = qMin(m_file.size(), svg::MaxDocumentBytes + 1);
    const svg::Screened screened = svg::ScreenSvg(m_file.read(bytes));
    if (!screened.ok()) {
        m_error = screened.error;
        return false;
    }
    m_screened.setData(screened.document);
    m_screened.open(QIODevice::ReadOnly);
    m_reader.setDevice(&m_screened);
    m_reader.setFormat("svg");
    return true;
}

bool PictureReader::isRotatedQuarter() const
{
    return m_reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
}

LoadResult PictureReader::read(QSize decodeSize, Colours colours)
{
    if (!canRead())
        return {{}, m_error};
    const bool smaller =
        decodeSize.width() <= m_ownSize.width() && decodeSize.height() <= m_ownSize.height();
    if (!decodeSize.isEmpty() && smaller && decodeSize != m_ownSize) {
        // The reader scales before it turns the picture upright.
        QSize scaled = decodeSize;
        if (isRotatedQuarter())
            scaled.transpose();
        m_reader.setScaledSize(scaled);
    }
    QImage image;
    const QByteArray format = m_reader.format(); // as named, or as the content told
    if (m_buffers && format == "ownjpeg") {
        const QSize scaled = m_reader.scaledSize();
        image =
            m_buffers->image(scaled.isValid() ? scaled : m_reader.size(), m_reader.imageFormat());
    }
    if (!m_reader.read(&image))
        return {{}, m_reader.errorString()};
    // Qt's readers drop a profile Qt cannot apply (lookup tables); it is
    // read again from the file and applied at the decoded size.
    if (!image.colorSpace().isValid())
        colour::AttachIccProfile(image, colour::EmbeddedIccProfile(m_file));
    if (colours == Colours::Screen)
        colour::ConvertToSrgb(image);
    return {Picture(std::move(image), m_ownSize), {}};
}

LoadResult LoadPicture(const QString& fileName, Colours colours)
{
    return PictureReader(fileName).read(QSize(), colours);
}

} // namespace platform
