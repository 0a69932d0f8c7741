/*
 * Maps key codes to zoom-window actions through one fixed table, which both the listing and the
 * lookup read.
 */
#include "zoom/zoom_keys.h"

#include "platform/widgets/key_codes.h"

#include <array>

namespace zoom {
namespace {

// Only the keypad's + and - zoom; those of the main keyboard have other codes.
constexpr std::array kZoomKeys = {
    ZoomKey{platform::kKeyEnter, "Enter", ZoomKeyAction::Back},
    ZoomKey{platform::kKeyEsc, "Esc", ZoomKeyAction::Back},
    ZoomKey{platform::kKeyLeft, "arrow keys", ZoomKeyAction::MoveLeft},
    ZoomKey{platform::kKeyUp, "arrow keys", ZoomKeyAction::MoveUp},
    ZoomKey{platform::kKeyRight, "arrow keys", ZoomKeyAction::MoveRight},
    ZoomKey{platform::kKeyDown, "arrow keys", ZoomKeyAction::MoveDown},
    ZoomKey{platform::kKeyPadPlus, "+", ZoomKeyAction::Enlarge},
    ZoomKey{platform::kKeyPadMinus, "−", ZoomKeyAction::Shrink},
};

} // namespace

std::span<const ZoomKey> ZoomKeys()
{
    // The span views a namespace-scope array, so it stays valid for the program's life.
    return kZoomKeys;
}

const ZoomKeyAction* ZoomKeyActionOf(int code)
{
    // A linear scan where the first entry with the code wins; a code not in the table yields
    // nullptr.
    for (const ZoomKey& key : kZoomKeys) {
        if (key.code == code)
            return &key.action;
    }
    return nullptr;
}

} // namespace zoom
