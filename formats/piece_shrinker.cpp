/*
 * Shrinks pictures by box averaging: PieceShrinker keeps four channel sums and one pixel count per
 * target pixel, add folds each piece of a row into them under a mutex, and result divides them
 * into an image. Shrunk feeds every row of one rectangle of a finished picture through it.
 */
#include "formats/piece_shrinker.h"

#include <QColorSpace>

namespace platform::codec {

PieceShrinker::PieceShrinker(QSize source, QSize target, bool alpha)
    : m_source(source), m_target(target), m_alpha(alpha), m_columns(size_t(source.width())),
      m_sums(size_t(target.width()) * size_t(target.height()) * 4, 0),
      m_counts(size_t(target.width()) * size_t(target.height()), 0)
{
    // Each source column maps to floor(x * target width / source width); 10 columns into 4 give
    // 0,0,0,1,1,2,2,2,3,3.
    for (int x = 0; x < source.width(); ++x)
        m_columns[size_t(x)] = int(qint64(x) * target.width() / source.width());
}

void PieceShrinker::add(int x, int y, int count, const uint8_t* pixels, int channels,
                        bool premultiplied)
{
    // Pieces outside the picture are dropped whole; the width test is a subtraction so that x +
    // count cannot overflow.
    if (y < 0 || y >= m_source.height() || x < 0 || count <= 0 || count > m_source.width() - x)
        return;
    // Every pixel of the piece lands in the one target row floor(y * target height / source
    // height).
    const size_t rowStart =
        size_t(qint64(y) * m_target.height() / m_source.height()) * size_t(m_target.width());
    // Summed per target pixel of the row first, so that the lock is taken
    // once a piece, not once a pixel.
    std::vector<uint64_t> sums(size_t(m_target.width()) * 4, 0);
    std::vector<uint32_t> counts(size_t(m_target.width()), 0);
    const int first = m_columns[size_t(x)];
    for (int i = 0; i < count; ++i, pixels += channels) {
        const int column = m_columns[size_t(x) + size_t(i)];
        uint64_t* sum = &sums[size_t(column) * 4];
        // A three-channel or RGBX piece, or a shrinker made without alpha, counts as opaque.
        const uint32_t alpha = channels == 4 && m_alpha ? pixels[3] : 255;
        // Unpremultiplied colours are weighted by alpha and premultiplied ones by 255, so both
        // divide by count * 255 into premultiplied averages: red 200 at alpha 255 plus red 0 at
        // alpha 0 give (51000 + 255) / 510 = 100, with alpha (65025 + 255) / 510 = 128.
        const uint32_t weight = premultiplied ? 255 : alpha;
        sum[0] += uint64_t(pixels[0]) * weight;
        sum[1] += uint64_t(pixels[1]) * weight;
        sum[2] += uint64_t(pixels[2]) * weight;
        sum[3] += uint64_t(alpha) * 255;
        ++counts[size_t(column)];
    }
    const int last = m_columns[size_t(x + count - 1)];
    const std::lock_guard lock(m_mutex);
    for (int column = first; column <= last; ++column) {
        for (int c = 0; c < 4; ++c)
            m_sums[(rowStart + size_t(column)) * 4 + size_t(c)] +=
                sums[size_t(column) * 4 + size_t(c)];
        m_counts[rowStart + size_t(column)] += counts[size_t(column)];
    }
}

QImage PieceShrinker::result() const
{
    QImage image(m_target, m_alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return image;
    for (int y = 0; y < m_target.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < m_target.width(); ++x) {
            const size_t at = size_t(y) * size_t(m_target.width()) + size_t(x);
            // A target pixel no piece has reached yet divides by 255 rather than zero and comes
            // out zero in every channel.
            const uint64_t weight = uint64_t(qMax<uint32_t>(m_counts[at], 1)) * 255;
            const uint64_t* sum = &m_sums[at * 4];
            const auto average = [&](int c) { return int((sum[c] + weight / 2) / weight); };
            line[x] = qRgba(average(0), average(1), average(2), average(3));
        }
    }
    return image;
}

QImage Shrunk(const QImage& picture, QRect part, QSize size)
{
    switch (picture.format()) {
    case QImage::Format_RGB888:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        break;
    default: // in byte order of its own
        // Other formats are cut to the part and converted once, then shrunk from their own origin.
        return Shrunk(picture.copy(part).convertToFormat(QImage::Format_RGBA8888),
                      QRect(QPoint(0, 0), part.size()), size);
    }
    const bool alpha = picture.hasAlphaChannel();
    const int channels = picture.format() == QImage::Format_RGB888 ? 3 : 4;
    PieceShrinker shrinker(part.size(), size, alpha);
    const bool premultiplied = picture.format() == QImage::Format_RGBA8888_Premultiplied;
    for (int y = 0; y < part.height(); ++y)
        shrinker.add(0, y, part.width(),
                     picture.constScanLine(part.y() + y) + qsizetype(part.x()) * channels, channels,
                     premultiplied);
    QImage shrunk = shrinker.result();
    shrunk.setColorSpace(picture.colorSpace());
    return shrunk;
}

} // namespace platform::codec
