// Powering off through systemd-logind. The call is not interactive: logind powers off when
// the user's own rights allow it (a local, active session usually does) and refuses
// otherwise, without asking for a password. No shutdown command is ever run instead.
#include "shutdown.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace {

ShutdownHandler& handler()
{
    static ShutdownHandler installed;
    return installed;
}

bool powerOffThroughLogind()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
    call << false;  // not interactive
    const QDBusMessage reply = bus.call(call, QDBus::Block, 25000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

bool ShutdownComputer(unsigned flags)
{
    if (handler())
        return handler()(flags);
    // logind has no gentler mode to choose: PowerOff ends the session's programs itself,
    // which is what the "force" flag asks for.
    if (!(flags & EWX_POWEROFF))
        return false;
    return powerOffThroughLogind();
}

void SetShutdownHandler(ShutdownHandler handler)
{
    ::handler() = std::move(handler);
}
