#include "test_pictures.h"

#include "test_files.h"

#include <QImage>

namespace testpictures {

QString Write(const QString& path, QSize size, QColor colour, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    if (!image.save(path, format))
        qFatal("cannot write the test picture %s", qPrintable(path));
    return path;
}

QString WriteBroken(const QString& path)
{
    return testfiles::WriteFile(path, "this is no picture");
}

} // namespace testpictures
