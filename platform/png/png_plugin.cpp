/*
 * Offers Qt a PNG reader: it claims the "png" key outright and, with no key given, readable
 * devices whose content PngHandler recognises; create() hands each device to a new PngHandler.
 */
#include "platform/png/png_plugin.h"

#include "platform/png/png_handler.h"

namespace platform::png {

// Reading only: Qt's own writer still writes PNG files.
QImageIOPlugin::Capabilities PngPlugin::capabilities(QIODevice* device,
                                                     const QByteArray& format) const
{
    if (format == "png")
        return CanRead;
    if (!format.isEmpty() || device == nullptr || !device->isReadable())
        return {};
    return PngHandler::canRead(device) ? CanRead : Capabilities();
}

QImageIOHandler* PngPlugin::create(QIODevice* device, const QByteArray& format) const
{
    auto* handler = new PngHandler;
    handler->setDevice(device);
    // An empty key falls back to "png".
    handler->setFormat(format.isEmpty() ? QByteArray("png") : format);
    return handler;
}

} // namespace platform::png
