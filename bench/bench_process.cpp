/*
 * Gives the benchmarks a common frame. Main builds the application before the body runs, and
 * RunSelf starts this same program again so that each measurement gets a process, and a peak, of
 * its own. The timing, memory and picture helpers are shared by every benchmark.
 */
#include "bench_process.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <sys/resource.h>

namespace bench {

int Main(int argc, char* argv[], const std::function<int(const QStringList&)>& body)
{
    // Offscreen is set only when the variable is empty or unset, so a platform chosen by the
    // caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Viewer"));
    return body(QCoreApplication::arguments());
}

bool RunSelf(const QStringList& arguments)
{
    QProcess run;
    // The child writes straight to this process's stdout and stderr, so nothing has to be read
    // back here.
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(QCoreApplication::applicationFilePath(), arguments);
    // A wait of -1 has no timeout. A crash, which is no NormalExit, or a nonzero exit code counts
    // as failure.
    return run.waitForFinished(-1) && run.exitStatus() == QProcess::NormalExit &&
           run.exitCode() == 0;
}

long PeakMemoryKiB()
{
    rusage usage{};
    // RUSAGE_SELF leaves out children, so a parent that runs them keeps its own peak.
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // KiB on Linux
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

} // namespace bench
