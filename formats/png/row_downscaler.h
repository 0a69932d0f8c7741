#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <vector>

namespace platform::png {

// Shrinks a picture that arrives one row at a time, top to bottom, so that
// the whole picture is never held: each target pixel is the average of the
// source area it covers, with partly covered source pixels weighted by the
// part they cover. Colours are averaged premultiplied, so that transparent
// pixels lend no colour to their neighbours.
class RowDownscaler
{
public:
    // target: allocated at the smaller size (no side larger than source's),
    // ARGB32_Premultiplied or RGB32; it receives each row as soon as the
    // source rows covering it have arrived.
    RowDownscaler(QSize source, QImage& target);

    // The next source row: source.width() pixels of unpremultiplied ARGB32.
    void addRow(const QRgb* row);

private:
    void emitRow();

    struct Span
    {
        int first;      // first target index the source pixel or row falls into
        qint64 inFirst; // the part of it that lies there; the rest lies in the next
    };
    static std::vector<Span> Spans(int sourceLength, int targetLength);

    QImage& m_target;
    std::vector<Span> m_columns;
    std::vector<Span> m_rows;
    qint64 m_rowWeight;                // a source row's whole weight, in the same units
    qint64 m_columnWeight;             // a source column's whole weight
    std::uint64_t m_divisor;           // weight of a whole target pixel, times 255
    std::vector<std::uint64_t> m_line; // the current source row, shrunk across
    std::vector<std::uint64_t> m_sums; // the target row being filled
    int m_sourceRow = 0;
    int m_targetRow = 0;
};

} // namespace platform::png
