#include "platform/desktop/run_environment.h"

#include <QSettings>
#include <csignal>

namespace platform {

RunEnvironment::RunEnvironment()
{
    std::signal(SIGXFSZ, SIG_IGN);
    // Below a file no folder can be made: should no temporary folder be
    // available, the settings are not written at all.
    const QString folder = m_settings.isValid() ? m_settings.path() : QStringLiteral("/dev/null");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, folder);
        QSettings::setPath(format, QSettings::SystemScope, folder);
    }
}

} // namespace platform
