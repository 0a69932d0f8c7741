#include "platform/timer.h"
#include "preview/slide_show_engine.h"

#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// A window of its own files, which records what the engine asks of it. A
// test hooks into a picture being shown, as an event handler that runs at
// that moment would.
class RecordingWindow final : public preview::SlideShowWindow
{
public:
    struct Shown
    {
        int tile;
        int file;
        int tileWidth;
    };

    int files = 3;
    int selected = 0;
    QList<int> failingFiles;
    bool stopAtFirstFile = false;
    QList<Shown> shown;
    int questions = 0;
    bool busy = false;
    QList<int> decodingFor; // the tiles decodeAhead() was asked for
    std::function<void(int tile)> whileShowing;
    preview::SlideShowEngine* engine = nullptr;

    int fileCount() const override { return files; }
    void decodeAhead(int tile) override { decodingFor.append(tile); }
    bool showPicture(int tile) override
    {
        if (whileShowing)
            whileShowing(tile);
        if (failingFiles.contains(selected))
            return false;
        shown.append({tile, selected, engine->tileWidth()});
        return true;
    }
    bool moveToNextFile() override
    {
        selected = selected == files - 1 ? 0 : selected + 1;
        return selected == 0;
    }
    bool continueAtFirstFile() override
    {
        ++questions;
        return !stopAtFirstFile;
    }
    int intervalMilliseconds() override { return 300; }
    void setBusy(bool isBusy) override { busy = isBusy; }
    void forgetAhead() override {}
};

} // namespace

class TestSlideShowEngine : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void firstFillRunsToTheLastTile_data();
    void firstFillRunsToTheLastTile();
    void oneTilePerTickOnceFilled();
    void stopAtTheFirstFileEndsTheFill();
    void roundOfFailuresStops();
    void tickDuringATickReturns();
    void decodingStartsBeforeEventsRun();
    void stopDuringFillEndsAfterThePicture();
    void leaveFinishesThePictureAndQuietsLaterTicks();
    void newCellsApplyToTheRestOfTheFill();
    void heldTicksDoNothing();

private:
    void launch(int tilesPerSide);

    // The time control's state, as the viewing state keeps it.
    int m_timeControlOn = 0;
    int m_savedTimeControl = 0;
    bool m_paused = false; // as the engine last reported it
    RecordingWindow* m_window = nullptr;
    std::unique_ptr<preview::SlideShowEngine> m_engine;
};

void TestSlideShowEngine::init()
{
    m_timeControlOn = 0;
    m_savedTimeControl = 0;
    auto window = std::make_unique<RecordingWindow>();
    m_window = window.get();
    m_engine = std::make_unique<preview::SlideShowEngine>(
        preview::TimeControl{m_timeControlOn, m_savedTimeControl}, std::move(window));
    m_window->engine = m_engine.get();
    m_paused = false;
    connect(m_engine.get(), &preview::SlideShowEngine::pausedChanged, this,
            [this](bool paused) { m_paused = paused; });
}

void TestSlideShowEngine::launch(int tilesPerSide)
{
    m_engine->launch(tilesPerSide);
    m_engine->setCells(QSizeF(8000, 6000));
}

void TestSlideShowEngine::firstFillRunsToTheLastTile_data()
{
    QTest::addColumn<int>("timeControlOn");
    QTest::newRow("time control on") << 1;
    // Paused is the stop request's doing, not the time control's: a launch
    // clears it, so a show without the time control still fills its grid.
    QTest::newRow("time control off") << 0;
}

void TestSlideShowEngine::firstFillRunsToTheLastTile()
{
    QFETCH(int, timeControlOn);
    m_timeControlOn = timeControlOn;
    launch(2);
    QVERIFY(!m_paused);

    m_engine->tick();
    QCOMPARE(m_window->shown.size(), 4);
    for (int t = 0; t < 4; ++t) {
        QCOMPARE(m_window->shown[t].tile, t);
        QCOMPARE(m_window->shown[t].file, t % 3);
    }
    QCOMPARE(m_window->questions, 1); // the list started over during the fill
    QCOMPARE(m_engine->nextTile(), 0);
    QVERIFY(!m_engine->tickBusy());
    QVERIFY(!m_window->busy);
    QCOMPARE(m_paused, timeControlOn == 0);
    QCOMPARE(m_engine->timer().isRunning(), timeControlOn == 1);
    QCOMPARE(m_engine->timer().interval(), timeControlOn == 1 ? 300 : 0);

    // Filled once, a tick loads one picture, running or stopped.
    m_engine->tick();
    QCOMPARE(m_window->shown.size(), 5);
}

