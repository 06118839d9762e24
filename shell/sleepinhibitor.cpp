// The inhibitor asks logind not to sleep while a batch runs; logind keeps the lock for as long
// as the descriptor it hands back stays open, so closing it is the release, and a crash
// releases it too. The screen saver fallback covers sessions without logind (or where logind
// refuses), and is tied to our bus connection in the same way.
#include "sleepinhibitor.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDeadlineTimer>

#include "delay.h"
#include "desktopbus.h"

namespace {

const QString Who = QStringLiteral("Quelmora");
// What the desktop lists as the reason the machine stays awake.
const char* const Why = QT_TRANSLATE_NOOP("Desktop", "Converting videos");

LogindInhibitCall& replacement()
{
    static LogindInhibitCall call;
    return call;
}

// How long the system bus may take to answer a greeting. Connecting to it is synchronous in
// the bus library, and a bus that accepts and never answers would hold it for minutes.
constexpr int SystemBusAnswerMs = 1500;

// The system bus's socket: the first unix address of $DBUS_SYSTEM_BUS_ADDRESS, else the
// standard one. Nothing when the address names another transport.
struct BusSocket {
    QByteArray path;
    bool abstract = false;
};

std::optional<BusSocket> systemBusSocket()
{
    QByteArray address = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    if (address.isEmpty())
        address = "unix:path=/var/run/dbus/system_bus_socket";
    for (const QByteArray& entry : address.split(';')) {
        if (!entry.startsWith("unix:"))
            continue;
        for (const QByteArray& pair : entry.mid(5).split(',')) {
            if (pair.startsWith("path="))
                return BusSocket{QByteArray::fromPercentEncoding(pair.mid(5)), false};
            if (pair.startsWith("abstract="))
                return BusSocket{QByteArray::fromPercentEncoding(pair.mid(9)), true};
        }
    }
    return std::nullopt;
}

// Connects to the bus and asks to be let in, as every client first does; true when any answer
// comes before the deadline. Never waits past it.
bool busAnswers(const BusSocket& bus, QDeadlineTimer deadline)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const qsizetype offset = bus.abstract ? 1 : 0;
    if (bus.path.size() + offset >= qsizetype(sizeof address.sun_path))
        return false;
    memcpy(address.sun_path + offset, bus.path.constData(), size_t(bus.path.size()));
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + bus.path.size()
                                       + (bus.abstract ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool answered = false;
    const auto waitFor = [&](short events) {
        pollfd p{fd, events, 0};
        for (;;) {
            const int n = ::poll(&p, 1, int(deadline.remainingTime()));
            if (n > 0)
                return true;
            if (n == 0 || errno != EINTR)
                return false;
        }
    };
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0
        || ((errno == EINPROGRESS || errno == EAGAIN) && waitFor(POLLOUT))) {
        const QByteArray greeting = QByteArray(1, '\0') + "AUTH EXTERNAL "
                                    + QByteArray::number(::geteuid()).toHex() + "\r\n";
        if (::send(fd, greeting.constData(), size_t(greeting.size()), MSG_NOSIGNAL)
                == greeting.size()
            && waitFor(POLLIN)) {
            char reply[256];
            answered = ::recv(fd, reply, sizeof reply, 0) > 0;
        }
    }
    ::close(fd);
    return answered;
}

// Whether the system bus answers in time. The greeting runs on a thread of its own (it never
// outlasts its deadline) while the window goes on handling events.
bool systemBusAnswers()
{
    const std::optional<BusSocket> socket = systemBusSocket();
    if (!socket)
        return true;  // another transport: left to the bus library
    const QDeadlineTimer deadline(SystemBusAnswerMs);
    auto done = std::make_shared<std::atomic<int>>(-1);
    std::thread([socket = *socket, deadline, done] {
        done->store(busAnswers(socket, deadline) ? 1 : 0);
    }).detach();
    while (done->load() < 0 && !deadline.hasExpired())
        DelayWithMessages(int(std::max<qint64>(1, std::min<qint64>(20, deadline.remainingTime()))),
                          [&] { return done->load() >= 0; });
    return done->load() == 1;
}

// Asks logind, waiting at most the desktop call time with the window's events handled.
QDBusUnixFileDescriptor inhibitThroughLogind(const LogindInhibitRequest& request)
{
    if (!systemBusAnswers())
        return {};
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return {};
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    call << request.what << request.who << request.why << request.mode;
    QDBusPendingCall pending = bus.asyncCall(call, DesktopCallTimeoutMs);
    const QDeadlineTimer deadline(DesktopCallTimeoutMs + 500);
    while (!pending.isFinished() && !deadline.hasExpired())
        DelayWithMessages(20, [&] { return pending.isFinished(); });
    if (!pending.isFinished())
        return {};
    const QDBusPendingReply<QDBusUnixFileDescriptor> reply = pending;
    return reply.isValid() ? reply.value() : QDBusUnixFileDescriptor();
}

QDBusMessage screenSaverCall(const QString& method)
{
    return QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), method);
}

} // namespace

void SetLogindInhibitCall(LogindInhibitCall call)
{
    replacement() = std::move(call);
}

SleepInhibitor::~SleepInhibitor()
{
    release();
}

SleepInhibitor::Kind SleepInhibitor::hold()
{
    if (m_kind != Kind::None || m_asking)
        return m_kind;

    const LogindInhibitRequest request{QStringLiteral("sleep:idle"), Who,
                                       QCoreApplication::translate("Desktop", Why),
                                       QStringLiteral("block")};
    // The window's events run while logind is asked: a release meanwhile (the batch ended)
    // means the answer is not wanted any more.
    m_asking = true;
    m_released = false;
    QDBusUnixFileDescriptor descriptor =
        replacement() ? replacement()(request) : inhibitThroughLogind(request);
    m_asking = false;
    if (m_released)
        return m_kind;  // the descriptor closes as it goes
    if (descriptor.isValid()) {
        m_descriptor = descriptor;
        m_kind = Kind::Logind;
        return m_kind;
    }

    QDBusConnection bus = DesktopSessionBus();
    if (bus.isConnected()) {
        QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
        call << Who << QCoreApplication::translate("Desktop", Why);
        const QDBusReply<uint> reply = bus.call(call, QDBus::Block, DesktopCallTimeoutMs);
        if (reply.isValid()) {
            m_cookie = reply.value();
            m_kind = Kind::ScreenSaver;
        }
    }
    return m_kind;
}

void SleepInhibitor::release()
{
    if (m_asking)
        m_released = true;
    switch (m_kind) {
    case Kind::None:
        return;
    case Kind::Logind:
        // The last copy of the descriptor closes it, which ends the lock.
        m_descriptor = QDBusUnixFileDescriptor();
        break;
    case Kind::ScreenSaver: {
        QDBusConnection bus = DesktopSessionBus();
        if (bus.isConnected()) {
            QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
            call << m_cookie;
            // No answer is awaited: the cookie is given back either way.
            bus.send(call);
        }
        m_cookie = 0;
        break;
    }
    }
    m_kind = Kind::None;
}
