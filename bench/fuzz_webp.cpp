// Fuzz target of the WebP reader: the header, then the first frame on its
// canvas, at its own size (decoded small when the picture is large) and
// straight at a small size of another shape.

#include "formats/webp/webp_handler.h"
#include "fuzz_seeds.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::StartApplication("fuzz_webp");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    platform::webp::WebpHandler own;
    fuzzsupport::ReadWithHandler(own, bytes);
    platform::webp::WebpHandler smaller;
    smaller.setOption(QImageIOHandler::ScaledSize, QSize(37, 23));
    fuzzsupport::ReadWithHandler(smaller, bytes);
    return 0;
}

#ifndef VIEWER_LIBFUZZER
int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    return fuzzsupport::RunWithoutFuzzer(argc, argv, fuzzseeds::WebpSeeds(), 2000);
}
#endif
