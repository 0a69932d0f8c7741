/*
 * Builds ICC profile bytes by hand, all numbers big-endian. Small helpers make element and curve
 * records of multi-process element pipelines. WithPositions lays a position table of (offset,
 * size) pairs ahead of the records it names. Profile wraps tags in a 128-byte header and a tag
 * table, then patches the total size in last. The public functions compose these into ordinary
 * profiles and into profiles that are costly to evaluate: one element named many times, curves of
 * many segments, or a lookup table of many inputs.
 */
#include "icc_writer.h"

#include <QtEndian>
#include <bit>

namespace iccwriter {

namespace {

QByteArray Big32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Takes an int but keeps only its low 16 bits, so 65535 and -1 both give FF FF.
QByteArray Big16(int value)
{
    QByteArray bytes(2, '\0');
    qToBigEndian(quint16(value), bytes.data());
    return bytes;
}

// Stores the float's bit pattern rather than a converted value, so 1.0f becomes 3F 80 00 00.
QByteArray Float32(float value)
{
    return Big32(std::bit_cast<quint32>(value));
}

// s15Fixed16Number
QByteArray Fixed(double value)
{
    // Rounds to the nearest 1/65536 and stores the two's-complement word, so negative values wrap:
    // 1.0 gives 0x00010000 and -0.5 gives -32768, stored as 0xFFFF8000.
    return Big32(quint32(qint32(qRound(value * 65536))));
}

void PadToFour(QByteArray& bytes)
{
    // Appends zero to three bytes so the size becomes a multiple of four: size 10 gets 2, and size
    // 12 gets none because the outer % 4 turns 4 into 0.
    bytes.append((4 - bytes.size() % 4) % 4, '\0');
}

// The start of every element: its type, four reserved bytes, its channels.
QByteArray ElementHead(const char* type, int inputs, int outputs)
{
    // Twelve bytes: the first four characters of type, four zero bytes, then two bytes each of
    // input and output channel count.
    return QByteArray(type, 4) + Big32(0) + Big16(inputs) + Big16(outputs);
}

// A table of (offset, size) pairs after head, then the pieces it names, each
// on a four-byte boundary; offsets count from the start of head.
QByteArray WithPositions(QByteArray head, const QList<QByteArray>& pieces)
{
    // The table starts right after head; its zero-filled slots are filled in as each piece is
    // placed.
    const qsizetype tableAt = head.size();
    head.append(pieces.size() * 8, '\0');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Padding comes before each piece, so every piece starts on a four-byte boundary but
        // nothing pads after the last one.
        PadToFour(head);
        // Example: a 12-byte head with pieces of 6 and 8 bytes gets a 16-byte table, so the first
        // piece is at 28 with size 6, padding runs to 36, and the second is at 36 with size 8,
        // ending at 44.
        qToBigEndian(quint32(head.size()), head.data() + tableAt + i * 8);
        qToBigEndian(quint32(pieces[i].size()), head.data() + tableAt + i * 8 + 4);
        head += pieces[i];
    }
    return head;
}

QByteArray PipelineTag(int inputs, int outputs, quint32 count)
{
    // Sixteen bytes: signature, zero, channel counts, then the element count, so a position table
    // that WithPositions appends starts at offset 16.
    return QByteArray("mpet") + Big32(0) + Big16(inputs) + Big16(outputs) + Big32(count);
}

int Channels(const QByteArray& space)
{
    // Every space other than "CMYK" counts as three channels.
    return space == "CMYK" ? 4 : 3;
}

// A version 4 profile of the device class that suits space, with the tags
// in order after the header and the tag table.
QByteArray Profile(const QByteArray& space, const QList<std::pair<QByteArray, QByteArray>>& tags)
{
    // A zeroed header; only the fields below are filled, and the size field at 0 is patched once
    // the whole profile is known.
    QByteArray header(128, '\0');
    header.replace(8, 4, Big32(0x04300000));
    header.replace(12, 4, space == "CMYK" ? "prtr" : "mntr");
    header.replace(16, 4, space);
    header.replace(20, 4, "XYZ ");
    header.replace(36, 4, "acsp");
    header.replace(68, 12, Fixed(0.9642) + Fixed(1.0) + Fixed(0.8249)); // D50
    QByteArray table = Big32(quint32(tags.size()));
    QByteArray data;
    // Tag data starts after the header, the four-byte tag count and twelve bytes per tag entry:
    // with one tag, at 128 + 4 + 12 = 144.
    const qsizetype dataAt = header.size() + 4 + tags.size() * 12;
    for (const auto& [signature, tag] : tags) {
        // The offset recorded for each tag is taken after padding, so each tag's data starts on a
        // four-byte boundary.
        PadToFour(data);
        table += signature + Big32(quint32(dataAt + data.size())) + Big32(quint32(tag.size()));
        data += tag;
    }
    QByteArray profile = header + table + data;
    // The size field counts the whole profile, header included.
    profile.replace(0, 4, Big32(quint32(profile.size())));
    return profile;
}

} // namespace

QByteArray MatrixElement(int inputs, int outputs, const QList<float>& values)
{
    QByteArray element = ElementHead("matf", inputs, outputs);
    // Writes (inputs + 1) × outputs floats. values.value returns 0 past the list's end, so an
    // empty list for 4 inputs and 3 outputs gives 15 zero floats.
    for (qsizetype i = 0; i < qsizetype(inputs + 1) * outputs; ++i)
        element += Float32(values.value(i));
    return element;
}

