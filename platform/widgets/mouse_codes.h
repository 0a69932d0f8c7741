#pragma once

#include <Qt>

// Mouse buttons and modifier keys as the program's handlers see them.
namespace platform {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;

// The code of the one button that changed (1 left, 2 right, 4 middle), 0 otherwise.
int ButtonCode(Qt::MouseButton button);

// The buttons held down, as a sum of button codes.
int ButtonState(Qt::MouseButtons buttons);

// Shift 1, Ctrl 2, Alt 4.
int ShiftState(Qt::KeyboardModifiers modifiers);

} // namespace platform
