#pragma once

#include <QImageIOPlugin>

namespace platform::heif {

// Makes the HEIF and AVIF reader known to QImageReader, which picks it by the
// file's content.
class HeifPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "heif_plugin.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override;
};

} // namespace platform::heif
