#include "app/module1.h"

#include "platform/units.h"

#include <QDir>

QString TileCaption(int listIndex, const QString& fileName)
{
    // Widened, so that the last index an int holds has a number too.
    return QLatin1Char('[') + QString::number(qint64(listIndex) + 1) + QLatin1String("] ") +
           fileName;
}

QString FileNameFromCaption(const QString& caption)
{
    const qsizetype at = caption.indexOf(QLatin1String("] "));
    return at < 0 ? QString() : caption.mid(at + 2);
}

QString FolderFromPath(const QString& path)
{
    const qsizetype at = path.lastIndexOf(QDir::separator());
    return at < 0 ? QString() : path.left(at + 1);
}

int IntervalMilliseconds(const QString& secondsText, bool* capped)
{
    constexpr long long kFloor = 300;
    constexpr long long kCap = 65000;
    // The box leaves the places still open out of its text, so a partly
    // filled one counts with the digits typed; an empty one counts as 0.
    const double seconds = secondsText.trimmed().toDouble();
    const long long milliseconds = platform::RoundHalfEven(seconds * 1000.0);
    *capped = milliseconds > kCap;
    if (milliseconds <= 0)
        return kFloor;
    return static_cast<int>(qMin(milliseconds, kCap));
}
