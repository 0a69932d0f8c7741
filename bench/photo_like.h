#pragma once

#include <QImage>

namespace bench {

// A picture with the detail of a photo: a sky-to-ground background, a few
// hundred overlapping shapes of every size with hard and soft edges, gradients
// and textures, thousands of short strokes like grass or foliage, and sensor
// noise on every pixel. A smooth gradient would compress and decode unlike a
// photo. The same size and seed give the same picture.
QImage PhotoLikePicture(QSize size, quint32 seed);

} // namespace bench
