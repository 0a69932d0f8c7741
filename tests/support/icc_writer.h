#pragma once

#include <QByteArray>
#include <QList>

// ICC profiles written byte by byte, for what no profile maker writes:
// floating-point pipelines (multi-process element tags), sound ones and
// ones built to make a colour transform cost minutes.
namespace iccwriter {

// Pipeline elements, each as a profile stores it.
// A matrix of outputs rows of inputs columns, then the outputs offsets.
QByteArray MatrixElement(int inputs, int outputs, const QList<float>& values);
// One curve per channel.
QByteArray CurveSetElement(const QList<QByteArray>& curves);
// A lookup table of gridPoints a side whose every entry is zero.
QByteArray LookupTableElement(int inputs, int outputs, int gridPoints);

// Segmented curves: one segment y = x^gamma over every input; or segments
// of that power between segments - 1 break points spread over 0 to 1.
QByteArray PowerCurve(float gamma, int segments = 1);

// A profile of this colour space ("RGB " or "CMYK") and an XYZ
// connection space whose device-to-connection tag D2B0 is these elements
// in order.
QByteArray PipelineProfile(const QByteArray& space, const QList<QByteArray>& elements);

// A profile of this colour space whose A2B0 tag is a 16-bit lookup table
// (lut16Type) of gridPoints a side: the kind printers' profiles carry.
QByteArray LookupTableProfile(const QByteArray& space, int gridPoints);

// Profiles built to stall a transform, each with its D2B0 pipeline:
// a pipeline of count elements that are one element named count times by
// the position table, eight bytes a name (after a leading CMYK-to-XYZ
// matrix in a CMYK profile);
QByteArray SharedElementBomb(const QByteArray& space, int count);
// curves of this many segments, each evaluated by a search through them;
QByteArray ManySegmentsBomb(int segments);
// a lookup table of this many inputs, evaluated from 2^inputs corners.
QByteArray WideTableBomb(int inputs);

} // namespace iccwriter
