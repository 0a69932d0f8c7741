/*
 * Checks the zoom window, Form2, which is opened from a tile of the main window's preview. Each
 * test starts with a new viewer fixture with the slide show launched. It fills a tile with a
 * picture and a caption, opens the zoom window for that tile, and drives keys and the mouse. It
 * then compares the shown picture, its place and size in twips, and the slide show's time control
 * and timer. Each `_data` slot supplies the rows for the slot of the same name without the suffix.
 */
#include "modal_answerer.h"
#include "platform/widgets/auto_size_label.h"
#include "platform/widgets/image_control.h"
#include "platform/pictures/picture.h"
#include "platform/timer.h"
#include "platform/units.h"
#include "preview/slide_show_engine.h"
#include "program/program.h"
#include "test_files.h"
#include "test_pictures.h"
#include "viewer_fixture.h"
#include "zoom/drag_cursor.h"
#include "zoom/zoom_geometry.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

// Pixels read from a file written to disk get kFileColour, and tile pictures get kTileColour, so
// one pixel's colour tells which source the zoom window shows.
const QColor kFileColour(200, 0, 0);
const QColor kTileColour(0, 0, 200);

// Builds a picture of one colour; ownSize lets a tile hold fewer pixels than its own size, as in
// the 30 x 20 row with its own size of 60 x 40.
platform::Picture filledPicture(QSize size, QColor colour, QSize ownSize = QSize())
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return platform::Picture(image, ownSize);
}

// The picture's centre in twips.
QPointF centreOf(const platform::ImageControl* image)
{
    return {image->leftTwips() + image->widthTwips() / 2,
            image->topTwips() + image->heightTwips() / 2};
}

} // namespace

// QTest runs the private slots in the order they are declared, calling init before each one and
// cleanup after it.
class TestZoomWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showsTheTilesPictureOrReadsItsFile_data();
    void showsTheTilesPictureOrReadsItsFile();
    void captionWithoutNameOpensNothing_data();
    void captionWithoutNameOpensNothing();
    void unreadableFileIsReportedAndOpensNothing_data();
    void unreadableFileIsReportedAndOpensNothing();
    void openingAgainWhileOpenKeepsOnePause();
    void timeControlAfterClosing_data();
    void timeControlAfterClosing();
    void closesOnEnterEscAndLeftClick_data();
    void closesOnEnterEscAndLeftClick();
    void sizeStepsKeepCentreAndProportions();
    void laterActivationCentresAtTheCurrentSize();
    void onlyKeypadPlusAndMinusZoom_data();
    void onlyKeypadPlusAndMinusZoom();
    void zoomStopsAtBounds();
    void arrowsMoveAgainstTheirDirection_data();
    void arrowsMoveAgainstTheirDirection();
    void rightDragMovesThePictureWithItsPointer();
    void dragPointerImage();
    void farZoomShowsTheRightPart_data();
    void farZoomShowsTheRightPart();

private:
    // Shortcuts into the fixture; the zoom window is reached through the program, and image() is
    // the control that holds the zoomed picture.
    Program& program() { return m_viewer->program(); }
    Form1& form1() { return m_viewer->form1(); }
    preview::Preview& preview() { return m_viewer->preview(); }
    Form2& form2() { return program().form2; }
    platform::ImageControl* image() { return form2().Image1; }
    // The default 60 x 40 is the size the file-reading rows expect to be shown.
    QString writeFile(const QString& name, QSize size = QSize(60, 40));
    // The caption's part after "] " names the file to read, as the caption rows show; state is
    // cast to TileContent.
    void fillTile(int index, const platform::Picture& picture, const QString& caption, int state);
    // The image stays hidden until the window's activation has centred it, so waiting for it to be
    // visible waits for that activation too; this returns false if either wait times out.
    bool openZoom(int index);
    // The key goes straight to the main window with its text, so the preview sees the typed
    // character without needing keyboard focus.
    void typeToMainWindow(Qt::Key key, const QString& text);

    // Made again in init for each row, so no row sees windows or state left by another.
    std::unique_ptr<ViewerFixture> m_viewer;
};

