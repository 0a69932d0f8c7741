// Times the photo readers on generated 12-megapixel pictures in HEIC (with
// the small thumbnail phones store), AVIF, JPEG XL and DNG (with a camera's
// preview): the header alone, a decode at the size of a tile of a 64-tile
// grid, a full decode; and beside each, its floor: the format library's own
// command-line decoder over the same file. Prints milliseconds and the peak
// memory in megabytes.

#include "bench_process.h"
#include "photo_fixtures.h"
#include "platform/pictures/picture_loader.h"
#include "test_files.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using bench::Milliseconds;
using testfiles::WriteFile;

void Report(const QString& what, double milliseconds)
{
    std::printf("%-52s %10.3f ms   peak %5ld MB\n", qPrintable(what), milliseconds,
                bench::PeakMemoryKiB() / 1024);
}

void RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
}

struct Photo
{
    QString name;
    QString path;
    QString floorProgram;
    QStringList floorArguments;
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QSize size(4000, 3000);
    const QImage picture = bench::PhotoLike(size);
    const QString out = dir.filePath(QStringLiteral("decoded"));

    const QString heic = WriteFile(dir.filePath("photo.heic"),
                                    photofixtures::Encoded("heif-enc", {"-q", "90", "-t", "320"},
                                                           picture, QStringLiteral("heic")));
    const QString avif =
        WriteFile(dir.filePath("photo.avif"),
                   photofixtures::Encoded("heif-enc", {"-A", "-q", "80", "-p", "speed=9"}, picture,
                                          QStringLiteral("avif")));
    const QString jxl = WriteFile(
        dir.filePath("photo.jxl"),
        photofixtures::Encoded("cjxl", {"-q", "90", "-e", "3"}, picture, QStringLiteral("jxl")));
    const QString dng = WriteFile(dir.filePath("photo.dng"),
                                   photofixtures::TinyDng(picture, 1, picture.scaled(1600, 1200)));

    const QList<Photo> photos = {
        {"heic", heic, "heif-convert", {heic, out + ".y4m"}},
        {"avif", avif, "heif-convert", {avif, out + ".y4m"}},
        {"jxl", jxl, "djxl", {jxl, out + ".ppm"}},
        {"dng", dng, "dcraw_emu", {"-w", "-o", "1", dng}},
    };
    // A tile of a 64-tile grid on a 1920 x 1080 screen is about 240 x 135 pixels.
    const QSize tile = size.scaled(240, 135, Qt::KeepAspectRatio);
    for (const Photo& photo : photos) {
        const QString name =
            QStringLiteral("%1 %2 x %3").arg(photo.name).arg(size.width()).arg(size.height());
        Report(name + " header only",
               Milliseconds([&] { platform::PictureReader(photo.path).ownSize(); }));
        Report(name + " decoded at tile size",
               Milliseconds([&] { platform::PictureReader(photo.path).read(tile); }));
        Report(name + " decoded in full", Milliseconds([&] { platform::LoadPicture(photo.path); }));
        Report(name + " floor: " + photo.floorProgram,
               Milliseconds([&] { RunTool(photo.floorProgram, photo.floorArguments); }));
    }
    Report("dng preview floor: simple_dcraw -e", Milliseconds([&] {
               RunTool("simple_dcraw", {"-e", dng});
           }));
    return 0;
}
