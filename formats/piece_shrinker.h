#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform::codec {

// Shrinks a picture that a decoder hands over in pieces of rows, in any
// order and from several threads, so that the picture is never held at its
// own size: each target pixel is the average of the source pixels whose
// centres fall into it, with colours weighted by their alpha.
class PieceShrinker
{
public:
    // Into a picture of target's size (no side larger than source's), RGB32
    // or, with alpha, ARGB32_Premultiplied.
    PieceShrinker(QSize source, QSize target, bool alpha);

    // count pixels of row y from column x: RGB, RGBA or RGBX bytes as
    // channels says (3 or 4); an RGBA pixel's colours are multiplied by its
    // alpha already when premultiplied is true.
    void add(int x, int y, int count, const uint8_t* pixels, int channels, bool premultiplied);

    // The averages; the pieces added so far, all of them once decoding is done.
    QImage result() const;

private:
    QSize m_source;
    QSize m_target;
    bool m_alpha;
    std::vector<int> m_columns; // the target column of each source column
    std::vector<uint64_t> m_sums; // four a target pixel: colours times alpha, alpha times 255
    std::vector<uint32_t> m_counts;
    std::mutex m_mutex;
};

// The part of picture shrunk to size, in the picture's colour space; fastest
// from RGB888, RGBX8888, RGBA8888 and its premultiplied form, whose bytes
// it reads as they are.
QImage Shrunk(const QImage& picture, QRect part, QSize size);

} // namespace platform::codec
