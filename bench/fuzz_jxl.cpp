// Fuzz target of the JPEG XL reader. A libFuzzer binary when built with
// clang and -fsanitize=fuzzer-no-link (see fuzz_wmf.cpp); otherwise it
// replays files, writes its seeds or mutates them (see fuzz_driver.h).

#include "fuzz_driver.h"
#include "fuzz_photo_formats.h"
#include "photo_fixtures.h"
#include "platform/jxl/jxl_handler.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzApplication("fuzz_jxl");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::jxl::JxlHandler handler;
    FuzzPhotoReader(handler, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}

#ifndef VIEWER_LIBFUZZER
int main(int argc, char** argv)
{
    StartFuzzApplication("fuzz_jxl");
    return FuzzDriverMain(
        argc, argv, "fuzz_jxl",
        {photofixtures::JxlWithOrientation(photofixtures::Marked({64, 48}), 6),
         photofixtures::JxlWithOrientation(photofixtures::Marked({600, 520}), 1)});
}
#endif
