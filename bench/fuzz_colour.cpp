// Fuzz target of the colour profiles: the profile a JPEG, TIFF or WebP
// embeds is found, or else the bytes are taken as a profile themselves,
// and a small picture is converted with it; and the bytes are read as a
// CMYK JPEG, whose inks go through its own profile.

#include "fuzz_seeds.h"
#include "fuzz_support.h"
#include "formats/colour/colour_profile.h"
#include "formats/colour/embedded_profile.h"
#include "formats/jpeg/jpeg_handler.h"

#include <QBuffer>
#include <QImage>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::StartApplication("fuzz_colour");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    const QByteArray embedded = platform::colour::EmbeddedIccProfile(file);
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(qRgb(60, 170, 90));
    platform::colour::AttachIccProfile(picture, embedded.isEmpty() ? bytes : embedded);
    platform::colour::ConvertToSrgb(picture);
    platform::jpeg::JpegHandler cmyk;
    fuzzsupport::ReadWithHandler(cmyk, bytes);
    return 0;
}

#ifndef VIEWER_LIBFUZZER
int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    return fuzzsupport::RunWithoutFuzzer(argc, argv, fuzzseeds::ColourSeeds(), 5000);
}
#endif
