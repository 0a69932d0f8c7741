/*
 * Registers the camera raw reader with Qt: both answers pass the suffix list to the shared reader
 * templates, so a listed format is read outright and an unnamed one only when RawHandler::canRead
 * recognises the content.
 */
#include "formats/raw/raw_plugin.h"

#include "formats/raw/raw_handler.h"
#include "formats/reader_plugin.h"

namespace platform::raw {

namespace {

// The suffixes of the makers' raw files, as in raw_plugin.json.
const QByteArrayList Keys = {"raw", "dng", "nef", "nrw", "cr2", "cr3", "crw", "arw",
                             "srf", "sr2", "orf", "rw2", "raf", "pef", "srw", "x3f",
                             "mrw", "3fr", "erf", "kdc", "dcr", "mos", "iiq", "rwl"};

} // namespace

QImageIOPlugin::Capabilities RawPlugin::capabilities(QIODevice* device,
                                                     const QByteArray& format) const
{
    return ReaderCapabilities<RawHandler>(device, format, Keys);
}

QImageIOHandler* RawPlugin::create(QIODevice* device, const QByteArray& format) const
{
    // An empty format leaves the handler named "raw", the first key.
    return CreateReader<RawHandler>(device, format, Keys);
}

} // namespace platform::raw
