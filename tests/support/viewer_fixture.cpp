#include "viewer_fixture.h"

#include "preview/decode_ahead.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLocale>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <clocale>

namespace {

// What the program's start sets, and a locale that does not depend on
// the shell the test runs from.
void PrepareApplication()
{
    QApplication::setApplicationName(QStringLiteral("Viewer"));
    std::setlocale(LC_ALL, "C.UTF-8");
    QLocale::setDefault(QLocale::c());
}

} // namespace

ViewerFixture::ViewerFixture() : m_startFolder(QDir::currentPath())
{
    PrepareApplication();
    // Picture names are bare and resolve against the current folder.
    m_entered = m_dir.isValid() && QDir::setCurrent(m_dir.path());
}

ViewerFixture::~ViewerFixture()
{
    m_program.reset(); // its closing may still read the folder
    QDir::setCurrent(m_startFolder);
    // Decoders left at work by the program finish before the next test, or
    // the end of the test program pulls Qt's plug-ins away under them.
    preview::DecodeAhead::waitForThreadsToEnd();
}

Program& ViewerFixture::program()
{
    if (!m_program)
        m_program = std::make_unique<Program>();
    return *m_program;
}

Form1& ViewerFixture::load()
{
    Form1& form = form1();
    form.Load();
    return form;
}

bool ViewerFixture::start(QRadioButton* Form1::*tiles, Window window)
{
    Form1& form = load();
    (form.*tiles)->setChecked(true);
    if (window == Window::Normal)
        return leaveFullScreen();
    return QTest::qWaitFor([&form] { return form.size() == form.screen()->size(); });
}

bool ViewerFixture::leaveFullScreen()
{
    Form1& form = form1();
    form.chkVollbild->setChecked(false);
    // A normal window may be larger than a small screen: what tells it from
    // a full-screen one is that it no longer covers the screen's work area.
    return QTest::qWaitFor(
        [&form] { return form.frameGeometry() != form.screen()->availableGeometry(); });
}
