/*
 * Runs a fuzz target's LLVMFuzzerTestOneInput without libFuzzer. FuzzDriverMain starts the
 * offscreen application and then does one of three things: it writes the seeds out as files,
 * replays the files named on the command line, or feeds mutated seeds and prints the mean time per
 * input. Mutated draws every edit from a generator the caller owns, so the fixed seed in
 * FuzzDriverMain gives the same inputs on every run.
 */
#include "fuzz_driver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <cstdint>
#include <cstdio>

// The target file linked with this driver defines this function; Run hands it each input's bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Run(const QByteArray& bytes)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                           size_t(bytes.size()));
}

} // namespace

QByteArray Mutated(QByteArray bytes, QRandomGenerator& random)
{
    // There are one to eight edits. The loop stops once a cut has emptied the bytes, because no
    // position can be picked then.
    const int edits = 1 + random.bounded(8);
    for (int edit = 0; edit < edits && !bytes.isEmpty(); ++edit) {
        const qsizetype at = random.bounded(int(bytes.size()));
        switch (random.bounded(4)) {
        case 0:
            bytes[at] = char(random.bounded(256));
            break;
        case 1: // a size or an offset pushed to an extreme
            bytes[at] = char(0xFF);
            break;
        case 2:
            bytes.truncate(at);
            break;
        default:
            // Copies up to 16 bytes from a random place and inserts them at the edit position, so
            // the input grows. For example, a 40-byte input copying from position 30 gains 10
            // bytes.
            bytes.insert(at, bytes.mid(random.bounded(int(bytes.size())), 16));
        }
    }
    return bytes;
}

void StartFuzzApplication(const char* name)
{
    // QGuiApplication keeps references to argc and argv, so both are static and outlive it. The
    // static app makes a second call, such as a main's call before FuzzDriverMain, build nothing
    // new.
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

int FuzzDriverMain(int argc, char** argv, const char* name, const QList<QByteArray>& seeds)
{
    StartFuzzApplication(name);
    // Only exactly three arguments write seeds; with any other count, "--write-seeds" is replayed
    // as a file name.
    if (argc == 3 && QByteArray(argv[1]) == "--write-seeds") {
        const QDir dir(QFile::decodeName(argv[2]));
        for (qsizetype i = 0; i < seeds.size(); ++i) {
            QFile file(dir.filePath(QStringLiteral("seed%1").arg(i)));
            if (!file.open(QIODevice::WriteOnly) || file.write(seeds.at(i)) < 0)
                return 1;
        }
        return 0;
    }
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            QFile file(QFile::decodeName(argv[i]));
            if (file.open(QIODevice::ReadOnly))
                Run(file.readAll());
        }
        return 0;
    }
    constexpr int Mutations = 2000;
    QRandomGenerator random(20261213);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Mutations; ++i)
        Run(Mutated(seeds.at(i % seeds.size()), random));
    // Total nanoseconds become milliseconds per input: for example, 3e9 ns over 2000 inputs prints
    // 1.500 ms.
    std::printf("%s: %d mutated files, %.3f ms each\n", name, Mutations,
                timer.nsecsElapsed() / 1e6 / Mutations);
    return 0;
}
