// Lists generated folders of 1,000, 10,000 and 40,000 files through the file
// list (the class of File1, shown, so layout and painting count too) and
// through a bare QDir::entryList with the same pattern and order, and prints
// both times and their ratio. Times are medians in milliseconds.
//
//   bench_file_list [COUNT...]   folders of these numbers of files, by default
//                                1,000, 10,000 and 40,000

#include "platform/widgets/file_list_box.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QString kPattern = QStringLiteral("*.bmp;*.gif;*.ico;*.jpg;*.wmf");
constexpr int kRuns = 7;

// Nine in ten are pictures, in both cases of extension; the rest do not match.
void Populate(const QString& folder, int files)
{
    for (int i = 0; i < files; ++i) {
        const char* suffix = i % 10 == 9 ? "txt" : (i % 2 ? "JPG" : "jpg");
        QFile file(QDir(folder).filePath(QStringLiteral("IMG_%1.%2")
                                             .arg(i, 6, 10, QLatin1Char('0'))
                                             .arg(QLatin1String(suffix))));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot create %s", qPrintable(file.fileName()));
    }
}

double MedianMilliseconds(const std::function<void()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer clock;
        clock.start();
        run();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QList<int> counts;
    for (const QString& argument : QCoreApplication::arguments().mid(1))
        counts.append(argument.toInt());
    if (counts.isEmpty())
        counts = {1000, 10000, 40000};

    platform::FileListBox files;
    files.resize(210, 84); // its size in the main window, in pixels
    files.show();
    if (!files.setPattern(kPattern))
        qFatal("%s", qPrintable(files.errorString()));

    std::printf("%8s %8s %12s %12s %12s %8s\n", "files", "listed", "File1 ms", "+paint ms",
                "entryList ms", "ratio");
    for (const int count : std::as_const(counts)) {
        QTemporaryDir folder;
        Populate(folder.path(), count);
        const QStringList filters = kPattern.split(QLatin1Char(';'));
        QStringList bare;
        const double bareMs = MedianMilliseconds([&] {
            bare =
                QDir(folder.path()).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
        });
        // Switching between two folders re-reads fully each time.
        QTemporaryDir empty;
        const double listMs = MedianMilliseconds([&] {
            files.setPath(empty.path());
            files.setPath(folder.path());
        });
        const double paintedMs = MedianMilliseconds([&] {
            files.setPath(empty.path());
            files.setPath(folder.path());
            files.scrollToBottom();
            files.repaint();
        });
        if (files.listCount() != bare.size())
            qFatal("the file list holds %d files, QDir %lld", files.listCount(),
                   static_cast<long long>(bare.size()));
        std::printf("%8d %8d %12.2f %12.2f %12.2f %8.2f\n", count, files.listCount(), listMs,
                    paintedMs, bareMs, listMs / bareMs);
    }
    return 0;
}
