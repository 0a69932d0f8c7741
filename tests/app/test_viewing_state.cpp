/*
 * Tests the viewer's shared helpers and its time-control state: half-even rounding, building and
 * parsing tile captions, taking the folder from a path, turning the interval box into the slide
 * show timer, and the bookkeeping of the stop and start keys. Each test, and each data row, gets a
 * new ViewerFixture in init and drops it in cleanup, so no row sees another row's program state.
 * The interval and key tests send character codes to the preview's KeyProc. They then read the
 * timer, the interval box, the "stopped" label and module1's two flags.
 */
#include "platform/widgets/masked_edit.h"
#include "platform/timer.h"
#include "platform/units.h"
#include "preview/slide_show_engine.h"
#include "program/program.h"
#include "viewer_fixture.h"

#include <QLabel>
#include <QTest>

// The shared viewing state: caption and path helpers, the interval rules and
// the stop and start requests of the time control.
class TestViewingState : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_viewer = std::make_unique<ViewerFixture>();
        QVERIFY(m_viewer->isValid());
    }
    void cleanup() { m_viewer.reset(); }

    // 0.5, 2.5 and -2.5 are exact ties and go to the even neighbour. 2.5000001 is past the tie and
    // rounds up to 3. 40000.5 shows that the result is not limited to 16 bits.
    void roundsHalvesToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<long long>("rounded");
        QTest::newRow("0.5") << 0.5 << 0LL;
        QTest::newRow("1.5") << 1.5 << 2LL;
        QTest::newRow("2.5") << 2.5 << 2LL;
        QTest::newRow("-2.5") << -2.5 << -2LL;
        QTest::newRow("2.5000001") << 2.5000001 << 3LL;
        QTest::newRow("beyond 16 bits") << 40000.5 << 40000LL;
    }
    void roundsHalvesToEven()
    {
        QFETCH(double, value);
        QFETCH(long long, rounded);
        QCOMPARE(platform::RoundHalfEven(value), rounded);
    }

    // The caption shows the index plus one: 31999 appears as [32000]. The name contains "%1" and
    // "] " to show that it is copied as written, and that parsing stops at the first "] ".
    void tileCaptionRoundTrips()
    {
        const QString caption = TileCaption(31999, QStringLiteral("%1 a] b.jpg"));
        QCOMPARE(caption, QStringLiteral("[32000] %1 a] b.jpg"));
        QCOMPARE(FileNameFromCaption(caption), QStringLiteral("%1 a] b.jpg"));
    }

    // The name is whatever follows the first "] ". Without that marker, the result is empty, even
    // for "[1]x.jpg". The number in front is not required, as "] x" shows.
    void fileNameFromCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("tile caption") << "[12] beach.jpg"
                                      << "beach.jpg";
        QTest::newRow("first '] ' counts") << "[3] a] b.jpg"
                                           << "a] b.jpg";
        QTest::newRow("no number") << "] x"
                                   << "x";
        QTest::newRow("no marker") << "x"
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("bracket without blank") << "[1]x.jpg"
                                               << "";
    }
    void fileNameFromCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QCOMPARE(FileNameFromCaption(caption), name);
    }

    // The folder is everything up to and including the last '/'. A name with no slash gives an
    // empty folder, and a path that already ends in '/' comes back unchanged.
    void folderFromPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::newRow("nested") << "/home/anna/Bilder/a.jpg"
                                << "/home/anna/Bilder/";
        QTest::newRow("root") << "/a.jpg"
                              << "/";
        QTest::newRow("bare name") << "a.jpg"
                                   << "";
        QTest::newRow("folder path") << "/tmp/x/"
                                     << "/tmp/x/";
        QTest::newRow("empty") << ""
                               << "";
    }
    void folderFromPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QCOMPARE(FolderFromPath(path), folder);
    }

    // The box holds seconds and the timer runs in milliseconds. "0" and an empty box both give 300
    // ms and stay as typed. Values above 65 are capped at 65000 ms, and the box is rewritten to
    // "65".
    void appliesTheInterval_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<QString>("boxAfter");
        QTest::newRow("0") << "0" << 300 << "0";
        QTest::newRow("empty") << "" << 300 << "";
        QTest::newRow("1") << "1" << 1000 << "1";
        QTest::newRow("65") << "65" << 65000 << "65";
        QTest::newRow("66 is capped") << "66" << 65000 << "65";
        QTest::newRow("99 is capped") << "99" << 65000 << "65";
    }
    void appliesTheInterval()
    {
        QFETCH(QString, box);
        QFETCH(int, milliseconds);
        QFETCH(QString, boxAfter);
        Program& program = m_viewer->program();
        Form1& form = program.form1;
        preview::Preview& preview = program.preview;
        form.txtInterval->setText(box);

        // 'q' is the start request. It converts the box, enables the timer and hides the stopped
        // label.
        preview.KeyProc('q'); // the start request
        QVERIFY(preview.slideShow().timer().isEnabled());
        QCOMPARE(preview.slideShow().timer().interval(), milliseconds);
        QCOMPARE(form.txtInterval->text(), boxAfter);
        QVERIFY(preview.lblAngehalten->isHidden());

        // Stopped: the conversion still runs, the timer stays off and "Stop" shows.
        form.txtInterval->setText(box);
        preview.KeyProc('s'); // the stop request
        QVERIFY(!preview.slideShow().timer().isEnabled());
        QCOMPARE(preview.slideShow().timer().interval(), 0);
        QCOMPARE(form.txtInterval->text(), boxAfter);
        QVERIFY(!preview.lblAngehalten->isHidden());
    }

    // Every stop or start request keeps the state it replaced, so a window
    // that paused a stopped show does not start it when it closes.
    void stopAndStartRequestsKeepThePreviousState_data()
    {
        // Keys are character codes: 115 's', 113 'q', 83 'S', 81 'Q', 36 '$', 35 '#'. Trace "q
        // then s then s" from the fixture's start, with time control off. q gives on 1, saved 0.
        // The first s gives on 0, saved 1. The second s gives on 0, saved 0, because the state it
        // replaced was already off.
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("timeControlOn");
        QTest::addColumn<int>("savedTimeControl");
        QTest::newRow("s") << QList<int>{115} << 0 << 0;
        QTest::newRow("q") << QList<int>{113} << 1 << 0;
        QTest::newRow("q then s") << QList<int>{113, 115} << 0 << 1;
        QTest::newRow("q then S") << QList<int>{113, 83} << 0 << 1;
        QTest::newRow("Q then Home/$") << QList<int>{81, 36} << 0 << 1;
        QTest::newRow("s then End/#") << QList<int>{115, 35} << 1 << 0;
        QTest::newRow("q then s then s") << QList<int>{113, 115, 115} << 0 << 0;
    }
    void stopAndStartRequestsKeepThePreviousState()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, timeControlOn);
        QFETCH(int, savedTimeControl);
        Program& program = m_viewer->program();
        Form1& form = program.form1;
        preview::Preview& preview = program.preview;
        // "3" seconds, so a running timer must show 3000 ms.
        form.txtInterval->setText(QStringLiteral("3"));
        for (int key : keys)
            preview.KeyProc(key);
        QCOMPARE(program.module1.TimeControlOn, timeControlOn);
        QCOMPARE(program.module1.SavedTimeControl, savedTimeControl);
        // The timer, its interval and the label must all follow TimeControlOn: enabled with 3000
        // ms and the label hidden when it is 1, or disabled with 0 ms and the label shown when it
        // is 0.
        QCOMPARE(preview.slideShow().timer().isEnabled(), timeControlOn == 1);
        QCOMPARE(preview.slideShow().timer().interval(), timeControlOn == 1 ? 3000 : 0);
        QCOMPARE(preview.lblAngehalten->isHidden(), timeControlOn == 1);
    }

private:
    std::unique_ptr<ViewerFixture> m_viewer;
};

QTEST_MAIN(TestViewingState)
#include "test_viewing_state.moc"
