// Loads every file of the bad-input folder through the program's picture
// loader, once at its own size (as one tile shows it) and once decoded for a
// cell of a 64-tile grid on a 1920 x 1080 screen, and prints the time and
// the peak resident memory of each load, then the longest load and the
// highest peak. Each load runs in a fresh process of this program, so that
// one peak does not hide another and a crash or a hang is reported as such.
// Then it times the colour transform from the costliest profiles the
// program accepts.
//
//   bench_bad_inputs [PART]                 writes the folder, then measures
//                                           (only the files whose names hold PART)
//   bench_bad_inputs load DIR INDEX full|cell  one load of entry INDEX in DIR

#include "bad_inputs.h"
#include "bench_process.h"
#include "formats/colour/colour_profile.h"
#include "formats/colour/profile_bounds.h"
#include "icc_writer.h"
#include "platform/pictures/picture_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr QSize kCell(1920 / 8, 1080 / 8);
constexpr int kHangMilliseconds = 60 * 1000;

// Prints "milliseconds baseKiB peakKiB loaded".
int load(const QString& folder, int index, bool full)
{
    QDir::setCurrent(folder);
    const badinputs::Entry entry = badinputs::Entries().at(index);
    const long base = bench::PeakMemoryKiB();
    QElapsedTimer clock;
    clock.start();
    platform::PictureReader reader(QFile::decodeName(entry.name));
    QSize decodeSize;
    if (!full && reader.ownSize().isValid())
        decodeSize = reader.ownSize().scaled(kCell * 0.9, Qt::KeepAspectRatio);
    const bool loaded = reader.read(decodeSize).ok();
    std::printf("%lld %ld %ld %d\n", clock.elapsed(), base, bench::PeakMemoryKiB(), loaded ? 1 : 0);
    return 0;
}

struct Measured
{
    QString outcome; // "shows", "fails", "crashed", "hung"
    qint64 milliseconds = 0;
    long peakMiB = 0;
    long growthMiB = 0; // peak less the process's memory before the load
};

Measured measure(const QString& folder, int index, bool full)
{
    QProcess run;
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("load"), folder, QString::number(index),
               full ? QStringLiteral("full") : QStringLiteral("cell")});
    if (!run.waitForFinished(kHangMilliseconds)) {
        run.kill();
        run.waitForFinished();
        return {QStringLiteral("hung"), kHangMilliseconds};
    }
    const QList<QByteArray> fields = run.readAllStandardOutput().trimmed().split(' ');
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0 || fields.size() != 4)
        return {QStringLiteral("crashed")};
    return {fields[3] == "1" ? QStringLiteral("shows") : QStringLiteral("fails"),
            fields[0].toLongLong(), fields[2].toLong() / 1024,
            (fields[2].toLong() - fields[1].toLong()) / 1024};
}

