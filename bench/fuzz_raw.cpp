// Fuzz target of the camera raw reader. A libFuzzer binary when built with
// clang and -fsanitize=fuzzer-no-link (see fuzz_wmf.cpp); otherwise it
// replays files, writes its seeds or mutates them (see fuzz_driver.h).

#include "fuzz_driver.h"
#include "fuzz_photo_formats.h"
#include "photo_fixtures.h"
#include "platform/raw/raw_handler.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzApplication("fuzz_raw");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::raw::RawHandler handler;
    FuzzPhotoReader(handler, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}

#ifndef VIEWER_LIBFUZZER
int main(int argc, char** argv)
{
    StartFuzzApplication("fuzz_raw");
    QImage preview(32, 24, QImage::Format_RGB32);
    preview.fill(Qt::green);
    return FuzzDriverMain(argc, argv, "fuzz_raw",
                          {photofixtures::TinyDng(photofixtures::Marked({64, 48}), 6, preview),
                           photofixtures::TinyDng(photofixtures::Marked({40, 30}), 1)});
}
#endif
