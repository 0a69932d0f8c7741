/*
 * Drives the viewer's main form as a user would, then checks the slide show's timer and
 * time-control values, the list index, the window's state and place, and which of the zoom window
 * (form2) and action window (form3) became visible. Each test starts from three small pictures in
 * the list and a show launched with one tile per side. Tiles are filled with pictures of distinct
 * widths, so the zoom window's picture width tells which tile it shows. While the guard from
 * holdTicks lives, the show acts as if a tick were running, so a tick that a key or press asks for
 * returns at once. PageUpIndex is also tested on its own.
 */
#include "platform/widgets/auto_size_label.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/image_control.h"
#include "platform/pictures/picture.h"
#include "platform/timer.h"
#include "platform/units.h"
#include "preview/page_step.h"
#include "preview/slide_show_engine.h"
#include "program/program.h"
#include "test_pictures.h"
#include "viewer_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <memory>

namespace {

// What a key does to the preview.
enum class Effect
{
    // No state the test checks changes, and the show keeps running.
    Nothing,
    // The timer stops, the stopped label shows, and SavedTimeControl becomes 1.
    Stop,
    // From a stopped show, time control comes back on and the timer runs.
    Start,
    // Stops the show as Stop does and opens the zoom window.
    Zoom,
    // Shows the settings view; TimeControlOn stays 1 while the timer is off.
    Leave
};

// Which window a press on the preview opens. A press on the background
// opens the action window for tile 0 while tile 0 is shown.
enum class Opens
{
    Nothing,
    Zoom,
    Actions
};

// Tile i gets a picture 10 + i pixels wide, so a zoom window showing width 13 shows tile 3.
platform::Picture pictureOfWidth(int width)
{
    QImage image(width, 10, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return platform::Picture(image);
}

} // namespace

// Registered so that both enums can be columns of QTest data tables.
Q_DECLARE_METATYPE(Effect)
Q_DECLARE_METATYPE(Opens)

class TestPreviewInput : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void keyTable_data();
    void keyTable();
    void pageUpIndex_data();
    void pageUpIndex();
    void pageKeysThroughTheWindow_data();
    void pageKeysThroughTheWindow();
    void spaceSwitchesSizeAndRecomputesCells_data();
    void spaceSwitchesSizeAndRecomputesCells();
    void enterZoomsTheTileFilledLast_data();
    void enterZoomsTheTileFilledLast();
    void leftDragMovesOnlyANormalWindow_data();
    void leftDragMovesOnlyANormalWindow();
    void pressesOnALabelAreNotTheBackgrounds();
    void pressesOpenTheirWindows_data();
    void pressesOpenTheirWindows();

private:
    Program& program() { return m_viewer->program(); }
    Form1& form1() { return m_viewer->form1(); }
    preview::Preview& preview() { return m_viewer->preview(); }
    void press(int key, Qt::KeyboardModifiers modifiers, const QString& text = QString());
    void fillTiles(int count);

    std::unique_ptr<ViewerFixture> m_viewer;
};

void TestPreviewInput::init()
{
    m_viewer = std::make_unique<ViewerFixture>();
    QVERIFY(m_viewer->isValid());
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        testpictures::Write(m_viewer->path(QLatin1String(name)), QSize(8, 6));
    // Reads the folder into the list; the count check guards the tests whose wraps rely on three
    // files.
    m_viewer->load();
    QCOMPARE(form1().File1->listCount(), 3);
    preview().Elemente(false);
    // One tile per side; tests that need a larger grid launch again.
    preview().slideShow().launch(1);
}

void TestPreviewInput::cleanup()
{
    m_viewer.reset();
}

// Delivers a key press as the window system does: key, modifiers and the
// text it types.
void TestPreviewInput::press(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    // Sent straight to the form and handled before sendEvent returns, so the checks that follow
    // see its whole effect.
    QApplication::sendEvent(&form1(), &event);
}

// Tiles 0 .. count-1 hold loaded pictures, told apart by their widths.
void TestPreviewInput::fillTiles(int count)
{
    for (int i = 0; i < count; ++i) {
        preview().setTilePicture(i, pictureOfWidth(10 + i), TileContent::Loaded);
        preview().ImageObj[i]->show();
        // The label's number is i + 1, and the action window takes it as its file name: tile 5
        // gives "[6] a.bmp".
        preview().lbl[i]->setText(QStringLiteral("[%1] a.bmp").arg(i + 1));
    }
}

