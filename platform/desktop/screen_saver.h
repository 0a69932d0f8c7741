#pragma once

#include <QObject>

class QDBusPendingCallWatcher;

namespace platform {

// Keeps the desktop's screen saver away while inhibited, through the
// freedesktop org.freedesktop.ScreenSaver service on the session bus. The calls
// never wait for the desktop, except at the end, when the object is destroyed
// while inhibited (a second a call at the most); without a bus or a service nothing
// happens.
class ScreenSaverInhibitor : public QObject
{
    Q_OBJECT
public:
    explicit ScreenSaverInhibitor(QObject* parent = nullptr);
    ~ScreenSaverInhibitor() override;

    // Changes take effect once events are processed, so that quick toggles
    // (a timer stopped and started again at once) cost no calls.
    void setInhibited(bool inhibited);

private:
    void apply();
    void inhibit();
    void release();
    void takeReply();

    bool m_wanted = false;
    bool m_applyQueued = false;
    QDBusPendingCallWatcher* m_pending = nullptr; // an Inhibit call waiting for its cookie
    bool m_held = false;                          // m_cookie names an inhibition of ours
    uint m_cookie = 0;
};

} // namespace platform
