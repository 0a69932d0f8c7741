#pragma once

#include <QImageReader>

namespace platform {

// An icon file holds one picture at several sizes; this makes the reader
// read the largest. Readers of other formats are left as they are.
void JumpToLargestIcon(QImageReader& reader);

// The size of the reader's current image, known before decoding also for
// Apple icons, whose reader cannot say it: their type code fixes it.
QSize SizeBeforeDecoding(const QImageReader& reader);

} // namespace platform
