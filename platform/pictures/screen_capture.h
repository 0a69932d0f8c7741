#pragma once

#include "platform/pictures/picture.h"

class QPixmap;
class QWidget;

namespace platform {

// The pixels a window shows in the rectangle of `area` (left, top, width and
// height in pixels, relative to area), as a picture. area may be a hidden
// widget that only marks the place: the capture renders the top-level window
// beneath it off screen, which gives the same pixels the screen shows there,
// whether or not the window is covered. Qt draws no window-manager frame, so
// there is no separate whole-window variant.
Picture SnapshotWindowArea(const QWidget* area, int left, int top, int width, int height);

// Wraps captured pixels as a picture. Displays today are true colour, so the
// picture carries no palette.
Picture BitmapToPicture(const QPixmap& bitmap);

} // namespace platform
