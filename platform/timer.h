#pragma once

#include <QObject>
#include <QTimer>

namespace platform {

// A timer with an enabled flag and an interval in milliseconds, fired on the
// user-interface thread. It runs only while enabled with an interval above 0;
// enabling it or changing its interval starts the countdown afresh.
class Timer : public QObject
{
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int interval() const { return m_interval; }
    void setInterval(int milliseconds);
    // Enabled with an interval above 0.
    bool isRunning() const { return m_timer.isActive(); }

signals:
    void timeout();
    void runningChanged(bool running);

private:
    void restart();

    QTimer m_timer;
    bool m_enabled = false;
    int m_interval = 0;
};

} // namespace platform
