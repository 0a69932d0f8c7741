#pragma once

class QKeyEvent;

// The program's handlers speak in numeric key codes (33 Page Up, 34 Page Down,
// 35 End, 36 Home, 37-40 arrows, 107 keypad +, 109 keypad -, ...) and in
// character codes (13 Enter, 27 Esc, 32 Space, 115 "s", ...). A key press
// yields its key code first, then its character, when it has one.
namespace platform {

// Codes the preview and its windows react to.
constexpr int kKeyEnter = 13;
constexpr int kKeyEsc = 27;
constexpr int kKeySpace = 32;
constexpr int kKeyPageUp = 33;
constexpr int kKeyPageDown = 34;
constexpr int kKeyEnd = 35;
constexpr int kKeyHome = 36;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyPadPlus = 107;
constexpr int kKeyPadMinus = 109;
constexpr int kCharStop = 's';   // the stop request of the time control
constexpr int kCharResume = 'q'; // the start request of the time control

// The key code of a pressed key, or 0 for a key the program has no code for.
// Modifiers other than the keypad flag do not change the code.
int KeyCodeOf(const QKeyEvent& event);

// The character a key press types (1 to 255, Latin-1), or 0 for none.
// Ctrl with a letter types the control character (Ctrl+S is 19).
int CharCodeOf(const QKeyEvent& event);

} // namespace platform
