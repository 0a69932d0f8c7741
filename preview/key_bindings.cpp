/*
 * Maps each pair of receiver and code to a preview action through one constant table. PreviewKeys
 * hands out the whole table, and PreviewKeyAction searches it in order for the entry whose
 * receiver and code both match. Key-down entries for Home and End pass the code on to KeyProc,
 * where the same numbers are bound again as characters.
 */
#include "preview/key_bindings.h"

#include "platform/widgets/key_codes.h"

#include <array>

namespace preview {
namespace {

using enum KeyBinding::Receiver;

// The search stops at the first entry that matches both fields, so a later entry for the same pair
// could never be reached.
constexpr std::array kPreviewKeys = {
    KeyBinding{KeyDown, platform::kKeyPageUp, "Page Up", KeyAction::PreviousPicture},
    KeyBinding{KeyDown, platform::kKeyPageDown, "Page Down", KeyAction::NextPicture},
    KeyBinding{KeyDown, platform::kKeyHome, "Home", KeyAction::PassToKeyProc},
    KeyBinding{KeyDown, platform::kKeyEnd, "End", KeyAction::PassToKeyProc},
    KeyBinding{KeyProc, platform::kCharStop, "S", KeyAction::StopTimeControl},
    KeyBinding{KeyProc, 'S', "S", KeyAction::StopTimeControl},
    KeyBinding{KeyProc, platform::kKeyHome, "$", KeyAction::StopTimeControl},
    KeyBinding{KeyProc, platform::kCharResume, "Q", KeyAction::StartTimeControl},
    KeyBinding{KeyProc, 'Q', "Q", KeyAction::StartTimeControl},
    KeyBinding{KeyProc, platform::kKeyEnd, "#", KeyAction::StartTimeControl},
    KeyBinding{KeyProc, platform::kKeySpace, "Space", KeyAction::ToggleFullScreen},
    KeyBinding{KeyProc, platform::kKeyEnter, "Enter", KeyAction::ZoomLastPicture},
    KeyBinding{KeyProc, platform::kKeyEsc, "Esc", KeyAction::Leave},
};

} // namespace

std::span<const KeyBinding> PreviewKeys()
{
    return kPreviewKeys;
}

const KeyAction* PreviewKeyAction(KeyBinding::Receiver receiver, int code)
{
    for (const KeyBinding& binding : kPreviewKeys) {
        // Both fields must match: 36 from the key-down handler gives PassToKeyProc, and 36 in
        // KeyProc gives StopTimeControl.
        if (binding.receiver == receiver && binding.code == code)
            return &binding.action;
    }
    // Codes that are not bound give nullptr, and both callers then do nothing.
    return nullptr;
}

} // namespace preview