void TestZoomWindow::init()
{
    m_viewer = std::make_unique<ViewerFixture>();
    QVERIFY(m_viewer->isValid());
    m_viewer->load();
    preview().Elemente(false);
    preview().slideShow().launch(1);
    // Later key events and window comparisons rely on the main window being in front.
    QVERIFY(QTest::qWaitForWindowActive(&form1()));
}

void TestZoomWindow::cleanup()
{
    // Dropping the fixture here ends this row's windows before the next init builds new ones.
    m_viewer.reset();
}

QString TestZoomWindow::writeFile(const QString& name, QSize size)
{
    return testpictures::Write(m_viewer->path(name), size, kFileColour);
}

void TestZoomWindow::fillTile(int index, const platform::Picture& picture, const QString& caption,
                              int state)
{
    // The state decides whether the zoom window may reuse this picture or must read the file named
    // in the caption.
    preview().setTilePicture(index, picture, static_cast<TileContent>(state));
    preview().ImageObj[index]->show();
    preview().lbl[index]->setText(caption);
}

bool TestZoomWindow::openZoom(int index)
{
    // Asks the preview to open tile index in the zoom window.
    preview().VergroesserungsFormLaden(index);
    return QTest::qWaitForWindowActive(&form2()) &&
           QTest::qWaitFor([this] { return image()->isVisible(); });
}

void TestZoomWindow::typeToMainWindow(Qt::Key key, const QString& text)
{
    // QApplication::sendEvent delivers the event synchronously, so its effect is done when this
    // returns.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&form1(), &press);
}

void TestZoomWindow::showsTheTilesPictureOrReadsItsFile_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QSize>("tilePixels"); // the tile's picture holds 60 x 40 at its own size
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<bool>("shared");

    // The picture is shared only for state 1 when the tile holds all 60 x 40 pixels; every other
    // row expects the file's 60 x 40 kFileColour pixels.
    QTest::newRow("loaded picture: shared") << 1 << QSize(60, 40) << true << true;
    QTest::newRow("loaded, normal window") << 1 << QSize(60, 40) << false << true;
    // Here the tile holds 30 x 20 pixels for an own size of 60 x 40, so the file is read again.
    QTest::newRow("loaded but decoded smaller: read again") << 1 << QSize(30, 20) << true << false;
    QTest::newRow("snapshot: read again") << 2 << QSize(60, 40) << true << false;
    QTest::newRow("snapshot, normal window") << 2 << QSize(60, 40) << false << false;
    QTest::newRow("never filled, named: read again") << 0 << QSize(60, 40) << true << false;
}

void TestZoomWindow::showsTheTilesPictureOrReadsItsFile()
{
    QFETCH(int, state);
    QFETCH(QSize, tilePixels);
    QFETCH(bool, maximised);
    QFETCH(bool, shared);

    // The space in the name checks that the whole text after "] " is taken as the file name.
    writeFile(QStringLiteral("a b.png"));
    const platform::Picture tilePicture = filledPicture(tilePixels, kTileColour, QSize(60, 40));
    fillTile(0, tilePicture, QStringLiteral("[3] a b.png"), state);
    // Rows with maximised false restore the main window first; form2 must copy its state either
    // way.
    if (!maximised)
        preview().Normalbild();
    // Starts the show, so the test can see that opening the zoom window pauses it.
    preview().KeyProc('q');

    QVERIFY(openZoom(0));
    const platform::Picture& shown = image()->picture();
    if (shared) {
        // Equal cache keys mean the shown image shares the tile's image data.
        QCOMPARE(shown.image().cacheKey(), tilePicture.image().cacheKey());
    } else {
        QCOMPARE(shown.image().size(), QSize(60, 40));
        QCOMPARE(shown.image().pixelColor(0, 0), kFileColour);
    }
    // Laid over the main window, picture centred at its own size.
    QCOMPARE(form2().windowState(), form1().windowState());
    QCOMPARE(form2().frameGeometry(), form1().frameGeometry());
    // The image's position is relative to form2, so its centre must be half of form2's width and
    // height.
    const QRectF outer = platform::GeometryTwips(&form2());
    QCOMPARE(image()->widthTwips(), platform::PixelsToTwipsX(60));
    QCOMPARE(image()->heightTwips(), platform::PixelsToTwipsY(40));
    QCOMPARE(centreOf(image()), QPointF(outer.width() / 2, outer.height() / 2));
    QCOMPARE(form2().palette().color(QPalette::Window), QColor(128, 128, 128));
    // The slide show pauses while the window is open.
    QCOMPARE(program().module1.TimeControlOn, 0);
    QVERIFY(!preview().slideShow().timer().isEnabled());
}

