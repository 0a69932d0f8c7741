// Fills the preview grid with the real slide-show engine and prints how long
// the fill takes, how long a Page Down step takes with one tile, and the peak
// memory. Each measurement runs in a fresh process of this program, so that
// one peak does not hide another's (a child starts with its parent's peak,
// which is why the parent itself stays small).
//
//   bench_slide_show              makes four photos of 6000 x 4000 pixels, then
//                                 measures 64, 16, 4 and 1 tiles
//   bench_slide_show fill DIR N [STEPS]
//                                 fills an N-tile grid from the JPEGs and PNGs in
//                                 DIR; with one tile then takes STEPS Page Down
//                                 steps back to back and STEPS more a second apart
//   bench_slide_show decode DIR   decodes the pictures at full size, for reference
//
// fill prints one line of name=value figures, times in milliseconds: tiles, window
// (its size in pixels), fill_ms (from Launch to the last tile of the first
// fill), fill_peak_mib, and with steps step_ms and paused_step_ms (medians)
// and peak_mib.

#include "bench_process.h"
#include "photo_like.h"
#include "platform/pictures/picture_loader.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/key_codes.h"
#include "preview/decode_ahead.h"
#include "preview/slide_show_engine.h"
#include "program/program.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr QSize kPhotoSize(6000, 4000);
constexpr int kPhotos = 4;
const QStringList kPatterns = {QStringLiteral("*.jpg"), QStringLiteral("*.png")};

long peakMemoryMiB()
{
    return bench::PeakMemoryKiB() / 1024;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Lets events run until the condition holds; the program gets a minute.
template <typename Condition> void waitUntil(Condition done, const char* what)
{
    for (QDeadlineTimer deadline(60000); !done();
         QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20))
        if (deadline.hasExpired())
            qFatal("gave up waiting for %s", what);
}

void idle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The median of Page Down steps, each timed until its picture shows.
double pageDownMedian(Program& program, int steps, int pauseMilliseconds)
{
    preview::Preview& preview = program.preview;
    std::vector<double> times;
    for (int i = 0; i < steps; ++i) {
        if (pauseMilliseconds > 0)
            idle(pauseMilliseconds);
        const QString before = program.module1.CurrentFileName;
        QElapsedTimer clock;
        clock.start();
        preview.Form_KeyDown(platform::kKeyPageDown, 0);
        waitUntil([&] { return !preview.slideShow().tickBusy(); }, "the step");
        times.push_back(clock.nsecsElapsed() / 1e6);
        if (program.module1.CurrentFileName == before)
            qFatal("Page Down left %s shown", qPrintable(before));
    }
    return median(times);
}

int fill(const QString& folder, int tiles, int steps)
{
    QDir::setCurrent(folder);
    Program program;
    Form1& form = program.form1;
    preview::Preview& preview = program.preview;
    form.Load();
    // The window manager maximises the window in its own time.
    const QSize screen = form.screen()->size();
    for (QDeadlineTimer deadline(10000); form.size() != screen && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // The settings view paints itself at that size, as it has long before a
    // user presses Launch.
    idle(500);
    for (QCheckBox* box : {form.chkZeitsteuerung, form.chkStoppen})
        box->setChecked(false);
    form.cmbFileMuster->setEditText(kPatterns.join(QLatin1Char(';')));
    form.cmbFileMuster_KeyPress(13);
    QRadioButton* option = tiles == 64   ? form.opt64
                           : tiles == 16 ? form.optSechzehn
                           : tiles == 4  ? form.optVier
                                         : form.optEins;
    option->setChecked(true);

    const preview::SlideShowEngine& engine = preview.slideShow();
    QElapsedTimer clock;
    clock.start();
    preview.cmdStart_Click();
    waitUntil([&] { return preview.ImageObj[tiles - 1]->isVisible() && !engine.tickBusy(); },
              "the fill");
    std::printf("tiles=%d window=%dx%d fill_ms=%.1f fill_peak_mib=%ld", tiles, form.width(),
                form.height(), clock.nsecsElapsed() / 1e6, peakMemoryMiB());
    if (steps > 0 && engine.tileCount() == 1) {
        const double stepMs = pageDownMedian(program, steps, 0);
        const double pausedStepMs = pageDownMedian(program, steps, 1000);
        std::printf(" step_ms=%.1f paused_step_ms=%.1f peak_mib=%ld", stepMs, pausedStepMs,
                    peakMemoryMiB());
    }
    std::printf("\n");
    // Pictures decoded ahead for ticks that never come are still on their
    // way; ending now would pull the decoders' libraries away under them.
    preview::DecodeAhead::waitForThreadsToEnd();
    return 0;
}

int decode(const QString& folder)
{
    const QStringList files = QDir(folder).entryList(kPatterns, QDir::Files, QDir::Name);
    QElapsedTimer clock;
    clock.start();
    for (const QString& file : files)
        if (!platform::LoadPicture(QDir(folder).filePath(file)).ok())
            qFatal("cannot decode %s", qPrintable(file));
    std::printf("reference, full-size decode only: %7.1f ms per picture, peak memory %4ld MiB\n",
                clock.nsecsElapsed() / 1e6 / std::max<qsizetype>(1, files.size()), peakMemoryMiB());
    return 0;
}

int runAll()
{
    QTemporaryDir folder;
    std::printf("%d JPEGs of %d x %d pixels\n", kPhotos, kPhotoSize.width(), kPhotoSize.height());
    std::fflush(stdout);
    QList<QStringList> runs = {{QStringLiteral("generate"), folder.path()}};
    for (const char* tiles : {"64", "16", "4", "1"})
        runs.append({QStringLiteral("fill"), folder.path(), QLatin1String(tiles),
                     QString::number(kPhotos - 1)});
    runs.append({QStringLiteral("decode"), folder.path()});
    for (const QStringList& arguments : runs)
        if (!bench::RunSelf(arguments))
            return 1;
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    return bench::Main(argc, argv, [](const QStringList& arguments) {
        if ((arguments.size() == 4 || arguments.size() == 5) &&
            arguments[1] == QLatin1String("fill"))
            return fill(arguments[2], arguments[3].toInt(), arguments.value(4).toInt());
        if (arguments.size() == 3 && arguments[1] == QLatin1String("generate")) {
            for (int i = 0; i < kPhotos; ++i) {
                const QString path =
                    QDir(arguments[2]).filePath(QStringLiteral("photo%1.jpg").arg(i));
                if (!bench::PhotoLikePicture(kPhotoSize, i).save(path, "JPEG", 90))
                    qFatal("cannot write %s", qPrintable(path));
            }
            return 0;
        }
        if (arguments.size() == 3 && arguments[1] == QLatin1String("decode"))
            return decode(arguments[2]);
        return runAll();
    });
}
