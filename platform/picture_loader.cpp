#include "platform/picture_loader.h"

#include "platform/colour/colour_profile.h"
#include "platform/raw/raw_handler.h"

#include <QFileInfo>
#include <QtPlugin>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The project's own readers are linked in statically; importing them beside
// the loader makes sure that every program that loads pictures reads them too.
Q_IMPORT_PLUGIN(WmfPlugin)
Q_IMPORT_PLUGIN(HeifPlugin)
Q_IMPORT_PLUGIN(JxlPlugin)
Q_IMPORT_PLUGIN(RawPlugin)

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

// Most camera raw files begin like a TIFF, and Qt's TIFF reader would take
// them and show the small preview they carry: the raw reader decides first.
bool IsCameraRaw(QFile& file)
{
    return raw::RawHandler::canRead(&file);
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
    if (IsCameraRaw(m_file)) {
        m_reader.setFormat("raw");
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
    if (colours == Colours::Screen)
        colour::ConvertToSrgb(image);
    const QSize ownSize = m_ownSize.isValid() ? m_ownSize : image.size();
    return {Picture(std::move(image), ownSize), {}};
}

LoadResult LoadPicture(const QString& fileName, Colours colours)
{
    return PictureReader(fileName).read(QSize(), colours);
}

} // namespace platform
