#include "actions/form3.h"

#include "app/main_window_link.h"
#include "app/module1.h"
#include "platform/background_work.h"
#include "platform/desktop/clipboard.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/file_caption.h"
#include "platform/files/file_operations.h"
#include "platform/widgets/message_box.h"
#include "platform/pictures/picture_loader.h"
#include "platform/widgets/save_dialog.h"
#include "platform/files/trash.h"
#include "platform/units.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& designText, double left,
                    double top)
{
    auto* control =
        platform::CreateControl<QPushButton>(parent, name, left, top, 1695, 615, designText);
    control->setFont(platform::DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    // Enter clicks the button that has the focus.
    control->setAutoDefault(true);
    return control;
}

} // namespace

Form3::Form3(MainWindowLink& mainWindow, Module1& state)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow), m_state(state)
{
    setObjectName(QStringLiteral("Form3"));
    // Closing this window must never end the program; the main window does that.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(platform::TwipsToPixelsX(5445), platform::TwipsToPixelsY(3810));
    // No title text; an empty title would make X11 show the application's name.
    setWindowTitle(QStringLiteral(" "));

    lblImage = platform::CreateControl<QLabel>(this, "lblImage", 720, 240, 4005, 375);
    lblImage->setFont(platform::DesignFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    lblImage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblImage->setTextFormat(Qt::PlainText); // a file name, never markup
    platform::SetBackground(lblImage, QColor(224, 224, 224));

    cmdLoeschen = button(this, "cmdLoeschen", QString::fromUtf8("Löschen"), 720, 840);
    cmdZwischenablage =
        button(this, "cmdZwischenablage", QStringLiteral("Zwischenablage"), 3000, 840);
    cmdKopieren = button(this, "cmdKopieren", QStringLiteral("Kopieren"), 720, 1740);
    cmdMinimieren = button(this, "cmdMinimieren", QStringLiteral("Minimieren"), 3000, 1740);
    cmdBeenden = button(this, "cmdBeenden", QStringLiteral("Beenden"), 720, 2640);
    cmdAbbrechen = button(this, "cmdAbbrechen", QString::fromUtf8("Zurück"), 2940, 2640);

    // Ordered by the controls' tab positions; the caption takes no focus.
    const QList<QWidget*> order = {cmdAbbrechen,  cmdLoeschen, cmdZwischenablage,
                                   cmdMinimieren, cmdKopieren, cmdBeenden};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    connect(cmdLoeschen, &QPushButton::clicked, this, &Form3::cmdLoeschen_Click);
    connect(cmdZwischenablage, &QPushButton::clicked, this, &Form3::cmdZwischenablage_Click);
    connect(cmdKopieren, &QPushButton::clicked, this, &Form3::cmdKopieren_Click);
    connect(cmdMinimieren, &QPushButton::clicked, this, &Form3::cmdMinimieren_Click);
    connect(cmdBeenden, &QPushButton::clicked, this, &Form3::cmdBeenden_Click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &Form3::cmdAbbrechen_Click);
}

void Form3::Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    centreOverMainWindow();
    platform::ShowFileCaption(lblImage, m_state.ActionFileName);
    cmdLoeschen->setText(QStringLiteral("Delete"));
    cmdZwischenablage->setText(QStringLiteral("Clipboard"));
    cmdBeenden->setText(QStringLiteral("Exit"));
    cmdKopieren->setText(QStringLiteral("Copy"));
    cmdMinimieren->setText(QStringLiteral("Minimize"));
    cmdAbbrechen->setText(QStringLiteral("Back"));
    cmdAbbrechen->setFocus();
    // The main window stays disabled while this one is open. As its transient
    // this window is kept above it, so that a click on the main window cannot
    // bury it there, out of the user's reach.
    create();
    windowHandle()->setTransientParent(m_mainWindow.mainWindow().windowHandle());
    show();
    raise();
    activateWindow();
}

void Form3::centreOverMainWindow()
{
    // Outer rectangles in twips, halved without truncation.
    const QRectF main = platform::GeometryTwips(&m_mainWindow.mainWindow());
    const QRectF own = platform::GeometryTwips(this);
    const double left = main.left() + (main.width() - own.width()) / 2;
    const double top = main.top() + (main.height() - own.height()) / 2;
    move(platform::TwipsToPixelsX(left), platform::TwipsToPixelsY(top));
}

