#pragma once

#include <span>

namespace preview {

// What a key does in the preview.
enum class KeyAction
{
    PassToKeyProc,    // the key-down code goes on to KeyProc, which knows it too
    PreviousPicture,  // the list steps back and a picture loads at once
    NextPicture,      // a picture loads at once
    StopTimeControl,  // the stop request
    StartTimeControl, // the start request
    ToggleFullScreen, // full screen or normal window, and the tiles refilled
    ZoomLastPicture,  // the picture loaded last into the zoom window
    Leave,            // back to the settings view
};

// One key of the preview. The window's key-down handler receives key codes,
// KeyProc receives the key press's character codes and the codes the other
// windows and the key-down handler hand it; a code may mean one thing to each
// (36 is Home's key code and the character "$").
struct KeyBinding
{
    enum Receiver
    {
        KeyDown,
        KeyProc,
    };

    Receiver receiver;
    int code;
    const char* name; // as the README's Keys section names the key
    KeyAction action;
};

// The preview's keys: the one table they are dispatched from.
std::span<const KeyBinding> PreviewKeys();

// The action of a code for its receiver, or nullptr when it has none.
const KeyAction* PreviewKeyAction(KeyBinding::Receiver receiver, int code);

} // namespace preview
