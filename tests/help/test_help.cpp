#include "app/program.h"
#include "help/help_texts.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

class TestHelp : public QObject
{
    Q_OBJECT

private:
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
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Viewer")); }

    void helpButtonOpensOneWindowWithEachLineOnce()
    {
        Program program;
        program.form1.Load();
        QTest::mouseClick(program.form1.cmdHilfe, Qt::LeftButton);
        QTest::mouseClick(program.form1.cmdHilfe, Qt::LeftButton);
        QVERIFY(program.form4.isVisible());
        verifyTexts(program.form4);
        QCOMPARE(program.form4.txtUebersicht->toPlainText().count(
                     QStringLiteral("<Page Up> load the previous picture immediately")),
                 1);
        QCOMPARE(program.form4.txtAllgemeines->toPlainText().count('\n'), 5);
        // The main window stays usable beside it.
        QVERIFY(program.form1.isEnabled());
    }

    void reopeningShowsTheSameTexts()
    {
        Program program;
        program.form1.Load();
        program.form1.cmdHilfe_Click();
        QTest::mouseClick(program.form4.Command1, Qt::LeftButton);
        QVERIFY(!program.form4.isVisible());
        program.form1.cmdHilfe_Click();
        QVERIFY(program.form4.isVisible());
        verifyTexts(program.form4);
    }

    // Runs the application's event loop, so it must be the last test.
    void keepsTheProgramAliveAfterExit()
    {
        Program program;
        program.form1.Load();
        program.form1.cmdHilfe_Click();
        bool helpOpenAtQuit = true;
        connect(qApp, &QCoreApplication::aboutToQuit, this,
                [&] { helpOpenAtQuit = program.form4.isVisible(); });
        QTimer::singleShot(0, this, [&] {
            QTest::mouseClick(program.form1.cmdEnde, Qt::LeftButton);
            // Closing the help window later ends the program; had Exit ended
            // it, the help window would still be open when it quits.
            QTimer::singleShot(0, &program.form4, &Form4::Command1_Click);
        });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!program.form1.isVisible());
        QVERIFY(!helpOpenAtQuit);
    }
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
