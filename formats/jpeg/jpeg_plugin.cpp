/*
 * Connects QImageReader to JpegHandler: capabilities and create both pass the device, the
 * asked-for format and the single name "ownjpeg" to the shared reader helpers instantiated for
 * this handler.
 */
#include "formats/jpeg/jpeg_plugin.h"

#include "formats/jpeg/jpeg_handler.h"
#include "formats/reader_plugin.h"

namespace platform::jpeg {

QImageIOPlugin::Capabilities JpegPlugin::capabilities(QIODevice* device,
                                                      const QByteArray& format) const
{
    return ReaderCapabilities<JpegHandler>(device, format, {"ownjpeg"});
}

QImageIOHandler* JpegPlugin::create(QIODevice* device, const QByteArray& format) const
{
    return CreateReader<JpegHandler>(device, format, {"ownjpeg"});
}

} // namespace platform::jpeg
