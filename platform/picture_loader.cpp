#include "platform/picture_loader.h"

#include "platform/largest_icon.h"
#include "platform/svg/svg_screen.h"

#include <QFileInfo>
#include <QtPlugin>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The metafile reader is linked in statically; importing it beside the loader
// makes sure that every program that loads pictures reads metafiles too.
Q_IMPORT_PLUGIN(WmfPlugin)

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

// A reader that could not say its size before decoding answers (-1, -1).
bool IsUnknownSize(QSize size)
{
    return size.width() == -1 && size.height() == -1;
}

} // namespace

PictureReader::PictureReader(const QString& fileName)
{
    QImageReader::setAllocationLimit(AllocationLimitMegabytes);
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
    const QSize headerSize = m_reader.size();
    if (IsUnknownSize(headerSize))
        return; // the size becomes known with the pixels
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
    const QByteArray path = QFile::encodeName(fileName);
    struct stat info;
    if (::stat(path.constData(), &info) != 0) {
        m_error = qt_error_string(errno);
        return false;
    }
    const QString notAFile = QStringLiteral("Not a regular file");
    if (!S_ISREG(info.st_mode)) {
        m_error = notAFile;
        return false;
    }
    // Should the name have become a pipe since the check above, a
    // non-blocking open cannot hang, and the second check refuses it.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        m_error = qt_error_string(errno);
        return false;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        m_error = notAFile;
        return false;
    }
    if (!m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

// The name's format is taken when the content bears it out: formats without
// a signature (TGA) would otherwise be mistaken for one that has a weak one
// (a TGA's first bytes pass for a cursor's). Otherwise the content decides,
// so that a JPEG named .bmp still loads.
bool PictureReader::chooseFormat(const QString& fileName)
{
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

LoadResult PictureReader::read(QSize decodeSize)
{
    if (!canRead())
        return {{}, m_error};
    const bool smaller =
        decodeSize.width() <= m_ownSize.width() && decodeSize.height() <= m_ownSize.height();
    if (m_ownSize.isValid() && !decodeSize.isEmpty() && smaller && decodeSize != m_ownSize) {
        // The reader scales before it turns the picture upright.
        QSize scaled = decodeSize;
        if (isRotatedQuarter())
            scaled.transpose();
        m_reader.setScaledSize(scaled);
    }
    QImage image = m_reader.read();
    if (image.isNull())
        return {{}, m_reader.errorString()};
    const QSize ownSize = m_ownSize.isValid() ? m_ownSize : image.size();
    return {Picture(std::move(image), ownSize), {}};
}

LoadResult LoadPicture(const QString& fileName)
{
    return PictureReader(fileName).read();
}

} // namespace platform
