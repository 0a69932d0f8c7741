#pragma once

#include "platform/wmf/wmf_records.h"

#include <QImage>

namespace platform::wmf {

// Plays the commands of a parsed metafile onto image, whose whole area
// stands for the metafile's own size: a smaller image gets a smaller drawing.
// What the metafile leaves undrawn keeps the image's pixels. False when the
// metafile paints so much that drawing it was given up part way.
bool Render(const Metafile& metafile, QImage& image);

} // namespace platform::wmf
