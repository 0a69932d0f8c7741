// Times the photo readers on generated 12-megapixel pictures in HEIC (with
// the small thumbnail phones store, and as a grid of 512 x 512 tiles as
// phones also write), AVIF, JPEG XL, WebP and DNG (with a
// camera's preview): the header alone, a decode at the size of a tile of a
// 64-tile grid, a full decode; and beside each, its floors: the library's
// own decode call in this process (HEIF, JPEG XL and WebP) and its
// command-line decoder over the same file. Prints milliseconds and the peak
// memory in megabytes; then the peak memory of single loads of larger
// pictures, each in a process of its own (alone, with the argument "memory").

#include "bench_process.h"
#include "heif_boxes.h"
#include "photo_fixtures.h"
#include "platform/pictures/picture_loader.h"
#include "test_files.h"

#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <jxl/decode.h>
#include <jxl/thread_parallel_runner.h>
#include <libheif/heif.h>
#include <vector>
#include <webp/decode.h>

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

QByteArray Contents(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// libheif's decode of the primary image to interleaved RGB, as the reader asks.
void LibheifDecode(const QString& path)
{
    const QByteArray bytes = Contents(path);
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    heif_context_read_from_memory_without_copy(context, bytes.constData(), size_t(bytes.size()),
                                               nullptr);
    heif_error error = heif_context_get_primary_image_handle(context, &handle);
    if (error.code == heif_error_Ok)
        error = heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                                  nullptr);
    if (error.code != heif_error_Ok)
        qFatal("libheif cannot decode %s: %s", qPrintable(path), error.message);
    heif_image_release(image);
    heif_image_handle_release(handle);
    heif_context_free(context);
}

// libjxl's decode of the whole picture to RGBA bytes on its own threads.
void LibjxlDecode(const QString& path)
{
    const QByteArray bytes = Contents(path);
    JxlDecoder* decoder = JxlDecoderCreate(nullptr);
    void* runner =
        JxlThreadParallelRunnerCreate(nullptr, JxlThreadParallelRunnerDefaultNumWorkerThreads());
    JxlDecoderSetParallelRunner(decoder, JxlThreadParallelRunner, runner);
    JxlDecoderSubscribeEvents(decoder, JXL_DEC_FULL_IMAGE);
    JxlDecoderSetInput(decoder, reinterpret_cast<const uint8_t*>(bytes.constData()),
                       size_t(bytes.size()));
    JxlDecoderCloseInput(decoder);
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    std::vector<uint8_t> pixels;
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(decoder);
        if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
            size_t needed = 0;
            JxlDecoderImageOutBufferSize(decoder, &format, &needed);
            pixels.resize(needed);
            JxlDecoderSetImageOutBuffer(decoder, &format, pixels.data(), needed);
        } else if (status == JXL_DEC_FULL_IMAGE) {
            break;
        } else {
            qFatal("libjxl cannot decode %s", qPrintable(path));
        }
    }
    JxlThreadParallelRunnerDestroy(runner);
    JxlDecoderDestroy(decoder);
}

// libwebp's decode of the whole picture to BGRA bytes.
void LibwebpDecode(const QString& path)
{
    const QByteArray bytes = Contents(path);
    int width = 0;
    int height = 0;
    uint8_t* pixels = WebPDecodeBGRA(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                     size_t(bytes.size()), &width, &height);
    if (pixels == nullptr)
        qFatal("libwebp cannot decode %s", qPrintable(path));
    WebPFree(pixels);
}

struct Photo
{
    QString name;
    QString path;
    QSize size;
    QString floorProgram;
    QStringList floorArguments;
    void (*libraryDecode)(const QString& path);
};

} // namespace

// The highest resident memory of this process since it started its program:
// unlike the resource usage's figure, not its parent's where that was higher.
long HighWaterMarkKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// One load in this process, started again for it: its peak memory is its own.
int LoadAlone(const QString& path, const QString& size)
{
    const QStringList sides = size.split('x');
    const QSize wanted = sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
    const platform::LoadResult result = platform::PictureReader(path).read(wanted);
    if (!result.ok())
        qFatal("%s: %s", qPrintable(path), qPrintable(result.error));
    const QImage& image = result.picture.image();
    std::printf("%-52s peak %5ld MB, the picture %5lld MB\n",
                qPrintable(QStringLiteral("  at %1 x %2").arg(image.width()).arg(image.height())),
                HighWaterMarkKiB() / 1024, qint64(image.sizeInBytes()) >> 20);
    return 0;
}

