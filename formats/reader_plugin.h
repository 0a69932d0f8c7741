#pragma once

#include <QIODevice>
#include <QImageIOPlugin>

namespace platform {

// The answers of a plugin for one of the program's own readers: it reads
// files of its keys, and files whose content its handler recognises; it
// writes nothing, so Qt's own writers stay in use.
template <class Handler>
QImageIOPlugin::Capabilities ReaderCapabilities(QIODevice* device, const QByteArray& format,
                                                const QByteArrayList& keys)
{
    if (keys.contains(format))
        return QImageIOPlugin::CanRead;
    if (!format.isEmpty() || device == nullptr || !device->isReadable())
        return {};
    return Handler::canRead(device) ? QImageIOPlugin::CanRead : QImageIOPlugin::Capabilities();
}

template <class Handler>
QImageIOHandler* CreateReader(QIODevice* device, const QByteArray& format,
                              const QByteArrayList& keys)
{
    auto* handler = new Handler;
    handler->setDevice(device);
    handler->setFormat(format.isEmpty() ? keys.first() : format);
    return handler;
}

} // namespace platform
