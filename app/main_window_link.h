#pragma once

class QWidget;

// All that the zoom, action and help windows know of the main window and its
// slide show. The composition root hands each of them the same link; the
// windows never reach the main window, or each other, any other way.
class MainWindowLink
{
public:
    virtual ~MainWindowLink() = default;

    // The time control's stop request, made when a window opens over the show.
    virtual void pauseShow() = 0;
    // The start request when a window closes, made only when the stop before
    // it found the time control on.
    virtual void resumeShow() = 0;
    // Back from the preview to the settings view, as Esc does.
    virtual void leavePreview() = 0;
    // The main window, which the other windows place themselves against.
    virtual QWidget& mainWindow() = 0;
};
