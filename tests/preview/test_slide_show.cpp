/*
 * Tests the slide show end to end through its settings form. Each test writes picture files into
 * the fixture's folder, picks a grid and options on Form1, clicks cmdStart, and then checks the
 * Preview's tiles, captions and timer, and the shared state that state() returns. Answers to
 * message boxes are queued on a ModalAnswerer before the click, because the checks that follow the
 * click expect the first fill to have run to its end. Later ticks are run either by calling
 * Timer1_Timer directly or by waiting on the real timer with QTRY_*. KeyOnShow delivers a key at a
 * chosen moment of the fill, and every test function gets a fresh ViewerFixture from init, which
 * cleanup destroys.
 */
#include "modal_answerer.h"
#include "platform/widgets/auto_size_label.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/masked_edit.h"
#include "platform/timer.h"
#include "platform/units.h"
#include "preview/slide_show_engine.h"
#include "program/program.h"
#include "shown_text.h"
#include "test_pictures.h"
#include "viewer_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorSpace>
#include <QColorTransform>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// The end-of-list question is compared character for character, so this text must match the
// program's text exactly as it stands, spelling included.
const QString kQuestion = QStringLiteral("All pictuers loaded. Continue from the beginning?");

// Posts a key press to the window when a tile is shown, so that it waits for
// the slide show's next round of event processing, as a real key would.
class KeyOnShow : public QObject
{
public:
    // The filter sits on the tile but posts the key to the window, so the window handles the key
    // as if the user had pressed it. The object has no parent; Qt drops an event filter when the
    // filtering object is destroyed, so a tile that is never shown is left without a stale filter
    // once the test function returns.
    KeyOnShow(QWidget* tile, QWidget* window, Qt::Key key) : m_window(window), m_key(key)
    {
        tile->installEventFilter(this);
    }

protected:
    // Only the first Show event acts, because the filter removes itself, so each KeyOnShow
    // delivers exactly one key.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            // Space carries a blank as its key text; every other key gets the one-character text
            // used here for Escape.
            const QString text = m_key == Qt::Key_Space ? QStringLiteral(" ") : QString(QChar(27));
            // postEvent queues the key instead of delivering it now, so the show of the tile
            // completes first and the key waits for the next round of event processing.
            QCoreApplication::postEvent(
                m_window, new QKeyEvent(QEvent::KeyPress, m_key, Qt::NoModifier, text));
        }
        // Returning false lets every event, the Show included, reach the tile unchanged.
        return false;
    }

private:
    QWidget* m_window;
    Qt::Key m_key;
};

} // namespace

// Each slot is one Qt Test function, and the ones ending in _data feed rows to the slot of the
// same name.
class TestSlideShow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void threeFilesIntoSixteenTiles_data();
    void threeFilesIntoSixteenTiles();
    void endOfListQuestionOnlyWhileRunningOrFilling_data();
    void endOfListQuestionOnlyWhileRunningOrFilling();
    void failingFileKeepsItsTile();
    void allFailingListStops();
    void emptiedListLoadsNothing();
    void oneTileKeepsThePicture_data();
    void oneTileKeepsThePicture();
    void framedPictureFitsByItsOwnSize_data();
    void framedPictureFitsByItsOwnSize();
    void snapshotHoldsNoCaption();
    void namesShowAsTheyAre_data();
    void namesShowAsTheyAre();
    void emptyIntervalBecomesZero();
    void emptyListRefusesToStart();
    void vanishedFolderRefusesToStart();
    void keyDuringFill_data();
    void keyDuringFill();
    void wideColoursShownInSrgb();

private:
    // Full path of a file inside the fixture's picture folder; each test writes its pictures
    // through it before start() so that the file list picks them up.
    QString path(const QString& name) const { return m_viewer->path(name); }
    // The program's shared state object, read to check TileState, TimeControlOn, SavedTimeControl
    // and PicturePath after a run.
    Module1& state() { return m_viewer->state(); }

    // Owned per test function: init builds it and cleanup destroys it, so no file, window or state
    // carries over from one test to the next.
    std::unique_ptr<ViewerFixture> m_viewer;
};

void TestSlideShow::init()
{
    m_viewer = std::make_unique<ViewerFixture>();
    // A failed check in init skips the test function, so no test runs without a valid fixture.
    QVERIFY(m_viewer->isValid());
}

void TestSlideShow::cleanup()
{
    // Resetting here rather than in the destructor tears the windows down after each test
    // function, not once at the end.
    m_viewer.reset();
}

