#pragma once

#include <QString>

class QWidget;

namespace platform {

// The save-file dialog: opens in initialFolder (the dialog's own default
// folder when that is empty) with fileName filled in, shows all files and
// asks before a chosen file that exists is replaced. The chosen path, or the
// empty text when the user cancelled. The current folder stays as it is.
QString AskSaveFileName(QWidget* parent, const QString& initialFolder, const QString& fileName);

} // namespace platform
