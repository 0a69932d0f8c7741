// Exit while pictures whose colour profiles were built to stall the colour
// transform are being decoded, for the screen and ahead of it: the program
// ends without waiting for them. It runs in a process of its own, this test
// started again, so that its end is the process's.

#include "app/form1.h"
#include "icc_writer.h"
#include "photo_fixtures.h"
#include "platform/widgets/file_list_box.h"
#include "test_files.h"
#include "viewer_fixture.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

namespace {

const QString kRunViewer = QStringLiteral("--run-viewer");

// Far longer than ending takes, however busy the machine: a guard against a
// process that waits for its decodes, not a measure of how fast it ends.
constexpr int kEndGuardMilliseconds = 60 * 1000;

// The program in this process, started as a user would on a folder of
// sixteen such pictures; Launch, and Exit as soon as the show has begun.
int RunViewer()
{
    ViewerFixture viewer;
    if (!viewer.isValid())
        return 2;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(qRgb(40, 120, 200));
    const QByteArray jpeg = photofixtures::WithProfile(
        picture, QStringLiteral("jpg"), iccwriter::SharedElementBomb("RGB ", 1 << 17));
    for (int i = 0; i < 16; ++i)
        testfiles::WriteFile(viewer.path(QStringLiteral("bomb-%1.jpg").arg(i, 2, 10, QChar('0'))),
                             jpeg);
    if (!viewer.start(&Form1::optSechzehn))
        return 3;
    Form1& form = viewer.form1();
    if (!QTest::qWaitFor([&form] { return form.File1->listCount() == 16; }))
        return 4;
    // Queued, the click comes while the first pictures decode.
    QTimer::singleShot(0, form.cmdEnde, &QPushButton::click);
    form.cmdStart->click();
    // Closed already when the launch waited for its first picture with the
    // events running.
    if (form.isVisible())
        QApplication::exec();
    return 0;
}

} // namespace

class TestExitWhileDecoding : public QObject
{
    Q_OBJECT
private slots:
    void endsWithoutWaitingForDecodes();
};

void TestExitWhileDecoding::endsWithoutWaitingForDecodes()
{
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(QCoreApplication::applicationFilePath(), {kRunViewer});
    const bool ended = run.waitForFinished(kEndGuardMilliseconds);
    if (!ended) {
        run.kill();
        run.waitForFinished();
    }
    QVERIFY2(ended, "the program still ran long after Exit");
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
}

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (application.arguments().contains(kRunViewer))
        return RunViewer();
    TestExitWhileDecoding test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_exit_while_decoding.moc"
