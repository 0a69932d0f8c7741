#include "platform/widgets/save_dialog.h"

#include <QFileDialog>

namespace platform {

QString AskSaveFileName(QWidget* parent, const QString& initialFolder, const QString& fileName)
{
    QFileDialog dialog(parent);
    // Qt's own dialog behaves the same on every desktop and can be driven by tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!initialFolder.isEmpty())
        dialog.setDirectory(initialFolder);
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace platform
