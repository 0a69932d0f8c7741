// Fills the preview grid from photo-sized JPEGs (6000 x 4000 pixels) with the
// real slide-show engine and prints the time per picture and the peak memory.
// The generation and each measurement run in a fresh process of this program,
// so that one peak does not hide another's (a child starts with its parent's
// peak, which is why the parent itself stays small).
//
//   bench_slide_show              generates the pictures, then measures
//   bench_slide_show generate DIR writes the pictures into DIR
//   bench_slide_show fill DIR N   fills an N-tile grid from the pictures in DIR
//   bench_slide_show decode DIR   decodes the pictures at full size, for reference

#include "app/program.h"
#include "bench_process.h"
#include "platform/picture_loader.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr QSize kPhotoSize(6000, 4000);
constexpr int kPhotos = 4;

long peakMemoryMiB()
{
    return bench::PeakMemoryKiB() / 1024;
}

// A picture with smooth gradients and fine noise, which compresses about as
// a photo does.
void writePhoto(const QString& path, int seed)
{
    QImage image(kPhotoSize, QImage::Format_RGB32);
    quint32 noise = 2463534242u + seed;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int grain = int(noise & 15) - 8;
            line[x] = qRgb(qBound(0, x * 255 / kPhotoSize.width() + grain, 255),
                           qBound(0, y * 255 / kPhotoSize.height() + grain, 255),
                           qBound(0, (x + y + seed * 997) % 256 + grain, 255));
        }
    }
    if (!image.save(path, "JPEG", 90))
        qFatal("cannot write %s", qPrintable(path));
}

int fill(const QString& folder, int tiles)
{
    QDir::setCurrent(folder);
    Program program;
    Form1& form = program.form1;
    form.Load();
    // The window manager maximises the window in its own time.
    const QSize screen = form.screen()->size();
    for (QDeadlineTimer deadline(2000); form.size() != screen && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    for (QCheckBox* box : {form.chkZeitsteuerung, form.chkStoppen})
        box->setChecked(false);
    QRadioButton* option = tiles == 64   ? form.opt64
                           : tiles == 16 ? form.optSechzehn
                           : tiles == 4  ? form.optVier
                                         : form.optEins;
    option->setChecked(true);
    std::printf("%2d-tile grid: peak memory %4ld MiB before the fill\n", tiles, peakMemoryMiB());

    // One launch fills the whole grid; with one tile each further tick shows one picture.
    const int pictures = tiles == 1 ? kPhotos : tiles;
    QElapsedTimer clock;
    clock.start();
    form.cmdStart_Click();
    for (int i = 1; i < pictures && tiles == 1; ++i)
        form.Timer1_Timer();
    const double perPicture = double(clock.elapsed()) / pictures;
    std::printf("%2d-tile grid, cells of %d x %d pixels: %2d pictures, %6.1f ms per picture, "
                "peak memory %4ld MiB\n",
                tiles, form.width() / form.TilesPerSide, form.height() / form.TilesPerSide,
                pictures, perPicture, peakMemoryMiB());
    return 0;
}

int decode(const QString& folder)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kPhotos; ++i)
        if (!platform::LoadPicture(QDir(folder).filePath(QStringLiteral("photo%1.jpg").arg(i)))
                 .ok())
            qFatal("cannot decode photo%d.jpg", i);
    std::printf("reference, full-size decode only: %7.1f ms per picture, peak memory %4ld MiB\n",
                double(clock.elapsed()) / kPhotos, peakMemoryMiB());
    return 0;
}

int runAll()
{
    QTemporaryDir folder;
    std::printf("%d JPEGs of %d x %d pixels\n", kPhotos, kPhotoSize.width(), kPhotoSize.height());
    std::fflush(stdout);
    const QList<QStringList> runs = {{QStringLiteral("generate"), folder.path()},
                                     {QStringLiteral("fill"), folder.path(), QStringLiteral("64")},
                                     {QStringLiteral("fill"), folder.path(), QStringLiteral("16")},
                                     {QStringLiteral("fill"), folder.path(), QStringLiteral("1")},
                                     {QStringLiteral("decode"), folder.path()}};
    for (const QStringList& arguments : runs)
        if (!bench::RunSelf(arguments))
            return 1;
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    return bench::Main(argc, argv, [](const QStringList& arguments) {
        if (arguments.size() == 4 && arguments[1] == QLatin1String("fill"))
            return fill(arguments[2], arguments[3].toInt());
        if (arguments.size() == 3 && arguments[1] == QLatin1String("generate")) {
            for (int i = 0; i < kPhotos; ++i)
                writePhoto(QDir(arguments[2]).filePath(QStringLiteral("photo%1.jpg").arg(i)), i);
            return 0;
        }
        if (arguments.size() == 3 && arguments[1] == QLatin1String("decode"))
            return decode(arguments[2]);
        return runAll();
    });
}
