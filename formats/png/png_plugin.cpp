/*
 * Answers QImageReader's plugin queries for PNG by passing both the capability check and the
 * handler's creation to the shared reader templates, with "png" as the format name.
 */
#include "formats/png/png_plugin.h"

#include "formats/png/png_handler.h"
#include "formats/reader_plugin.h"

namespace platform::png {

QImageIOPlugin::Capabilities PngPlugin::capabilities(QIODevice* device,
                                                     const QByteArray& format) const
{
    return ReaderCapabilities<PngHandler>(device, format, {"png"});
}

QImageIOHandler* PngPlugin::create(QIODevice* device, const QByteArray& format) const
{
    return CreateReader<PngHandler>(device, format, {"png"});
}

} // namespace platform::png