// Rows cover the stop-on-last option, the end-of-list answers, and whether the time control is on,
// with 16 tiles and 3 files.
void TestSlideShow::threeFilesIntoSixteenTiles_data()
{
    QTest::addColumn<bool>("stopOnLast");
    QTest::addColumn<QList<int>>("answers"); // to the end-of-list question
    // filled is the number of tiles expected to hold a picture after the click; timeControlOn is
    // whether the timer is expected to be running afterwards.
    QTest::addColumn<int>("filled");
    QTest::addColumn<bool>("timeControlBox");
    QTest::addColumn<bool>("timeControlOn");

    // Stored as int because the answers column is a QList<int>; it is cast back to a
    // StandardButton when queued.
    const int yes = QMessageBox::Yes;
    // With stopOnLast off the list wraps without asking, so no answers are queued and all 16 tiles
    // fill.
    QTest::newRow("wraps silently") << false << QList<int>{} << 16 << true << true;
    // 16 pictures from 3 files pass the end of the list five times.
    QTest::newRow("Yes at every end")
        << true << QList<int>{yes, yes, yes, yes, yes} << 16 << true << true;
    // The first end comes after the third tile; No stops the show there, so only tiles 0 to 2 fill
    // and the timer stays off.
    QTest::newRow("No stops at the first end")
        << true << QList<int>{QMessageBox::No} << 3 << true << false;
    // Without the time control the first fill still runs to the last tile;
    // only then does the show stand still.
    QTest::newRow("time control off fills the grid once")
        << false << QList<int>{} << 16 << false << false;
}

void TestSlideShow::threeFilesIntoSixteenTiles()
{
    QFETCH(bool, stopOnLast);
    QFETCH(QList<int>, answers);
    QFETCH(int, filled);
    QFETCH(bool, timeControlBox);
    QFETCH(bool, timeControlOn);

    const QStringList names = {QStringLiteral("a.bmp"), QStringLiteral("b.jpg"),
                               QStringLiteral("c.bmp")};
    for (const QString& name : names)
        testpictures::Write(path(name), QSize(40, 30), Qt::darkGreen);
    QVERIFY(m_viewer->start(&Form1::optSechzehn));
    Form1& form = m_viewer->form1();
    preview::Preview& preview = m_viewer->preview();
    form.chkStoppen->setChecked(stopOnLast);
    form.chkZeitsteuerung->setChecked(timeControlBox);
    // An empty interval is the smallest interval the form accepts; emptyIntervalBecomesZero checks
    // that it turns into 300 ms.
    form.txtInterval->setText(QString()); // the shortest interval, so the next tick comes soon
    // The list starts on its first file, so tile t gets file t % 3.
    QCOMPARE(form.File1->listIndex(), 0);

    ModalAnswerer answerer;
    for (int answer : answers)
        answerer.answerMessage(QMessageBox::StandardButton(answer));
    // Every queued answer must already be waiting, since the fill shows its questions during this
    // click.
    m_viewer->form1().cmdStart->click();

    // pending() of zero with seen() equal to the queued count means each answer was used by
    // exactly one box, neither more nor fewer.
    QCOMPARE(answerer.pending(), 0);
    QCOMPARE(answerer.seen().size(), answers.size());
    for (const ModalAnswerer::Seen& box : answerer.seen()) {
        QCOMPARE(box.title, QStringLiteral("ORBEL Picture Viewer"));
        QCOMPARE(box.text, kQuestion);
    }
    for (int t = 0; t < 16; ++t) {
        QCOMPARE(preview.ImageObj[t]->isVisible(), t < filled);
        QCOMPARE(preview.lbl[t]->isVisible(), t < filled);
        if (t >= filled)
            continue;
        // The caption is the 1-based list position and the name; for example, t = 4 gives 4 % 3 =
        // 1, that is "[2] b.jpg".
        const QString caption = QStringLiteral("[%1] %2").arg(t % 3 + 1).arg(names[t % 3]);
        QCOMPARE(preview.lbl[t]->text(), caption);
        // Only the newest tile's caption is bold; with filled 16 that is tile 15.
        QCOMPARE(preview.lbl[t]->font().bold(), t == filled - 1);
        // A tile in a grid of more than one cell holds a snapshot of the picture, not the decoded
        // file itself.
        QCOMPARE(state().TileState[t], TileContent::Snapshot);
        // Centred in its cell: 16 tiles of a 4 x 4 grid.
        const int column = t % 4;
        const int row = t / 4;
        const QRect cell(platform::TwipsToPixelsX(column * preview.slideShow().tileWidth()),
                         platform::TwipsToPixelsY(row * preview.slideShow().tileHeight()),
                         platform::TwipsToPixelsX(preview.slideShow().tileWidth()),
                         platform::TwipsToPixelsY(preview.slideShow().tileHeight()));
        // Cell edges come from twips converted to pixels, so the centres may differ by rounding;
        // two pixels of Manhattan distance allows one on each axis.
        QVERIFY((preview.ImageObj[t]->geometry().center() - cell.center()).manhattanLength() <= 2);
        // The frame adds one pixel on each side: 40 + 2 by 30 + 2.
        QCOMPARE(preview.ImageObj[t]->size(), QSize(42, 32)); // 40 x 30 and the frame
    }
    // The window title follows the caption of the tile filled last.
    QCOMPARE(form.windowTitle(), preview.lbl[filled - 1]->text());
    // 16 filled tiles wrap the next tile to 0; 3 filled tiles leave it at 3.
    QCOMPARE(preview.slideShow().nextTile(), filled % 16);
    // After 16 pictures from 3 files the list stands on index 16 % 3 = 1 (b.jpg); after 3 it has
    // wrapped to 0.
    QCOMPARE(form.File1->listIndex(), filled % 3);
    QCOMPARE(state().TimeControlOn, timeControlOn ? 1 : 0);
    QCOMPARE(preview.slideShow().timer().isEnabled(), timeControlOn);
    // lblAngehalten is shown exactly when the timer is off.
    QCOMPARE(preview.lblAngehalten->isHidden(), timeControlOn);
    // No tick may still be in progress once the click has returned.
    QVERIFY(!preview.slideShow().tickBusy());
    // Only a running show that does not stop at the end goes on to load pictures on its own, so
    // only that row checks the ticks.
    if (!timeControlOn || stopOnLast)
        return;

    // Filled once, each tick of the timer loads one picture into the next tile.
    QTRY_COMPARE(preview.lbl[0]->text(), QStringLiteral("[2] b.jpg"));
    QCOMPARE(preview.slideShow().nextTile(), 1);
    // One tick loads one tile, so tile 1 still has the picture from the fill.
    QCOMPARE(preview.lbl[1]->text(), QStringLiteral("[2] b.jpg")); // not yet replaced
    QTRY_COMPARE(preview.lbl[1]->text(), QStringLiteral("[3] c.bmp"));
    // Bold moves with the newest picture: tile 1 gains it, and tile 0 loses it.
    QCOMPARE(preview.lbl[1]->font().bold(), true);
    QCOMPARE(preview.lbl[0]->font().bold(), false);
}

