#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

namespace platform::wmf {

// A device-independent bitmap as embedded in a metafile record: header,
// colour table, pixels, with no file header of its own.
struct DibResult
{
    QImage image;          // top row first
    bool bottomUp = false; // whether the bitmap stored its bottom row first
    QString error;
};

// Decodes a bitmap whose width times height (pixels) is at most maxPixels.
// With paletteIndexes the colour table holds 16-bit indexes into palette
// instead of colours.
DibResult DecodeDib(QByteArrayView dib, qint64 maxPixels, bool paletteIndexes,
                    const QList<QColor>& palette);

} // namespace platform::wmf
