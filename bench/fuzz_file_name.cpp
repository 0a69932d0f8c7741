// Fuzz target of the file-name bytes: any bytes a folder can give come back
// exactly from their kept name, and the shown name is well-formed text.
//
// Built with clang and CXXFLAGS=-fsanitize=fuzzer-no-link,address this is a
// libFuzzer binary. Otherwise it replays the files named on its command line
// or, given none, checks a fixed number of random names and reports the time.

#include "platform/file_name.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <cstdint>
#include <cstdio>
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
    const auto run = [](const QByteArray& bytes) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                               size_t(bytes.size()));
    };
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            QFile file(QFile::decodeName(argv[i]));
            if (file.open(QIODevice::ReadOnly))
                run(file.readAll());
        }
        return 0;
    }
    constexpr int Names = 200000;
    QRandomGenerator random(20261213);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Names; ++i) {
        QByteArray bytes(random.bounded(1, 64), Qt::Uninitialized);
        for (char& byte : bytes) // mostly high bytes, where UTF-8 can go wrong
            byte = char(random.bounded(2) ? 0x80 + random.bounded(0x80) : random.bounded(256));
        run(bytes);
    }
    std::printf("%d random names: %.4f ms each\n", Names, timer.nsecsElapsed() / 1e6 / Names);
    return 0;
}

#endif
