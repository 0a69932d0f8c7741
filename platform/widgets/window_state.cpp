#include "platform/widgets/window_state.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>

namespace platform {

void SetWindowState(QWidget* window, Qt::WindowState state)
{
    if (window->windowState() == state)
        return;
    window->setWindowState(state);
    if (!window->isVisible() || state == Qt::WindowMinimized)
        return;
    // A window manager answers asynchronously; give it a moment to resize the window.
    const QSize before = window->size();
    QDeadlineTimer deadline(500);
    while (window->size() == before && !deadline.hasExpired())
        QCoreApplication::processEvents(
            QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents, 20);
}

} // namespace platform
