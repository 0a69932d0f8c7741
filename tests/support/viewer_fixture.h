#pragma once

#include "program/program.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class QRadioButton;

// The program as the user starts it, one for each test: the application
// named as the program names it, a fixed locale, and a fresh temporary folder
// that is the current one while the test runs. Destroyed, it ends the
// program, returns to the folder the test began in and removes its own, so
// that no test leaves anything behind for the next one.
class ViewerFixture
{
public:
    enum class Window
    {
        Normal,
        FullScreen
    };

    ViewerFixture();
    ~ViewerFixture();
    ViewerFixture(const ViewerFixture&) = delete;
    ViewerFixture& operator=(const ViewerFixture&) = delete;

    // Whether the folder was made and entered; a test checks it first.
    bool isValid() const { return m_entered; }
    QString folder() const { return m_dir.path(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The program, made in the folder on first use, its windows not loaded.
    Program& program();
    Form1& form1() { return program().form1; }
    preview::Preview& preview() { return program().preview; }
    Module1& state() { return program().module1; }

    // Loads the main window, as the program's start does.
    Form1& load();
    // Loads the main window, chooses the tile count by its option button and
    // waits until the window is normal-size or fills the screen. False when
    // the window does not get there.
    [[nodiscard]] bool start(QRadioButton* Form1::*tiles = &Form1::optEins,
                             Window window = Window::Normal);
    // Unchecks "Full screen" and waits for the window to leave it, which a
    // window manager does in its own time. False when it stays.
    [[nodiscard]] bool leaveFullScreen();

private:
    const QString m_startFolder;
    QTemporaryDir m_dir;
    bool m_entered = false;
    std::unique_ptr<Program> m_program;
};
