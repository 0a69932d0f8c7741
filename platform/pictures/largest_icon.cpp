#include "platform/pictures/largest_icon.h"

#include <QHash>

namespace platform {

namespace {

// Icons with more images than this are not icons anyone made; the first of
// them are enough to choose from.
constexpr int MaxImagesCompared = 64;

// Images of an Apple icon give no size before decoding, but their type
// code fixes it: the side in pixels of the square image by type.
int AppleIconSide(const QByteArray& type)
{
    static const QHash<QByteArray, int> widths{
        {"ics#", 16},  {"ics4", 16},  {"ics8", 16},  {"is32", 16},  {"icp4", 16},
        {"ICON", 32},  {"ICN#", 32},  {"icl4", 32},  {"icl8", 32},  {"il32", 32},
        {"icp5", 32},  {"ic11", 32},  {"ich#", 48},  {"ich4", 48},  {"ich8", 48},
        {"ih32", 48},  {"icp6", 64},  {"ic12", 64},  {"it32", 128}, {"ic07", 128},
        {"ic08", 256}, {"ic13", 256}, {"ic09", 512}, {"ic14", 512}, {"ic10", 1024},
    };
    return widths.value(type);
}

qint64 ImageArea(const QImageReader& reader)
{
    const QSize size = SizeBeforeDecoding(reader);
    return qint64(size.width()) * size.height();
}

} // namespace

QSize SizeBeforeDecoding(const QImageReader& reader)
{
    const QSize size = reader.size();
    if (size.isValid() || reader.format() != "icns")
        return size;
    const int side = AppleIconSide(reader.subType());
    return side > 0 ? QSize(side, side) : size;
}

void JumpToLargestIcon(QImageReader& reader)
{
    const QByteArray format = reader.format();
    if (format != "ico" && format != "cur" && format != "icns")
        return;
    const int count = qMin(reader.imageCount(), MaxImagesCompared);
    int largest = 0;
    qint64 largestArea = -1;
    for (int image = 0; image < count && reader.jumpToImage(image); ++image) {
        const qint64 area = ImageArea(reader);
        if (area > largestArea) {
            largest = image;
            largestArea = area;
        }
    }
    reader.jumpToImage(largest);
}

} // namespace platform