void TestZoomWindow::captionWithoutNameOpensNothing_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("empty") << QString();
    QTest::newRow("no \"] \"") << QStringLiteral("a.png");
}

void TestZoomWindow::captionWithoutNameOpensNothing()
{
    QFETCH(QString, caption);
    writeFile(QStringLiteral("a.png"));
    fillTile(0, filledPicture(QSize(60, 40), kTileColour), caption, 2);
    preview().KeyProc('q'); // running, and the latest request found it stopped

    // With no file name the window never opens, so nothing is paused: time control stays on and
    // nothing is saved.
    preview().VergroesserungsFormLaden(0);
    QVERIFY(!form2().isVisible());
    QCOMPARE(program().module1.TimeControlOn, 1);
    QCOMPARE(program().module1.SavedTimeControl, 0);
    QVERIFY(preview().slideShow().timer().isEnabled());
}

void TestZoomWindow::unreadableFileIsReportedAndOpensNothing_data()
{
    QTest::addColumn<QString>("fileContent"); // empty: no file at all
    QTest::addColumn<bool>("running");
    QTest::newRow("file gone, running") << QString() << true;
    QTest::newRow("not a picture, stopped") << QStringLiteral("no pixels here") << false;
}

void TestZoomWindow::unreadableFileIsReportedAndOpensNothing()
{
    QFETCH(QString, fileContent);
    QFETCH(bool, running);
    // An empty fileContent leaves no file at all; otherwise text that is not a picture is written
    // under that name.
    if (!fileContent.isEmpty())
        testfiles::WriteFile(m_viewer->path(QStringLiteral("gone.png")), fileContent.toLatin1());
    fillTile(0, filledPicture(QSize(60, 40), kTileColour), QStringLiteral("[1] gone.png"), 2);
    preview().KeyProc(running ? 'q' : 's');

    // The answer is set up first because the message box is modal and blocks inside
    // VergroesserungsFormLaden.
    ModalAnswerer answerer;
    answerer.answerMessage(QMessageBox::Ok);
    preview().VergroesserungsFormLaden(0);
    // Zero pending answers and one seen message show that exactly one box came up and was
    // answered.
    QCOMPARE(answerer.pending(), 0);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().text, QStringLiteral("gone.png error"));
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Viewer"));
    QVERIFY(!form2().isVisible());
    QVERIFY(!form2().isLoaded());
    // The show returns to the state it had before the open was attempted.
    QCOMPARE(program().module1.TimeControlOn, running ? 1 : 0);
    QCOMPARE(preview().slideShow().timer().isEnabled(), running);
}

void TestZoomWindow::openingAgainWhileOpenKeepsOnePause()
{
    // The second tile has a different size, so the test can tell which picture replaced the other.
    fillTile(0, filledPicture(QSize(60, 40), kTileColour), QStringLiteral("[1] a.png"), 1);
    fillTile(1, filledPicture(QSize(80, 20), kTileColour), QStringLiteral("[2] b.png"), 1);
    preview().KeyProc('q');
    QVERIFY(openZoom(0));

    // The main window brought to the front asks for another tile.
    QVERIFY(openZoom(1));
    // Opening while already open replaces the picture and restarts it at the new picture's own
    // size.
    QCOMPARE(image()->picture().image().size(), QSize(80, 20));
    QCOMPARE(image()->widthTwips(), platform::PixelsToTwipsX(80));
    QTest::keyClick(&form2(), Qt::Key_Escape);
    // A single Esc brings the show back to running, so the second opening did not save the already
    // paused state over the running one.
    QCOMPARE(program().module1.TimeControlOn, 1);
    QVERIFY(preview().slideShow().timer().isEnabled());
}