void TestPreviewInput::keyTable_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Effect>("effect");

    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    const Qt::KeyboardModifiers keypad(Qt::KeypadModifier);
    // Stores the key as an int, the type of the key column, and the typed text as a QString.
    auto row = [](const char* name, Qt::Key key, Qt::KeyboardModifiers modifiers, const char* text,
                  Effect effect) {
        QTest::newRow(name) << int(key) << modifiers << QString::fromLatin1(text) << effect;
    };
    row("s", Qt::Key_S, none, "s", Effect::Stop);
    row("Shift S", Qt::Key_S, shift, "S", Effect::Stop);
    row("$", Qt::Key_Dollar, shift, "$", Effect::Stop);
    row("Home", Qt::Key_Home, none, "", Effect::Stop);
    row("Shift Home", Qt::Key_Home, shift, "", Effect::Stop);
    row("Ctrl Home", Qt::Key_Home, ctrl, "", Effect::Stop);
    row("keypad Home", Qt::Key_Home, keypad, "", Effect::Stop);
    row("q", Qt::Key_Q, none, "q", Effect::Start);
    row("Shift Q", Qt::Key_Q, shift, "Q", Effect::Start);
    row("#", Qt::Key_NumberSign, shift, "#", Effect::Start);
    row("End", Qt::Key_End, none, "", Effect::Start);
    row("Shift End", Qt::Key_End, shift, "", Effect::Start);
    row("Ctrl End", Qt::Key_End, ctrl, "", Effect::Start);
    row("Enter", Qt::Key_Return, none, "\r", Effect::Zoom);
    row("Shift Enter", Qt::Key_Return, shift, "\r", Effect::Zoom);
    row("keypad Enter", Qt::Key_Enter, keypad, "\r", Effect::Zoom);
    row("Esc", Qt::Key_Escape, none, "\x1b", Effect::Leave);
    // Control characters do nothing, whether or not the platform attaches them as text.
    row("Ctrl S", Qt::Key_S, ctrl, "\x13", Effect::Nothing);
    row("Ctrl Q", Qt::Key_Q, ctrl, "\x11", Effect::Nothing);
    row("Ctrl Shift S", Qt::Key_S, ctrl | shift, "\x13", Effect::Nothing);
    // The modifier decides, not the text: Ctrl with a plain "s" still does nothing.
    row("Ctrl S, plain text", Qt::Key_S, ctrl, "s", Effect::Nothing);
    row("Ctrl Q, no text", Qt::Key_Q, ctrl, "", Effect::Nothing);
    // Characters that share a code with a key the key-down handler knows.
    row("! (33, as Page Up)", Qt::Key_Exclam, shift, "!", Effect::Nothing);
    row("\" (34, as Page Down)", Qt::Key_QuoteDbl, shift, "\"", Effect::Nothing);
    row("% (37, as Left)", Qt::Key_Percent, shift, "%", Effect::Nothing);
    row("a", Qt::Key_A, none, "a", Effect::Nothing);
    row("4", Qt::Key_4, none, "4", Effect::Nothing);
    row("Left", Qt::Key_Left, none, "", Effect::Nothing);
    row("keypad +", Qt::Key_Plus, keypad, "+", Effect::Nothing);
    row("Tab", Qt::Key_Tab, none, "\t", Effect::Nothing);
    row("Backspace", Qt::Key_Backspace, none, "\b", Effect::Nothing);
    row("F1", Qt::Key_F1, none, "", Effect::Nothing);
}

void TestPreviewInput::keyTable()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(Effect, effect);
    Module1& state = program().module1;
    fillTiles(1);
    // Running when a stop is expected or nothing, stopped when a start is;
    // SavedTimeControl 0 either way, so that any request shows.
    preview().KeyProc('q');
    if (effect == Effect::Start) {
        preview().KeyProc('s');
        preview().KeyProc('s'); // the second stop keeps the stopped state as the one it replaced
    }
    // No key in the table moves in the list or changes the window's state; both are compared after
    // the press.
    const int listIndex = form1().File1->listIndex();
    const Qt::WindowStates windowState = form1().windowState();

    press(key, modifiers, text);

    // Only Nothing and Start leave the timer running; Leave keeps TimeControlOn at 1 but, like
    // Stop and Zoom, stops the timer.
    const bool runs = effect != Effect::Stop && effect != Effect::Zoom && effect != Effect::Leave;
    QCOMPARE(state.TimeControlOn, runs || effect == Effect::Leave ? 1 : 0);
    QCOMPARE(preview().slideShow().timer().isEnabled(), runs);
    // SavedTimeControl is 1 only after a stop or zoom from a running show; for Start the second
    // stop already left it at 0.
    QCOMPARE(state.SavedTimeControl, effect == Effect::Stop || effect == Effect::Zoom ? 1 : 0);
    QCOMPARE(program().form2.isVisible(), effect == Effect::Zoom);
    // The file-pattern box belongs to the settings view, so its visibility shows that Esc left the
    // preview.
    QCOMPARE(form1().cmbFileMuster->isVisible(), effect == Effect::Leave);
    if (effect == Effect::Leave)
        preview().Timer1_Timer(); // a tick after leaving loads nothing: the list stays
    // Skipped after Leave, where the settings view is shown instead of the preview.
    if (effect != Effect::Leave)
        QCOMPARE(preview().lblAngehalten->isVisible(), !runs);
    QCOMPARE(form1().File1->listIndex(), listIndex);
    QCOMPARE(form1().windowState(), windowState);
}