// One row runs with the time control on and the other with it off; both have stop-on-last set by
// default.
void TestSlideShow::endOfListQuestionOnlyWhileRunningOrFilling_data()
{
    QTest::addColumn<bool>("timeControl");
    QTest::newRow("running: asks") << true;
    QTest::newRow("paused with the grid filled: wraps silently") << false;
}

void TestSlideShow::endOfListQuestionOnlyWhileRunningOrFilling()
{
    QFETCH(bool, timeControl);
    testpictures::Write(path(QStringLiteral("a.bmp")), QSize(40, 30));
    testpictures::Write(path(QStringLiteral("b.bmp")), QSize(40, 30));
    // start() with no grid argument gives one tile, so the first picture already fills the grid.
    QVERIFY(m_viewer->start());
    Form1& form = m_viewer->form1();
    preview::Preview& preview = m_viewer->preview();
    form.chkZeitsteuerung->setChecked(timeControl);
    // The question depends on this option, so the test checks its default instead of setting it.
    QVERIFY(form.chkStoppen->isChecked());

    ModalAnswerer answerer;
    answerer.answerMessage(QMessageBox::Yes);
    m_viewer->form1().cmdStart->click(); // one tile: a, and the grid is full
    // Only a.bmp was loaded and the list end was not yet passed, so no question yet.
    QCOMPARE(answerer.seen().size(), 0);
    // Calling the tick directly gives exactly one step, without waiting on the timer.
    preview.Timer1_Timer(); // b, past the end of the list, as a tick or a page key runs it

    // Once the grid is full, the end of the list is asked about only while the time control runs;
    // when it is paused the list wraps silently.
    QCOMPARE(answerer.seen().size(), timeControl ? 1 : 0);
    QCOMPARE(preview.lbl[0]->text(), QStringLiteral("[2] b.bmp"));
    // Either way the list has wrapped to its first file, and a Yes answer keeps the time control
    // running.
    QCOMPARE(form.File1->listIndex(), 0);
    QCOMPARE(state().TimeControlOn, timeControl ? 1 : 0);
}