void TestZoomWindow::timeControlAfterClosing_data()
{
    QTest::addColumn<QString>("before"); // typed in the preview before Enter
    QTest::addColumn<bool>("runsAfter");
    QTest::newRow("stopped stays stopped") << QStringLiteral("s") << false;
    QTest::newRow("running runs again") << QStringLiteral("q") << true;
    // The last letter typed decides whether the show runs after closing.
    QTest::newRow("started, then stopped") << QStringLiteral("qs") << false;
    QTest::newRow("stopped, then started") << QStringLiteral("sq") << true;
}

void TestZoomWindow::timeControlAfterClosing()
{
    QFETCH(QString, before);
    QFETCH(bool, runsAfter);
    fillTile(0, filledPicture(QSize(60, 40), kTileColour), QStringLiteral("[1] a.png"), 1);
    // Each letter is sent with its matching key code.
    for (QChar typed : before)
        typeToMainWindow(typed == QLatin1Char('s') ? Qt::Key_S : Qt::Key_Q, typed);

    typeToMainWindow(Qt::Key_Return, QStringLiteral("\r")); // the tile filled last
    QVERIFY(QTest::qWaitForWindowActive(&form2()));
    // While the window is open the show is paused, whatever was typed before.
    QCOMPARE(program().module1.TimeControlOn, 0);
    QTest::keyClick(&form2(), Qt::Key_Escape);
    QVERIFY(!form2().isVisible());

    QCOMPARE(program().module1.TimeControlOn, runsAfter ? 1 : 0);
    QCOMPARE(preview().slideShow().timer().isEnabled(), runsAfter);
    // lblAngehalten is visible exactly when the show does not run again.
    QCOMPARE(preview().lblAngehalten->isVisible(), !runsAfter);
    QTRY_VERIFY(form1().isActiveWindow()); // the preview takes the keys again
}

// Separates a press from a full click, because a left press closes on the background, while on the
// picture only the left release does.
enum class Gesture
{
    Key,
    LeftPressOnBackground,
    RightPressOnBackground,
    LeftPressOnPicture,
    LeftClickOnPicture,
    RightClickOnPicture
};

void TestZoomWindow::closesOnEnterEscAndLeftClick_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("closes");

    // Empty modifiers, for rows that press plain keys.
    const Qt::KeyboardModifiers none;
    QTest::newRow("Enter") << Gesture::Key << int(Qt::Key_Return) << none << true;
    // The keypad Enter carries KeypadModifier, as it does when typed on a real keyboard.
    QTest::newRow("keypad Enter") << Gesture::Key << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    QTest::newRow("Esc") << Gesture::Key << int(Qt::Key_Escape) << none << true;
    QTest::newRow("Space") << Gesture::Key << int(Qt::Key_Space) << none << false;
    QTest::newRow("left press beside the picture")
        << Gesture::LeftPressOnBackground << 0 << none << true;
    QTest::newRow("right press beside the picture")
        << Gesture::RightPressOnBackground << 0 << none << false;
    QTest::newRow("left press on the picture") << Gesture::LeftPressOnPicture << 0 << none << false;
    QTest::newRow("left click on the picture") << Gesture::LeftClickOnPicture << 0 << none << true;
    QTest::newRow("right click on the picture")
        << Gesture::RightClickOnPicture << 0 << none << false;
}

