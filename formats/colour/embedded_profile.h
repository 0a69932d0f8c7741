#pragma once

#include <QByteArray>

class QIODevice;

namespace platform::colour {

// The ICC profile a JPEG (its APP2 chunks), TIFF (a tag of its first
// directory) or WebP (its ICCP chunk) file embeds, read from the start of a
// random-access device; empty when there is none or the file is damaged.
// Qt's readers read these too, but drop a profile Qt cannot apply.
QByteArray EmbeddedIccProfile(QIODevice& device);

} // namespace platform::colour
