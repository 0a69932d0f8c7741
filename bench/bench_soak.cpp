// A long run of the slide show: 10,000 ticks over generated pictures of every
// format the default pattern offers, with 64 tiles and with one tile, each
// tick called directly as the timer would call it. Prints the resident
// memory every 1,000 ticks and the growth after the first 1,000 (warm-up).
// Each grid size runs in a fresh process of this program.
//
//   bench_soak              generates the pictures, then runs both grid sizes
//   bench_soak run DIR N    10,000 ticks with N tiles over the pictures in DIR

#include "bench_process.h"
#include "picture_bytes.h"
#include "platform/widgets/file_list_box.h"
#include "preview/decode_ahead.h"
#include "program/program.h"
#include "test_pictures.h"
#include "wmf_builder.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kTicks = 10000;
constexpr int kReportEvery = 1000;

long residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * sysconf(_SC_PAGESIZE) / (1024L * 1024) : -1;
}

void generate(const QString& folder)
{
    const QDir dir(folder);
    const QList<QColor> colours = {Qt::darkRed, Qt::darkGreen, Qt::darkBlue, Qt::darkCyan};
    for (int i = 0; i < colours.size(); ++i) {
        const QSize size(640 + 40 * i, 480 - 20 * i);
        for (const char* suffix : {"jpg", "bmp"})
            testpictures::Write(dir.filePath(QStringLiteral("p%1.%2").arg(i).arg(suffix)), size,
                                colours[i]);
        testpictures::Write(dir.filePath(QStringLiteral("p%1.ico").arg(i)), QSize(64, 64),
                            colours[i]);
    }
    QFile gif(dir.filePath(QStringLiteral("p.gif")));
    QFile wmf(dir.filePath(QStringLiteral("p.wmf")));
    if (!gif.open(QIODevice::WriteOnly) || !gif.write(picturebytes::Gif(QSize(120, 90))) ||
        !wmf.open(QIODevice::WriteOnly) ||
        !wmf.write(WmfBuilder()
                       .placeable(QRect(0, 0, 1440, 1080), 1440)
                       .ellipse(QRect(0, 0, 1440, 1080))
                       .bytes()))
        qFatal("cannot write the pictures");
}

int run(const QString& folder, int tiles)
{
    QDir::setCurrent(folder);
    Program program;
    Form1& form = program.form1;
    preview::Preview& preview = program.preview;
    form.Load();
    for (QCheckBox* box : {form.chkZeitsteuerung, form.chkStoppen})
        box->setChecked(false);
    (tiles == 64 ? form.opt64 : form.optEins)->setChecked(true);
    std::printf("%2d tiles, %d files: %4ld MiB resident before the launch\n", tiles,
                form.File1->listCount(), residentMiB());
    QElapsedTimer clock;
    clock.start();
    preview.cmdStart_Click();
    long warm = 0;
    for (int tick = 1; tick <= kTicks; ++tick) {
        preview.Timer1_Timer();
        if (tick % kReportEvery != 0)
            continue;
        const long resident = residentMiB();
        if (tick == kReportEvery)
            warm = resident;
        std::printf("%2d tiles, tick %5d: %4ld MiB resident, %5.1f ms a tick so far, showing %s\n",
                    tiles, tick, resident, double(clock.elapsed()) / tick,
                    qPrintable(form.windowTitle()));
        std::fflush(stdout);
    }
    std::printf("%2d tiles: growth after warm-up (ticks %d to %d): %+ld MiB\n", tiles, kReportEvery,
                kTicks, residentMiB() - warm);
    // Ending with pictures still decoding ahead would pull the decoders'
    // libraries away under them.
    preview::DecodeAhead::waitForThreadsToEnd();
    return 0;
}

int runAll()
{
    QTemporaryDir folder;
    generate(folder.path());
    for (const char* tiles : {"64", "1"})
        if (!bench::RunSelf({QStringLiteral("run"), folder.path(), QLatin1String(tiles)}))
            return 1;
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    return bench::Main(argc, argv, [](const QStringList& arguments) {
        if (arguments.size() == 4 && arguments[1] == QLatin1String("run"))
            return run(arguments[2], arguments[3].toInt());
        return runAll();
    });
}
