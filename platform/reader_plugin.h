#pragma once

#include <QIODevice>
#include <QImageIOPlugin>

namespace platform {

// The answers of a plugin for one of the program's own readers: it reads
// files of its key, and files whose content its handler recognises; it
// writes nothing, so Qt's own writers stay in use.
template <class Handler>
QImageIOPlugin::Capabilities ReaderCapabilities(QIODevice* device, const QByteArray& format,
                                                const QByteArray& key)
{
    if (format == key)
        return QImageIOPlugin::CanRead;
    if (!format.isEmpty() || device == nullptr || !device->isReadable())
        return {};
    return Handler::canRead(device) ? QImageIOPlugin::CanRead : QImageIOPlugin::Capabilities();
}

template <class Handler>
QImageIOHandler* CreateReader(QIODevice* device, const QByteArray& format, const QByteArray& key)
{
    auto* handler = new Handler;
    handler->setDevice(device);
    handler->setFormat(format.isEmpty() ? key : format);
    return handler;
}

} // namespace platform
