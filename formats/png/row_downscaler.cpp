/*
 * Shrinks rows as they arrive by area averaging with exact integer weights: Spans splits each
 * source column and row between at most two target indices, addRow shrinks a row across into
 * m_line and adds it, weighted, to the target row being filled, and emitRow divides and writes
 * that row once it is complete.
 */
#include "formats/png/row_downscaler.h"

#include <algorithm>

namespace platform::png {

namespace {

constexpr int Channels = 4; // blue, green, red, alpha; each times alpha

} // namespace

// Source pixel i covers [i * target, (i + 1) * target) in units in which
// target pixel j covers [j * source, (j + 1) * source). A source pixel is
// never wider than a target pixel, so it falls into one or two of them.
std::vector<RowDownscaler::Span> RowDownscaler::Spans(int sourceLength, int targetLength)
{
    auto spans = std::vector<Span>(std::size_t(sourceLength));
    // With 5 source and 2 target the spans are (0,2), (0,2), (0,1), (1,2), (1,2): target 0 gets 2
    // + 2 + 1 = 5, one whole source length.
    for (int i = 0; i < sourceLength; ++i) {
        const qint64 start = qint64(i) * targetLength;
        const int first = int(start / sourceLength);
        const qint64 boundary = qint64(first + 1) * sourceLength;
        spans[std::size_t(i)] = {first, std::min<qint64>(targetLength, boundary - start)};
    }
    return spans;
}

// A target pixel gathers source.width() * source.height() units of weight in all, and each
// alpha-weighted value carries one more factor of 255, which the divisor cancels.
RowDownscaler::RowDownscaler(QSize source, QImage& target)
    : m_target(target), m_columns(Spans(source.width(), target.width())),
      m_rows(Spans(source.height(), target.height())), m_rowWeight(target.height()),
      m_columnWeight(target.width()),
      m_divisor(std::uint64_t(source.width()) * std::uint64_t(source.height()) * 255),
      m_line(std::size_t(target.width()) * Channels), m_sums(std::size_t(target.width()) * Channels)
{
}

void RowDownscaler::addRow(const QRgb* row)
{
    if (m_sourceRow >= int(m_rows.size()))
        return;
    std::fill(m_line.begin(), m_line.end(), 0);
    for (std::size_t x = 0; x < m_columns.size(); ++x) {
        const QRgb pixel = row[x];
        const std::uint64_t alpha = qAlpha(pixel);
        // The fourth value is 255 times alpha so that it divides back to the mean alpha.
        const std::uint64_t values[Channels] = {qBlue(pixel) * alpha, qGreen(pixel) * alpha,
                                                qRed(pixel) * alpha, 255 * alpha};
        const Span span = m_columns[x];
        const std::uint64_t inFirst = std::uint64_t(span.inFirst);
        const std::uint64_t inNext = std::uint64_t(m_columnWeight - span.inFirst);
        std::uint64_t* first = &m_line[std::size_t(span.first) * Channels];
        for (int c = 0; c < Channels; ++c)
            first[c] += values[c] * inFirst;
        if (inNext != 0)
            for (int c = 0; c < Channels; ++c)
                first[Channels + c] += values[c] * inNext;
    }

    const Span span = m_rows[std::size_t(m_sourceRow++)];
    const std::uint64_t inFirst = std::uint64_t(span.inFirst);
    for (std::size_t i = 0; i < m_sums.size(); ++i)
        m_sums[i] += m_line[i] * inFirst;
    // With 5 rows into 2, source rows 0 and 1 end at 2 and 4, inside target row 0, and return
    // here; row 2 ends at 6, so target row 0 is written and its leftover 1 starts target row 1,
    // which row 4 ends exactly at 10.
    if (span.inFirst == m_rowWeight &&
        qint64(m_sourceRow) * m_rowWeight < qint64(m_targetRow + 1) * qint64(m_rows.size()))
        return; // the target row goes on below this source row
    emitRow();
    const std::uint64_t inNext = std::uint64_t(m_rowWeight - span.inFirst);
    if (inNext != 0)
        for (std::size_t i = 0; i < m_sums.size(); ++i)
            m_sums[i] = m_line[i] * inNext;
}

void RowDownscaler::emitRow()
{
    if (m_targetRow < m_target.height()) {
        auto* out = reinterpret_cast<QRgb*>(m_target.scanLine(m_targetRow));
        const std::uint64_t half = m_divisor / 2;
        for (int x = 0; x < m_target.width(); ++x) {
            const std::uint64_t* sum = &m_sums[std::size_t(x) * Channels];
            out[x] = qRgba(int((sum[2] + half) / m_divisor), int((sum[1] + half) / m_divisor),
                           int((sum[0] + half) / m_divisor), int((sum[3] + half) / m_divisor));
        }
    }
    ++m_targetRow;
    std::fill(m_sums.begin(), m_sums.end(), 0);
}

} // namespace platform::png
