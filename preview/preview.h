#pragma once

#include "app/main_window_link.h"
#include "app/preview_modes.h"
#include "preview/key_bindings.h"

#include <QObject>
#include <array>

class Form1;
struct Module1;
enum class TileContent;
class QLabel;

namespace platform {
class AutoSizeLabel;
class ImageControl;
class Picture;
} // namespace platform

namespace preview {

class SlideShowEngine;

// The windows the preview opens over itself, as the composition root
// connects them.
class PreviewWindows
{
public:
    virtual ~PreviewWindows() = default;

    // Whether the zoom window is open, and closing it.
    virtual bool zoomWindowOpen() const = 0;
    virtual void closeZoomWindow() = 0;
    // Shows the picture alone in the zoom window.
    virtual void openZoomWindow(const platform::Picture& picture) = 0;
    // Opens the action window for the file of ActionFileName.
    virtual void openActionWindow() = 0;
};

// The preview: the main window's second view, in which the tiles of the grid
// show the slide show's pictures with their captions. It owns the 64 tiles and
// their captions for the whole run, the slide-show engine and the window the
// engine shows its pictures through, the view modes, the preview's keys and
// mouse, and the tile snapshot. The settings view reaches it as PreviewModes;
// the zoom, action and help windows as MainWindowLink. The German names are
// explained in docs/glossary.md.
//
// The preview's handlers keep the names the main window's handlers have in
// the program's design (KeyProc, cmdStart_Click, Timer1_Timer, ...); the main
// window's own events reach them through an event filter.
class Preview final : public QObject, public PreviewModes, public MainWindowLink
{
    Q_OBJECT
public:
    static constexpr int kTiles = 64;

    // Made after the main window and destroyed before it: the tiles are the
    // window's children.
    Preview(Form1& form, Module1& state);

    // The windows it opens; set once, before the main window loads.
    void attachWindows(PreviewWindows& windows);

    // Slide show (preview/slide_show.cpp): the entry points into the engine.
    void cmdStart_Click();
    void Timer1_Timer();
    const SlideShowEngine& slideShow() const { return *m_slideShow; }
    SlideShowEngine& slideShow() { return *m_slideShow; }

    // View modes (preview/view_modes.cpp).
    void Elemente(bool show);
    void KeyEsc(int key) override;
    void Vollbild() override;
    void Normalbild() override;
    void HideImages();
    void Hidelbls();
    void endShow() override;

    // Keys and mouse (preview/preview_input.cpp). Key codes, character codes,
    // buttons and shift states as in platform/widgets/; x and y in twips.
    // The keys are dispatched from the table of preview/key_bindings.
    void KeyProc(int key);
    void Form_KeyDown(int keyCode, int shift);
    void Form_KeyPress(int charCode);
    void Form_MouseDown(int button, int shift, double x, double y);
    void Form_MouseMove(int buttons, int shift, double x, double y);
    void ImageObj_MouseDown(int index, int button, int shift, double x, double y);

    // Tile snapshot (preview/tile_snapshot.cpp).
    void KopieSetzen(int index);
    // The tile's picture and what it is (TileState) change together: the
    // zoom window tells by it whether the tile holds the file's own pixels.
    void setTilePicture(int index, const platform::Picture& picture, TileContent content);

    // The other windows (preview/window_openers.cpp).
    void VergroesserungsFormLaden(int index);
    void AbfrageFormLaden(int index);

    // What the zoom, action and help windows ask (preview/preview.cpp).
    void pauseShow() override;
    void resumeShow() override;
    void leavePreview() override;
    QWidget& mainWindow() override;

    // The tiles and their captions, children of the main window; each
    // carries its name as objectName (ImageObj0, lbl0, ...).
    std::array<platform::ImageControl*, kTiles> ImageObj;
    std::array<platform::AutoSizeLabel*, kTiles> lbl;
    QLabel* lblAngehalten;
    QWidget* Picture1; // never shown; marks the rectangle a tile snapshot reads

    // Where the left button went down on the window, in twips; 32-bit, as a
    // maximised 4K window is wider than 32767 twips.
    int MouseDownX = 0;
    int MouseDownY = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createSlideShow();
    void perform(KeyAction action, int code);

    Form1& m_form;
    Module1& m_state;
    SlideShowEngine* m_slideShow = nullptr;
    PreviewWindows* m_windows = nullptr;
    // The left or right button went down on the window itself, not on a
    // control that let the press through to it.
    bool m_pressedOnBackground = false;
};

} // namespace preview
