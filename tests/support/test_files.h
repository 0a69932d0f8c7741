#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Whole files read and written in one go, for checking what ended up on disk.
namespace testfiles {

// The file's bytes; empty when it cannot be read.
QByteArray ContentsOf(const QString& path);
// Writes bytes as the whole file; a failure ends the test program. Returns the path.
QString WriteFile(const QString& path, const QByteArray& bytes);
// Creates each named file, empty, in folder.
void Touch(const QString& folder, const QStringList& names);

} // namespace testfiles
