/*
 * Hands QImageReader's capability and creation queries to the shared reader helpers for
 * WebpHandler, under the "webpcanvas" key that WebpHandler::canRead sets as its format.
 */
#include "formats/webp/webp_plugin.h"

#include "formats/reader_plugin.h"
#include "formats/webp/webp_handler.h"

namespace platform::webp {

QImageIOPlugin::Capabilities WebpPlugin::capabilities(QIODevice* device,
                                                      const QByteArray& format) const
{
    return ReaderCapabilities<WebpHandler>(device, format, {"webpcanvas"});
}

QImageIOHandler* WebpPlugin::create(QIODevice* device, const QByteArray& format) const
{
    return CreateReader<WebpHandler>(device, format, {"webpcanvas"});
}

} // namespace platform::webp
