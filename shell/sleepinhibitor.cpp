// The inhibitor asks logind not to sleep while a batch runs; logind keeps the lock for as long
// as the descriptor it hands back stays open, so closing it is the release, and a crash
// releases it too. The screen saver fallback covers sessions without logind (or where logind
// refuses), and is tied to our bus connection in the same way.
#include "sleepinhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

#include "desktopbus.h"

namespace {

const QString Who = QStringLiteral("Quelmora");
const QString Why = QStringLiteral("Converting videos");

LogindInhibitCall& replacement()
{
    static LogindInhibitCall call;
    return call;
}

QDBusUnixFileDescriptor inhibitThroughLogind(const LogindInhibitRequest& request)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return {};
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    call << request.what << request.who << request.why << request.mode;
    const QDBusReply<QDBusUnixFileDescriptor> reply = bus.call(call, QDBus::Block, DesktopCallTimeoutMs);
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
    if (m_kind != Kind::None)
        return m_kind;

    const LogindInhibitRequest request{QStringLiteral("sleep:idle"), Who, Why, QStringLiteral("block")};
    QDBusUnixFileDescriptor descriptor =
        replacement() ? replacement()(request) : inhibitThroughLogind(request);
    if (descriptor.isValid()) {
        m_descriptor = descriptor;
        m_kind = Kind::Logind;
        return m_kind;
    }

    QDBusConnection bus = DesktopSessionBus();
    if (bus.isConnected()) {
        QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
        call << Who << Why;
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