void TestSlideShow::failingFileKeepsItsTile()
{
    testpictures::Write(path(QStringLiteral("a.bmp")), QSize(40, 30));
    testpictures::WriteBroken(path(QStringLiteral("b.bmp")));
    testpictures::Write(path(QStringLiteral("c.bmp")), QSize(40, 30));
    QVERIFY(m_viewer->start(&Form1::optVier));
    Form1& form = m_viewer->form1();
    preview::Preview& preview = m_viewer->preview();
    // With the time control and stop-on-last off, the click runs one fill of the four tiles and
    // nothing more.
    form.chkZeitsteuerung->setChecked(false);
    form.chkStoppen->setChecked(false);

    ModalAnswerer answerer;
    // Extra answers stay queued unused, so a surplus failure box shows up as a wrong count in
    // seen() instead of waiting for an answer.
    for (int i = 0; i < 10; ++i) // more than due, so a fault shows as a count, not a hang
        answerer.answerMessage(QMessageBox::Ok);
    m_viewer->form1().cmdStart->click();

    // a, b fails, c, a, b fails, c: the file after a failure goes into the same tile.
    const QString failure = QStringLiteral("[2] b.bmp - Laden - Fehler");
    // b.bmp is reached twice in filling four tiles, and each time shows one box titled "Viewer".
    QCOMPARE(answerer.seen().size(), 2);
    for (const ModalAnswerer::Seen& box : answerer.seen()) {
        QCOMPARE(box.title, QStringLiteral("Viewer"));
        QCOMPARE(box.text, failure);
    }
    const QStringList captions = {QStringLiteral("[1] a.bmp"), QStringLiteral("[3] c.bmp"),
                                  QStringLiteral("[1] a.bmp"), QStringLiteral("[3] c.bmp")};
    for (int t = 0; t < 4; ++t) {
        QCOMPARE(preview.lbl[t]->text(), captions[t]);
        QVERIFY(preview.ImageObj[t]->isVisible());
    }
    // All four tiles are filled, so the next tile wraps to 0, and the list stands on a again after
    // c.
    QCOMPARE(preview.slideShow().nextTile(), 0);
    QCOMPARE(form.File1->listIndex(), 0);
}

void TestSlideShow::allFailingListStops()
{
    // Every file is unreadable, so no load can ever succeed.
    for (const char* name : {"a.bmp", "b.gif", "c.jpg"})
        testpictures::WriteBroken(path(QLatin1String(name)));
    QVERIFY(m_viewer->start());
    Form1& form = m_viewer->form1();
    preview::Preview& preview = m_viewer->preview();
    form.chkStoppen->setChecked(false);
    // The time control is on by default here, which is what lets the run stop it.
    QVERIFY(form.chkZeitsteuerung->isChecked());

    ModalAnswerer answerer;
    for (int i = 0; i < 10; ++i)
        answerer.answerMessage(QMessageBox::Ok);
    m_viewer->form1().cmdStart->click();

    // One box per file, then the time control stops instead of going round again.
    QCOMPARE(answerer.seen().size(), 3);
    QCOMPARE(answerer.seen().last().text, QStringLiteral("[3] c.jpg - Laden - Fehler"));
    QCOMPARE(state().TimeControlOn, 0);
    // SavedTimeControl keeps the setting of 1 from before the stop, while TimeControlOn has been
    // switched to 0.
    QCOMPARE(state().SavedTimeControl, 1);
    QVERIFY(!preview.slideShow().timer().isEnabled());
    QVERIFY(preview.lblAngehalten->isVisible());
    QVERIFY(!preview.slideShow().tickBusy());
    QCOMPARE(form.File1->listIndex(), 0);
    // No picture was ever loaded, so tile 0 stays hidden and Empty.
    QVERIFY(!preview.ImageObj[0]->isVisible());
    QCOMPARE(state().TileState[0], TileContent::Empty);
}

void TestSlideShow::emptiedListLoadsNothing()
{
    testpictures::Write(path(QStringLiteral("a.bmp")), QSize(40, 30));
    QVERIFY(m_viewer->start());
    Form1& form = m_viewer->form1();
    preview::Preview& preview = m_viewer->preview();
    form.chkZeitsteuerung->setChecked(false);
    form.chkStoppen->setChecked(false);
    m_viewer->form1().cmdStart->click();
    QVERIFY(preview.ImageObj[0]->isVisible());

    // The only file is deleted while the preview shows it; the list is read again.
    QVERIFY(QFile::remove(path(QStringLiteral("a.bmp"))));
    // Setting the same pattern makes the list read the folder again, which now holds no file.
    form.File1->setPattern(form.File1->pattern());
    QCOMPARE(form.File1->listCount(), 0);
    ModalAnswerer answerer;
    answerer.answerMessage(QMessageBox::Ok);
    // A queued Ok would show up in seen() if the tick put up any box; none must appear.
    preview.Timer1_Timer(); // as the page keys run it

    QCOMPARE(answerer.seen().size(), 0);
    QVERIFY(!preview.slideShow().tickBusy());
    // With no file to load, tile 0 keeps its old picture and caption.
    QCOMPARE(preview.lbl[0]->text(), QStringLiteral("[1] a.bmp"));
}

