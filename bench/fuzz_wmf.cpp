// Fuzz target of the metafile reader: parses the bytes and draws what parsed.

#include "fuzz_seeds.h"
#include "fuzz_support.h"
#include "formats/wmf/wmf_parser.h"
#include "formats/wmf/wmf_renderer.h"

#include <QImage>

namespace {

// Drawings are made no larger than this, in pixels: the target looks for
// faults, not for how a large picture looks.
constexpr int MaxSide = 512;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::StartApplication("fuzz_wmf");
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
int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    return fuzzsupport::RunWithoutFuzzer(argc, argv, fuzzseeds::WmfSeeds(), 20000);
}
#endif
