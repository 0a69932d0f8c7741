// Fuzz target of the metafile reader: parses the bytes and draws what parsed.
//
// Built with clang and CXXFLAGS=-fsanitize=fuzzer-no-link,address (so that
// the reader itself is instrumented) this is a libFuzzer binary. Otherwise
// it replays the files named on its command line or, given none, mutates a
// few generated metafiles a fixed number of times and reports the time taken.

#include "fuzz_driver.h"
#include "platform/wmf/wmf_parser.h"
#include "platform/wmf/wmf_renderer.h"
#include "wmf_builder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <cstdint>
#include <cstdio>

namespace {

// Drawings are made no larger than this, in pixels: the target looks for
// faults, not for how a large picture looks.
constexpr int MaxSide = 512;

QGuiApplication* Application()
{
    static int argc = 1;
    static char name[] = "fuzz_wmf";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return &app;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Application();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const platform::wmf::ParseResult parsed =
        platform::wmf::Parse(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!parsed.ok())
        return 0;
    const QSize own = parsed.metafile.ownSize();
    QImage image(qMin(own.width(), MaxSide), qMin(own.height(), MaxSide),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    platform::wmf::Render(parsed.metafile, image);
    return 0;
}

#ifndef VIEWER_LIBFUZZER

namespace {

int Run(const QByteArray& bytes)
{
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                  size_t(bytes.size()));
}

QList<QByteArray> Seeds()
{
    const QPolygon zigzag({QPoint(0, 0), QPoint(50, 90), QPoint(100, 0)});
    return {
        WmfBuilder()
            .placeable({0, 0, 1440, 960}, 1440)
            .window({0, 0}, {1440, 960})
            .pen(0, 20, qRgb(0, 128, 0))
            .brush(0, qRgb(255, 0, 0))
            .rectangle({100, 100, 600, 400})
            .ellipse({700, 100, 600, 700})
            .bytes(),
        WmfBuilder()
            .window({0, 100}, {100, -100})
            .pen(2, 0, qRgb(0, 0, 0))
            .polyline(zigzag)
            .font(-30)
            .textOut({5, 5}, "Fuzz")
            .bitmap({10, 10, 80, 80}, {{qRgb(255, 0, 0), qRgb(0, 255, 0)}})
            .bytes(),
    };
}

} // namespace

int main(int argc, char** argv)
{
    Application();
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            QFile file(QFile::decodeName(argv[i]));
            if (file.open(QIODevice::ReadOnly))
                Run(file.readAll());
        }
        return 0;
    }
    constexpr int Mutations = 20000;
    QRandomGenerator random(20261213);
    const QList<QByteArray> seeds = Seeds();
    int parsedOk = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Mutations; ++i) {
        const QByteArray bytes = Mutated(seeds.at(i % seeds.size()), random);
        parsedOk += platform::wmf::Parse(bytes).ok();
        Run(bytes);
    }
    std::printf("%d mutated metafiles, %d of them well-formed: %.3f ms each\n", Mutations, parsedOk,
                timer.nsecsElapsed() / 1e6 / Mutations);
    return 0;
}

#endif