void Form3::closeEvent(QCloseEvent* event)
{
    if (m_copying) {
        event->ignore(); // the window stays until the copy has ended
        return;
    }
    event->accept();
    if (!m_loaded)
        return;
    m_loaded = false;
    hide(); // before the main window is activated, so that it keeps the activation
    Form_Unload();
}

void Form3::Form_Unload()
{
    m_mainWindow.resumeShow();
    QWidget& form1 = m_mainWindow.mainWindow();
    form1.setEnabled(true);
    // Activation makes the main window read its file list afresh.
    form1.raise();
    form1.activateWindow();
}

void Form3::keyPressEvent(QKeyEvent* event)
{
    // Esc goes back, as the back button does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdAbbrechen->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString Form3::pictureFileName() const
{
    return FileNameFromCaption(platform::FileCaption(lblImage));
}

void Form3::cmdLoeschen_Click()
{
    const QString name = pictureFileName();
    const QString shown = platform::ShownFileName(name);
    if (!platform::AskYesNo(shown + QStringLiteral(" delete?"), kProgramTitle)) {
        close();
        return;
    }
    switch (platform::MoveToTrash(name)) {
    case platform::TrashOutcome::Trashed:
        close();
        return;
    case platform::TrashOutcome::NoTrash:
        // Deleting for good takes a second Yes; No keeps the file and the window.
        if (!platform::AskYesNo(
                shown + QStringLiteral(" cannot be moved to the trash. Delete it for good?"),
                kProgramTitle))
            return;
        if (platform::DeleteFile(name)) {
            close();
            return;
        }
        break;
    case platform::TrashOutcome::NotFound:
        break;
    }
    platform::ShowMessage(shown + QStringLiteral(" error"));
}

void Form3::cmdZwischenablage_Click()
{
    InZwischenablage();
}

void Form3::InZwischenablage()
{
    const QString name = pictureFileName();
    const QString shown = platform::ShownFileName(name);
    if (!platform::AskYesNo(shown + QStringLiteral(" copy into clipboard?"), kProgramTitle)) {
        close();
        return;
    }
    setCursor(Qt::WaitCursor);
    // Cleared first, so that a failure leaves no older content behind.
    platform::ClearClipboard();
    // With its own colour profile, so that the program pasting it shows it right.
    const platform::LoadResult loaded = platform::LoadPicture(name, platform::Colours::AsStored);
    if (loaded.ok())
        platform::PutPictureOnClipboard(loaded.picture.image());
    unsetCursor();
    if (loaded.ok())
        close();
    else
        platform::ShowMessage(shown + QStringLiteral(" error"));
}

void Form3::cmdKopieren_Click()
{
    Module1& state = m_state;
    const QString name = pictureFileName();
    const QString target =
        platform::AskSaveFileName(this, state.CopyTargetDir, platform::ShownFileName(name));
    if (target.isEmpty())
        return;
    if (!copyInBackground(name, target)) {
        platform::ShowMessage(QStringLiteral("error"));
        return;
    }
    state.CopyTargetDir = FolderFromPath(target);
}

bool Form3::copyInBackground(const QString& source, const QString& target)
{
    // The window repaints during a long copy but takes no input, and stays
    // open, until the copy has ended.
    m_copying = true;
    setEnabled(false);
    setCursor(Qt::WaitCursor);
    const bool copied = platform::RunInBackground(
        [source, target] { return platform::CopyFileReplacing(source, target); });
    unsetCursor();
    setEnabled(true);
    m_copying = false;
    cmdKopieren->setFocus();
    return copied;
}

void Form3::cmdMinimieren_Click()
{
    close();
    m_mainWindow.pauseShow(); // the slide show stays stopped until the user starts it
    // Minimised on top of its state, so that a maximised window comes back
    // maximised when the user restores it.
    m_mainWindow.mainWindow().showMinimized();
}

void Form3::cmdBeenden_Click()
{
    close();
    m_mainWindow.leavePreview();
}

void Form3::cmdAbbrechen_Click()
{
    close();
}
