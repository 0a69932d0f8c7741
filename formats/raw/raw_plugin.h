#pragma once

#include <QImageIOPlugin>

namespace platform::raw {

// Makes the camera raw reader known to QImageReader under "raw" and the
// usual raw file suffixes.
class RawPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "raw_plugin.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override;
};

} // namespace platform::raw
