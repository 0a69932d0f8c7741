#pragma once

#include <QImage>
#include <QRect>
#include <array>
#include <vector>

namespace platform::gif {

// The logical screen a GIF's first frame is placed on, made straight at the
// size of the picture it goes to: at the screen's own size every pixel is
// the file's; smaller, each pixel is the average of the screen area it
// covers, and only the frame's part of the screen is ever added up, so that
// a small frame on a vast screen costs the frame, not the screen.
class ScreenCanvas
{
public:
    // target: allocated at a size no larger than screen, RGB32 (colours are
    // taken as opaque) or ARGB32 at the screen's own size,
    // ARGB32_Premultiplied smaller; it is filled with fill at once. palette:
    // the unpremultiplied colour of each index.
    ScreenCanvas(QImage& target, QSize screen, QRect frame, QRgb fill,
                 const std::array<QRgb, 256>& palette);

    // One row of the frame (0 its top) as colour indices, of which the
    // first `decoded` came from the file; the rest of the row keeps the
    // fill. Rows come in any order, each at most once. What lies off the
    // screen is left out.
    void addRow(int frameRow, const uchar* indices, int decoded);
    // Puts what the rows added into a smaller target.
    void finish();

private:
    struct Share
    {
        int first;     // the target pixel a screen pixel falls into first
        float inFirst; // the part of that target pixel it covers
        float inNext;  // the part of the next one
    };
    static Share ShareOf(int screenPixel, int screenLength, int targetLength);

    // A colour as it is added up: premultiplied blue, green, red and alpha.
    using Sums = std::array<float, 4>;
    Sums sumsOf(QRgb colour) const;

    QImage& m_target;
    const std::array<QRgb, 256>& m_palette;
    const QSize m_screen;
    const QRect m_frame;
    const QRect m_visible; // the frame's part of the screen
    const QRgb m_fill;
    const bool m_scaled;
    const bool m_opaque;

    // Smaller targets: sums over the target pixels the visible frame touches.
    QRect m_touched; // those pixels, in the target
    // The visible frame columns lying wholly in each touched column, and
    // those that straddle two, with their shares.
    struct Whole
    {
        int begin; // visible frame columns, from the screen's first visible one
        int end;
    };
    struct Straddling
    {
        int x;
        Share share;
    };
    std::vector<Whole> m_whole;
    std::vector<Straddling> m_straddling;
    std::vector<float> m_columnCover;      // how much of each touched column the frame covers
    std::vector<float> m_rowCover;         // and of each touched row, by the rows added so far
    std::array<Sums, 257> m_paletteSums{}; // each index's, and the fill's last
    float m_wholeShare = 0;                // of a screen pixel lying wholly in one target pixel
    std::vector<float> m_line;             // one frame row, shrunk across
    std::vector<float> m_sums;             // premultiplied blue, green, red, alpha a pixel
};

} // namespace platform::gif
