/*
 * Drives the fuzz targets without libFuzzer and feeds bytes to a picture reader within fixed
 * limits. RunWithoutFuzzer either replays the files named on the command line, or runs every seed
 * once and then mutated copies of the seeds in turn, drawn from a generator with a constant seed
 * so that each run makes the same inputs. ReadWithHandler caps Qt's allocations, skips pictures
 * whose header size is empty or over MaxPixels, and asks for a scaled size when a side exceeds
 * MaxSide. It then decodes and converts to sRGB.
 */
#include "fuzz_support.h"

#include "formats/colour/colour_profile.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>
#include <QRandomGenerator>
#include <QVariant>
#include <cstdio>

namespace fuzzsupport {

namespace {

// Pictures are decoded no larger than this, in pixels: the targets look for
// faults, not for how long a large picture takes.
constexpr int MaxSide = 512;
// A header larger than this in area, such as 1025 by 1024, is not decoded at all; smaller ones
// with a side above MaxSide are decoded scaled.
constexpr qint64 MaxPixels = qint64(1024) * 1024;

int Run(const QByteArray& bytes)
{
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                  size_t(bytes.size()));
}

// Makes one to eight edits, each a random byte, a 0xFF byte, a cut at a random point, or up to
// sixteen bytes copied from a random place and inserted; once a cut empties the input, the
// remaining edits are skipped.
QByteArray Mutated(QByteArray bytes, QRandomGenerator& random)
{
    const int edits = 1 + random.bounded(8);
    for (int edit = 0; edit < edits && !bytes.isEmpty(); ++edit) {
        const qsizetype at = random.bounded(int(bytes.size()));
        switch (random.bounded(4)) {
        case 0:
            bytes[at] = char(random.bounded(256));
            break;
        case 1: // a field of a header pushed to an extreme
            bytes[at] = char(0xFF);
            break;
        case 2:
            bytes.truncate(at);
            break;
        default:
            bytes.insert(at, bytes.mid(random.bounded(int(bytes.size())), 16));
        }
    }
    return bytes;
}

} // namespace

void StartApplication(const char* name)
{
    // These are static because QGuiApplication keeps references to argc and argv, which must
    // outlive it; the application itself is made once, on the first call.
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    // Set before the application exists, so that no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

int RunWithoutFuzzer(int argc, char** argv, const QList<QByteArray>& seeds, int mutations)
{
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            QFile file(QFile::decodeName(argv[i]));
            if (file.open(QIODevice::ReadOnly))
                Run(file.readAll());
        }
        return 0;
    }
    QRandomGenerator random(20261213);
    QElapsedTimer timer;
    timer.start();
    for (const QByteArray& seed : seeds)
        Run(seed);
    for (int i = 0; i < mutations; ++i)
        Run(Mutated(seeds.at(i % seeds.size()), random));
    std::printf("%lld seeds and %d mutations of them: %.3f ms each\n", qlonglong(seeds.size()),
                mutations, timer.nsecsElapsed() / 1e6 / double(seeds.size() + mutations));
    return 0;
}

void ReadWithHandler(QImageIOHandler& handler, const QByteArray& bytes)
{
    // Qt's limit is in megabytes; an allocation over it makes the read fail instead.
    QImageReader::setAllocationLimit(256);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    handler.setDevice(&buffer);
    if (!handler.canRead())
        return;
    const QSize size = handler.option(QImageIOHandler::Size).toSize();
    if (size.isEmpty() || qint64(size.width()) * size.height() > MaxPixels)
        return;
    // For example, 1024 by 512 is read as 128 by 64; a scaled size the caller set beforehand stays
    // in force for pictures within MaxSide.
    if (size.width() > MaxSide || size.height() > MaxSide)
        handler.setOption(QImageIOHandler::ScaledSize,
                          size.scaled(MaxSide / 4, MaxSide / 4, Qt::KeepAspectRatio));
    QImage image;
    if (handler.read(&image))
        platform::colour::ConvertToSrgb(image);
}

} // namespace fuzzsupport
