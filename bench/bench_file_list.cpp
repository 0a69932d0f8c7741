// Lists generated folders of 1,000, 10,000 and 40,000 files through the file
// list (the class of File1, shown, so layout and painting count too) and
// through a bare QDir::entryList with the same pattern and order, and prints
// both times and their ratio. Times are medians in milliseconds.
//
//   bench_file_list [COUNT...]   folders of these numbers of files, by default
//                                1,000, 10,000 and 40,000
//   bench_file_list start DIR    the program started in DIR (a folder of a
//                                million files, say) as the user starts it:
//                                the time until its window shows with the
//                                list beside a bare readdir of the folder,
//                                each keystroke in the pattern box, Enter,
//                                and the process's peak memory; times on the
//                                clock and, as a shared machine's load
//                                stretches the clock, in processor time too

#include "bench_process.h"
#include "platform/files/file_name.h"
#include "platform/files/folder_reader.h"
#include "platform/widgets/file_list_box.h"
#include "program/program.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <functional>
#include <memory>
#include <time.h>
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

// The processor time this process has used so far, in milliseconds.
double ProcessorMilliseconds()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6;
}

// Time on the clock and processor time of one piece of work, in milliseconds.
struct Cost
{
    double clock = 0;
    double processor = 0;
};

class CostClock
{
public:
    CostClock() { restart(); }
    void restart()
    {
        m_clock.start();
        m_processorAtStart = ProcessorMilliseconds();
    }
    Cost elapsed() const
    {
        return {m_clock.nsecsElapsed() / 1e6, ProcessorMilliseconds() - m_processorAtStart};
    }

private:
    QElapsedTimer m_clock;
    double m_processorAtStart = 0;
};

// Every entry of the folder read once, nothing kept: the floor of any
// listing. The least of three runs on each clock.
Cost ReaddirCost(const QString& folder)
{
    Cost least{1e300, 1e300};
    for (int run = 0; run < 3; ++run) {
        const CostClock clock;
        DIR* stream = opendir(platform::FileNameBytes(folder).constData());
        if (!stream)
            qFatal("cannot read %s", qPrintable(folder));
        long entries = 0;
        while (readdir(stream))
            ++entries;
        closedir(stream);
        if (entries == 0)
            qFatal("no entries");
        const Cost cost = clock.elapsed();
        least = {std::min(least.clock, cost.clock), std::min(least.processor, cost.processor)};
    }
    return least;
}

// "900 ms (2.10x), processor 450 ms (1.90x)" for a cost beside the floor's.
QByteArray Beside(const Cost& cost, const Cost& floor)
{
    return QStringLiteral("%1 ms (%2x), processor %3 ms (%4x)")
        .arg(cost.clock, 0, 'f', 0)
        .arg(cost.clock / floor.clock, 0, 'f', 2)
        .arg(cost.processor, 0, 'f', 0)
        .arg(cost.processor / floor.processor, 0, 'f', 2)
        .toUtf8();
}

int StartIn(const QString& folder)
{
    const Cost readdirCost = ReaddirCost(folder);
    const long baseKiB = bench::PeakMemoryKiB();
    if (!QDir::setCurrent(folder))
        qFatal("cannot enter %s", qPrintable(folder));
    CostClock clock;
    // As the program starts: the folder is read on a second core while the
    // windows are made.
    const auto folders = std::make_shared<platform::FolderReader>();
    folders->readAhead(QDir::currentPath());
    Program program(folders);
    Form1& form = program.form1;
    form.Load();
    if (!QTest::qWaitForWindowActive(&form))
        qFatal("the window never became active");
    QApplication::processEvents();
    const Cost startCost = clock.elapsed();
    const int listedAtStart = form.File1->listCount();
    const long startKiB = bench::PeakMemoryKiB();

    // The pattern typed over the default one, key by key, then applied.
    QLineEdit* patternBox = form.cmbFileMuster->lineEdit();
    patternBox->selectAll();
    double slowestKeyMs = 0;
    for (const QChar key : QStringLiteral("*.jpg")) {
        clock.restart();
        QTest::keyClick(patternBox, key.toLatin1());
        QApplication::processEvents();
        slowestKeyMs = std::max(slowestKeyMs, clock.elapsed().clock);
    }
    clock.restart();
    QTest::keyClick(patternBox, Qt::Key_Return);
    QApplication::processEvents();
    const Cost enterCost = clock.elapsed();

    std::printf("readdir %.0f ms, processor %.0f ms\n", readdirCost.clock, readdirCost.processor);
    std::printf("window with %d files %s; peak %ld MiB (%ld before)\n", listedAtStart,
                Beside(startCost, readdirCost).constData(), startKiB / 1024, baseKiB / 1024);
    std::printf("slowest keystroke %.1f ms; Enter, %d files: %s; peak %ld MiB\n", slowestKeyMs,
                form.File1->listCount(), Beside(enterCost, readdirCost).constData(),
                bench::PeakMemoryKiB() / 1024);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Viewer"));
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() == 2 && arguments[0] == QLatin1String("start"))
        return StartIn(arguments[1]);
    QList<int> counts;
    for (const QString& argument : arguments)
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
