#pragma once

// What the main window's settings view asks of the preview that shares its
// window. The composition root attaches the preview to the main window.
class PreviewModes
{
public:
    virtual ~PreviewModes() = default;

    // The window fills the screen, or takes its normal size; both clear the
    // tiles and captions away and set the "Full screen" box to match.
    virtual void Vollbild() = 0;
    virtual void Normalbild() = 0;
    // Esc (character code 27): back to the settings view, the pattern box focused.
    virtual void KeyEsc(int key) = 0;
    // The window is closing: the slide show ends with it.
    virtual void endShow() = 0;
};
