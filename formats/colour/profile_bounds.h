#pragma once

#include <QByteArray>

// What a colour profile may cost before Little CMS is given it.
namespace platform::colour {

// Little CMS reads the table or curves a transform needs at a cost that
// grows with their bytes, evaluates the whole pipeline at every node of a
// sampling grid (33^3 for RGB, 17^4 for CMYK), and reads a pipeline element
// as often as a table names it. A profile is accepted only when it has at
// most MaxProfileBytes, its tag table lies inside it, each of its lookup
// tables, curves and pipelines has at most MaxTableTagBytes, and each of its
// floating-point pipelines (multi-process element tags) has at most
// MaxPipelineElements elements that share no bytes, curves of at most
// MaxCurveSegments segments, and costs at most MaxEvaluationCost
// multiply-adds a colour: so that a transform from any profile accepted is
// built in tens of milliseconds. Real profiles have a handful of elements and
// segments, and the tables of printers' profiles (17^4 or 21^4 entries for
// CMYK) take half a megabyte or one.
inline constexpr qsizetype MaxProfileBytes = qsizetype(16) * 1024 * 1024;
inline constexpr qsizetype MaxTableTagBytes = qsizetype(2) * 1024 * 1024;
inline constexpr int MaxPipelineElements = 16;
inline constexpr int MaxCurveSegments = 64;
inline constexpr int MaxEvaluationCost = 256;

bool IsWithinBounds(const QByteArray& icc);

} // namespace platform::colour
