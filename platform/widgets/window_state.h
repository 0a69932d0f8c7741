#pragma once

#include <Qt>

class QWidget;

namespace platform {

// Puts a window into a state (normal, maximised, minimised). A visible
// window waits briefly for the window manager, so that its size is the new
// one when this returns (user input waits until then); a hidden one takes
// the state when it is shown.
void SetWindowState(QWidget* window, Qt::WindowState state);

} // namespace platform
