#pragma once

class QIODevice;

namespace platform::raw {

// Whether a file that begins like a TIFF holds a camera's raw data: a DNG, a
// Canon CR2, or a directory of sensor data (colour filter array or linear
// raw samples, or a maker's own raw compression). A plain TIFF (a scan, a
// monochrome camera's or an editor's picture) is none, whatever maker its
// Make tag names. Reads only the directories, a bounded number of them,
// and leaves the device where it was.
bool HoldsRawData(QIODevice& device);

} // namespace platform::raw