void TestZoomWindow::closesOnEnterEscAndLeftClick()
{
    QFETCH(Gesture, gesture);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, closes);
    fillTile(0, filledPicture(QSize(60, 40), kTileColour), QStringLiteral("[1] a.png"), 1);
    QVERIFY(openZoom(0));

    // onPicture is in image coordinates, at the centre of the 60 x 40 picture; beside is in form2
    // coordinates.
    const QPoint onPicture(30, 20);
    const QPoint beside(2, 2);
    // This keeps the background rows from landing on the picture.
    QVERIFY(!image()->geometry().contains(beside));
    switch (gesture) {
    case Gesture::Key:
        QTest::keyClick(&form2(), Qt::Key(key), modifiers);
        break;
    case Gesture::LeftPressOnBackground:
        QTest::mousePress(&form2(), Qt::LeftButton, {}, beside);
        break;
    case Gesture::RightPressOnBackground:
        QTest::mousePress(&form2(), Qt::RightButton, {}, beside);
        break;
    case Gesture::LeftPressOnPicture:
        QTest::mousePress(image(), Qt::LeftButton, {}, onPicture);
        break;
    case Gesture::LeftClickOnPicture:
        QTest::mousePress(image(), Qt::LeftButton, {}, onPicture);
        QVERIFY(form2().isVisible()); // not yet: the release closes it
        QTest::mouseRelease(image(), Qt::LeftButton, {}, onPicture);
        break;
    case Gesture::RightClickOnPicture:
        QTest::mouseClick(image(), Qt::RightButton, {}, onPicture);
        break;
    }
    // A closed window must also be unloaded.
    QCOMPARE(form2().isVisible(), !closes);
    QCOMPARE(form2().isLoaded(), !closes);
}

void TestZoomWindow::sizeStepsKeepCentreAndProportions()
{
    // Odd pixel sizes make rounding errors in width, centre or proportions show up.
    fillTile(0, filledPicture(QSize(333, 77), kTileColour), QStringLiteral("[1] a.png"), 1);
    QVERIFY(openZoom(0));
    QTest::keyClick(&form2(), Qt::Key_Left); // off the pixel grid, so the centre gets rounded
    const QPointF centre = centreOf(image());
    const double aspect = image()->heightTwips() / image()->widthTwips();

    // 30 enlarging steps, 45 shrinking steps, then a mix that alternates direction.
    const QString steps =
        QString(30, QLatin1Char('+')) + QString(45, QLatin1Char('-')) + QStringLiteral("+-++--+-");
    for (QChar step : steps) {
        const double width = image()->widthTwips();
        QTest::keyClick(&form2(), step == QLatin1Char('+') ? Qt::Key_Plus : Qt::Key_Minus,
                        Qt::KeypadModifier);
        const double factor = step == QLatin1Char('+') ? zoom::kStepFactor : 1 / zoom::kStepFactor;
        QVERIFY(std::abs(image()->widthTwips() - width * factor) < 1e-6 * width);
        // A tolerance of one twip is needed because Form2 keeps the centre as whole twips between
        // steps.
        QVERIFY(std::abs(centreOf(image()).x() - centre.x()) <= 1);
        QVERIFY(std::abs(centreOf(image()).y() - centre.y()) <= 1);
        QVERIFY(std::abs(image()->heightTwips() / image()->widthTwips() - aspect) < 1e-9);
    }
}

void TestZoomWindow::laterActivationCentresAtTheCurrentSize()
{
    fillTile(0, filledPicture(QSize(200, 100), kTileColour), QStringLiteral("[1] a.png"), 1);
    QVERIFY(openZoom(0));
    // Three enlarging steps and two arrows leave a size and position that differ from the first
    // activation's.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&form2(), Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(&form2(), Qt::Key_Left);
    QTest::keyClick(&form2(), Qt::Key_Down);
    const QSizeF zoomed(image()->widthTwips(), image()->heightTwips());

    form1().activateWindow(); // as if the user switched to another window and back
    QVERIFY(QTest::qWaitForWindowActive(&form1()));
    form2().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form2()));
    // Activation keeps the current size and only centres the picture again.
    QCOMPARE(QSizeF(image()->widthTwips(), image()->heightTwips()), zoomed);
    const QRectF outer = platform::GeometryTwips(&form2());
    QCOMPARE(centreOf(image()), QPointF(outer.width() / 2, outer.height() / 2));
    // The proportions are still those of the first activation.
    QTest::keyClick(&form2(), Qt::Key_Minus, Qt::KeypadModifier);
    // The picture is 200 x 100 pixels, so the first activation fixed a ratio of 100 / 200 = 0.5.
    QCOMPARE(image()->heightTwips() / image()->widthTwips(), 0.5);
}

