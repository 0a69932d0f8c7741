/*
 * Writes a GIF frame's colour indices onto a target image standing for the logical screen. At the
 * screen's own size addRow writes palette colours straight into the visible rows. For a smaller
 * target the constructor maps each visible screen column to one target column, or two when it
 * straddles their border; addRow shrinks a row across into m_line and adds it into one or two rows
 * of m_sums, and finish, called once after the last row, fills what no row covered and writes the
 * pixels.
 */
#include "formats/gif/screen_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::gif {

namespace {

constexpr std::size_t Channels = 4; // blue, green, red, alpha

int Rounded(float value, int ceiling)
{
    return std::clamp(int(std::lround(value)), 0, ceiling);
}

} // namespace

// Screen pixel p covers [p * target, (p + 1) * target) in units in which
// target pixel t covers [t * screen, (t + 1) * screen). A screen pixel is
// never wider than a target pixel, so it falls into one or two of them.
ScreenCanvas::Share ScreenCanvas::ShareOf(int screenPixel, int screenLength, int targetLength)
{
    // Screen 3 onto target 2: pixel 0 gives {0, 2/3, 0}, pixel 1 starts at 2 and gives {0, 1/3,
    // 1/3}, pixel 2 gives {1, 2/3, 0}; each target pixel's shares sum to 1.
    const qint64 start = qint64(screenPixel) * targetLength;
    const int first = int(start / screenLength);
    const qint64 inFirst = std::min<qint64>(targetLength, qint64(first + 1) * screenLength - start);
    return {first, float(inFirst) / float(screenLength),
            float(targetLength - inFirst) / float(screenLength)};
}

ScreenCanvas::ScreenCanvas(QImage& target, QSize screen, QRect frame, QRgb fill,
                           const std::array<QRgb, 256>& palette)
    : m_target(target), m_palette(palette), m_screen(screen), m_frame(frame),
      m_visible(frame.intersected(QRect(QPoint(0, 0), screen))), m_fill(fill),
      m_scaled(target.size() != screen), m_opaque(target.format() == QImage::Format_RGB32)
{
    if (!m_scaled) {
        m_target.fill(m_fill);
        return;
    }
    // A smaller target is RGB32 or premultiplied, so the fill is made opaque or premultiplied to
    // match.
    m_target.fill(m_opaque ? (m_fill | 0xFF000000) : qPremultiply(m_fill));
    // m_touched then stays empty and finish does nothing.
    if (m_visible.isEmpty())
        return;
    for (std::size_t index = 0; index < palette.size(); ++index)
        m_paletteSums[index] = sumsOf(palette[index]);
    // Indices are bytes and never reach slot 256.
    m_paletteSums.back() = sumsOf(m_fill);
    // 100 screen columns onto 40 give 0.4.
    m_wholeShare = float(target.width()) / float(screen.width());
    const auto lastTouched = [](const Share& share) {
        return share.first + (share.inNext > 0 ? 1 : 0);
    };
    const Share left = ShareOf(m_visible.left(), screen.width(), target.width());
    const Share right = ShareOf(m_visible.right(), screen.width(), target.width());
    const Share top = ShareOf(m_visible.top(), screen.height(), target.height());
    const Share bottom = ShareOf(m_visible.bottom(), screen.height(), target.height());
    m_touched =
        QRect(QPoint(left.first, top.first), QPoint(lastTouched(right), lastTouched(bottom)))
            .intersected(target.rect());

    m_whole.assign(std::size_t(m_touched.width()), {0, 0});
    m_columnCover.assign(std::size_t(m_touched.width()), 0);
    // Screen columns map in order, so the whole ones in a target column form one run; straddlers
    // are kept apart with their shares.
    for (int x = 0; x < m_visible.width(); ++x) {
        const Share share = ShareOf(m_visible.left() + x, screen.width(), target.width());
        const std::size_t column = std::size_t(share.first - m_touched.left());
        m_columnCover[column] += share.inFirst;
        if (share.inNext > 0) {
            m_columnCover[column + 1] += share.inNext;
            m_straddling.push_back({x, share});
            continue;
        }
        Whole& whole = m_whole[column];
        if (whole.begin == whole.end)
            whole.begin = x;
        whole.end = x + 1;
    }
    m_rowCover.assign(std::size_t(m_touched.height()), 0);
    m_line.resize(std::size_t(m_touched.width()) * Channels);
    m_sums.assign(std::size_t(m_touched.width()) * std::size_t(m_touched.height()) * Channels, 0);
}

