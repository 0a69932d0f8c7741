#include "formats/gif/screen_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::gif {

namespace {

constexpr int Channels = 4; // blue, green, red, alpha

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
    const qint64 start = qint64(screenPixel) * targetLength;
    const int first = int(start / screenLength);
    const qint64 inFirst = std::min<qint64>(targetLength, qint64(first + 1) * screenLength - start);
    return {first, float(inFirst) / float(screenLength),
            float(targetLength - inFirst) / float(screenLength)};
}

ScreenCanvas::ScreenCanvas(QImage& target, QSize screen, QRect frame, QRgb fill)
    : m_target(target), m_screen(screen), m_frame(frame),
      m_visible(frame.intersected(QRect(QPoint(0, 0), screen))), m_fill(fill),
      m_scaled(target.size() != screen), m_opaque(target.format() == QImage::Format_RGB32)
{
    if (!m_scaled) {
        m_target.fill(m_fill);
        return;
    }
    m_target.fill(m_opaque ? (m_fill | 0xFF000000) : qPremultiply(m_fill));
    if (m_visible.isEmpty())
        return;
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

    m_columns.reserve(std::size_t(m_visible.width()));
    m_columnCover.assign(std::size_t(m_touched.width()), 0);
    for (int x = m_visible.left(); x <= m_visible.right(); ++x) {
        const Share share = ShareOf(x, screen.width(), target.width());
        m_columns.push_back(share);
        const std::size_t column = std::size_t(share.first - m_touched.left());
        m_columnCover[column] += share.inFirst;
        if (share.inNext > 0)
            m_columnCover[column + 1] += share.inNext;
    }
    m_rowCover.assign(std::size_t(m_touched.height()), 0);
    m_line.resize(std::size_t(m_touched.width()) * Channels);
    m_sums.assign(std::size_t(m_touched.width()) * std::size_t(m_touched.height()) * Channels, 0);
}

void ScreenCanvas::addRow(int frameRow, const QRgb* colours)
{
    const int y = m_frame.top() + frameRow;
    if (y < m_visible.top() || y > m_visible.bottom())
        return;
    const QRgb* visible = colours + (m_visible.left() - m_frame.left());
    if (!m_scaled) {
        auto* line = reinterpret_cast<QRgb*>(m_target.scanLine(y));
        std::memcpy(line + m_visible.left(), visible,
                    sizeof(QRgb) * std::size_t(m_visible.width()));
        return;
    }

    std::fill(m_line.begin(), m_line.end(), 0.0F);
    for (int x = 0; x < m_visible.width(); ++x) {
        const QRgb colour = visible[x];
        const int alpha = m_opaque ? 255 : qAlpha(colour);
        const float opacity = float(alpha) / 255.0F;
        const float values[Channels] = {float(qBlue(colour)) * opacity,
                                        float(qGreen(colour)) * opacity,
                                        float(qRed(colour)) * opacity, float(alpha)};
        const Share& share = m_columns[std::size_t(x)];
        float* first = &m_line[std::size_t(share.first - m_touched.left()) * Channels];
        for (int c = 0; c < Channels; ++c)
            first[c] += values[c] * share.inFirst;
        if (share.inNext > 0)
            for (int c = 0; c < Channels; ++c)
                first[Channels + c] += values[c] * share.inNext;
    }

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
    const int fillAlpha = m_opaque ? 255 : qAlpha(m_fill);
    const float fillOpacity = float(fillAlpha) / 255.0F;
    const float fill[Channels] = {float(qBlue(m_fill)) * fillOpacity,
                                  float(qGreen(m_fill)) * fillOpacity,
                                  float(qRed(m_fill)) * fillOpacity, float(fillAlpha)};
    for (int row = 0; row < m_touched.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(m_target.scanLine(m_touched.top() + row));
        const float* sums = &m_sums[std::size_t(row) * m_line.size()];
        for (int column = 0; column < m_touched.width(); ++column) {
            const float uncovered = std::max(0.0F, 1.0F - m_columnCover[std::size_t(column)] *
                                                              m_rowCover[std::size_t(row)]);
            float value[Channels];
            for (int c = 0; c < Channels; ++c)
                value[c] = sums[column * Channels + c] + fill[c] * uncovered;
            const int alpha = m_opaque ? 255 : Rounded(value[3], 255);
            line[m_touched.left() + column] =
                qRgba(Rounded(value[2], alpha), Rounded(value[1], alpha), Rounded(value[0], alpha),
                      alpha);
        }
    }
}

} // namespace platform::gif
