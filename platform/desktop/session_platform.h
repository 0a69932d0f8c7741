#pragma once

#include <QByteArray>

namespace platform {

// The Qt platform plugin the program asks for, from the session's
// environment variables; empty leaves the choice to Qt. The program places its
// own windows (the zoom window over the main window, the action window centred
// on it, a dragged normal window), which Wayland does not let a client do, so
// on a Wayland session it runs through XWayland, when the session offers one,
// unless the user chose a platform.
QByteArray SessionPlatform(const QByteArray& waylandDisplay, const QByteArray& x11Display,
                           const QByteArray& userPlatform);

// Whether the session offers the program no X server to run on: a Wayland
// session without XWayland, where the user chose no platform of their own.
bool LacksXServer(const QByteArray& waylandDisplay, const QByteArray& x11Display,
                  const QByteArray& userPlatform);

// Applies SessionPlatform to this process's environment; called before the
// application object exists. False, with the reason told on standard error in
// one line, when the session lacks the X server the program needs.
bool ChooseSessionPlatform();

} // namespace platform
