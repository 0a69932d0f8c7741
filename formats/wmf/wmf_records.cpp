/*
 * Derives a metafile's pixel size from its placeable header.
 */
#include "formats/wmf/wmf_records.h"

namespace platform::wmf {

QSize Metafile::ownSize() const
{
    if (unitsPerInch <= 0 || bounds.isEmpty())
        return windowExtent;
    constexpr qint64 PixelsPerInch = 96;
    const auto pixels = [this](int units) {
        // Rounds to nearest: 1440 units per inch and width 2880 give (276480 + 720) / 1440 = 192
        // pixels.
        const qint64 rounded = (units * PixelsPerInch + unitsPerInch / 2) / unitsPerInch;
        return int(qMax<qint64>(1, rounded));
    };
    return {pixels(bounds.width()), pixels(bounds.height())};
}

} // namespace platform::wmf
