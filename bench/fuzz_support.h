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

class QImageIOHandler;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzzsupport {

// The application the picture code needs, on the offscreen platform.
void StartApplication(const char* name);

int RunWithoutFuzzer(int argc, char** argv, const QList<QByteArray>& seeds, int mutations);

// Feeds the bytes to a reader as QImageReader would: its content check, the
// size from the header, then a decode (at a small scaled size when the
// picture is larger than that), converted to the screen's colours.
void ReadWithHandler(QImageIOHandler& handler, const QByteArray& bytes);

} // namespace fuzzsupport
