/*
 * Shrinks a picture of four 8-bit channels by area averaging, one source row at a time, so the
 * whole source never has to be held. AxisWeights gives each target pixel, on each axis, a first
 * source pixel and a fixed number of 16-bit weights that add up to 65535. Rows go top to bottom
 * through addRow, which adds each weighted row into the sums of the current target row, and also
 * of the next one when the row straddles them. When the last source row of a target row arrives,
 * emitRow applies the column weights two target pixels at a time, rounds, and writes that row;
 * then the next row's sums take over.
 */
#include "formats/area_shrinker.h"

#include <QColorSpace>
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::codec {

namespace {

constexpr std::size_t Channels = 4;
// The whole is 65535 rather than 65536, so a weight covering a single source pixel entirely still
// fits in 16 bits.
constexpr std::uint32_t WholeWeight = 65535;

// Eight 16-bit lanes: two pixels' channels, or 256ths of eight bytes.
typedef std::uint16_t Lanes __attribute__((vector_size(16)));
typedef std::uint16_t FourLanes __attribute__((vector_size(8)));
typedef std::uint8_t SixteenBytes __attribute__((vector_size(16)));
typedef std::uint8_t EightBytes __attribute__((vector_size(8)));

// a * b / 65536 in each lane.
Lanes MulHigh(Lanes a, Lanes b)
{
#if defined(__SSE2__)
    return Lanes(_mm_mulhi_epu16(__m128i(a), __m128i(b)));
#else
    typedef std::uint32_t Wide __attribute__((vector_size(32)));
    return __builtin_convertvector(
        (__builtin_convertvector(a, Wide) * __builtin_convertvector(b, Wide)) >> 16, Lanes);
#endif
}

// Each of the first or last eight bytes as 256ths: the byte as the high
// byte of a lane whose low byte is zero, wherever the machine keeps that.
constexpr bool LittleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;

Lanes Low256ths(SixteenBytes bytes)
{
    const SixteenBytes zero{};
    // Lane k holds byte k times 256.
    return Lanes(__builtin_shufflevector(LittleEndian ? zero : bytes, LittleEndian ? bytes : zero,
                                         0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
}

Lanes High256ths(SixteenBytes bytes)
{
    const SixteenBytes zero{};
    return Lanes(__builtin_shufflevector(LittleEndian ? zero : bytes, LittleEndian ? bytes : zero,
                                         8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15,
                                         31));
}

template <typename Vector> Vector Load(const void* from)
{
    Vector vector;
    std::memcpy(&vector, from, sizeof vector);
    return vector;
}

// sums += bytes (as 256ths) times weight (in 65535ths); count bytes.
void AddWeighted(std::uint16_t* sums, const uchar* bytes, std::size_t count, std::uint16_t weight)
{
    const Lanes weights = Lanes{} + weight;
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const auto sixteen = Load<SixteenBytes>(bytes + i);
        const Lanes low = Load<Lanes>(sums + i) + MulHigh(Low256ths(sixteen), weights);
        const Lanes high = Load<Lanes>(sums + i + 8) + MulHigh(High256ths(sixteen), weights);
        std::memcpy(sums + i, &low, sizeof low);
        std::memcpy(sums + i + 8, &high, sizeof high);
    }
    for (; i < count; ++i)
        sums[i] += std::uint16_t((std::uint32_t(bytes[i]) << 8) * weight >> 16);
}

std::uint16_t WeightOf(const std::vector<int>& first, const std::vector<std::uint16_t>& weights,
                       int taps, int target, int source)
{
    // A source outside the target's taps weighs zero, so a row feeds only the target rows it
    // covers.
    const int tap = source - first[std::size_t(target)];
    return tap >= 0 && tap < taps ? weights[std::size_t(target) * taps + tap] : 0;
}

} // namespace

// Target pixel i covers [i * source, (i + 1) * source) in units in which
// source pixel j covers [j * target, (j + 1) * target). Each weight is the
// rounded share of what the target pixel has covered so far, less what came
// before, so that the weights add up to exactly the whole.
AreaShrinker::Axis AreaShrinker::AxisWeights(int source, int target)
{
    Axis axis;
    for (int i = 0; i < target; ++i) {
        const int from = int(qint64(i) * source / target);
        const int to = int((qint64(i + 1) * source - 1) / target);
        // taps is the widest span of any target pixel, so every target pixel gets the same number
        // of weights.
        axis.taps = std::max(axis.taps, to - from + 1);
    }
    axis.first.resize(std::size_t(target));
    axis.weights.assign(std::size_t(target) * std::size_t(axis.taps), 0);
    for (int i = 0; i < target; ++i) {
        const qint64 start = qint64(i) * source;
        const qint64 end = start + source;
        const int from = int(start / target);
        const int to = int((end - 1) / target);
        // The taps stay within the source; those before the area weigh nothing.
        const int first = std::min(from, source - axis.taps);
        axis.first[std::size_t(i)] = first;
        qint64 given = 0;
        // For source 5 and target 2, pixel 0 has running totals 26214, 52428 and 65535, giving
        // weights 26214, 26214 and 13107; pixel 1 gets 13107, 26214 and 26214.
        for (int j = from; j <= to; ++j) {
            const qint64 covered = std::min(end, qint64(j + 1) * target) - start;
            // Adding source / 2 rounds to the nearest step.
            const qint64 upTo = (covered * WholeWeight + source / 2) / source;
            axis.weights[std::size_t(i) * axis.taps + std::size_t(j - first)] =
                std::uint16_t(upTo - given);
            given = upTo;
        }
    }
    return axis;
}

AreaShrinker::AreaShrinker(QSize source, QImage& target)
    : m_target(target), m_sourceHeight(source.height()),
      m_columns(AxisWeights(source.width(), target.width())),
      m_rows(AxisWeights(source.height(), target.height())),
      m_sums(std::size_t(source.width()) * Channels),
      m_nextSums(std::size_t(source.width()) * Channels)
{
    // Target pixels go in pairs, the last paired with itself when odd.
    const int pairs = (target.width() + 1) / 2;
    m_pairWeights.resize(std::size_t(pairs) * m_columns.taps * 8);
    for (int pair = 0; pair < pairs; ++pair) {
        for (std::size_t side = 0; side < 2; ++side) {
            // For width 5, the third pair's right side is pixel 4 again; its result is computed
            // but never stored.
            const int x = std::min(2 * pair + int(side), target.width() - 1);
            for (std::size_t tap = 0; tap < std::size_t(m_columns.taps); ++tap) {
                const std::uint16_t weight =
                    m_columns.weights[std::size_t(x) * m_columns.taps + tap];
                // Each pair and tap has eight lanes: the left pixel's weight in four and the
                // right's in the other four, matching the two pixels' channels that emitRow loads
                // side by side.
                std::uint16_t* lanes =
                    &m_pairWeights[(std::size_t(pair) * m_columns.taps + tap) * 8 + side * 4];
                std::fill(lanes, lanes + Channels, weight);
            }
        }
    }
}

bool AreaShrinker::CanShrink(QImage::Format format)
{
    // Each of these formats keeps four bytes a pixel with no unpremultiplied alpha, so every byte
    // can be averaged on its own.
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied ||
           format == QImage::Format_RGBX8888 || format == QImage::Format_RGBA8888_Premultiplied;
}

void AreaShrinker::addRows(const uchar* rows, qsizetype bytesPerLine, int count)
{
    for (int i = 0; i < count; ++i)
        addRow(rows + i * bytesPerLine);
}

void AreaShrinker::addRow(const uchar* row)
{
    const int height = m_target.height();
    // Rows that arrive after the last target row is written are ignored.
    if (m_targetRow >= height)
        return;
    const int source = m_sourceRow++;
    const std::size_t bytes = m_sums.size();
    if (const std::uint16_t weight =
            WeightOf(m_rows.first, m_rows.weights, m_rows.taps, m_targetRow, source))
        AddWeighted(m_sums.data(), row, bytes, weight);
    // A source row that straddles two target rows also feeds the next one: with source 5 and
    // target 2, row 2 gives 13107 to each.
    if (m_targetRow + 1 < height)
        if (const std::uint16_t weight =
                WeightOf(m_rows.first, m_rows.weights, m_rows.taps, m_targetRow + 1, source))
            AddWeighted(m_nextSums.data(), row, bytes, weight);
    // This is the last source row touching the target row, for example (1 × 5 − 1) / 2 = 2 for row
    // 0 of that case.
    const int lastOfTarget = int((qint64(m_targetRow + 1) * m_sourceHeight - 1) / height);
    if (source == lastOfTarget) {
        emitRow();
        // The next sums already hold the straddling row's share, so they become the current sums
        // and the freed buffer is cleared.
        std::swap(m_sums, m_nextSums);
        std::fill(m_nextSums.begin(), m_nextSums.end(), 0);
        ++m_targetRow;
    }
}

void AreaShrinker::emitRow()
{
    uchar* out = m_target.scanLine(m_targetRow);
    const int width = m_target.width();
    const auto taps = std::size_t(m_columns.taps);
    // Adding 128 before the low byte is dropped rounds to nearest.
    const Lanes half = Lanes{} + 128;
    for (int x = 0; x < width; x += 2) {
        const int right = std::min(x + 1, width - 1);
        // These point to the taps of each pixel of the pair, and first keeps every tap within the
        // row.
        const std::uint16_t* leftTaps =
            &m_sums[std::size_t(m_columns.first[std::size_t(x)]) * Channels];
        const std::uint16_t* rightTaps =
            &m_sums[std::size_t(m_columns.first[std::size_t(right)]) * Channels];
        const std::uint16_t* weights = &m_pairWeights[std::size_t(x / 2) * taps * 8];
        Lanes sum{};
        for (std::size_t tap = 0; tap < taps; ++tap) {
            const Lanes values =
                __builtin_shufflevector(Load<FourLanes>(leftTaps + tap * Channels),
                                        Load<FourLanes>(rightTaps + tap * Channels), 0, 1, 2, 3,
                                        4, 5, 6, 7);
            sum += MulHigh(values, Load<Lanes>(weights + tap * 8));
        }
        // No sum comes within 128 of overflowing.
        const auto pixels = __builtin_convertvector((sum + half) >> 8, EightBytes);
        // Writes two pixels, or one when the last pixel is unpaired.
        std::memcpy(out + std::size_t(x) * Channels, &pixels, right > x ? 8 : 4);
    }
}

} // namespace platform::codec
