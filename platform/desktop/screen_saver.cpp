#include "platform/desktop/screen_saver.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
// How long a call may wait for the desktop's answer, in milliseconds.
constexpr int kReplyTimeout = 1000;

QDBusMessage screenSaverCall(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kService, method);
}

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject* parent) : QObject(parent) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    // The program ends: an inhibition still being granted is waited for, so
    // that it is released too.
    if (m_pending) {
        // Waiting delivers the reply's signal, which must not ask again.
        m_pending->disconnect(this);
        m_pending->waitForFinished();
        takeReply();
    }
    if (!m_held)
        return;
    // Sent and waited for: a message only queued might never leave.
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << m_cookie;
    QDBusConnection::sessionBus().call(call, QDBus::Block, kReplyTimeout);
}

void ScreenSaverInhibitor::setInhibited(bool inhibited)
{
    m_wanted = inhibited;
    if (m_applyQueued)
        return;
    m_applyQueued = true;
    QMetaObject::invokeMethod(this, &ScreenSaverInhibitor::apply, Qt::QueuedConnection);
}

void ScreenSaverInhibitor::apply()
{
    m_applyQueued = false;
    if (m_pending)
        return; // the reply applies what is wanted by then
    if (m_wanted && !m_held)
        inhibit();
    else if (!m_wanted && m_held)
        release();
}

void ScreenSaverInhibitor::inhibit()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << QStringLiteral("Slide show");
    m_pending = new QDBusPendingCallWatcher(bus.asyncCall(call, kReplyTimeout), this);
    connect(m_pending, &QDBusPendingCallWatcher::finished, this, [this] {
        takeReply();
        apply();
    });
}

void ScreenSaverInhibitor::takeReply()
{
    const QDBusPendingReply<uint> reply = *m_pending;
    m_pending->deleteLater();
    m_pending = nullptr;
    // No service, or one that refused: the screen saver stays as it was.
    if (reply.isError())
        return;
    m_cookie = reply.value();
    m_held = true;
}

void ScreenSaverInhibitor::release()
{
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << m_cookie;
    m_held = false;
    QDBusConnection::sessionBus().asyncCall(call, kReplyTimeout);
}

} // namespace platform