QByteArray CurveSetElement(const QList<QByteArray>& curves)
{
    // Both channel counts equal the number of curves, and each curve gets one position entry.
    return WithPositions(ElementHead("cvst", int(curves.size()), int(curves.size())), curves);
}

QByteArray LookupTableElement(int inputs, int outputs, int gridPoints)
{
    // After the head come sixteen bytes with one grid-point count per input, then zero padding,
    // which assumes at most sixteen inputs.
    QByteArray element = ElementHead("clut", inputs, outputs);
    // The points of each input, in sixteen bytes.
    element += QByteArray(inputs, char(gridPoints)) + QByteArray(16 - inputs, '\0');
    // The entry count is outputs × gridPoints^inputs: 3 outputs, 2 points and 10 inputs give 3072
    // floats, or 12288 bytes.
    qsizetype entries = outputs;
    for (int i = 0; i < inputs; ++i)
        entries *= gridPoints;
    return element + QByteArray(entries * 4, '\0'); // zero as a float too
}

QByteArray PowerCurve(float gamma, int segments)
{
    // The header carries the segment count, then segments − 1 break points at i / segments:
    // segments = 4 gives 0.25, 0.5 and 0.75.
    QByteArray curve = QByteArray("curf") + Big32(0) + Big16(segments) + Big16(0);
    for (int i = 1; i < segments; ++i)
        curve += Float32(float(i) / float(segments));
    // y = (a x + b)^gamma + c
    const QByteArray segment = QByteArray("parf") + Big32(0) + Big16(0) + Big16(0) +
                               Float32(gamma) + Float32(1) + Float32(0) + Float32(0);
    // Every segment is the same power function, with a = 1 and b = c = 0.
    return curve + segment.repeated(segments);
}

QByteArray PipelineProfile(const QByteArray& space, const QList<QByteArray>& elements)
{
    // The input count follows space; the output is always three channels.
    const QByteArray tag =
        WithPositions(PipelineTag(Channels(space), 3, quint32(elements.size())), elements);
    return Profile(space, {{"D2B0", tag}});
}

QByteArray LookupTableProfile(const QByteArray& space, int gridPoints)
{
    const int inputs = Channels(space);
    constexpr int Outputs = 3;
    // lut16 layout: input count, output count and grid size in one byte each, a pad byte, an
    // identity 3×3 matrix, then the entry counts of the input and output curves.
    QByteArray tag = QByteArray("mft2") + Big32(0);
    tag += char(inputs);
    tag += char(Outputs);
    tag += char(gridPoints);
    tag += '\0';
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            tag += Fixed(row == column ? 1.0 : 0.0);
    // Two-entry curves before and after the table: straight lines.
    tag += Big16(2) + Big16(2);
    // A two-entry curve from 0 to 65535 maps each value to itself.
    const QByteArray line = Big16(0) + Big16(0xFFFF);
    tag += line.repeated(inputs);
    // gridPoints^inputs grid points, each holding three 16-bit outputs, all zero.
    qsizetype entries = Outputs;
    for (int i = 0; i < inputs; ++i)
        entries *= gridPoints;
    tag += QByteArray(entries * 2, '\0');
    tag += line.repeated(Outputs);
    return Profile(space, {{"A2B0", tag}});
}

QByteArray SharedElementBomb(const QByteArray& space, int count)
{
    const QList<float> identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // For CMYK, an all-zero 4-to-3 matrix first brings four channels down to three.
    const QList<QByteArray> leading =
        space == "CMYK" ? QList<QByteArray>{MatrixElement(4, 3, {})} : QList<QByteArray>();
    // The identity list has nine values; value() zero-fills the three offsets the 3×3 matrix also
    // needs.
    const QList<QByteArray> elements = leading + QList<QByteArray>{MatrixElement(3, 3, identity)};
    // Only the real elements are written, but the element count claims leading + count.
    const QByteArray written =
        WithPositions(PipelineTag(Channels(space), 3, quint32(leading.size() + count)), elements);
    // The last position names the shared element; so do the ones added after it.
    const qsizetype tableEnd = 16 + elements.size() * 8;
    const QByteArray table =
        written.first(tableEnd) + written.mid(tableEnd - 8, 8).repeated(count - 1);
    QByteArray tag = table + written.sliced(tableEnd);
    // Every offset moves by the positions added.
    const quint32 added = quint32(count - 1) * 8;
    for (qsizetype at = 16; at < table.size(); at += 8)
        qToBigEndian(qFromBigEndian<quint32>(tag.constData() + at) + added, tag.data() + at);
    return Profile(space, {{"D2B0", tag}});
}

QByteArray ManySegmentsBomb(int segments)
{
    // One curve shared by all three channels.
    const QByteArray curve = PowerCurve(1.0f, segments);
    return PipelineProfile("RGB ", {CurveSetElement({curve, curve, curve})});
}

QByteArray WideTableBomb(int inputs)
{
    // The first 3 × inputs floats form one row of three per output, and a one in each row's first
    // column copies the first channel to every output; the last inputs floats are offsets and stay
    // zero.
    QList<float> spread(qsizetype(inputs) * 4); // every input the first channel
    for (int row = 0; row < inputs; ++row)
        spread[row * 3] = 1;
    // Two grid points per input, so evaluating the table reads 2^inputs corners.
    return PipelineProfile("RGB ",
                           {MatrixElement(3, inputs, spread), LookupTableElement(inputs, 3, 2)});
}

} // namespace iccwriter
