#include "platform/widgets/key_codes.h"

#include <QKeyEvent>

namespace platform {

namespace {

struct KeyRow
{
    int qtKey;
    bool keypad; // the row applies only to keys of the numeric keypad
    int code;
};

// Keys whose code is not their letter or digit. A keypad row comes before
// the main-keyboard row of the same Qt key.
constexpr KeyRow kKeyTable[] = {
    {Qt::Key_Backspace, false, 8},  {Qt::Key_Tab, false, 9},      {Qt::Key_Backtab, false, 9},
    {Qt::Key_Return, false, 13},    {Qt::Key_Enter, false, 13},   {Qt::Key_Shift, false, 16},
    {Qt::Key_Control, false, 17},   {Qt::Key_Alt, false, 18},     {Qt::Key_Pause, false, 19},
    {Qt::Key_CapsLock, false, 20},  {Qt::Key_Escape, false, 27},  {Qt::Key_Space, false, 32},
    {Qt::Key_PageUp, false, 33},    {Qt::Key_PageDown, false, 34}, {Qt::Key_End, false, 35},
    {Qt::Key_Home, false, 36},      {Qt::Key_Left, false, 37},    {Qt::Key_Up, false, 38},
    {Qt::Key_Right, false, 39},     {Qt::Key_Down, false, 40},    {Qt::Key_Insert, false, 45},
    {Qt::Key_Delete, false, 46},    {Qt::Key_Asterisk, true, 106}, {Qt::Key_Plus, true, 107},
    {Qt::Key_Minus, true, 109},     {Qt::Key_Period, true, 110},  {Qt::Key_Comma, true, 110},
    {Qt::Key_Slash, true, 111},     {Qt::Key_Plus, false, 187},   {Qt::Key_Equal, false, 187},
    {Qt::Key_Comma, false, 188},    {Qt::Key_Minus, false, 189},  {Qt::Key_Period, false, 190},
};

} // namespace

int KeyCodeOf(const QKeyEvent& event)
{
    const int key = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9)
        return 96 + (key - Qt::Key_0);
    for (const KeyRow& row : kKeyTable) {
        if (row.qtKey == key && (!row.keypad || keypad))
            return row.code;
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key; // Qt's codes for letters and digits are their upper-case ASCII codes
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16)
        return 112 + (key - Qt::Key_F1);
    return 0;
}

int CharCodeOf(const QKeyEvent& event)
{
    // Ctrl+letter types a control character, whatever text the platform
    // attaches: some give none, some the plain letter. Ctrl+Alt stands for
    // AltGr on some keyboards, so its text is taken as it comes.
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier) &&
        key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    const QString text = event.text();
    if (text.size() == 1 && text.at(0).unicode() >= 1 && text.at(0).unicode() <= 255)
        return text.at(0).unicode();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    default:
        return 0;
    }
}

} // namespace platform
