#include "formats/colour/profile_bounds.h"

#include <QList>
#include <QtEndian>
#include <optional>

namespace platform::colour {

namespace {

// Little CMS reads no more tags than this.
constexpr quint32 MaxTags = 100;
// The most channels an ICC colour space has.
constexpr quint32 MaxChannels = 15;
constexpr qsizetype HeaderBytes = 128;

// A piece of the profile: reads outside it fail instead of reaching beyond.
class Span
{
public:
    Span(const QByteArray& bytes, qint64 begin, qint64 size)
        : m_bytes(&bytes), m_begin(begin), m_size(size)
    {
    }

    qint64 size() const { return m_size; }

    bool has(qint64 at, qint64 count) const
    {
        return at >= 0 && count >= 0 && at <= m_size && count <= m_size - at;
    }
    std::optional<quint32> u32(qint64 at) const { return read<quint32>(at); }
    std::optional<quint16> u16(qint64 at) const { return read<quint16>(at); }
    std::optional<quint8> u8(qint64 at) const { return read<quint8>(at); }

    // The piece at offset, of size bytes, when it lies inside this one.
    std::optional<Span> piece(qint64 offset, qint64 size) const
    {
        if (!has(offset, size))
            return std::nullopt;
        return Span(*m_bytes, m_begin + offset, size);
    }

    bool startsWith(const char (&signature)[5]) const
    {
        return has(0, 4) &&
               QByteArrayView(*m_bytes).sliced(m_begin, 4) == QByteArrayView(signature, 4);
    }

private:
    template <typename T> std::optional<T> read(qint64 at) const
    {
        if (!has(at, qint64(sizeof(T))))
            return std::nullopt;
        return qFromBigEndian<T>(m_bytes->constData() + m_begin + at);
    }

    const QByteArray* m_bytes;
    qint64 m_begin;
    qint64 m_size;
};

// A position table: count (offset, size) pairs at tableAt, each naming a
// piece of span. Its pieces, when they all lie inside and together take no
// more bytes than span holds: a table that names the same bytes again and
// again makes Little CMS read them again and again.
std::optional<QList<Span>> Positions(const Span& span, qint64 tableAt, quint32 count)
{
    if (!span.has(tableAt, qint64(count) * 8))
        return std::nullopt;
    QList<Span> pieces;
    qint64 total = 0;
    for (quint32 i = 0; i < count; ++i) {
        const qint64 entryAt = tableAt + qint64(i) * 8;
        const auto piece = span.piece(*span.u32(entryAt), *span.u32(entryAt + 4));
        if (!piece)
            return std::nullopt;
        total += piece->size();
        if (total > span.size())
            return std::nullopt;
        pieces.append(*piece);
    }
    return pieces;
}

// The number of segments of a segmented curve, when each lies inside it.
std::optional<int> CurveSegments(const Span& curve)
{
    const auto segments = curve.u16(8);
    if (!curve.startsWith("curf") || !segments || *segments < 1 || *segments > MaxCurveSegments)
        return std::nullopt;
    qint64 at = 12 + (qint64(*segments) - 1) * 4; // after the break points
    for (int i = 0; i < *segments; ++i) {
        const auto segment = curve.piece(at, curve.size() - at);
        if (!segment)
            return std::nullopt;
        if (segment->startsWith("parf")) {
            const auto type = segment->u16(8);
            if (!type || *type > 2)
                return std::nullopt;
            at += 12 + (*type == 0 ? 4 : 5) * 4;
        } else if (segment->startsWith("samf")) {
            const auto samples = segment->u32(8);
            if (!samples || !segment->has(12, qint64(*samples) * 4))
                return std::nullopt;
            at += 12 + qint64(*samples) * 4;
        } else {
            return std::nullopt;
        }
    }
    return curve.has(0, at) ? std::optional<int>(*segments) : std::nullopt;
}

// What evaluating one pipeline element costs at one colour, in multiply-adds,
// when the element lies inside its bytes.
std::optional<qint64> ElementCost(const Span& element)
{
    const auto inputs = element.u16(8);
    const auto outputs = element.u16(10);
    if (!inputs || !outputs || *inputs < 1 || *outputs < 1 || *inputs > MaxChannels ||
        *outputs > MaxChannels)
        return std::nullopt;
    if (element.startsWith("cvst")) {
        const auto curves = Positions(element, 12, *inputs);
        if (!curves || *inputs != *outputs)
            return std::nullopt;
        qint64 cost = 0;
        for (const Span& curve : *curves) {
            const auto segments = CurveSegments(curve);
            if (!segments)
                return std::nullopt;
            cost += *segments;
        }
        return cost;
    }
    if (element.startsWith("matf")) {
        const qint64 values = qint64(*inputs) * *outputs + *outputs;
        return element.has(12, values * 4) ? std::optional<qint64>(values) : std::nullopt;
    }
    if (element.startsWith("clut")) {
        // Interpolation reads the 2^inputs corners of the cell around a colour.
        qint64 entries = *outputs;
        for (int i = 0; i < *inputs; ++i) {
            const auto points = element.u8(12 + i);
            if (!points || *points < 2)
                return std::nullopt;
            entries *= *points;
            if (!element.has(28, entries * 4))
                return std::nullopt;
        }
        return qint64(*outputs) << *inputs;
    }
    // Elements that do nothing, or that Little CMS refuses itself.
    return 0;
}

// Whether a multi-process element tag keeps to the bounds.
bool IsBoundedPipeline(const Span& tag)
{
    const auto count = tag.u32(12);
    if (!count || *count > quint32(MaxPipelineElements))
        return false;
    const auto elements = Positions(tag, 16, *count);
    if (!elements)
        return false;
    qint64 cost = 0;
    for (const Span& element : *elements) {
        const auto elementCost = ElementCost(element);
        if (!elementCost)
            return false;
        cost += *elementCost;
    }
    return cost <= MaxEvaluationCost;
}

} // namespace

bool IsWithinBounds(const QByteArray& icc)
{
    if (icc.size() > MaxProfileBytes)
        return false;
    // A profile's own size may be less than the bytes that carry it.
    const auto declared = Span(icc, 0, icc.size()).u32(0);
    if (!declared || *declared < HeaderBytes + 4)
        return false;
    const Span profile(icc, 0, qMin<qint64>(*declared, icc.size()));
    const auto tags = profile.u32(HeaderBytes);
    if (!tags || *tags > MaxTags || !profile.has(HeaderBytes + 4, qint64(*tags) * 12))
        return false;
    for (quint32 i = 0; i < *tags; ++i) {
        const qint64 entry = HeaderBytes + 4 + qint64(i) * 12;
        const auto tag = profile.piece(*profile.u32(entry + 4), *profile.u32(entry + 8));
        if (!tag)
            return false;
        const bool table = tag->startsWith("mft1") || tag->startsWith("mft2") ||
                           tag->startsWith("mAB ") || tag->startsWith("mBA ") ||
                           tag->startsWith("curv") || tag->startsWith("mpet");
        if (table && tag->size() > MaxTableTagBytes)
            return false;
        if (tag->startsWith("mpet") && !IsBoundedPipeline(*tag))
            return false;
    }
    return true;
}

} // namespace platform::colour
