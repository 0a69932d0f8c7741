#pragma once

#include <QByteArray>
#include <QList>

class QRandomGenerator;

// The main of a fuzz target when it is not built for libFuzzer: replays the
// files named on the command line; with "--write-seeds DIR" writes the seeds
// into DIR as a first corpus; given nothing, mutates the seeds a fixed
// number of times and reports the time taken.
int FuzzDriverMain(int argc, char** argv, const char* name, const QList<QByteArray>& seeds);

// The bytes with a few random edits: changed, pushed to 0xFF, cut short, or
// with a piece of themselves inserted.
QByteArray Mutated(QByteArray bytes, QRandomGenerator& random);

// Starts the offscreen Qt application the readers need, once.
void StartFuzzApplication(const char* name);