void TestZoomWindow::onlyKeypadPlusAndMinusZoom_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<double>("factor");

    // Only keypad + and - zoom, with or without Shift; a factor of 1.0 means the size must stay
    // unchanged.
    const Qt::KeyboardModifiers keypad(Qt::KeypadModifier);
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << keypad << zoom::kStepFactor;
    QTest::newRow("keypad -") << int(Qt::Key_Minus) << keypad << 1 / zoom::kStepFactor;
    QTest::newRow("Shift keypad +")
        << int(Qt::Key_Plus) << (keypad | Qt::ShiftModifier) << zoom::kStepFactor;
    // The main keyboard's + lacks KeypadModifier, so it must not zoom.
    QTest::newRow("main +") << int(Qt::Key_Plus) << Qt::KeyboardModifiers() << 1.0;
    QTest::newRow("main Shift +") << int(Qt::Key_Plus) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                  << 1.0;
    QTest::newRow("main =") << int(Qt::Key_Equal) << Qt::KeyboardModifiers() << 1.0;
    QTest::newRow("main -") << int(Qt::Key_Minus) << Qt::KeyboardModifiers() << 1.0;
    QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << keypad << 1.0;
}

void TestZoomWindow::onlyKeypadPlusAndMinusZoom()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(double, factor);
    fillTile(0, filledPicture(QSize(200, 100), kTileColour), QStringLiteral("[1] a.png"), 1);
    QVERIFY(openZoom(0));
    const double width = image()->widthTwips();
    const double height = image()->heightTwips();

    // Form2 receives the key directly, as it has focus after opening.
    QTest::keyClick(&form2(), Qt::Key(key), modifiers);
    QCOMPARE(image()->widthTwips(), width * factor);
    QCOMPARE(image()->heightTwips(), height * factor);
    QVERIFY(form2().isVisible());
}

void TestZoomWindow::zoomStopsAtBounds()
{
    fillTile(0, filledPicture(QSize(200, 100), kTileColour), QStringLiteral("[1] a.png"), 1);
    QVERIFY(openZoom(0));
    const double own = image()->widthTwips();

    // 60 enlarging steps are more than enough to reach the upper bound.
    for (int i = 0; i < 60; ++i)
        QTest::keyClick(&form2(), Qt::Key_Plus, Qt::KeypadModifier);
    // The picture stops at the last step within kLargestZoom times its own width, and one more
    // step would pass it.
    QVERIFY(image()->widthTwips() <= own * zoom::kLargestZoom);
    QVERIFY(image()->widthTwips() * zoom::kStepFactor > own * zoom::kLargestZoom);

    // Likewise 120 shrinking steps reach the lower bound from there.
    for (int i = 0; i < 120; ++i)
        QTest::keyClick(&form2(), Qt::Key_Minus, Qt::KeypadModifier);
    // Bounds are measured against the picture's own width, the width the window opened with.
    QVERIFY(image()->widthTwips() >= own * zoom::kSmallestZoom);
    QVERIFY(image()->widthTwips() / zoom::kStepFactor < own * zoom::kSmallestZoom);
    QCOMPARE(image()->heightTwips() / image()->widthTwips(), 0.5);
}

