// Times the picture loader on generated photo-sized JPEGs: the header alone,
// a full decode, a decode at the size of a tile; and the refusal of a
// decompression bomb and of a metafile that fills its picture without end.
// Prints milliseconds and the peak memory in megabytes.

#include "bench_support.h"
#include "picture_bytes.h"
#include "platform/picture_loader.h"
#include "wmf_builder.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using benchsupport::Milliseconds;
using benchsupport::PeakMegabytes;

QString WritePhoto(const QString& path, QSize size)
{
    const QImage image = benchsupport::PhotoLike(size);
    if (!image.save(path, "JPEG", 90))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void Report(const char* what, double milliseconds)
{
    std::printf("%-44s %10.3f ms   peak %5ld MB\n", what, milliseconds, PeakMegabytes());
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
        Report(name + " decoded in full", Milliseconds([&] { platform::LoadPicture(photo); }));
    }
    return 0;
}
