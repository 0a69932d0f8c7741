// The platform plugin chosen from the session: XWayland on a Wayland session,
// the user's own choice always kept.

#include "platform/desktop/session_platform.h"

#include <QtTest>

class TestSessionPlatform : public QObject
{
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
};

void TestSessionPlatform::choice_data()
{
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("x11");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("chosen");
    QTest::newRow("X11 session") << QByteArray() << QByteArray(":0") << QByteArray()
                                 << QByteArray();
    QTest::newRow("Wayland with XWayland")
        << QByteArray("wayland-0") << QByteArray(":0") << QByteArray() << QByteArray("xcb");
    QTest::newRow("Wayland, user chose wayland")
        << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("wayland") << QByteArray();
    QTest::newRow("Wayland, user chose offscreen")
        << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("offscreen") << QByteArray();
    QTest::newRow("Wayland without XWayland")
        << QByteArray("wayland-0") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("no display at all")
        << QByteArray() << QByteArray() << QByteArray() << QByteArray();
}

void TestSessionPlatform::choice()
{
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, x11);
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, chosen);
    QCOMPARE(platform::SessionPlatform(wayland, x11, user), chosen);
}

QTEST_APPLESS_MAIN(TestSessionPlatform)
#include "test_session_platform.moc"