void TestZoomWindow::arrowsMoveAgainstTheirDirection_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("width");  // twips
    QTest::addColumn<double>("height"); // twips
    QTest::addColumn<QPointF>("moved"); // twips

    // Each step is 2 % of the side less one twip: 1500 * 0.02 - 1 = 29 and 900 * 0.02 - 1 = 17,
    // with the direction reversed.
    QTest::newRow("Left moves it right") << int(Qt::Key_Left) << 1500.0 << 900.0 << QPointF(29, 0);
    QTest::newRow("Right moves it left")
        << int(Qt::Key_Right) << 1500.0 << 900.0 << QPointF(-29, 0);
    QTest::newRow("Up moves it down") << int(Qt::Key_Up) << 1500.0 << 900.0 << QPointF(0, 17);
    QTest::newRow("Down moves it up") << int(Qt::Key_Down) << 1500.0 << 900.0 << QPointF(0, -17);
    // 50 * 0.02 - 1 = 0, so the picture does not move.
    QTest::newRow("50 twips wide: Left stays") << int(Qt::Key_Left) << 50.0 << 900.0 << QPointF();
    QTest::newRow("50 twips wide: Right stays") << int(Qt::Key_Right) << 50.0 << 900.0 << QPointF();
    QTest::newRow("50 twips high: Up stays") << int(Qt::Key_Up) << 900.0 << 50.0 << QPointF();
    // 25 * 0.02 - 1 = -0.5, so the step turns negative and Left moves the picture left by half a
    // twip.
    QTest::newRow("25 twips wide: Left goes left")
        << int(Qt::Key_Left) << 25.0 << 900.0 << QPointF(-0.5, 0);
    QTest::newRow("25 twips wide: Right goes right")
        << int(Qt::Key_Right) << 25.0 << 900.0 << QPointF(0.5, 0);
}

void TestZoomWindow::arrowsMoveAgainstTheirDirection()
{
    QFETCH(int, key);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QPointF, moved);
    fillTile(0, filledPicture(QSize(200, 100), kTileColour), QStringLiteral("[1] a.png"), 1);
    QVERIFY(openZoom(0));
    // Gives an exact place and size in twips, independent of the pixel size of the picture.
    image()->moveTwips(3000, 2000, width, height);

    QTest::keyClick(&form2(), Qt::Key(key));
    // A tolerance is used because the step is computed in floating point.
    QVERIFY(std::abs(image()->leftTwips() - 3000 - moved.x()) < 1e-9);
    QVERIFY(std::abs(image()->topTwips() - 2000 - moved.y()) < 1e-9);
    QCOMPARE(image()->widthTwips(), width);
    QCOMPARE(image()->heightTwips(), height);
}

