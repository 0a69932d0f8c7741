/*
 * Offers Qt a camera raw reader: capabilities() claims any listed suffix as its key and, with no
 * key given, readable devices whose content RawHandler recognises; create() gives each device a
 * new RawHandler.
 */
#include "platform/raw/raw_plugin.h"

#include "platform/raw/raw_handler.h"

namespace platform::raw {

namespace {

bool IsOwnFormat(const QByteArray& format)
{
    static const QByteArrayList suffixes = {"raw", "dng", "nef", "nrw", "cr2", "cr3", "crw", "arw",
                                            "srf", "sr2", "orf", "rw2", "raf", "pef", "srw", "x3f",
                                            "mrw", "3fr", "erf", "kdc", "dcr", "mos", "iiq", "rwl"};
    // Compared exactly, so a key must match one of these in lower case; any other nonempty key is
    // refused without looking at the content.
    return suffixes.contains(format);
}

} // namespace

QImageIOPlugin::Capabilities RawPlugin::capabilities(QIODevice* device,
                                                     const QByteArray& format) const
{
    if (IsOwnFormat(format))
        return CanRead;
    if (!format.isEmpty() || device == nullptr || !device->isReadable())
        return {};
    return RawHandler::canRead(device) ? CanRead : Capabilities();
}

QImageIOHandler* RawPlugin::create(QIODevice* device, const QByteArray&) const
{
    auto* handler = new RawHandler;
    handler->setDevice(device);
    // Every handler reports "raw", whatever suffix chose it.
    handler->setFormat("raw");
    return handler;
}

} // namespace platform::raw
