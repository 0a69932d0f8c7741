#pragma once

#include <span>

namespace zoom {

// What a key does in the zoom window.
enum class ZoomKeyAction
{
    Back,      // closes the window
    MoveLeft,  // the picture moves against the arrow's direction
    MoveUp,
    MoveRight,
    MoveDown,
    Enlarge,   // by a tenth, about the centre
    Shrink,
};

// One key of the zoom window: its key code, the name the README's Keys section
// gives it, and what it does.
struct ZoomKey
{
    int code;
    const char* name;
    ZoomKeyAction action;
};

// The zoom window's keys: the one table they are dispatched from.
std::span<const ZoomKey> ZoomKeys();

// The action of a key code, or nullptr when it has none.
const ZoomKeyAction* ZoomKeyActionOf(int code);

} // namespace zoom
