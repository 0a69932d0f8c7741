#pragma once

#include <QImage>
#include <QStringList>
#include <functional>

// What the benchmarks share: each runs as a Qt application on the offscreen
// platform (unless told otherwise) and measures in fresh processes of itself,
// so that one peak of memory does not hide another.
namespace bench {

// Runs body with the program's arguments inside a QApplication; returns its result.
int Main(int argc, char* argv[], const std::function<int(const QStringList&)>& body);

// Runs this program again with these arguments, its output shown as it comes.
// False when it fails or does not finish.
bool RunSelf(const QStringList& arguments);

// The highest resident memory of this process so far.
long PeakMemoryKiB();

// Fastest of three runs, in milliseconds.
double Milliseconds(const std::function<void()>& work);

// A picture with some detail, so that an encoder has work like a photo's.
QImage PhotoLike(QSize size);

} // namespace bench
