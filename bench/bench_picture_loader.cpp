// Times the picture loader on generated photo-sized JPEGs: the header alone,
// a full decode, decodes at the sizes of a grid's tile and of the screen; the
// refusal of a decompression bomb and of a metafile that fills its picture
// without end; and, each in a process of its own so that its peak memory is
// its own, 16000 x 16000 pictures whose decoders need more than the picture,
// and headers that claim such a picture. Prints milliseconds and the peak
// memory in megabytes.

#include "bench_process.h"
#include "picture_bytes.h"
#include "platform/pictures/picture_loader.h"
#include "wmf_builder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using bench::Milliseconds;

long PeakMegabytes()
{
    return bench::PeakMemoryKiB() / 1024;
}

QString WritePhoto(const QString& path, QSize size, const char* format = "JPEG",
                   bool progressive = false)
{
    QImageWriter writer(path, format);
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(bench::PhotoLike(size)))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void Report(const char* what, double milliseconds)
{
    std::printf("%-44s %10.3f ms   peak %5ld MB\n", what, milliseconds, PeakMegabytes());
}

// Runs work once in a child process and waits for it: a large picture made
// there leaves this process small.
void InChild(const std::function<void()>& work)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        work();
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

// One load in a child process: its time, and the child's own peak memory.
void ReportAlone(const char* what, const std::function<void()>& load)
{
    InChild([&] {
        QElapsedTimer timer;
        timer.start();
        load();
        std::printf("%-44s %10.3f ms   peak %5ld MB (alone)\n", what, timer.nsecsElapsed() / 1e6,
                    PeakMegabytes());
    });
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void ReportHugePictures(const QTemporaryDir& dir)
{
    const QSize huge(16000, 16000);
    const QSize tile = huge.scaled(240, 135, Qt::KeepAspectRatio);
    const QString jpeg = dir.filePath("huge.jpg");
    InChild([&] {
        qunsetenv("JPEGMEM"); // the encoder must not be bounded like the loader's decoder
        WritePhoto(jpeg, huge, "JPEG", true);
    });
    ReportAlone("16000 x 16000 progressive jpeg in full", [&] { platform::LoadPicture(jpeg); });
    ReportAlone("16000 x 16000 progressive jpeg at tile size",
                [&] { platform::PictureReader(jpeg).read(tile); });
    QFile::remove(jpeg);

    const QString png = dir.filePath("huge.png");
    InChild([&] { WritePhoto(png, huge, "PNG"); });
    ReportAlone("16000 x 16000 png at tile size", [&] { platform::PictureReader(png).read(tile); });
    QFile::remove(png);

    // A GIF's header tells its first frame's size; its screen is what is decoded.
    QByteArray gif = picturebytes::Gif({1, 1});
    qToLittleEndian<quint16>(16000, gif.data() + 6);
    qToLittleEndian<quint16>(16000, gif.data() + 8);
    WriteFile(dir.filePath("screen.gif"), gif);
    ReportAlone("1 x 1 gif on a 16000 x 16000 screen",
                [&] { platform::LoadPicture(dir.filePath("screen.gif")); });

    // No GIF: an animation header claiming 16000 x 16000, which Qt's reader
    // of that format cannot size before it decodes.
    QByteArray mng("\x8AMNG\r\n\x1A\n", 8);
    QByteArray header(28, '\0');
    qToBigEndian<quint32>(16000, header.data());
    qToBigEndian<quint32>(16000, header.data() + 4);
    qToBigEndian<quint32>(1, header.data() + 8);
    mng += picturebytes::PngChunk("MHDR", header);
    WriteFile(dir.filePath("fake.gif"), mng);
    ReportAlone("48-byte .gif that is no gif",
                [&] { platform::LoadPicture(dir.filePath("fake.gif")); });
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;

    const QString bomb = dir.filePath("bomb.png");
    QFile file(bomb);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(picturebytes::PngClaimingSize({100000, 100000})) < 0)
        qFatal("cannot write the bomb");
    file.close();
    Report("bomb 100000 x 100000 png refused", Milliseconds([&] { platform::LoadPicture(bomb); }));

    WmfBuilder layers;
    layers.window({0, 0}, {8000, 6000}).brush(0, qRgb(255, 0, 0));
    for (int layer = 0; layer < 1000; ++layer)
        layers.rectangle({0, 0, 8000, 6000});
    const QString metafile = dir.filePath("layers.wmf");
    QFile wmf(metafile);
    if (!wmf.open(QIODevice::WriteOnly) || wmf.write(layers.bytes()) < 0)
        qFatal("cannot write the metafile");
    wmf.close();
    Report("8000 x 6000 wmf filled 1000 times given up",
           Milliseconds([&] { platform::LoadPicture(metafile); }));

    for (const QSize size : {QSize(6000, 4000), QSize(12000, 9000)}) {
        const QString photo = WritePhoto(dir.filePath("photo.jpg"), size);
        const QByteArray name =
            QStringLiteral("%1 x %2 jpeg").arg(size.width()).arg(size.height()).toLatin1();
        Report(name + " header only",
               Milliseconds([&] { platform::PictureReader(photo).ownSize(); }));
        // A tile of a 64-tile grid on a 1920 x 1080 screen is about 240 x 135 pixels.
        const QSize tile = size.scaled(240, 135, Qt::KeepAspectRatio);
        Report(name + " decoded at tile size",
               Milliseconds([&] { platform::PictureReader(photo).read(tile); }));
        // A single tile fills the 1920 x 1080 screen.
        const QSize screen = size.scaled(1920, 1080, Qt::KeepAspectRatio);
        Report(name + " decoded at screen size",
               Milliseconds([&] { platform::PictureReader(photo).read(screen); }));
        Report(name + " decoded in full", Milliseconds([&] { platform::LoadPicture(photo); }));
    }
    ReportHugePictures(dir);
    return 0;
}
