// Fuzz target of the file-name bytes: any bytes a folder can give come back
// exactly from their kept name, and the shown name is well-formed text.

#include "fuzz_seeds.h"
#include "fuzz_support.h"
#include "platform/files/file_name.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString name = platform::FileNameFromBytes(bytes);
    if (platform::FileNameBytes(name) != bytes)
        std::abort();
    const QString shown = platform::ShownFileName(name);
    if (shown.size() != name.size() || !shown.isValidUtf16())
        std::abort();
    return 0;
}

#ifndef VIEWER_LIBFUZZER
int main(int argc, char** argv)
{
    return fuzzsupport::RunWithoutFuzzer(argc, argv, fuzzseeds::FileNameSeeds(), 200000);
}
#endif
