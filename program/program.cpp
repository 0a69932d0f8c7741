/*
 * Builds the program's windows and wires them together. The constructor hands the shared folder
 * reader to the main window and connects the start and help buttons. It ties the screen saver
 * inhibitor to the running state of the slide show timer, then lists the current folder last. The
 * private overrides let the preview open and close the zoom window and open the action window.
 */
#include "program/program.h"

#include "platform/desktop/classic_style.h"
#include "platform/timer.h"
#include "preview/slide_show_engine.h"

#include <QPushButton>

// With no reader given, a fresh one is made that has read nothing ahead.
Program::Program() : Program(std::make_shared<platform::FolderReader>()) {}

Program::Program(const std::shared_ptr<platform::FolderReader>& folders)
    : form1(folders), preview(form1, module1), form2(preview), form3(preview, module1),
      form4(preview)
{
    platform::UseClassicStyle();
    form1.attachPreview(preview);
    preview.attachWindows(*this);
    QObject::connect(form1.cmdStart, &QPushButton::clicked, &preview,
                     &preview::Preview::cmdStart_Click);
    // cmdHilfe_Click: the help button opens the help window.
    QObject::connect(form1.cmdHilfe, &QPushButton::clicked, &form4, &Form4::Load);
    // The screen saver is held exactly while the slide show timer runs.
    QObject::connect(&preview.slideShow().timer(), &platform::Timer::runningChanged, &screenSaver,
                     &platform::ScreenSaverInhibitor::setInhibited);
    form1.listCurrentFolder();
}

bool Program::zoomWindowOpen() const
{
    return form2.isLoaded();
}

void Program::closeZoomWindow()
{
    form2.ZurueckZuForm1();
}

void Program::openZoomWindow(const platform::Picture& picture)
{
    form2.Load(picture);
}

void Program::openActionWindow()
{
    form3.Load();
}
