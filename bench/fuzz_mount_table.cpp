// Fuzz target of the mount-table reader behind the drive list.

#include "fuzz_seeds.h"
#include "fuzz_support.h"
#include "platform/files/mount_table.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<platform::MountEntry> mounts = platform::ParseMountInfo(
        QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const platform::MountEntry& mount : mounts) {
        if (!mount.root.startsWith(QLatin1Char('/')))
            __builtin_trap(); // only absolute mount points are listed
    }
    return 0;
}

#ifndef VIEWER_LIBFUZZER
int main(int argc, char** argv)
{
    return fuzzsupport::RunWithoutFuzzer(argc, argv, fuzzseeds::MountTableSeeds(), 20000);
}
#endif
