/*
 * Makes picture files for tests and compares pictures pixel by pixel. A broken picture is written
 * through the plain file helper, so a failed write ends the test program just as a failed picture
 * save does.
 */
#include "test_pictures.h"

#include "test_files.h"

#include <QImage>
#include <algorithm>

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

int LargestDifference(const QImage& first, const QImage& second)
{
    // Both pictures are converted to one premultiplied format first, so two pictures stored in
    // different formats are compared on the same channel values.
    const QImage a = first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)),
                                qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

} // namespace testpictures
