#pragma once

#include <QImageIOPlugin>

namespace platform::wmf {

// Makes the metafile reader known to QImageReader, which then picks it by
// the file's content like any of Qt's own formats.
class WmfPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "wmf_plugin.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override;
};

} // namespace platform::wmf
