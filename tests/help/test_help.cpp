/*
 * Tests the help window that the main window's help button opens: its title, label and box texts,
 * that a second click still shows each line once, that OK and Enter close it, and that reopening
 * shows the same texts. A fresh ViewerFixture is built before each test and destroyed after it, so
 * no window state carries over. PlaceBeside is tested on its own with made-up rectangles, and the
 * last test runs the event loop to check that closing help after Exit is what ends the program.
 */
#include "help/help_placement.h"
#include "help/help_texts.h"
#include "program/program.h"
#include "viewer_fixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestHelp : public QObject
{
    Q_OBJECT

private:
    // Each box holds its lines with a newline after every one, the last included.
    static QString boxText(const QStringList& lines) { return lines.join('\n') + '\n'; }

    static void verifyTexts(const Form4& help)
    {
        QCOMPARE(help.windowTitle(), QStringLiteral("ORBEL Picture Viewer Help"));
        QCOMPARE(help.txtAllgemeines->toPlainText(), boxText(help::kGeneralLines));
        QCOMPARE(help.txtUebersicht->toPlainText(), boxText(help::kPreviewLines));
        QCOMPARE(help.txtSpezial->toPlainText(), boxText(help::kZoomLines));
        QCOMPARE(help.Label1->text(), QStringLiteral("General"));
        QCOMPARE(help.Label2->text(), QStringLiteral("Preview window"));
        QCOMPARE(help.Label3->text(), QStringLiteral("Zoom window"));
    }

private slots:
    void init()
    {
        m_viewer = std::make_unique<ViewerFixture>();
        QVERIFY(m_viewer->isValid());
    }
    void cleanup() { m_viewer.reset(); }

    // Two clicks must leave one visible window whose texts are not appended to twice.
    void helpButtonOpensOneWindowWithEachLineOnce()
    {
        Program& program = m_viewer->program();
        program.form1.Load();
        QTest::mouseClick(program.form1.cmdHilfe, Qt::LeftButton);
        QTest::mouseClick(program.form1.cmdHilfe, Qt::LeftButton);
        QVERIFY(program.form4.isVisible());
        verifyTexts(program.form4);
        QCOMPARE(program.form4.txtUebersicht->toPlainText().count(
                     QStringLiteral("<Page Up> load the previous picture immediately")),
                 1);
        // One newline per line as boxText builds them, so the general box holds five lines.
        QCOMPARE(program.form4.txtAllgemeines->toPlainText().count('\n'), 5);
        // The main window stays usable beside it.
        QVERIFY(program.form1.isEnabled());
    }

    void reopeningShowsTheSameTexts()
    {
        Program& program = m_viewer->program();
        program.form1.Load();
        program.form1.cmdHilfe->click();
        // Command1 is the OK button; clicking it hides the window, and the next click on help must
        // show it again.
        QTest::mouseClick(program.form4.Command1, Qt::LeftButton);
        QVERIFY(!program.form4.isVisible());
        program.form1.cmdHilfe->click();
        QVERIFY(program.form4.isVisible());
        verifyTexts(program.form4);
    }

    void enterOnOkCloses()
    {
        Program& program = m_viewer->program();
        program.form1.Load();
        program.form1.cmdHilfe->click();
        program.form4.Command1->setFocus();
        // Focus is set first so Return reaches the OK button.
        QTest::keyClick(program.form4.Command1, Qt::Key_Return);
        QVERIFY(!program.form4.isVisible());
    }

    void placedClearOfTheControls_data()
    {
        // Pixels: the settings controls of a maximised main window, the
        // screen, and where a help window of 555 x 478 goes.
        QTest::addColumn<QRect>("controls");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("place");
        // Help goes 8 pixels clear of the controls: to the right at 48 + 410 + 8 = 466; below at 8
        // + 418 + 8 = 434; left at 1300 - 8 - 555 = 737; above at 600 - 8 - 478 = 114; and on an
        // 800-wide screen with no room, at 800 - 555 = 245.
        const QRect controls(48, 8, 410, 418);
        QTest::newRow("right of them") << controls << QRect(0, 0, 1920, 1080) << QPoint(466, 8);
        QTest::newRow("on a screen to the right")
            << controls.translated(1920, 0) << QRect(1920, 0, 1280, 1024) << QPoint(2386, 8);
        QTest::newRow("below them on a narrow, tall screen")
            << controls << QRect(0, 0, 800, 1000) << QPoint(48, 434);
        QTest::newRow("left of them")
            << QRect(1300, 100, 410, 900) << QRect(0, 0, 1920, 1080) << QPoint(737, 100);
        QTest::newRow("above them")
            << QRect(100, 600, 1700, 400) << QRect(0, 0, 1920, 1080) << QPoint(100, 114);
        // No room anywhere: as far right as the screen allows.
        QTest::newRow("screen too small") << controls << QRect(0, 0, 800, 600) << QPoint(245, 8);
    }
    void placedClearOfTheControls()
    {
        QFETCH(QRect, controls);
        QFETCH(QRect, screen);
        QFETCH(QPoint, place);
        const QSize help(555, 478);
        const QPoint placed = help::PlaceBeside(controls, help, screen);
        QCOMPARE(placed, place);
        // Wherever it goes, the whole window must fit on the screen.
        QVERIFY(screen.contains(QRect(placed, help)));
    }

    // Runs the application's event loop to its end; what it connects for
    // that lives no longer than the test.
    void keepsTheProgramAliveAfterExit()
    {
        Program& program = m_viewer->program();
        program.form1.Load();
        program.form1.cmdHilfe->click();
        // Starts true, so the test also fails if aboutToQuit never fires.
        bool helpOpenAtQuit = true;
        const QObject watching;
        connect(qApp, &QCoreApplication::aboutToQuit, &watching,
                [&] { helpOpenAtQuit = program.form4.isVisible(); });
        // Runs once the event loop has started; the help window is closed in a later pass, after
        // Exit has been handled.
        QTimer::singleShot(0, this, [&] {
            QTest::mouseClick(program.form1.cmdEnde, Qt::LeftButton);
            // Closing the help window later ends the program; had Exit ended
            // it, the help window would still be open when it quits.
            QTimer::singleShot(0, &program.form4, &Form4::Command1_Click);
        });
        // The loop must end by itself with code 0 once the help window closes.
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!program.form1.isVisible());
        QVERIFY(!helpOpenAtQuit);
    }

private:
    std::unique_ptr<ViewerFixture> m_viewer;
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
