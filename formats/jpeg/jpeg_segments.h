#pragma once

#include <QtGlobal>
#include <functional>

class QIODevice;

namespace platform::jpeg {

// One marker segment of a JPEG file's header.
struct Segment
{
    quint8 marker;  // the byte after 0xFF
    qint64 offset;  // of the payload in the file
    quint16 length; // of the payload
};

// Walks the segments of a JPEG's header on a random-access device, from
// its start to the first scan, calling visit for each until it returns
// false. Bounded whatever the file says; leaves the device at its start.
// False when the device holds no JPEG.
bool VisitSegments(QIODevice& device, const std::function<bool(const Segment&)>& visit);

// Whether a segment's marker starts a frame, whose payload gives the
// picture's size and its number of components.
bool IsStartOfFrame(quint8 marker);

} // namespace platform::jpeg
