// Fuzz target of the camera raw reader: the header, then the pixels, decoded small
// when the picture is large, and their colours converted for the screen.

#include "fuzz_seeds.h"
#include "fuzz_support.h"
#include "formats/raw/raw_handler.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::StartApplication("fuzz_raw");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::raw::RawHandler handler;
    fuzzsupport::ReadWithHandler(handler,
                                 QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}

#ifndef VIEWER_LIBFUZZER
int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    return fuzzsupport::RunWithoutFuzzer(argc, argv, fuzzseeds::RawSeeds(), 2000);
}
#endif