// The costliest profiles within the bounds: pipelines of every kind of
// element up to the cost allowed, and lookup tables as large as allowed.
QList<std::pair<const char*, QByteArray>> CostliestProfiles()
{
    using namespace iccwriter;
    const auto curves = [](int segments) {
        const QByteArray curve = PowerCurve(2.2f, segments);
        return CurveSetElement({curve, curve, curve});
    };
    const QByteArray step = MatrixElement(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    // Pipelines that cost (almost) all 256 multiply-adds allowed: a table of
    // four inputs and curves of many segments; or 16 elements.
    const QList<QByteArray> rgbTable{MatrixElement(3, 4, {}), LookupTableElement(4, 3, 2),
                                     curves(platform::colour::MaxCurveSegments)};
    const QList<QByteArray> cmykTable{MatrixElement(4, 4, {}), LookupTableElement(4, 3, 2),
                                      curves(62)};
    const QList<QByteArray> rgbLong = QList<QByteArray>{curves(16)} + QList<QByteArray>(15, step);
    const QList<QByteArray> cmykLong =
        QList<QByteArray>{MatrixElement(4, 3, {}), curves(16)} + QList<QByteArray>(14, step);
    // A table of g^inputs entries of three 16-bit numbers within the bytes allowed.
    const auto largestGrid = [](int inputs) {
        int grid = 2;
        while (std::pow(grid + 1, inputs) * 6 < double(platform::colour::MaxTableTagBytes) - 4096)
            ++grid;
        return grid;
    };
    return {{"RGB pipeline", PipelineProfile("RGB ", rgbTable)},
            {"RGB 16 elements", PipelineProfile("RGB ", rgbLong)},
            {"CMYK pipeline", PipelineProfile("CMYK", cmykTable)},
            {"CMYK 16 elements", PipelineProfile("CMYK", cmykLong)},
            {"RGB lookup table", LookupTableProfile("RGB ", largestGrid(3))},
            {"CMYK lookup table", LookupTableProfile("CMYK", largestGrid(4))}};
}

// Prints how long converting a picture of one pixel takes with each of the
// costliest profiles, which is building the transform: in time passed, and
// in the processor's time, which other programs on a busy machine do not add to.
void timeCostliestProfiles()
{
    std::printf("\ntransform from the costliest profiles accepted:    ms   CPU ms\n");
    for (const auto& [what, icc] : CostliestProfiles()) {
        const bool accepted = platform::colour::IsWithinBounds(icc);
        QElapsedTimer clock;
        clock.start();
        const std::clock_t processor = std::clock();
        if (icc.mid(16, 4) == "CMYK") {
            const platform::colour::CmykConverter converter(icc, false);
            const uchar ink[4] = {};
            QRgb rgb = 0;
            converter.convert(ink, &rgb, 1);
        } else {
            QImage picture(1, 1, QImage::Format_RGB32);
            platform::colour::AttachIccProfile(picture, icc);
        }
        std::printf("%-18s %9lld bytes %s %6lld %8ld\n", what, qlonglong(icc.size()),
                    accepted ? "accepted" : "refused ", clock.elapsed(),
                    long((std::clock() - processor) * 1000 / CLOCKS_PER_SEC));
    }
}

int runAll(const QString& part)
{
    QTemporaryDir folder;
    badinputs::Write(folder.path());
    const QList<badinputs::Entry> entries = badinputs::Entries();
    std::printf("%-26s %-7s %8s %8s %8s   %-7s %8s %8s %8s\n", "file", "own", "ms", "MiB", "+MiB",
                "cell", "ms", "MiB", "+MiB");
    struct Worst
    {
        qint64 value = -1;
        QByteArray name;
        const char* size = "";
    } longest, highest;
    QByteArrayList unfinished; // crashed or hung
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].expect == badinputs::Expect::Unlisted ||
            !QString::fromUtf8(entries[i].name).contains(part))
            continue;
        const QByteArray name = entries[i].name;
        std::printf("%-26s", QByteArray(name).replace('\n', "\\n").constData());
        for (const bool full : {true, false}) {
            const Measured m = measure(folder.path(), i, full);
            std::printf(" %-7s %8lld %8ld %8ld  ", qPrintable(m.outcome), m.milliseconds, m.peakMiB,
                        m.growthMiB);
            const char* size = full ? "own size" : "cell size";
            if (m.outcome == QLatin1String("crashed") || m.outcome == QLatin1String("hung")) {
                unfinished.append(name + " (" + m.outcome.toLatin1() + " at " + size + ")");
                continue;
            }
            if (m.milliseconds > longest.value)
                longest = {m.milliseconds, name, size};
            if (m.peakMiB > highest.value)
                highest = {m.peakMiB, name, size};
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("longest load: %lld ms, %s at %s\n", longest.value, longest.name.constData(),
                longest.size);
    std::printf("highest peak: %lld MiB resident, %s at %s\n", highest.value,
                highest.name.constData(), highest.size);
    std::printf("crashed or hung: %s\n",
                unfinished.isEmpty() ? "none" : unfinished.join(", ").constData());
    timeCostliestProfiles();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    return bench::Main(argc, argv, [](const QStringList& arguments) {
        if (arguments.size() == 5 && arguments[1] == QLatin1String("load"))
            return load(arguments[2], arguments[3].toInt(), arguments[4] == QLatin1String("full"));
        return runAll(arguments.value(1));
    });
}
