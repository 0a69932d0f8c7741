#pragma once

#include <QList>
#include <QRect>
#include <QRgb>
#include <QString>
#include <optional>

class QIODevice;

namespace platform::gif {

// What a GIF file says about its logical screen and its first frame, which
// is all the program shows of it.
struct FirstFrame
{
    QSize screen;         // the logical screen; a screen of no size takes the frame's
    QRect frame;          // where the frame lies on the screen; it may reach past it
    QList<QRgb> colours;  // the frame's own colour table, else the file's
    int namedColours = 0; // the size of the file's table, named also when it has none
    int transparentIndex = -1;
    bool coversScreen = false;      // the frame fills the whole screen
    std::optional<QRgb> background; // the colour the file names for the screen, if any
    bool interlaced = false;
    int minimumCodeSize = 0;

    // The colour of an index, as Qt's reader shows it: the table's colour,
    // transparent white past its end, and black when there is no table.
    QRgb colour(int index) const;
};

struct StreamResult
{
    std::optional<FirstFrame> frame;
    QString error;
};

// Whether the bytes begin a GIF (either version).
// An index past the end of the colour table shows transparent white.
constexpr QRgb PastTheTable = 0x00FFFFFF;

bool HasGifSignature(const QByteArray& bytes);
constexpr int SignatureBytes = 6;

// Reads the header and the blocks before the first frame; the device is
// then at the first sub-block of the frame's pixel data. Extension blocks
// are skipped, all but the graphic control that names a transparent colour.
StreamResult ReadUpToFirstFrame(QIODevice& device);

// Bytes of extensions (comments, application data) read past before the
// first frame at most: real files carry a few kilobytes there.
constexpr qint64 MaxBytesBeforeFrame = qint64(16) * 1024 * 1024;

} // namespace platform::gif
