/*
 * Hooks the WMF handler into Qt's image reading: an explicit "wmf" format is accepted outright,
 * while an unnamed format is accepted only when the handler recognises the device's content.
 */
#include "platform/wmf/wmf_plugin.h"

#include "platform/wmf/wmf_handler.h"

namespace platform::wmf {

QImageIOPlugin::Capabilities WmfPlugin::capabilities(QIODevice* device,
                                                     const QByteArray& format) const
{
    if (format == "wmf")
        return CanRead;
    // Any other named format is refused.
    if (!format.isEmpty() || device == nullptr || !device->isReadable())
        return {};
    return WmfHandler::canRead(device) ? CanRead : Capabilities();
}

QImageIOHandler* WmfPlugin::create(QIODevice* device, const QByteArray& format) const
{
    auto* handler = new WmfHandler;
    handler->setDevice(device);
    // An unnamed format is recorded as wmf.
    handler->setFormat(format.isEmpty() ? QByteArray("wmf") : format);
    return handler;
}

} // namespace platform::wmf
