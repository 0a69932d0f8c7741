#pragma once

#include <QObject>
#include <QScopedValueRollback>
#include <QSizeF>
#include <memory>

namespace platform {
class Timer;
} // namespace platform

namespace preview {

// What the engine asks of the window that shows its pictures. The window
// does the work of one picture; the engine decides which tile gets it, when
// the next one follows and when the show stops.
class SlideShowWindow
{
public:
    virtual ~SlideShowWindow() = default;

    // Files in the list the pictures are taken from.
    virtual int fileCount() const = 0;
    // Starts decoding the picture the list designates for the tile, and the
    // ones after it, so that they are on their way while events run before
    // showPicture() asks for them.
    virtual void decodeAhead(int tile) = 0;
    // Loads the file the list designates into the tile, fitted, centred and
    // captioned, and lets pending events run while it is decoded and once it
    // shows. False, once the user has been told, when the file cannot be
    // shown; the tile is then left hidden with what it held. False too,
    // without a word and with nothing changed, when leave() came while the
    // picture was decoded.
    virtual bool showPicture(int tile) = 0;
    // Moves the list's selection to the next file, the first after the last.
    // True when it is now at the first file.
    virtual bool moveToNextFile() = 0;
    // Asked when the list starts over during a fill or a timed show: false
    // when the user wants the show to stop there.
    virtual bool continueAtFirstFile() = 0;
    // The interval the time control waits between pictures.
    virtual int intervalMilliseconds() = 0;
    // The busy pointer over the window while a tick works.
    virtual void setBusy(bool busy) = 0;
    // The show went back to the settings view: what it was about to show no
    // longer applies.
    virtual void forgetAhead() = 0;
};

// The time control's state, kept by its owner (the viewing state the windows
// share): `on` is 1 while pictures advance by themselves, 0 otherwise;
// `saved` is what `on` was before the latest stop or start request.
struct TimeControl
{
    int& on;
    int& saved;
};

// The slide show: a grid of tiles filled with the pictures of a file list,
// picture after picture until the grid is full, then one picture per tick of
// its timer while the time control runs. Lengths are in twips.
//
// Re-entrancy. A tick lets pending events run before each picture, while
// the picture is decoded, once it shows and at its end, and inside every
// message box it asks; handlers then run in the middle of the tick:
// - A second tick (the timer, a page key) returns at once while one runs.
// - The stop request ends a fill after the current picture; the start
//   request lets it go on.
// - leave() makes the running tick end: a picture still being decoded is
//   dropped, the next tile and the list's place staying as they were; one
//   that shows already is finished. Later ticks do nothing until the next
//   launch.
// - New cells (the full-screen toggle) apply to the rest of a running fill,
//   and to a picture still being decoded, which is decoded again for them.
// - A window-state change waits for the window manager and lets events run
//   too; holdTicks() keeps ticks out for that time, as the cells they would
//   use are about to change.
class SlideShowEngine : public QObject
{
    Q_OBJECT
public:
    SlideShowEngine(TimeControl timeControl, std::unique_ptr<SlideShowWindow> window,
                    QObject* parent = nullptr);

    // A fresh grid of tilesPerSide x tilesPerSide tiles, filled from tile 0.
    void launch(int tilesPerSide);
    // The cells for a window of this size.
    void setCells(QSizeF windowSize);
    // Loads the next picture, or the rest of the grid while it was never full.
    void tick();
    // The next step of a paused or running show, at once: the time control
    // starts its interval afresh and a tick runs.
    void step();
    // The full-screen toggle's part: the tiles have new cells for the rest of
    // the fill, or for the next picture.
    void refill(QSizeF windowSize);
    // The stop and start requests of the time control: the previous state is
    // kept in SavedTimeControl.
    void requestStop();
    void requestStart();
    // ApplyTimeControl: arms or stops the timer (Timer1) as the time control
    // and the interval box say.
    void applyTimeControl();
    // Back to the settings view: the timer stops and ticks do nothing.
    void leave();

    // Keeps ticks out while it lives.
    [[nodiscard]] QScopedValueRollback<bool> holdTicks()
    {
        return QScopedValueRollback<bool>(m_tickBusy, true);
    }

    int tilesPerSide() const { return m_tilesPerSide; }
    int tileCount() const { return m_tileCount; }
    int tileWidth() const { return m_tileWidth; }
    int tileHeight() const { return m_tileHeight; }
    // The tile the next picture goes into.
    int nextTile() const { return m_nextTile; }
    bool tickBusy() const { return m_tickBusy; }
    const platform::Timer& timer() const { return *m_timer; }

signals:
    // Stopped: a fill ends after its current picture, and no timer runs. A
    // launch and leaving clear it; the window shows it as its "Stop" label.
    void pausedChanged(bool paused);

private:
    void setPaused(bool paused);

    const TimeControl m_timeControl;
    const std::unique_ptr<SlideShowWindow> m_window;
    platform::Timer* m_timer;
    int m_tilesPerSide = 0;
    int m_tileCount = 0;
    int m_tileWidth = 0;
    int m_tileHeight = 0;
    int m_nextTile = 0;
    bool m_gridFilledOnce = false;
    bool m_tickBusy = false;
    bool m_leaveRequested = false;
    bool m_paused = false;
};

} // namespace preview
