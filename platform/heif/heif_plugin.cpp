/*
 * Offers the HEIF handler to Qt's image reader: a requested heif, heic or avif format is accepted
 * outright, an unnamed one only when the handler recognises the device's content.
 */
#include "platform/heif/heif_plugin.h"

#include "platform/heif/heif_handler.h"

namespace platform::heif {

namespace {

bool IsOwnFormat(const QByteArray& format)
{
    return format == "heif" || format == "heic" || format == "avif";
}

} // namespace

QImageIOPlugin::Capabilities HeifPlugin::capabilities(QIODevice* device,
                                                      const QByteArray& format) const
{
    if (IsOwnFormat(format))
        return CanRead;
    if (!format.isEmpty() || device == nullptr || !device->isReadable())
        return {};
    return HeifHandler::canRead(device) ? CanRead : Capabilities();
}

QImageIOHandler* HeifPlugin::create(QIODevice* device, const QByteArray& format) const
{
    auto* handler = new HeifHandler;
    handler->setDevice(device);
    // An empty or foreign format is replaced by the one the handler finds in the device's content.
    handler->setFormat(IsOwnFormat(format) ? format : HeifHandler::formatOf(device));
    return handler;
}

} // namespace platform::heif
