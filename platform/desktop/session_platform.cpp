/*
 * Picks the Qt platform plugin from WAYLAND_DISPLAY, DISPLAY and QT_QPA_PLATFORM before Qt starts.
 * The two pure functions decide. ChooseSessionPlatform reads the environment, refuses a Wayland
 * session that has no X server, and otherwise sets the plugin.
 */
#include "platform/desktop/session_platform.h"

#include <QtGlobal>
#include <cstdio>

namespace platform {

QByteArray SessionPlatform(const QByteArray& waylandDisplay, const QByteArray& x11Display,
                           const QByteArray& userPlatform)
{
    // Only a session with both displays set and no platform chosen by the user gets xcb. A user's
    // QT_QPA_PLATFORM is never overridden, and any other session is left to Qt.
    if (!userPlatform.isEmpty() || waylandDisplay.isEmpty() || x11Display.isEmpty())
        return {};
    return QByteArrayLiteral("xcb");
}

bool LacksXServer(const QByteArray& waylandDisplay, const QByteArray& x11Display,
                  const QByteArray& userPlatform)
{
    return userPlatform.isEmpty() && !waylandDisplay.isEmpty() && x11Display.isEmpty();
}

bool ChooseSessionPlatform()
{
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray user = qgetenv("QT_QPA_PLATFORM");
    if (LacksXServer(wayland, x11, user)) {
        // Qt would abort here, suggesting a reinstallation that cannot help.
        std::fputs("viewer: needs an X server, which this Wayland session does not offer: "
                   "install and enable XWayland (Debian package xwayland)\n",
                   stderr);
        return false;
    }
    const QByteArray platform = SessionPlatform(wayland, x11, user);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    return true;
}

} // namespace platform
