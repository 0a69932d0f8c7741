#pragma once

#include <QByteArray>
#include <QList>

// The main of a fuzz target when it is not built for libFuzzer: replays the
// files named on the command line; with "--write-seeds DIR" writes the seeds
// into DIR as a first corpus; given nothing, mutates the seeds a fixed
// number of times and reports the time taken.
int FuzzDriverMain(int argc, char** argv, const char* name, const QList<QByteArray>& seeds);

// Starts the offscreen Qt application the readers need, once.
void StartFuzzApplication(const char* name);
