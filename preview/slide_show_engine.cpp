#include "preview/slide_show_engine.h"

#include "platform/timer.h"
#include "preview/fitting.h"

#include <QCoreApplication>

namespace preview {

SlideShowEngine::SlideShowEngine(TimeControl timeControl, std::unique_ptr<SlideShowWindow> window,
                                 QObject* parent)
    : QObject(parent), m_timeControl(timeControl), m_window(std::move(window)),
      m_timer(new platform::Timer(this))
{
    m_timer->setObjectName(QStringLiteral("Timer1"));
    connect(m_timer, &platform::Timer::timeout, this, &SlideShowEngine::tick);
}

void SlideShowEngine::launch(int tilesPerSide)
{
    m_gridFilledOnce = false;
    m_nextTile = 0;
    m_leaveRequested = false;
    m_tilesPerSide = tilesPerSide;
    m_tileCount = tilesPerSide * tilesPerSide;
    // The first fill runs to the end whether or not the time control is on.
    setPaused(false);
}

void SlideShowEngine::setCells(QSizeF windowSize)
{
    m_tileHeight = CellLength(windowSize.height(), m_tilesPerSide);
    m_tileWidth = CellLength(windowSize.width(), m_tilesPerSide);
}

void SlideShowEngine::tick()
{
    if (m_tickBusy)
        return;
    m_tickBusy = true;
    // A list whose files all fail would otherwise show one failure box after
    // another for ever; after a whole round of failures the show stops.
    int failuresInARow = 0;
    bool loadNextNow = false;
    m_window->setBusy(true);
    // The picture is on its way while the first events run: after a launch
    // they repaint the whole window.
    if (!m_leaveRequested && m_window->fileCount() > 0)
        m_window->decodeAhead(m_nextTile);
    do {
        QCoreApplication::processEvents();
        // Nothing to show once the list has lost its last file (deleted from
        // the action window, say); there is no name to load.
        if (m_leaveRequested || m_window->fileCount() == 0)
            break;

        if (m_window->showPicture(m_nextTile)) {
            failuresInARow = 0;
            if (++m_nextTile >= m_tileCount) {
                m_nextTile = 0;
                m_gridFilledOnce = true;
            }
            loadNextNow = !m_gridFilledOnce;
        } else if (m_leaveRequested) {
            break; // left while the picture was decoded: it is dropped
        } else {
            ++failuresInARow;
            loadNextNow = true;
        }

        const int count = m_window->fileCount();
        const bool atFirstFile = m_window->moveToNextFile();
        if (failuresInARow > 0 && failuresInARow >= count) {
            requestStop();
            break;
        }
        if (atFirstFile && (m_timeControl.on == 1 || !m_gridFilledOnce) &&
            !m_window->continueAtFirstFile()) {
            requestStop();
            loadNextNow = false;
        }
    } while (loadNextNow && !m_paused);
    m_window->setBusy(false);
    QCoreApplication::processEvents();
    applyTimeControl();
    m_tickBusy = false;
}

void SlideShowEngine::step()
{
    applyTimeControl();
    tick();
}

void SlideShowEngine::refill(QSizeF windowSize)
{
    setCells(windowSize);
    tick();
}

void SlideShowEngine::requestStop()
{
    m_timeControl.saved = m_timeControl.on;
    m_timeControl.on = 0;
    applyTimeControl();
}

void SlideShowEngine::requestStart()
{
    m_timeControl.saved = m_timeControl.on;
    m_timeControl.on = 1;
    applyTimeControl();
}

void SlideShowEngine::applyTimeControl()
{
    const int milliseconds = m_window->intervalMilliseconds();
    if (m_timeControl.on == 1) {
        m_timer->setEnabled(false);
        m_timer->setInterval(milliseconds);
        m_timer->setEnabled(true); // the countdown starts afresh now
        setPaused(false);
    } else {
        m_timer->setInterval(0);
        m_timer->setEnabled(false);
        setPaused(true);
    }
}

void SlideShowEngine::leave()
{
    m_timer->setEnabled(false);
    m_leaveRequested = true;
    m_window->forgetAhead();
    setPaused(false);
}

void SlideShowEngine::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    emit pausedChanged(paused);
}

} // namespace preview
