#pragma once

// What the fuzz targets share. Each target defines LLVMFuzzerTestOneInput;
// built with clang and -fsanitize=fuzzer-no-link (bench/run-fuzzers does so,
// defining VIEWER_LIBFUZZER) it is a libFuzzer binary. Otherwise its main
// calls RunWithoutFuzzer, which replays the files named on the command line
// or, given none, mutates the target's seeds a fixed number of times and
// reports the time taken, so that every build keeps the targets running.

#include <QByteArray>
#include <QList>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzzsupport {

// The application the picture code needs, on the offscreen platform.
void StartApplication(const char* name);

int RunWithoutFuzzer(int argc, char** argv, const QList<QByteArray>& seeds, int mutations);

} // namespace fuzzsupport