void TestSlideShowEngine::oneTilePerTickOnceFilled()
{
    m_timeControlOn = 1;
    launch(1);
    m_engine->tick();
    m_engine->tick();
    QCOMPARE(m_window->shown.size(), 2);
    QCOMPARE(m_window->shown[1].tile, 0);
    QCOMPARE(m_window->shown[1].file, 1);
}

void TestSlideShowEngine::stopAtTheFirstFileEndsTheFill()
{
    m_timeControlOn = 1;
    m_window->stopAtFirstFile = true;
    launch(4);
    m_engine->tick();
    QCOMPARE(m_window->shown.size(), 3);
    QCOMPARE(m_engine->nextTile(), 3); // the grid is not full
    QVERIFY(m_paused);
    QCOMPARE(m_timeControlOn, 0);
    QCOMPARE(m_savedTimeControl, 1);
    QVERIFY(!m_engine->timer().isEnabled());
}

void TestSlideShowEngine::roundOfFailuresStops()
{
    m_timeControlOn = 1;
    m_window->failingFiles = {0, 1, 2};
    launch(2);
    m_engine->tick();
    QVERIFY(m_window->shown.isEmpty());
    QCOMPARE(m_window->selected, 0); // once round the list
    QCOMPARE(m_engine->nextTile(), 0);
    QVERIFY(m_paused);
    QVERIFY(!m_engine->timer().isEnabled());
}

void TestSlideShowEngine::tickDuringATickReturns()
{
    launch(2);
    m_window->whileShowing = [this](int) { m_engine->tick(); };
    m_engine->tick();
    QCOMPARE(m_window->shown.size(), 4);
}

// After a launch, the first events a tick lets run repaint the whole window;
// the first picture is decoded meanwhile.
void TestSlideShowEngine::decodingStartsBeforeEventsRun()
{
    launch(2);
    QList<int> decodingWhenEventsRan;
    QTimer::singleShot(0, this, [&] { decodingWhenEventsRan = m_window->decodingFor; });
    m_engine->tick();
    QCOMPARE(decodingWhenEventsRan, QList<int>{0});
}

void TestSlideShowEngine::stopDuringFillEndsAfterThePicture()
{
    m_timeControlOn = 1;
    launch(4);
    m_window->whileShowing = [this](int tile) {
        if (tile == 5)
            m_engine->requestStop();
    };
    m_engine->tick();
    QCOMPARE(m_window->shown.size(), 6);
    QCOMPARE(m_engine->nextTile(), 6);
    QVERIFY(m_paused);

    // Stopped, each tick is a single step.
    m_window->whileShowing = nullptr;
    m_engine->step();
    QCOMPARE(m_window->shown.size(), 7);
    m_engine->requestStart();
    QVERIFY(!m_paused);
    QCOMPARE(m_savedTimeControl, 0);
    m_engine->tick();
    QCOMPARE(m_window->shown.size(), 16); // the rest of the fill
}

void TestSlideShowEngine::leaveFinishesThePictureAndQuietsLaterTicks()
{
    m_timeControlOn = 1;
    launch(4);
    m_window->whileShowing = [this](int tile) {
        if (tile == 2)
            m_engine->leave();
    };
    m_engine->tick();
    QCOMPARE(m_window->shown.size(), 3);
    QCOMPARE(m_engine->nextTile(), 3);
    // The tick's end armed the timer again; its ticks find nothing to do,
    // and start no decoding.
    QVERIFY(m_engine->timer().isRunning());
    const QList<int> decodingBefore = m_window->decodingFor;
    m_engine->tick();
    QCOMPARE(m_window->shown.size(), 3);
    QCOMPARE(m_window->decodingFor, decodingBefore);

    m_window->whileShowing = nullptr;
    launch(4);
    m_engine->tick();
    QCOMPARE(m_window->shown.size(), 3 + 16);
}

void TestSlideShowEngine::newCellsApplyToTheRestOfTheFill()
{
    launch(2);
    m_window->whileShowing = [this](int tile) {
        if (tile == 1)
            m_engine->refill(QSizeF(16000, 12000));
    };
    m_engine->tick();
    QCOMPARE(m_window->shown.size(), 4);
    QCOMPARE(m_window->shown[0].tileWidth, 4000);
    QCOMPARE(m_window->shown[1].tileWidth, 8000); // asked once the cells had changed
    QCOMPARE(m_window->shown[3].tileWidth, 8000);
}

void TestSlideShowEngine::heldTicksDoNothing()
{
    launch(2);
    {
        const auto hold = m_engine->holdTicks();
        m_engine->tick();
        QVERIFY(m_engine->tickBusy());
    }
    QVERIFY(m_window->shown.isEmpty());
    QVERIFY(!m_engine->tickBusy());
    m_engine->tick();
    QCOMPARE(m_window->shown.size(), 4);
}

QTEST_GUILESS_MAIN(TestSlideShowEngine)
#include "test_slide_show_engine.moc"
