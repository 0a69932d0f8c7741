#pragma once

#include "actions/form3.h"
#include "app/form1.h"
#include "app/module1.h"
#include "help/form4.h"
#include "platform/desktop/screen_saver.h"
#include "platform/files/folder_reader.h"
#include "preview/preview.h"
#include "zoom/form2.h"

// The program's one instance of each window and of the shared viewing
// state, wired together here and nowhere else.
class Program : private preview::PreviewWindows
{
public:
    Program();
    // folders reads the main window's folders; the start may have begun
    // reading the first one (FolderReader::readAhead).
    explicit Program(const std::shared_ptr<platform::FolderReader>& folders);

    Module1 module1;
    Form1 form1;
    // The main window's second view; the other windows reach the main window
    // through it.
    preview::Preview preview;
    Form2 form2;
    Form3 form3;
    Form4 form4;
    // Held while the time control runs, so a timed show is not blanked out;
    // released when the program ends.
    platform::ScreenSaverInhibitor screenSaver;

private:
    bool zoomWindowOpen() const override;
    void closeZoomWindow() override;
    void openZoomWindow(const platform::Picture& picture) override;
    void openActionWindow() override;
};
