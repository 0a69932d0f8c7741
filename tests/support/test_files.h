#pragma once

#include <QByteArray>
#include <QString>

// Whole files read and written in one go, for checking what ended up on disk.
namespace testfiles {

// The file's bytes; empty when it cannot be read.
QByteArray ContentsOf(const QString& path);
// Writes bytes as the whole file; a failure ends the test program.
void WriteFile(const QString& path, const QByteArray& bytes);

} // namespace testfiles
