/*
 * Wraps a precise QTimer so that every change of the enabled flag or the interval goes through
 * restart(), which starts the countdown afresh and reports any change in whether it runs.
 */
#include "platform/timer.h"

namespace platform {

Timer::Timer(QObject* parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timer::timeout);
}

void Timer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    restart();
}

void Timer::setInterval(int milliseconds)
{
    m_interval = milliseconds;
    restart();
}

void Timer::restart()
{
    const bool wasRunning = isRunning();
    m_timer.stop();
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
    // Only a change is reported: setInterval(500) on a running timer restarts it silently.
    if (isRunning() != wasRunning)
        emit runningChanged(isRunning());
}

} // namespace platform