// Large pictures each loaded alone, at their own size and at a tile's: the
// peak beside the decoded picture's own size.
void ReportMemory(const QTemporaryDir& dir)
{
    const QSize largest(16384, 16384);
    const QSize large(8192, 8192);
    const QSize tile(512, 512);
    const QSize tiles(largest.width() / tile.width(), largest.height() / tile.height());
    const QString heic =
        WriteFile(dir.filePath("grid.heic"),
                  heifboxes::Grid(heifboxes::CodedPicture(
                                      photofixtures::HeifEncoded(bench::PhotoLike(tile), {})),
                                  tiles, largest, largest));
    // The same with a profile of its own, which Qt applies as a colour space.
    QImage adobe = bench::PhotoLike(tile);
    adobe.setColorSpace(QColorSpace::AdobeRgb);
    const heifboxes::Coded adobeTile = heifboxes::CodedPicture(
        photofixtures::Encoded("heif-enc", {"-q", "90"}, adobe, QStringLiteral("heic")));
    QList<QByteArray> profile;
    for (const QByteArray& property : adobeTile.properties)
        if (property.mid(4, 4) == "colr")
            profile.append(property);
    const QString adobeHeic =
        WriteFile(dir.filePath("adobe-grid.heic"),
                  heifboxes::Grid(adobeTile, tiles, largest, largest, profile));
    QImage flat(large, QImage::Format_RGB32);
    flat.fill(qRgb(90, 140, 200));
    const QString jxl =
        WriteFile(dir.filePath("large.jxl"), photofixtures::Encoded("cjxl", {"-d", "1", "-e", "1"},
                                                                    flat, QStringLiteral("jxl")));
    const QString dng = WriteFile(dir.filePath("large.dng"),
                                  photofixtures::TinyDng(bench::PhotoLike(large), 1, {}, true));
    const QString webp = WriteFile(dir.filePath("large.webp"), photofixtures::Webp(flat, 90));
    for (const auto& [name, path] :
         {std::pair{"heic grid 16384 x 16384", heic},
          std::pair{"heic grid 16384 x 16384, Adobe RGB profile", adobeHeic},
          std::pair{"jxl 8192 x 8192", jxl}, std::pair{"webp 8192 x 8192", webp},
          std::pair{"dng 8192 x 8192 behind a colour filter, developed", dng}}) {
        std::printf("%s (%lld KB), peak memory of one load alone:\n", name,
                    QFileInfo(path).size() / 1024);
        std::fflush(stdout);
        for (const QString& size : {QStringLiteral("own"), QStringLiteral("240x240")})
            bench::RunSelf({QStringLiteral("alone"), path, size});
    }
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "alone")
        return LoadAlone(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QTemporaryDir dir;
    if (argc == 2 && QByteArray(argv[1]) == "memory") {
        ReportMemory(dir);
        return 0;
    }
    const QSize size(4000, 3000);
    const QImage picture = bench::PhotoLike(size);
    const QString out = dir.filePath(QStringLiteral("decoded"));

    const QString heic = WriteFile(dir.filePath("photo.heic"),
                                   photofixtures::Encoded("heif-enc", {"-q", "90", "-t", "320"},
                                                          picture, QStringLiteral("heic")));
    // libheif refuses a grid whose tiles reach far past its edges: 8 x 6 whole tiles.
    const QSize tileSize(512, 512);
    const QSize gridSize(4096, 3072);
    const QString heicGrid =
        WriteFile(dir.filePath("photo-grid.heic"),
                  heifboxes::Grid(heifboxes::CodedPicture(
                                      photofixtures::HeifEncoded(bench::PhotoLike(tileSize), {})),
                                  {8, 6}, gridSize, gridSize));
    const QString avif =
        WriteFile(dir.filePath("photo.avif"),
                  photofixtures::Encoded("heif-enc", {"-A", "-q", "80", "-p", "speed=9"}, picture,
                                         QStringLiteral("avif")));
    const QString jxl = WriteFile(
        dir.filePath("photo.jxl"),
        photofixtures::Encoded("cjxl", {"-q", "90", "-e", "3"}, picture, QStringLiteral("jxl")));
    const QString dng = WriteFile(dir.filePath("photo.dng"),
                                  photofixtures::TinyDng(picture, 1, picture.scaled(1600, 1200)));
    const QString webp = WriteFile(dir.filePath("photo.webp"), photofixtures::Webp(picture, 90));

    const QList<Photo> photos = {
        {"heic", heic, size, "heif-convert", {heic, out + ".y4m"}, LibheifDecode},
        {"heic grid", heicGrid, gridSize, "heif-convert", {heicGrid, out + ".y4m"}, LibheifDecode},
        {"avif", avif, size, "heif-convert", {avif, out + ".y4m"}, LibheifDecode},
        {"jxl", jxl, size, "djxl", {jxl, out + ".ppm"}, LibjxlDecode},
        {"webp", webp, size, "dwebp", {webp, "-ppm", "-o", out + ".ppm"}, LibwebpDecode},
        {"dng", dng, size, "dcraw_emu", {"-w", "-o", "1", dng}, nullptr},
    };
    // A tile of a 64-tile grid on a 1920 x 1080 screen is about 240 x 135 pixels.
    const QSize tile = size.scaled(240, 135, Qt::KeepAspectRatio);
    for (const Photo& photo : photos) {
        const QString name = QStringLiteral("%1 %2 x %3")
                                 .arg(photo.name)
                                 .arg(photo.size.width())
                                 .arg(photo.size.height());
        Report(name + " header only",
               Milliseconds([&] { platform::PictureReader(photo.path).ownSize(); }));
        Report(name + " decoded at tile size",
               Milliseconds([&] { platform::PictureReader(photo.path).read(tile); }));
        Report(name + " decoded in full", Milliseconds([&] { platform::LoadPicture(photo.path); }));
        if (photo.libraryDecode != nullptr)
            Report(name + " floor: the library's decode call",
                   Milliseconds([&] { photo.libraryDecode(photo.path); }));
        Report(name + " floor: " + photo.floorProgram,
               Milliseconds([&] { RunTool(photo.floorProgram, photo.floorArguments); }));
    }
    Report("dng preview floor: simple_dcraw -e", Milliseconds([&] {
               RunTool("simple_dcraw", {"-e", dng});
           }));
    ReportMemory(dir);
    return 0;
}
