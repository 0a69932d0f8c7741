/*
 * Connects QImageReader to CmykJpegHandler: capabilities and create both hand the device and the
 * asked-for format, with the single name "cmykjpeg", to the shared reader helpers instantiated for
 * this handler.
 */
#include "formats/jpeg/cmyk_jpeg_plugin.h"

#include "formats/jpeg/cmyk_jpeg_handler.h"
#include "formats/reader_plugin.h"

namespace platform::jpeg {

QImageIOPlugin::Capabilities CmykJpegPlugin::capabilities(QIODevice* device,
                                                          const QByteArray& format) const
{
    return ReaderCapabilities<CmykJpegHandler>(device, format, {"cmykjpeg"});
}

QImageIOHandler* CmykJpegPlugin::create(QIODevice* device, const QByteArray& format) const
{
    return CreateReader<CmykJpegHandler>(device, format, {"cmykjpeg"});
}

} // namespace platform::jpeg
