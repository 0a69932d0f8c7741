#pragma once

#include <QImageIOPlugin>

namespace platform::jpeg {

// Makes the program's JPEG reader known to QImageReader. The picture loader
// chooses it by content before Qt's JPEG reader, which takes every JPEG by
// its name.
class JpegPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "jpeg_plugin.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override;
};

} // namespace platform::jpeg
