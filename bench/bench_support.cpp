/*
 * Gives the benchmarks their shared measures: the peak resident memory from getrusage, the fastest
 * of three timed runs, and a patterned picture filled one scan line at a time.
 */
#include "bench_support.h"

#include <QElapsedTimer>
#include <QtGlobal>
#include <sys/resource.h>

namespace benchsupport {

long PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux, so the division gives megabytes, rounded down.
    return usage.ru_maxrss / 1024;
}

double Milliseconds(const std::function<void()>& work)
{
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = qMin(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

QImage PhotoLike(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x * 7 + y) & 0xFF, (y * 3) & 0xFF, (x ^ y) & 0xFF);
    }
    return image;
}

} // namespace benchsupport
