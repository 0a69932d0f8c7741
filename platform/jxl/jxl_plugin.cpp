/*
 * Offers the JPEG XL handler to Qt's image reader: a requested jxl format is accepted outright, an
 * unnamed one only when the handler recognises the content. Every handler it creates is set to
 * jxl.
 */
#include "platform/jxl/jxl_plugin.h"

#include "platform/jxl/jxl_handler.h"

namespace platform::jxl {

QImageIOPlugin::Capabilities JxlPlugin::capabilities(QIODevice* device,
                                                     const QByteArray& format) const
{
    if (format == "jxl")
        return CanRead;
    if (!format.isEmpty() || device == nullptr || !device->isReadable())
        return {};
    return JxlHandler::canRead(device) ? CanRead : Capabilities();
}

QImageIOHandler* JxlPlugin::create(QIODevice* device, const QByteArray&) const
{
    auto* handler = new JxlHandler;
    handler->setDevice(device);
    handler->setFormat("jxl");
    return handler;
}

} // namespace platform::jxl
