#pragma once

#include <QImageIOPlugin>

namespace platform::webp {

// Makes the WebP reader known to QImageReader under a key of its own: the
// picture loader chooses it by the file's content, ahead of Qt's reader of
// the same files, which decodes the whole canvas before it is shrunk.
class WebpPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "webp_plugin.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override;
};

} // namespace platform::webp
