#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

// Picture files made by the tests themselves.
namespace testpictures {

// Writes a picture of this pixel size, filled with colour, in the format
// the file name's suffix names (or the given format). Returns the path.
QString Write(const QString& path, QSize size, QColor colour = Qt::blue,
              const char* format = nullptr);

// Writes these bytes into a new file at path. Returns the path.
QString WriteBytes(const QString& path, const QByteArray& bytes);

} // namespace testpictures
