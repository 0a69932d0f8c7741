#pragma once

#include <QImageReader>

namespace platform {

// An icon file holds one picture at several sizes; this makes the reader
// read the largest. Readers of other formats are left as they are.
void JumpToLargestIcon(QImageReader& reader);

} // namespace platform
