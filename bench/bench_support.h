#pragma once

#include <QImage>
#include <functional>

// What the benchmarks share: the figures they print, the pictures they time.
namespace benchsupport {

// Peak resident memory of the process so far, in megabytes.
long PeakMegabytes();

// Fastest of three runs, in milliseconds.
double Milliseconds(const std::function<void()>& work);

// A picture with some detail, so that an encoder has work like a photo's.
QImage PhotoLike(QSize size);

} // namespace benchsupport
