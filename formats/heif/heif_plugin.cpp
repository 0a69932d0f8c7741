/*
 * Declares the HEIF reader for the keys heif, heic and avif, passing the device, format and keys
 * to the shared reader helpers, which decide capabilities and creation.
 */
#include "formats/heif/heif_plugin.h"

#include "formats/heif/heif_handler.h"
#include "formats/reader_plugin.h"

namespace platform::heif {

namespace {

const QByteArrayList Keys = {"heif", "heic", "avif"};

} // namespace

QImageIOPlugin::Capabilities HeifPlugin::capabilities(QIODevice* device,
                                                      const QByteArray& format) const
{
    return ReaderCapabilities<HeifHandler>(device, format, Keys);
}

QImageIOHandler* HeifPlugin::create(QIODevice* device, const QByteArray& format) const
{
    return CreateReader<HeifHandler>(device, format, Keys);
}

} // namespace platform::heif
