// Fuzz target of the mount-table reader behind the drive list.
//
// Built with clang and CXXFLAGS=-fsanitize=fuzzer-no-link,address this is a
// libFuzzer binary. Otherwise it parses the files named on its command line,
// or, given none, a few sample tables, and reports what it found.

#include "platform/mount_table.h"

#include <QFile>
#include <cstdint>
#include <cstdio>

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
    QList<QByteArray> tables;
    for (int i = 1; i < argc; ++i) {
        QFile file(QFile::decodeName(argv[i]));
        if (file.open(QIODevice::ReadOnly))
            tables << file.read(16 * 1024 * 1024);
    }
    if (tables.isEmpty()) {
        tables = {
            "36 35 98:0 / / rw,noatime shared:1 - ext4 /dev/sda1 rw\n",
            "40 36 0:45 / /mnt/a\\040b rw shared:7 master:2 - nfs4 server:/x rw\n",
            "1 2 3:4 / /\\ - \\\n\n - - - - - - - - -\n",
        };
    }
    qsizetype mounts = 0;
    for (const QByteArray& table : tables) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(table.constData()),
                               size_t(table.size()));
        mounts += platform::ParseMountInfo(table).size();
    }
    std::printf("%lld tables, %lld mounts\n", qlonglong(tables.size()), qlonglong(mounts));
    return 0;
}

#endif
