#include "bench_process.h"

#include <QApplication>
#include <QProcess>
#include <sys/resource.h>

namespace bench {

int Main(int argc, char* argv[], const std::function<int(const QStringList&)>& body)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Viewer"));
    return body(QCoreApplication::arguments());
}

bool RunSelf(const QStringList& arguments)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(QCoreApplication::applicationFilePath(), arguments);
    return run.waitForFinished(-1) && run.exitStatus() == QProcess::NormalExit &&
           run.exitCode() == 0;
}

long PeakMemoryKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // KiB on Linux
}

} // namespace bench
