#pragma once

#include <QImageIOPlugin>

namespace platform::jxl {

// Makes the JPEG XL reader known to QImageReader, which picks it by the
// file's content.
class JxlPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "jxl_plugin.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override;
};

} // namespace platform::jxl
