#pragma once

#include <QTemporaryDir>

namespace platform {

// What the program arranges for its run, before the application object
// exists. Qt's own dialogs keep their state (the file dialog's last folder
// and history) through QSettings; here that goes to a folder removed when the
// run ends, so no run starts where the one before left off and nothing is
// written to the user's configuration. And a write past a file-size limit
// fails with an error the program reports, instead of ending the program
// through SIGXFSZ.
class RunEnvironment
{
public:
    RunEnvironment();

private:
    QTemporaryDir m_settings;
};

} // namespace platform
