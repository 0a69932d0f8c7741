#include "platform/desktop/run_environment.h"
#include "platform/desktop/session_platform.h"
#include "program/program.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    const platform::RunEnvironment environment;
    platform::ChooseSessionPlatform();
    QApplication application(argc, argv);
    // Message boxes without a title of their own bear the application's name.
    QApplication::setApplicationName(QStringLiteral("Viewer"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/viewer.svg")));
    // The desktop's launcher for these windows, so the dock shows its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VIEWER_DESKTOP_FILE_NAME));

    Program program;
    program.form1.Load();
    return QApplication::exec();
}
