/*
 * Reports what this plugin can do with a device and creates its reader, handing both jobs to the
 * shared reader helpers with WmfHandler and the single format name "wmf".
 */
#include "formats/wmf/wmf_plugin.h"

#include "formats/reader_plugin.h"
#include "formats/wmf/wmf_handler.h"

namespace platform::wmf {

QImageIOPlugin::Capabilities WmfPlugin::capabilities(QIODevice* device,
                                                     const QByteArray& format) const
{
    return ReaderCapabilities<WmfHandler>(device, format, {"wmf"});
}

QImageIOHandler* WmfPlugin::create(QIODevice* device, const QByteArray& format) const
{
    return CreateReader<WmfHandler>(device, format, {"wmf"});
}

} // namespace platform::wmf
