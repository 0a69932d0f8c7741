#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// Picture files made by the tests themselves.
namespace testpictures {

// Writes a picture of this pixel size, filled with colour, in the format
// the file name's suffix names (or the given format). Returns the path.
QString Write(const QString& path, QSize size, QColor colour = Qt::blue,
              const char* format = nullptr);

// Writes a file that no reader takes for a picture, whatever its name says.
// Returns the path.
QString WriteBroken(const QString& path);

// The largest difference of any channel of any pixel of two pictures of the
// same size, premultiplied.
int LargestDifference(const QImage& first, const QImage& second);

} // namespace testpictures
