/*
 * Reads and writes whole test files in one call each. Touch creates its empty files through
 * WriteFile, so any failed write stops the test program at once.
 */
#include "test_files.h"

#include <QDir>
#include <QFile>

namespace testfiles {

QByteArray ContentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void Touch(const QString& folder, const QStringList& names)
{
    for (const QString& name : names)
        WriteFile(QDir(folder).filePath(name), {});
}

} // namespace testfiles