void TestSlideShow::oneTileKeepsThePicture_data()
{
    QTest::addColumn<bool>("oneTile");
    QTest::newRow("one tile") << true;
    QTest::newRow("four tiles") << false;
}

void TestSlideShow::oneTileKeepsThePicture()
{
    QFETCH(bool, oneTile);
    // Larger than any cell of the normal window (529 x 446 pixels).
    testpictures::Write(path(QStringLiteral("big.jpg")), QSize(1200, 600), Qt::darkRed);
    QVERIFY(m_viewer->start(oneTile ? &Form1::optEins : &Form1::optVier));
    Form1& form = m_viewer->form1();
    preview::Preview& preview = m_viewer->preview();
    form.chkZeitsteuerung->setChecked(false);
    form.chkStoppen->setChecked(false);
    // Without the frame the tile's size is the fitted picture alone, with no added pixels.
    form.chkBilderrahmen->setChecked(false);
    m_viewer->form1().cmdStart->click();

    const platform::ImageControl* tile = preview.ImageObj[0];
    QVERIFY(tile->isVisible());
    // A picture larger than its cell is shrunk by stretching the control.
    QVERIFY(tile->stretch());
    // Width-bound: the full cell width with one tile, nine tenths of it with more.
    QCOMPARE(tile->widthTwips(), preview.slideShow().tileWidth() * (oneTile ? 1.0 : 0.9));
    QCOMPARE(tile->heightTwips(), tile->widthTwips() / 2);
    // Decoded at the tile's screen pixels, or snapped from them.
    QCOMPARE(state().TileState[0], oneTile ? TileContent::Loaded : TileContent::Snapshot);
    // Either way the stored image has exactly the tile's pixel size, so nothing is scaled again
    // when drawn.
    QCOMPARE(tile->picture().image().size(), tile->size());
    if (oneTile)
        QCOMPARE(tile->picture().ownSize(), QSize(1200, 600));
    QCOMPARE(form.File1->listIndex(), 0);
}

void TestSlideShow::framedPictureFitsByItsOwnSize_data()
{
    // Full screen on the offscreen platform's 800 x 800 pixel screen: cells
    // of 12000 x 12000 twips with one tile, 6000 x 6000 with four.
    QTest::addColumn<bool>("fourTiles");
    QTest::addColumn<QSize>("picture");  // pixels
    QTest::addColumn<QSizeF>("tile");    // twips, frame included
    QTest::addColumn<QPointF>("inCell"); // the tile's offset in its cell, twips
    QTest::addColumn<bool>("stretch");

    // 9000 x 3000 twips: width ratio 2/3 and a tenth of margin.
    QTest::newRow("three times as wide as high, four tiles")
        << true << QSize(600, 200) << QSizeF(5400, 1800) << QPointF(300, 2100) << true;
    // Not shrunk; the frame lies around the picture, over the cell's edge.
    QTest::newRow("the cell's own size, four tiles")
        << true << QSize(400, 400) << QSizeF(6030, 6030) << QPointF(-15, -15) << false;
    // 800 pixels is the full 12000-twip cell of one tile, so the same frame arithmetic applies.
    QTest::newRow("the screen's size, one tile")
        << false << QSize(800, 800) << QSizeF(12030, 12030) << QPointF(-15, -15) << false;
}

void TestSlideShow::framedPictureFitsByItsOwnSize()
{
    QFETCH(bool, fourTiles);
    QFETCH(QSize, picture);
    QFETCH(QSizeF, tile);
    QFETCH(QPointF, inCell);
    QFETCH(bool, stretch);
    testpictures::Write(path(QStringLiteral("a.bmp")), picture, Qt::darkCyan);
    QVERIFY(m_viewer->start(fourTiles ? &Form1::optVier : &Form1::optEins,
                            ViewerFixture::Window::FullScreen));
    Form1& form = m_viewer->form1();
    preview::Preview& preview = m_viewer->preview();
    form.chkZeitsteuerung->setChecked(false);
    form.chkStoppen->setChecked(false);
    // This test relies on the frame and fit options being on by default; it checks them and does
    // not set them.
    QVERIFY(form.chkBilderrahmen->isChecked());
    QVERIFY(form.chkAnpassen->isChecked());
    m_viewer->form1().cmdStart->click();

    // The cell size follows from the full-screen window and the grid, and the rows' expected
    // numbers depend on it.
    QCOMPARE(QSize(preview.slideShow().tileWidth(), preview.slideShow().tileHeight()),
             fourTiles ? QSize(6000, 6000) : QSize(12000, 12000));
    const platform::ImageControl* shown = preview.ImageObj[0];
    QCOMPARE(shown->stretch(), stretch);
    QCOMPARE(QSizeF(shown->widthTwips(), shown->heightTwips()), tile);
    QCOMPARE(QPointF(shown->leftTwips(), shown->topTwips()), inCell);
    // With one tile a picture that fits is kept at its own pixels; with four tiles only the twips
    // are checked.
    if (!fourTiles) // kept pixel for pixel
        QCOMPARE(shown->picture().image().size(), picture);
}

