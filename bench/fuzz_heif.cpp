// Fuzz target of the HEIF and AVIF reader. A libFuzzer binary when built
// with clang and -fsanitize=fuzzer-no-link (see fuzz_wmf.cpp); otherwise it
// replays files, writes its seeds or mutates them (see fuzz_driver.h).

#include "fuzz_driver.h"
#include "fuzz_photo_formats.h"
#include "photo_fixtures.h"
#include "platform/heif/heif_handler.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzApplication("fuzz_heif");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::heif::HeifHandler handler;
    FuzzPhotoReader(handler, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}

#ifndef VIEWER_LIBFUZZER
int main(int argc, char** argv)
{
    StartFuzzApplication("fuzz_heif");
    const QImage picture = photofixtures::Marked({64, 48});
    QImage thumbnail(32, 24, QImage::Format_RGB32);
    thumbnail.fill(Qt::green);
    photofixtures::HeifOptions turned;
    turned.orientation = 6;
    turned.thumbnail = thumbnail;
    photofixtures::HeifOptions wide;
    wide.avif = true;
    wide.primaries = 9;
    return FuzzDriverMain(
        argc, argv, "fuzz_heif",
        {photofixtures::HeifEncoded(picture, turned), photofixtures::HeifEncoded(picture, wide)});
}
#endif
