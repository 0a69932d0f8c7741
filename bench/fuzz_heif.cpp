// Fuzz target of the HEIF and AVIF reader: the header, then the pixels, decoded small
// when the picture is large, and their colours converted for the screen.

#include "fuzz_seeds.h"
#include "fuzz_support.h"
#include "formats/heif/heif_handler.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::StartApplication("fuzz_heif");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::heif::HeifHandler handler;
    fuzzsupport::ReadWithHandler(handler,
                                 QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}

#ifndef VIEWER_LIBFUZZER
int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    return fuzzsupport::RunWithoutFuzzer(argc, argv, fuzzseeds::HeifSeeds(), 2000);
}
#endif