void TestPreviewInput::pageUpIndex_data()
{
    QTest::addColumn<int>("listIndex");
    QTest::addColumn<int>("listCount");
    QTest::addColumn<int>("expected");

    QTest::newRow("middle: two back") << 5 << 10 << 3;
    QTest::newRow("third: the first") << 2 << 10 << 0;
    // The index goes two back modulo the count: 1 − 2 = −1 wraps to 9, and with two files (0 − 2)
    // mod 2 = 0, so it lands where it was.
    QTest::newRow("after the first: the last") << 1 << 10 << 9;
    QTest::newRow("after the last: second-to-last") << 0 << 10 << 8;
    QTest::newRow("two files, at 0") << 0 << 2 << 0;
    QTest::newRow("two files, at 1") << 1 << 2 << 1;
    QTest::newRow("one file: stays") << 0 << 1 << 0;
    QTest::newRow("no selection: stays") << -1 << 10 << -1;
}

void TestPreviewInput::pageUpIndex()
{
    QFETCH(int, listIndex);
    QFETCH(int, listCount);
    QFETCH(int, expected);
    QCOMPARE(PageUpIndex(listIndex, listCount), expected);
}

void TestPreviewInput::pageKeysThroughTheWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("listIndex");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("running");

    const Qt::KeyboardModifiers none;
    // With init's three files, (1 − 2) mod 3 = 2; the held tick leaves the index where the key put
    // it.
    QTest::newRow("Page Up after the first") << int(Qt::Key_PageUp) << none << 1 << 2 << true;
    // 0 − 2 = −2 wraps to 1 of the three files.
    QTest::newRow("Page Up after the last") << int(Qt::Key_PageUp) << none << 0 << 1 << false;
    QTest::newRow("Shift Page Up")
        << int(Qt::Key_PageUp) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 2 << 0 << true;
    QTest::newRow("Ctrl Page Up") << int(Qt::Key_PageUp)
                                  << Qt::KeyboardModifiers(Qt::ControlModifier) << 1 << 2 << false;
    // Page Down makes no move of its own here: the tick it asks for is held out, so index 1 stays
    // 1.
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << 1 << 1 << true;
    QTest::newRow("Ctrl Page Down")
        << int(Qt::Key_PageDown) << Qt::KeyboardModifiers(Qt::ControlModifier) << 2 << 2 << false;
}

void TestPreviewInput::pageKeysThroughTheWindow()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, listIndex);
    QFETCH(int, expected);
    QFETCH(bool, running);
    // The running column is both the state set here and the one expected after the key.
    preview().KeyProc(running ? 'q' : 's');
    form1().File1->setListIndex(listIndex);
    // As if a slide-show tick were running: the one the key asks for returns at once.
    const auto noTick = preview().slideShow().holdTicks();

    press(key, modifiers);
    QCOMPARE(form1().File1->listIndex(), expected);
    // Page keys, with or without Shift or Ctrl, neither start nor stop the show.
    QCOMPARE(program().module1.TimeControlOn, running ? 1 : 0);
    QCOMPARE(preview().slideShow().timer().isEnabled(), running);
}

void TestPreviewInput::spaceSwitchesSizeAndRecomputesCells_data()
{
    QTest::addColumn<bool>("maximisedBefore");
    QTest::addColumn<int>("tilesPerSide");
    QTest::newRow("full screen to normal, 1 tile") << true << 1;
    QTest::newRow("normal to full screen, 16 tiles") << false << 4;
    QTest::newRow("full screen to normal, 64 tiles") << true << 8;
}

