#pragma once

#include <QImageIOPlugin>

namespace platform::jpeg {

// Makes the reader of four-component JPEGs known to QImageReader. The
// picture loader chooses it by content before Qt's JPEG reader, which takes
// every JPEG by its name.
class CmykJpegPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "cmyk_jpeg_plugin.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override;
};

} // namespace platform::jpeg
