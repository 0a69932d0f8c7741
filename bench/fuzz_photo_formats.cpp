#include "fuzz_photo_formats.h"

#include "platform/colour/colour_profile.h"

#include <QBuffer>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>
#include <QVariant>

namespace {

// Pictures are decoded no larger than this, in pixels: the targets look
// for faults, not for how long a large picture takes.
constexpr int MaxSide = 512;
constexpr qint64 MaxPixels = 1024 * 1024;

} // namespace

void FuzzPhotoReader(QImageIOHandler& handler, const QByteArray& bytes)
{
    QImageReader::setAllocationLimit(256);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    handler.setDevice(&buffer);
    if (!handler.canRead())
        return;
    const QSize size = handler.option(QImageIOHandler::Size).toSize();
    if (size.isEmpty() || qint64(size.width()) * size.height() > MaxPixels)
        return;
    if (size.width() > MaxSide || size.height() > MaxSide)
        handler.setOption(QImageIOHandler::ScaledSize,
                          size.scaled(MaxSide / 4, MaxSide / 4, Qt::KeepAspectRatio));
    QImage image;
    if (handler.read(&image))
        platform::colour::ConvertToSrgb(image);
}
