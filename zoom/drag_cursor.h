#pragma once

#include <QCursor>

namespace zoom {

// The pointer shown while the picture is dragged: a navy four-headed arrow
// outlined in white, 20 pixels across, on a transparent 32 x 32 pixel image
// with its hot spot at the arrows' centre (10, 10).
QCursor DragCursor();

} // namespace zoom
