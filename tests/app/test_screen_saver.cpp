// The screen saver is held while the time control runs and released when the
// show pauses, leaves the preview or the program ends. Run on a session bus of
// its own, where the test offers the screen saver service itself.

#include "platform/widgets/masked_edit.h"
#include "platform/timer.h"
#include "preview/slide_show_engine.h"
#include "program/program.h"
#include "test_pictures.h"
#include "viewer_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMutex>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QtTest>
#include <memory>

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");

// The desktop's screen saver service, recording each call as "Inhibit <cookie>"
// or "UnInhibit <cookie>". It answers from a thread of its own, so the
// program's waiting call at its end is answered too.
class RecordingScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public slots:
    uint Inhibit(const QString& application, const QString& reason)
    {
        QMutexLocker lock(&m_mutex);
        m_lastRequest = application + QLatin1Char('/') + reason;
        m_calls << QStringLiteral("Inhibit %1").arg(++m_nextCookie);
        return m_nextCookie;
    }
    void UnInhibit(uint cookie)
    {
        QMutexLocker lock(&m_mutex);
        m_calls << QStringLiteral("UnInhibit %1").arg(cookie);
    }
    // The test's own question, answered after every call sent before it.
    QStringList RecordedCalls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

public:
    QString lastRequest() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lastRequest;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_calls;
    QString m_lastRequest;
    uint m_nextCookie = 40;
};

} // namespace

class TestScreenSaver : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void heldWhileTheTimeControlRuns();
    void releasedWhenTheProgramEnds();
    void noTimeControlNoHold();
    void withoutServiceNothingFails();

private:
    void offerService();
    // The calls the service has recorded, asked over the program's own bus
    // connection, so every call the program made before has arrived.
    QStringList calls() const;
    // Starts a show of one picture, with or without the time control, at an
    // interval of a minute; the end of the list asks nothing. False when the
    // window could not be started.
    bool launch(bool timeControl = true);

    QThread m_serviceThread;
    std::unique_ptr<RecordingScreenSaver> m_service;
    std::unique_ptr<ViewerFixture> m_viewer;
};

void TestScreenSaver::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
}

void TestScreenSaver::init()
{
    m_viewer = std::make_unique<ViewerFixture>();
    QVERIFY(m_viewer->isValid());
    testpictures::Write(m_viewer->path(QStringLiteral("a.bmp")), QSize(40, 30));
}

void TestScreenSaver::cleanup()
{
    m_viewer.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("service"));
    m_serviceThread.quit();
    m_serviceThread.wait();
    m_service.reset();
}

void TestScreenSaver::offerService()
{
    m_service = std::make_unique<RecordingScreenSaver>();
    m_service->moveToThread(&m_serviceThread);
    m_serviceThread.start();
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("service"));
    QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), m_service.get(),
                               QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(kService));
}

QStringList TestScreenSaver::calls() const
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/ScreenSaver"),
                                       kService, QStringLiteral("RecordedCalls")));
    return reply.arguments().value(0).toStringList();
}

bool TestScreenSaver::launch(bool timeControl)
{
    if (!m_viewer->start())
        return false;
    Form1& form = m_viewer->form1();
    form.chkStoppen->setChecked(false);
    form.chkZeitsteuerung->setChecked(timeControl);
    form.txtInterval->setText(QStringLiteral("60"));
    form.cmdStart->click();
    return true;
}

void TestScreenSaver::heldWhileTheTimeControlRuns()
{
    offerService();
    QVERIFY(launch());
    preview::Preview& preview = m_viewer->preview();
    QTRY_COMPARE(calls(), QStringList{"Inhibit 41"});
    QCOMPARE(m_service->lastRequest(), QStringLiteral("Viewer/Slide show"));

    // Page Down re-arms the timer; the hold stays, with no new call.
    preview.Form_KeyDown(34, 0);
    preview.KeyProc('s'); // pause
    QTRY_COMPARE(calls(), (QStringList{"Inhibit 41", "UnInhibit 41"}));
    preview.KeyProc('q'); // run again
    QTRY_COMPARE(calls().size(), 3);
    QCOMPARE(calls().last(), QStringLiteral("Inhibit 42"));
    preview.KeyEsc(27); // back to the settings view
    QTRY_COMPARE(calls().size(), 4);
    QCOMPARE(calls().last(), QStringLiteral("UnInhibit 42"));
}

void TestScreenSaver::releasedWhenTheProgramEnds()
{
    offerService();
    QVERIFY(launch());
    QTRY_COMPARE(calls(), QStringList{"Inhibit 41"});
    m_viewer.reset(); // the program ends
    QCOMPARE(calls(), (QStringList{"Inhibit 41", "UnInhibit 41"}));
}

void TestScreenSaver::noTimeControlNoHold()
{
    offerService();
    QVERIFY(launch(false));
    // A hold would be asked for once events are processed.
    QCoreApplication::processEvents();
    QCOMPARE(calls(), QStringList());
    m_viewer.reset(); // the program ends
    QCOMPARE(calls(), QStringList());
}

void TestScreenSaver::withoutServiceNothingFails()
{
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(kService));
    QVERIFY(launch());
    preview::Preview& preview = m_viewer->preview();
    QTRY_VERIFY(preview.slideShow().timer().isRunning());
    preview.KeyProc('s');
    preview.KeyProc('q');
    QVERIFY(preview.slideShow().timer().isRunning());
}

QTEST_MAIN(TestScreenSaver)
#include "test_screen_saver.moc"
