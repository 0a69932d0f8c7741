#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <vector>

namespace platform::codec {

// Shrinks a picture of four-byte pixels (RGB32, or a premultiplied format
// with alpha) that arrives a few rows at a time, top to bottom: each target
// pixel is the average of the source area it covers, partly covered pixels
// weighted by the part they cover. Only two rows of sums are held, so a
// decoder's rows can be shrunk while they are still in the cache. Works in
// 16-bit fixed point, eight channels at a time: within a level of the exact
// average where a target pixel covers up to about 160 source pixels across
// and down; each product is cut short, so beyond that the averages come out
// lower, by up to a level for every further 256 source pixels.
class AreaShrinker
{
public:
    // Into target, allocated at the smaller size (no side larger than
    // source's) in a format of four bytes a pixel; each of its rows is
    // written once the source rows it covers are in.
    AreaShrinker(QSize source, QImage& target);

    // The next count source rows, bytesPerLine apart.
    void addRows(const uchar* rows, qsizetype bytesPerLine, int count);

    // Whether pictures of this format can be shrunk: four bytes a pixel,
    // colours premultiplied where there is alpha.
    static bool CanShrink(QImage::Format format);

private:
    // One axis: each target pixel takes `taps` consecutive source pixels
    // from its first, weighted in 65535ths of the target pixel.
    struct Axis
    {
        int taps = 1;
        std::vector<int> first;
        std::vector<std::uint16_t> weights; // taps for each target pixel
    };
    static Axis AxisWeights(int source, int target);

    void addRow(const uchar* row);
    void emitRow();

    QImage& m_target;
    int m_sourceHeight;
    Axis m_columns;
    Axis m_rows;
    std::vector<std::uint16_t> m_pairWeights; // eight a tap: two target pixels' four channels
    std::vector<std::uint16_t> m_sums;        // the target row being filled, in 256ths of a level
    std::vector<std::uint16_t> m_nextSums;    // the one below, which a source row may reach into
    int m_sourceRow = 0;
    int m_targetRow = 0;
};

} // namespace platform::codec
