#pragma once

#include "formats/wmf/wmf_records.h"

#include <QImage>

namespace platform::wmf {

// Painting more pixels than this (an 8000 x 6000 picture forty times over,
// a second or two of work) is no drawing but an attempt to hold the program up.
constexpr double DefaultPaintBudget = 2e9;

// Plays the commands of a parsed metafile onto image, whose whole area
// stands for the metafile's own size: a smaller image gets a smaller drawing.
// What the metafile leaves undrawn keeps the image's pixels. False when the
// metafile paints more pixels than the budget, so that drawing it was given
// up part way.
bool Render(const Metafile& metafile, QImage& image, double paintBudget = DefaultPaintBudget);

} // namespace platform::wmf