ScreenCanvas::Sums ScreenCanvas::sumsOf(QRgb colour) const
{
    // Channels are weighed by alpha / 255: qRgba(200, 100, 0, 128) sums red as about 100.4.
    const int alpha = m_opaque ? 255 : qAlpha(colour);
    const float opacity = float(alpha) / 255.0F;
    return {float(qBlue(colour)) * opacity, float(qGreen(colour)) * opacity,
            float(qRed(colour)) * opacity, float(alpha)};
}

void ScreenCanvas::addRow(int frameRow, const uchar* indices, int decoded)
{
    const int y = m_frame.top() + frameRow;
    if (y < m_visible.top() || y > m_visible.bottom())
        return;
    const int skipped = m_visible.left() - m_frame.left();
    if (!m_scaled) {
        auto* line = reinterpret_cast<QRgb*>(m_target.scanLine(y)) + m_visible.left();
        // Undecoded columns keep the fill set in the constructor.
        const int shown = std::clamp(decoded - skipped, 0, m_visible.width());
        for (int x = 0; x < shown; ++x)
            line[x] = m_palette[indices[skipped + x]];
        return;
    }

    // Most screen pixels lie wholly in one target pixel: those are added up
    // column by column and weighed once.
    std::fill(m_line.begin(), m_line.end(), 0.0F);
    const Sums& fill = m_paletteSums.back();
    const int decodedVisible = std::clamp(decoded - skipped, 0, m_visible.width());
    const uchar* visible = indices + skipped;
    for (std::size_t column = 0; column < m_whole.size(); ++column) {
        const Whole whole = m_whole[column];
        // For a run 4..7 with 5 visible columns decoded, column 4 is summed and the other two
        // count as fill.
        const int decodedEnd = std::clamp(decodedVisible, whole.begin, whole.end);
        Sums run{};
        for (int x = whole.begin; x < decodedEnd; ++x) {
            const Sums& values = m_paletteSums[visible[x]];
            for (std::size_t c = 0; c < Channels; ++c)
                run[c] += values[c];
        }
        const float undecoded = float(whole.end - decodedEnd);
        float* sums = &m_line[column * Channels];
        for (std::size_t c = 0; c < Channels; ++c)
            sums[c] += (run[c] + fill[c] * undecoded) * m_wholeShare;
    }
    for (const Straddling& straddling : m_straddling) {
        const Sums& values =
            straddling.x < decodedVisible ? m_paletteSums[visible[straddling.x]] : fill;
        float* first = &m_line[std::size_t(straddling.share.first - m_touched.left()) * Channels];
        for (std::size_t c = 0; c < Channels; ++c) {
            first[c] += values[c] * straddling.share.inFirst;
            first[Channels + c] += values[c] * straddling.share.inNext;
        }
    }

    // m_rowCover records how much of each target row the added rows cover.
    const Share share = ShareOf(y, m_screen.height(), m_target.height());
    const auto addTo = [this](int row, float part) {
        m_rowCover[std::size_t(row)] += part;
        float* sums = &m_sums[std::size_t(row) * m_line.size()];
        for (std::size_t i = 0; i < m_line.size(); ++i)
            sums[i] += m_line[i] * part;
    };
    const int row = share.first - m_touched.top();
    addTo(row, share.inFirst);
    if (share.inNext > 0)
        addTo(row + 1, share.inNext);
}

void ScreenCanvas::finish()
{
    if (!m_scaled || m_touched.isEmpty())
        return;
    const Sums fill = sumsOf(m_fill);
    for (int row = 0; row < m_touched.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(m_target.scanLine(m_touched.top() + row));
        const float* sums = &m_sums[std::size_t(row) * m_line.size()];
        for (int column = 0; column < m_touched.width(); ++column) {
            // The part no added row covers takes the fill, floored at 0 against rounding: column
            // cover 0.6 with row cover 1 leaves 0.4; rows never added count as uncovered.
            const float uncovered = std::max(0.0F, 1.0F - m_columnCover[std::size_t(column)] *
                                                              m_rowCover[std::size_t(row)]);
            float value[Channels];
            for (std::size_t c = 0; c < Channels; ++c)
                value[c] = sums[std::size_t(column) * Channels + c] + fill[c] * uncovered;
            // Colours are clamped to alpha to keep the premultiplied pixel valid; sums run blue,
            // green, red, alpha, hence the reversed order.
            const int alpha = m_opaque ? 255 : Rounded(value[3], 255);
            line[m_touched.left() + column] =
                qRgba(Rounded(value[2], alpha), Rounded(value[1], alpha), Rounded(value[0], alpha),
                      alpha);
        }
    }
}

} // namespace platform::gif
