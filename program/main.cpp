#include "app/start_selection.h"
#include "platform/desktop/run_environment.h"
#include "platform/desktop/session_platform.h"
#include "platform/files/file_name.h"
#include "platform/files/folder_reader.h"
#include "preview/decode_ahead.h"
#include "program/program.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char* argv[])
{
    const platform::RunEnvironment environment;
    if (!platform::ChooseSessionPlatform())
        return 1;
    // The start folder is read on a second core while Qt starts and the
    // windows are made. Its path is taken before Qt has taken its own
    // options out: should one of them stand first, the list reads the
    // folder it shows in its own time.
    const auto folders = std::make_shared<platform::FolderReader>();
    folders->readAhead(
        app::StartFolder(argc > 1 ? platform::FileNameFromBytes(argv[1]) : QString()));
    QApplication application(argc, argv);
    // Message boxes without a title of their own bear the application's name.
    QApplication::setApplicationName(QStringLiteral("Viewer"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/viewer.svg")));
    // The desktop's launcher for these windows, so the dock shows its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VIEWER_DESKTOP_FILE_NAME));

    // One optional path, a picture or a folder to start with, as "Open with"
    // passes it; Qt has taken its own options out, and further paths are
    // ignored. The folder is entered before the main window lists it.
    const QString startFile =
        argc > 1 ? app::EnterStartPath(platform::FileNameFromBytes(argv[1])) : QString();
    int status = 0;
    {
        Program program(folders);
        program.form1.Load();
        app::SelectStartFile(program.form1, startFile);
        status = QApplication::exec();
    }
    // A decoder still busy with a picture nobody waits for is not waited for
    // either, and Qt's plug-ins must not be unloaded under it: the process
    // ends here, its windows closed and the screen saver released.
    if (preview::DecodeAhead::threadsRunning() > 0) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