void TestZoomWindow::rightDragMovesThePictureWithItsPointer()
{
    fillTile(0, filledPicture(QSize(200, 100), kTileColour), QStringLiteral("[1] a.png"), 1);
    QVERIFY(openZoom(0));
    const QPointF start(image()->leftTwips(), image()->topTwips());
    const QPoint grip(5, 5);

    // A right press records the grip point and shows the drag pointer.
    QTest::mousePress(image(), Qt::RightButton, {}, grip);
    QCOMPARE(image()->cursor().shape(), Qt::BitmapCursor);
    // The hot spot (10, 10) is the centre of DragCursor's arrows.
    QCOMPARE(image()->cursor().hotSpot(), QPoint(10, 10));

    // The mouse travels 30 pixels right and 20 down; the picture follows,
    // so the grip stays under it.
    const QPoint travelled = grip + QPoint(30, 20);
    // The button held during a move goes in the buttons argument; the button argument is NoButton.
    QMouseEvent move(QEvent::MouseMove, travelled, image()->mapToGlobal(travelled), Qt::NoButton,
                     Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(image(), &move);
    const QPointF afterMove(image()->leftTwips(), image()->topTwips());
    QCOMPARE(afterMove - start,
             QPointF(platform::PixelsToTwipsX(30), platform::PixelsToTwipsY(20)));
    // A move with the left button alone does not drag.
    QMouseEvent leftMove(QEvent::MouseMove, QPoint(50, 50), image()->mapToGlobal(QPoint(50, 50)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // The handler compares the held buttons with the right button alone, so a left-button move is
    // ignored.
    QApplication::sendEvent(image(), &leftMove);
    QCOMPARE(QPointF(image()->leftTwips(), image()->topTwips()), afterMove);

    // Event positions are relative to the image, which has already moved, so the release adds only
    // its own offset from the grip, -4 and 2 pixels.
    QTest::mouseRelease(image(), Qt::RightButton, {}, grip + QPoint(-4, 2));
    QCOMPARE(QPointF(image()->leftTwips(), image()->topTwips()) - afterMove,
             QPointF(platform::PixelsToTwipsX(-4), platform::PixelsToTwipsY(2)));
    // A right release ends the drag and restores the arrow pointer.
    QCOMPARE(image()->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(form2().isVisible());
}

void TestZoomWindow::dragPointerImage()
{
    // Checks DragCursor's image: 32 x 32 pixels, with its hot spot at the centre of the arrows.
    const QCursor pointer = zoom::DragCursor();
    const QImage pixels = pointer.pixmap().toImage();
    QCOMPARE(pixels.size(), QSize(32, 32));
    QCOMPARE(pointer.hotSpot(), QPoint(10, 10));
    QCOMPARE(pixels.pixelColor(10, 10), QColor(0, 0, 128));
    // Navy inside a white outline, and nothing beyond 20 pixels across.
    bool white = false;
    // Looks for white outline pixels, and checks that every pixel at 20 or beyond on either axis
    // is transparent.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QColor colour = pixels.pixelColor(x, y);
            white = white || colour == Qt::white;
            if (x >= 20 || y >= 20)
                QVERIFY2(colour.alpha() == 0, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY(white);
    // The corner and (19, 19) lie between the arrows' arms and outside their reach, so both are
    // transparent.
    QCOMPARE(pixels.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(pixels.pixelColor(19, 19).alpha(), 0);
}

void TestZoomWindow::farZoomShowsTheRightPart_data()
{
    QTest::addColumn<int>("steps"); // above 0 enlarging, below 0 shrinking
    QTest::addColumn<QString>("arrows");
    QTest::addColumn<int>("offset"); // pixels from the picture's centre, beyond the blur

    // The sampled offset shrinks with the picture, so each sample stays inside its quarter when
    // shown.
    QTest::newRow("sixty-fold") << 43 << QString() << 100;
    QTest::newRow("seventeen-fold, moved") << 30 << QStringLiteral("LU") << 40;
    QTest::newRow("a seventh") << -20 << QString() << 10;
}

void TestZoomWindow::farZoomShowsTheRightPart()
{
    QFETCH(int, steps);
    QFETCH(QString, arrows);
    QFETCH(int, offset);
    // Four quarters of different colours meet at the picture's centre.
    QImage quarters(400, 300, QImage::Format_RGB32);
    // The quarters meet at pixel (200, 150), the picture's centre.
    const QColor topLeft(255, 0, 0), topRight(0, 255, 0), bottomLeft(0, 0, 255),
        bottomRight(255, 255, 0);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            quarters.setPixelColor(x, y,
                                   y < 150 ? (x < 200 ? topLeft : topRight)
                                           : (x < 200 ? bottomLeft : bottomRight));
    // The picture keeps its full pixels, so zooming it reveals no other picture.
    fillTile(0, platform::Picture(quarters), QStringLiteral("[1] a.png"), 1);
    QVERIFY(openZoom(0));
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(&form2(), steps > 0 ? Qt::Key_Plus : Qt::Key_Minus, Qt::KeypadModifier);
    for (QChar arrow : arrows)
        QTest::keyClick(&form2(), arrow == QLatin1Char('L') ? Qt::Key_Left : Qt::Key_Up);

    // The grab shows what form2 actually paints, including the part of Image1 inside the window.
    const QImage shown = form2().grab().toImage();
    const QRect placed = image()->geometry();
    // The centre is in form2 coordinates, since Image1's geometry is relative to form2.
    const QPoint centre = placed.topLeft() + QPoint(placed.width() / 2, placed.height() / 2);
    // Far zooms place most of the picture outside the window, so the centre must still be on
    // screen to be sampled.
    QVERIFY(form2().rect().contains(centre));
    // Each diagonal sample must show its own quarter, so the painted part matches where the
    // picture is placed.
    QCOMPARE(shown.pixelColor(centre + QPoint(-offset, -offset)), topLeft);
    QCOMPARE(shown.pixelColor(centre + QPoint(offset, -offset)), topRight);
    QCOMPARE(shown.pixelColor(centre + QPoint(-offset, offset)), bottomLeft);
    QCOMPARE(shown.pixelColor(centre + QPoint(offset, offset)), bottomRight);
}

QTEST_MAIN(TestZoomWindow)
#include "test_zoom_window.moc"
