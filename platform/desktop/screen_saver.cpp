#include "platform/desktop/screen_saver.h"

#include "platform/files/posix_file.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>

namespace platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
// How long the bus may take to answer, in milliseconds.
constexpr int kReplyTimeout = 1000;

QDBusMessage screenSaverCall(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kService, method);
}

// The session bus's socket where libdbus looks for it: the first Unix
// socket DBUS_SESSION_BUS_ADDRESS names (an abstract one's name begins with
// a zero byte), or $XDG_RUNTIME_DIR/bus when the variable is not set. Empty
// when there is none; then no bus is started either.
QByteArray sessionBusSocket()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty()) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        return runtime.startsWith('/') ? runtime + "/bus" : QByteArray();
    }
    for (const QByteArray& entry : address.split(';')) {
        if (!entry.startsWith("unix:"))
            continue;
        for (const QByteArray& pair : entry.sliced(5).split(',')) {
            if (pair.startsWith("path="))
                return QByteArray::fromPercentEncoding(pair.sliced(5));
            if (pair.startsWith("abstract="))
                return '\0' + QByteArray::fromPercentEncoding(pair.sliced(9));
        }
    }
    return {};
}

// Connects to the socket without waiting and says what a client says first:
// a zero byte, then AUTH without a mechanism, which a bus answers with the
// ones it takes. The descriptor, or none when the socket takes no greeting.
std::unique_ptr<FileDescriptor> greet(const QByteArray& socketName)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketName.isEmpty() || socketName.size() >= qsizetype(sizeof(address.sun_path)))
        return nullptr;
    std::copy(socketName.cbegin(), socketName.cend(), address.sun_path);
    const bool abstract = socketName.startsWith('\0');
    const auto length =
        socklen_t(abstract ? offsetof(sockaddr_un, sun_path) + socketName.size() : sizeof(address));
    auto fd = std::make_unique<FileDescriptor>(
        ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    static const QByteArray greeting("\0AUTH\r\n", 7);
    if (!fd->isOpen() ||
        ::connect(fd->get(), reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        ::send(fd->get(), greeting.constData(), std::size_t(greeting.size()), MSG_NOSIGNAL) !=
            greeting.size())
        return nullptr;
    return fd;
}

} // namespace

// The inhibitor's side on its own thread: brings the hold to what is wanted,
// waiting for the bus as long as it must.
class ScreenSaverSession : public QObject
{
public:
    void apply(bool wanted);

private:
    enum class Bus
    {
        Unknown,
        Greeted,  // waiting for the answer to the greeting
        Answers,  // Qt's connection may be made
        Unusable, // no bus, or one that did not answer
    };

    void greetBus();
    void answered(bool alive);
    void inhibit();
    void release();

    Bus m_bus = Bus::Unknown;
    std::unique_ptr<FileDescriptor> m_greeting;
    QSocketNotifier* m_answer = nullptr;
    bool m_wanted = false;
    bool m_held = false; // m_cookie names an inhibition of ours
    uint m_cookie = 0;
};

void ScreenSaverSession::apply(bool wanted)
{
    m_wanted = wanted;
    if (m_wanted == m_held)
        return;
    switch (m_bus) {
    case Bus::Unknown:
        greetBus(); // applies when answered
        return;
    case Bus::Greeted:
    case Bus::Unusable:
        return;
    case Bus::Answers:
        m_wanted ? inhibit() : release();
        return;
    }
}

void ScreenSaverSession::greetBus()
{
    m_greeting = greet(sessionBusSocket());
    if (!m_greeting) {
        m_bus = Bus::Unusable;
        return;
    }
    m_bus = Bus::Greeted;
    m_answer = new QSocketNotifier(m_greeting->get(), QSocketNotifier::Read, this);
    connect(m_answer, &QSocketNotifier::activated, this, [this] { answered(true); });
    QTimer::singleShot(kReplyTimeout, m_answer, [this] { answered(false); });
}

void ScreenSaverSession::answered(bool alive)
{
    if (m_bus != Bus::Greeted)
        return; // answered and timed out at once
    m_answer->setEnabled(false);
    m_answer->deleteLater(); // it may be delivering this
    m_answer = nullptr;
    m_greeting.reset();
    m_bus = alive ? Bus::Answers : Bus::Unusable;
    apply(m_wanted);
}

void ScreenSaverSession::inhibit()
{
    // The first use connects, here on the session's thread.
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        m_bus = Bus::Unusable;
        return;
    }
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << QStringLiteral("Slide show");
    const QDBusMessage reply = bus.call(call, QDBus::Block, kReplyTimeout);
    // No service, or one that refused: the screen saver stays as it was.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return;
    m_cookie = reply.arguments().constFirst().toUInt();
    m_held = true;
}

void ScreenSaverSession::release()
{
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << m_cookie;
    m_held = false;
    // Waited for: at the end a message only queued might never leave.
    QDBusConnection::sessionBus().call(call, QDBus::Block, kReplyTimeout);
}

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject* parent)
    : QObject(parent), m_session(new ScreenSaverSession)
{
    m_thread.setObjectName(QStringLiteral("screen saver"));
    m_session->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_session, &QObject::deleteLater);
    m_thread.start();
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    QMetaObject::invokeMethod(m_session, [session = m_session] {
        session->apply(false);
        QThread::currentThread()->quit();
    });
    m_thread.wait();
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
    QMetaObject::invokeMethod(m_session,
                              [session = m_session, wanted = m_wanted] { session->apply(wanted); });
}

} // namespace platform