void TestSlideShow::snapshotHoldsNoCaption()
{
    // 64 tiles of the normal window, each filled by a tall picture: the
    // captions of the bottom row are pulled up over their tiles, which leave
    // less room below them than a caption's height.
    const QColor colour(Qt::darkCyan);
    // Tall pictures in the 8 x 8 grid leave less room below each tile than a caption needs, so the
    // captions of the bottom row overlap their tiles.
    testpictures::Write(path(QStringLiteral("a_long_name_to_caption.bmp")), QSize(100, 400),
                        colour);
    QVERIFY(m_viewer->start(&Form1::opt64));
    Form1& form = m_viewer->form1();
    preview::Preview& preview = m_viewer->preview();
    form.chkZeitsteuerung->setChecked(false);
    form.chkStoppen->setChecked(false);
    m_viewer->form1().cmdStart->click();

    // Tiles 56 to 63 make up the bottom row of 64.
    for (int t = 56; t < 64; ++t) {
        const QRect caption = preview.lbl[t]->geometry();
        QVERIFY(caption.intersects(preview.ImageObj[t]->geometry()));
        // The caption stays visible where it was placed over its tile.
        QVERIFY(preview.lbl[t]->isVisible()); // still where it was placed
        QCOMPARE(state().TileState[t], TileContent::Snapshot);
        // Converting to RGB32 makes the comparison below depend on pixel values only, not on the
        // stored format.
        const QImage snapshot =
            preview.ImageObj[t]->picture().image().convertToFormat(QImage::Format_RGB32);
        QImage plain(snapshot.size(), QImage::Format_RGB32);
        plain.fill(colour);
        // A snapshot equal to a plain fill of the picture's colour shows that the overlapping
        // caption was not captured into it.
        QCOMPARE(snapshot, plain);
    }
}

void TestSlideShow::namesShowAsTheyAre_data()
{
    // The rows come from showntext and provide the name column used below.
    showntext::AddHostileNameRows();
}

void TestSlideShow::namesShowAsTheyAre()
{
    QFETCH(QString, name);
    // Written in BMP format whatever the name's extension, so the loader decides by content, not
    // by name.
    testpictures::Write(path(name), QSize(40, 30), Qt::darkGreen, "BMP");
    testpictures::Write(path(QStringLiteral("other.bmp")), QSize(40, 30), Qt::red);
    // The "zz" prefix sorts the broken file after the other two, so it becomes the third list
    // entry.
    const QString broken = QStringLiteral("zz") + name; // listed last
    testpictures::WriteBroken(path(broken));
    QVERIFY(m_viewer->start());
    Form1& form = m_viewer->form1();
    preview::Preview& preview = m_viewer->preview();
    form.chkZeitsteuerung->setChecked(false);
    form.chkStoppen->setChecked(false);
    const QString caption = QStringLiteral("[1] ") + name;
    // Before the start, lblAnfangenMit shows the first file in the same caption form as the tiles.
    QCOMPARE(showntext::Of(form.lblAnfangenMit), caption);

    m_viewer->form1().cmdStart->click();
    QCOMPARE(showntext::Of(preview.lbl[0]), caption);
    QCOMPARE(showntext::TitleOf(&form), caption);
    // After the first picture, lblAnfangenMit moves on to the next file in the list.
    QCOMPARE(showntext::Of(form.lblAnfangenMit), QStringLiteral("[2] other.bmp"));

    preview.Timer1_Timer(); // other.bmp
    ModalAnswerer answerer;
    answerer.answerMessage(QMessageBox::Ok);
    // The answer is queued before this tick because the broken file puts up its failure box within
    // it.
    preview.Timer1_Timer(); // the broken file
    const QString failure = QStringLiteral("[3] %1 - Laden - Fehler").arg(broken);
    QCOMPARE(answerer.seen().size(), 1);
    // shown is compared here instead of text, so the check is on the failure box as displayed,
    // with the name as it stands.
    QCOMPARE(answerer.seen()[0].shown, failure);
    QCOMPARE(showntext::TitleOf(&form), failure);
}

