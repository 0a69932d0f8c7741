// A session bus that takes connections and never answers: the slide show
// goes on at its interval while the screen saver is asked to keep away, and
// the program ends without waiting for the bus. The bus is a socket of the
// test's own that listens and never reads.

#include "platform/files/posix_file.h"
#include "platform/timer.h"
#include "platform/widgets/masked_edit.h"
#include "preview/slide_show_engine.h"
#include "program/program.h"
#include "test_pictures.h"
#include "viewer_fixture.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

class TestHungSessionBus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void slideShowGoesOn();

private:
    // Whether a client has connected and waits to be taken.
    bool contacted() const;

    QTemporaryDir m_dir;
    platform::FileDescriptor m_bus{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
};

void TestHungSessionBus::initTestCase()
{
    const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("bus")));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(m_dir.isValid() && m_bus.isOpen() && path.size() < qsizetype(sizeof(address.sun_path)));
    std::copy(path.cbegin(), path.cend(), address.sun_path);
    QCOMPARE(::bind(m_bus.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    QCOMPARE(::listen(m_bus.get(), 8), 0);
    // Nothing of the program has used the bus yet.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path);
}

bool TestHungSessionBus::contacted() const
{
    pollfd waiting{m_bus.get(), POLLIN, 0};
    return ::poll(&waiting, 1, 0) == 1;
}

void TestHungSessionBus::slideShowGoesOn()
{
    {
        ViewerFixture viewer;
        QVERIFY(viewer.isValid());
        for (const QString& name : {QStringLiteral("a.bmp"), QStringLiteral("b.bmp")})
            testpictures::Write(viewer.path(name), QSize(40, 30));
        QVERIFY(viewer.start());
        Form1& form = viewer.form1();
        form.chkStoppen->setChecked(false);
        form.chkZeitsteuerung->setChecked(true);
        form.txtInterval->setText(QStringLiteral("0")); // the shortest interval, 0.3 s
        QSignalSpy ticks(&form.slideShow().timer(), &platform::Timer::timeout);
        form.cmdStart_Click();
        QTRY_VERIFY(contacted());
        // Qt's own connection to this bus would hold the user interface for minutes.
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 5, 10000);
    } // the program ends, and with it the hold it could not get
}

QTEST_MAIN(TestHungSessionBus)
#include "test_hung_session_bus.moc"
