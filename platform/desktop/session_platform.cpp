#include "platform/desktop/session_platform.h"

#include <QtGlobal>

namespace platform {

QByteArray SessionPlatform(const QByteArray& waylandDisplay, const QByteArray& x11Display,
                           const QByteArray& userPlatform)
{
    if (!userPlatform.isEmpty() || waylandDisplay.isEmpty() || x11Display.isEmpty())
        return {};
    return QByteArrayLiteral("xcb");
}

void ChooseSessionPlatform()
{
    const QByteArray platform =
        SessionPlatform(qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"), qgetenv("QT_QPA_PLATFORM"));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

} // namespace platform
