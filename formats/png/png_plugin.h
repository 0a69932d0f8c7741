#pragma once

#include <QImageIOPlugin>

namespace platform::png {

// Makes the PNG reader known to QImageReader. Plugins are asked before
// Qt's built-in handlers, so this one reads every PNG the program opens.
class PngPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "png_plugin.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override;
};

} // namespace platform::png
