#pragma once

#include <QObject>
#include <QThread>

namespace platform {

class ScreenSaverSession;

// Keeps the desktop's screen saver away while inhibited, through the
// freedesktop org.freedesktop.ScreenSaver service on the session bus. The
// user interface never waits for the desktop: every exchange with the bus is
// made on a thread of the inhibitor's own, and only with a bus that answered
// a first greeting within a second; one that does not is given up for the
// run, so that Qt's connection to it, which would wait for minutes (and
// hold the program's end as long), is never made. Without a bus or a
// service nothing happens.
class ScreenSaverInhibitor : public QObject
{
    Q_OBJECT
public:
    explicit ScreenSaverInhibitor(QObject* parent = nullptr);
    // Releases a hold and waits until the release is sent: a second at the
    // most, and only when a bus that answered stops answering.
    ~ScreenSaverInhibitor() override;

    // Changes take effect once events are processed, so that quick toggles
    // (a timer stopped and started again at once) cost no calls.
    void setInhibited(bool inhibited);

private:
    void apply();

    bool m_wanted = false;
    bool m_applyQueued = false;
    QThread m_thread;
    ScreenSaverSession* m_session; // lives on m_thread, deleted when it ends
};

} // namespace platform
