/*
 * Shows modal plain-text boxes, each parented to the active modal dialog or else the active
 * window, and titled by default with the application's name.
 */
#include "platform/widgets/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

QString ApplicationTitle() { return QCoreApplication::applicationName(); }

static QWidget* dialogParent()
{
    QWidget* parent = QApplication::activeModalWidget();
    // With neither window active the box has no parent; application modality still blocks input to
    // every window.
    return parent ? parent : QApplication::activeWindow();
}

void ShowMessage(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, dialogParent());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

bool AskYesNo(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    dialogParent());
    box.setTextFormat(Qt::PlainText);
    // No stays the default, so pressing Enter alone never answers Yes.
    box.setDefaultButton(QMessageBox::No);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Yes;
}

} // namespace platform
