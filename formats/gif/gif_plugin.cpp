/*
 * Answers Qt's plugin queries through the shared reader helpers, typed on GifHandler, with
 * "gifscreen" as the one format name they accept.
 */
#include "formats/gif/gif_plugin.h"

#include "formats/gif/gif_handler.h"
#include "formats/reader_plugin.h"

namespace platform::gif {

QImageIOPlugin::Capabilities GifPlugin::capabilities(QIODevice* device,
                                                     const QByteArray& format) const
{
    return ReaderCapabilities<GifHandler>(device, format, {"gifscreen"});
}

QImageIOHandler* GifPlugin::create(QIODevice* device, const QByteArray& format) const
{
    return CreateReader<GifHandler>(device, format, {"gifscreen"});
}

} // namespace platform::gif