void TestPreviewInput::spaceSwitchesSizeAndRecomputesCells()
{
    QFETCH(bool, maximisedBefore);
    QFETCH(int, tilesPerSide);
    // The fixture's window starts maximised, so Normalbild is needed only for the row where Space
    // must maximise it.
    if (!maximisedBefore)
        preview().Normalbild();
    preview().slideShow().launch(tilesPerSide);
    // Every tile is filled, so the hidden tile 0 below shows that Space cleared the tiles.
    fillTiles(preview().slideShow().tileCount());
    const auto noTick = preview().slideShow().holdTicks(); // the tick the key asks for stays out

    press(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCOMPARE(form1().windowState().testFlag(Qt::WindowMaximized), !maximisedBefore);
    const QRectF outer = platform::GeometryTwips(&form1());
    // Cells follow the new outer size in twips, rounded half to even: 10045 twips over 2 tiles
    // would give 5022.
    QCOMPARE(preview().slideShow().tileWidth(),
             int(platform::RoundHalfEven(outer.width() / tilesPerSide)));
    QCOMPARE(preview().slideShow().tileHeight(),
             int(platform::RoundHalfEven(outer.height() / tilesPerSide)));
    QVERIFY(!preview().ImageObj[0]->isVisible());
}

void TestPreviewInput::enterZoomsTheTileFilledLast_data()
{
    QTest::addColumn<int>("tilesPerSide");
    QTest::addColumn<int>("nextTile");
    QTest::addColumn<bool>("timerBusy");
    QTest::addColumn<int>("expected"); // -1: no zoom window

    // The tile filled last is the one before nextTile: next 2 zooms tile 1, and next 0 wraps to
    // the last tile, 3 of 4 or 63 of 64.
    QTest::newRow("4 tiles, next 2") << 2 << 2 << false << 1;
    QTest::newRow("4 tiles, none filled yet") << 2 << 0 << false << 3;
    QTest::newRow("1 tile") << 1 << 0 << false << 0;
    QTest::newRow("64 tiles, wrapped") << 8 << 0 << false << 63;
    QTest::newRow("during a tick") << 4 << 5 << true << -1;
}

void TestPreviewInput::enterZoomsTheTileFilledLast()
{
    QFETCH(int, tilesPerSide);
    QFETCH(int, nextTile);
    QFETCH(bool, timerBusy);
    QFETCH(int, expected);
    // Stopped, each tick fills one tile.
    preview::SlideShowEngine& slideShow = preview().slideShow();
    form1().chkStoppen->setChecked(false);
    slideShow.launch(tilesPerSide);
    slideShow.requestStop();
    // Each tick while stopped fills one tile and moves nextTile on by one, which the next line
    // checks before the key.
    for (int t = 0; t < nextTile; ++t)
        slideShow.tick();
    QCOMPARE(slideShow.nextTile(), nextTile);
    // Filled after the ticks, so each tile's width tells it apart whatever the ticks loaded.
    fillTiles(slideShow.tileCount());

    const auto pressEnter = [this] { press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")); };
    // The guard lives only inside this block, so the tick counts as running for the press alone
    // and is over before the checks.
    if (timerBusy) {
        const auto tickRunning = slideShow.holdTicks();
        pressEnter();
    } else {
        pressEnter();
    }
    Form2& zoom = program().form2;
    QCOMPARE(zoom.isVisible(), expected >= 0);
    // Width 10 + expected names the zoomed tile: tile 63 gives 73.
    if (expected >= 0)
        QCOMPARE(zoom.Image1->picture().image().width(), 10 + expected);
}

void TestPreviewInput::leftDragMovesOnlyANormalWindow_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<Qt::MouseButtons>("held");
    QTest::addColumn<QPoint>("moved"); // pixels

    const Qt::MouseButtons left(Qt::LeftButton);
    // Only a normal window dragged with the left button alone follows the pointer's 30 x 20 pixel
    // offset; every other row expects no move.
    QTest::newRow("normal, left") << false << left << QPoint(30, 20);
    QTest::newRow("maximised, left") << true << left << QPoint();
    QTest::newRow("normal, right") << false << Qt::MouseButtons(Qt::RightButton) << QPoint();
    QTest::newRow("normal, left and right")
        << false << Qt::MouseButtons(Qt::LeftButton | Qt::RightButton) << QPoint();
}

void TestPreviewInput::leftDragMovesOnlyANormalWindow()
{
    QFETCH(bool, maximised);
    QFETCH(Qt::MouseButtons, held);
    QFETCH(QPoint, moved);
    if (!maximised)
        preview().Normalbild();
    const QPoint before = form1().pos();

    const QPoint grip(100, 100);
    QTest::mousePress(&form1(), Qt::LeftButton, {}, grip);
    const QPoint to = grip + QPoint(30, 20);
    // Built by hand so that the buttons held during the move can differ from the one pressed, as
    // in the right-only row.
    QMouseEvent move(QEvent::MouseMove, to, form1().mapToGlobal(to), Qt::NoButton, held,
                     Qt::NoModifier);
    QApplication::sendEvent(&form1(), &move);
    QCOMPARE(form1().pos() - before, moved);
    // The press point is stored in twips whether or not the window then moves.
    QCOMPARE(preview().MouseDownX, int(platform::PixelsToTwipsX(grip.x())));
}

// A label lets a press through to the window, but it is still the label's:
// it neither opens the action window nor starts a drag of the window.
void TestPreviewInput::pressesOnALabelAreNotTheBackgrounds()
{
    // A normal window, so that a drag from the background would move it.
    preview().Normalbild();
    // Tile 0 is shown, so a right press on the background would open the action window; on the
    // label it must not.
    fillTiles(1);
    preview().lblAngehalten->show();
    const QPoint before = form1().pos();
    QTest::mousePress(preview().lblAngehalten, Qt::RightButton, {}, QPoint(2, 2));
    QVERIFY(!program().form3.isVisible());

    QTest::mousePress(preview().lblAngehalten, Qt::LeftButton, {}, QPoint(2, 2));
    const QPoint to = preview().lblAngehalten->mapTo(&form1(), QPoint(40, 30));
    QMouseEvent move(QEvent::MouseMove, to, form1().mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&form1(), &move);
    QCOMPARE(form1().pos(), before);
}

void TestPreviewInput::pressesOpenTheirWindows_data()
{
    QTest::addColumn<bool>("onTile");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("timerBusy");
    QTest::addColumn<bool>("tile0Shown");
    QTest::addColumn<Opens>("opens");
    QTest::newRow("tile, left") << true << Qt::LeftButton << false << true << Opens::Zoom;
    QTest::newRow("tile, left during a tick")
        << true << Qt::LeftButton << true << true << Opens::Nothing;
    QTest::newRow("tile, right") << true << Qt::RightButton << false << true << Opens::Actions;
    QTest::newRow("tile, right during a tick")
        << true << Qt::RightButton << true << true << Opens::Nothing;
    QTest::newRow("tile, middle") << true << Qt::MiddleButton << false << true << Opens::Nothing;
    QTest::newRow("background, right")
        << false << Qt::RightButton << false << true << Opens::Actions;
    QTest::newRow("background, right, tile 0 hidden")
        << false << Qt::RightButton << false << false << Opens::Nothing;
    QTest::newRow("background, right during a tick")
        << false << Qt::RightButton << true << true << Opens::Nothing;
    QTest::newRow("background, left") << false << Qt::LeftButton << false << true << Opens::Nothing;
}

void TestPreviewInput::pressesOpenTheirWindows()
{
    QFETCH(bool, onTile);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, timerBusy);
    QFETCH(bool, tile0Shown);
    QFETCH(Opens, opens);
    // Four tiles per side, all sixteen filled; only tiles 0 and 5 are placed where the test knows
    // them.
    preview().slideShow().launch(4);
    fillTiles(16);
    preview().ImageObj[0]->moveTwips(0, 0, 1500, 900);
    // Tile 0's visibility decides whether a right press on the background opens the action window.
    preview().ImageObj[0]->setVisible(tile0Shown);
    platform::ImageControl* tile = preview().ImageObj[5];
    tile->moveTwips(3000, 1500, 1500, 900);
    // A background press lands 20 pixels right of and below tile 5's bottom-right corner.
    const auto pressButton = [&] {
        if (onTile)
            QTest::mousePress(tile, button, {}, QPoint(3, 3));
        else
            QTest::mousePress(&form1(), button, {},
                              tile->geometry().bottomRight() + QPoint(20, 20));
    };
    // As in the Enter test, the held tick lasts only for the press inside this block.
    if (timerBusy) {
        const auto tickRunning = preview().slideShow().holdTicks();
        pressButton();
    } else {
        pressButton();
    }
    QCOMPARE(program().form2.isVisible(), opens == Opens::Zoom);
    QCOMPARE(program().form3.isVisible(), opens == Opens::Actions);
    // An equal cacheKey shows that the zoom window holds the tile's own image data, not a newly
    // decoded picture.
    if (opens == Opens::Zoom)
        QCOMPARE(program().form2.Image1->picture().image().cacheKey(),
                 tile->picture().image().cacheKey());
    // Tile 5's label reads "[6] a.bmp", and a background press acts for tile 0, "[1] a.bmp".
    if (opens == Opens::Actions)
        QCOMPARE(program().module1.ActionFileName,
                 onTile ? QStringLiteral("[6] a.bmp") : QStringLiteral("[1] a.bmp"));
}

QTEST_MAIN(TestPreviewInput)
#include "test_preview_input.moc"
