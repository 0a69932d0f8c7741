// The platform plugin chosen from the session: XWayland on a Wayland session,
// the user's own choice always kept.

#include "platform/desktop/session_platform.h"

#include <QtTest>

// Checks how the session's Wayland display, X11 display and user's platform choice map to a forced
// platform plugin and to whether an X server is missing. Each row feeds the same three inputs to
// both functions; an empty chosen value means nothing is forced.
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
    QTest::addColumn<bool>("lacksX");
    QTest::newRow("X11 session") << QByteArray() << QByteArray(":0") << QByteArray()
                                 << QByteArray() << false;
    // With XWayland under a Wayland session, xcb is forced.
    QTest::newRow("Wayland with XWayland")
        << QByteArray("wayland-0") << QByteArray(":0") << QByteArray() << QByteArray("xcb") << false;
    // The user's own choice is kept, so nothing is forced over it.
    QTest::newRow("Wayland, user chose wayland")
        << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("wayland") << QByteArray() << false;
    QTest::newRow("Wayland, user chose offscreen")
        << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("offscreen") << QByteArray() << false;
    // With no X display there is nothing to force, and the lack of X is reported.
    QTest::newRow("Wayland without XWayland")
        << QByteArray("wayland-0") << QByteArray() << QByteArray() << QByteArray() << true;
    // Without Wayland, a missing X display is not reported as lacking X.
    QTest::newRow("no display at all")
        << QByteArray() << QByteArray() << QByteArray() << QByteArray() << false;
}

void TestSessionPlatform::choice()
{
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, x11);
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, chosen);
    QFETCH(bool, lacksX);
    QCOMPARE(platform::SessionPlatform(wayland, x11, user), chosen);
    QCOMPARE(platform::LacksXServer(wayland, x11, user), lacksX);
}

// No application object is made; both functions work on plain byte arrays.
QTEST_APPLESS_MAIN(TestSessionPlatform)
#include "test_session_platform.moc"
