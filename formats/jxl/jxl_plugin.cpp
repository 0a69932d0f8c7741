/*
 * Answers QImageReader's plugin queries for JPEG XL by passing both the capability check and the
 * handler's creation to the shared reader templates, with "jxl" as the format name.
 */
#include "formats/jxl/jxl_plugin.h"

#include "formats/jxl/jxl_handler.h"
#include "formats/reader_plugin.h"

namespace platform::jxl {

QImageIOPlugin::Capabilities JxlPlugin::capabilities(QIODevice* device,
                                                     const QByteArray& format) const
{
    return ReaderCapabilities<JxlHandler>(device, format, {"jxl"});
}

QImageIOHandler* JxlPlugin::create(QIODevice* device, const QByteArray& format) const
{
    return CreateReader<JxlHandler>(device, format, {"jxl"});
}

} // namespace platform::jxl