void TestSlideShow::emptyIntervalBecomesZero()
{
    testpictures::Write(path(QStringLiteral("a.bmp")), QSize(40, 30));
    QVERIFY(m_viewer->start());
    Form1& form = m_viewer->form1();
    preview::Preview& preview = m_viewer->preview();
    form.chkStoppen->setChecked(false);
    form.txtInterval->setText(QString());
    m_viewer->form1().cmdStart->click();

    // An empty interval is written back as "0" into the field.
    QCOMPARE(form.txtInterval->text(), QStringLiteral("0"));
    // Even a zero interval leaves the timer at 300 ms rather than firing without pause.
    QCOMPARE(preview.slideShow().timer().interval(), 300);
    QVERIFY(preview.slideShow().timer().isEnabled());
    QVERIFY(preview.lblAngehalten->isHidden());
    // Starting makes the picture folder the current directory; comparing canonical paths keeps
    // links or relative parts of the fixture's path from causing a mismatch.
    QCOMPARE(QDir::currentPath(), QDir(m_viewer->folder()).canonicalPath());
    // PicturePath keeps a trailing slash, so file names can be appended to it directly.
    QVERIFY(state().PicturePath.endsWith(QLatin1Char('/')));
}

void TestSlideShow::emptyListRefusesToStart()
{
    // No picture is written, so the list is empty when Start is clicked.
    QVERIFY(m_viewer->start());
    Form1& form = m_viewer->form1();
    preview::Preview& preview = m_viewer->preview();
    ModalAnswerer answerer;
    answerer.answerMessage(QMessageBox::Ok);
    m_viewer->form1().cmdStart->click();

    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, QStringLiteral("ORBEL Picture Viewer"));
    QCOMPARE(answerer.seen()[0].text, QStringLiteral("No file in the list"));
    // The refusal leaves the settings view and the timer as they were.
    QVERIFY(form.cmdStart->isVisible()); // still the settings view
    QVERIFY(!preview.slideShow().timer().isEnabled());
}

void TestSlideShow::vanishedFolderRefusesToStart()
{
    testpictures::Write(path(QStringLiteral("a.bmp")), QSize(40, 30));
    QVERIFY(m_viewer->start());
    Form1& form = m_viewer->form1();
    preview::Preview& preview = m_viewer->preview();
    // The list was read while the folder existed and still holds a.bmp after the folder is gone.
    QCOMPARE(form.File1->listCount(), 1);
    QVERIFY(QDir(m_viewer->folder()).removeRecursively());
    ModalAnswerer answerer;
    answerer.answerMessage(QMessageBox::Ok);
    m_viewer->form1().cmdStart->click();

    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].text,
             QStringLiteral("Cannot open the folder \"%1/\".").arg(m_viewer->folder()));
    QCOMPARE(answerer.seen()[0].title, QStringLiteral("Viewer"));
    QVERIFY(form.cmdStart->isVisible()); // back in the settings view
    // The failed start shows no tile and leaves tile 0 Empty.
    QVERIFY(!preview.ImageObj[0]->isVisible());
    QVERIFY(!preview.slideShow().timer().isEnabled());
    QCOMPARE(state().TileState[0], TileContent::Empty);
}

void TestSlideShow::keyDuringFill_data()
{
    QTest::addColumn<int>("key");
    // Both rows press the key while tile 2 is being shown during the first fill of 16 tiles.
    QTest::newRow("Esc leaves after the current picture") << int(Qt::Key_Escape);
    QTest::newRow("Space refills with the new cells") << int(Qt::Key_Space);
}

void TestSlideShow::keyDuringFill()
{
    QFETCH(int, key);
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        testpictures::Write(path(QLatin1String(name)), QSize(40, 30));
    QVERIFY(m_viewer->start(&Form1::optSechzehn));
    Form1& form = m_viewer->form1();
    preview::Preview& preview = m_viewer->preview();
    form.chkStoppen->setChecked(false);
    form.txtInterval->setText(QString());
    // The cell width of the normal window is measured before the start, so the Space row can show
    // that the cells grew.
    const int normalCellWidth =
        platform::TwipsToPixelsX(platform::GeometryTwips(&form).width() / 4);

    // The key arrives while tile 2 is being shown.
    KeyOnShow press(preview.ImageObj[2], &form, Qt::Key(key));
    m_viewer->form1().cmdStart->click();

    QVERIFY(!preview.slideShow().tickBusy());
    if (key == Qt::Key_Escape) {
        // Tile 2 was finished, then the tick ended; the settings view is back.
        QCOMPARE(preview.slideShow().nextTile(), 3);
        QCOMPARE(state().TileState[2], TileContent::Snapshot);
        // Tile 2 got c.bmp, the list's last file, so the list has wrapped to index 0.
        QCOMPARE(form.File1->listIndex(), 0);
        QVERIFY(form.cmdStart->isVisible());
        for (const platform::ImageControl* tile : preview.ImageObj)
            QVERIFY(!tile->isVisible());
        // Ticks still come at the interval but load nothing.
        QSignalSpy ticks(&preview.slideShow().timer(), &platform::Timer::timeout);
        QVERIFY(ticks.wait());
        // The tick loaded nothing: both the tile and the list index are unchanged.
        QCOMPARE(preview.slideShow().nextTile(), 3);
        QCOMPARE(form.File1->listIndex(), 0);
        QVERIFY(!preview.slideShow().tickBusy());
        return;
    }
    // Space made the window full screen and emptied the grid; the fill went on
    // with the new cells, and tiles 0 to 2 wait for the next round.
    QVERIFY(form.isMaximized());
    // Space maximized the window, so the cells computed afterwards are wider than before.
    QVERIFY(platform::TwipsToPixelsX(preview.slideShow().tileWidth()) > normalCellWidth);
    QCOMPARE(preview.slideShow().tileWidth(),
             int(platform::RoundHalfEven(platform::GeometryTwips(&form).width() / 4)));
    QCOMPARE(preview.slideShow().nextTile(), 0); // the fill ran to the last tile
    for (int t = 0; t < 16; ++t)
        QCOMPARE(preview.ImageObj[t]->isVisible(), t > 2);
    const QRect lastCell(3 * platform::TwipsToPixelsX(preview.slideShow().tileWidth()),
                         3 * platform::TwipsToPixelsY(preview.slideShow().tileHeight()),
                         platform::TwipsToPixelsX(preview.slideShow().tileWidth()),
                         platform::TwipsToPixelsY(preview.slideShow().tileHeight()));
    // The last tile lies inside the last cell of the new grid, so the rest of the fill used the
    // new cell size.
    QVERIFY(lastCell.contains(preview.ImageObj[15]->geometry()));
}

// A photo in a wider colour space than the screen's shows its colours
// converted, as the tile's own screen pixels prove.
void TestSlideShow::wideColoursShownInSrgb()
{
    // ProPhoto RGB is wider than sRGB, so the same stored values give a visibly different colour
    // once converted.
    const QColorSpace proPhoto(QColorSpace::ProPhotoRgb);
    const QColor stored(60, 170, 90);
    QImage wide(400, 300, QImage::Format_RGB32);
    wide.fill(stored);
    // The colour space set on the image is what gets saved with the JPEG and read back by the
    // viewer.
    wide.setColorSpace(proPhoto);
    QVERIFY(wide.save(path(QStringLiteral("wide.jpg")), "JPEG", 95));
    QVERIFY(m_viewer->start(&Form1::optVier));
    Form1& form = m_viewer->form1();
    preview::Preview& preview = m_viewer->preview();
    form.chkZeitsteuerung->setChecked(false);
    form.chkStoppen->setChecked(false);
    // Without the frame, the whole tile image is the picture.
    form.chkBilderrahmen->setChecked(false);
    m_viewer->form1().cmdStart->click();

    QCOMPARE(state().TileState[0], TileContent::Snapshot);
    const QImage shown = preview.ImageObj[0]->picture().image();
    // The centre pixel lies well inside the picture, away from any edge that the scaling blends.
    const QRgb pixel = shown.pixel(shown.width() / 2, shown.height() / 2);
    // The expected value is the stored colour mapped from ProPhoto to sRGB, which is the
    // conversion the tile must have applied.
    const QRgb expected = proPhoto.transformationToColorSpace(QColorSpace::SRgb).map(stored.rgb());
    // A tolerance of 8 per channel covers the JPEG's lossy encoding and the scaling into the tile.
    QVERIFY2(qAbs(qRed(pixel) - qRed(expected)) <= 8 &&
                 qAbs(qGreen(pixel) - qGreen(expected)) <= 8 &&
                 qAbs(qBlue(pixel) - qBlue(expected)) <= 8,
             qPrintable(QColor(pixel).name() + " shown, " + QColor(expected).name() + " expected"));
}

// QTEST_MAIN creates the application object and runs each test slot in order; the moc include is
// needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestSlideShow)
#include "test_slide_show.moc"
