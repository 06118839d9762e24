// Powering off through systemd-logind. The call is not interactive: logind powers off when
// the user's own rights allow it (a local, active session usually does) and refuses
// otherwise, without asking for a password. No shutdown command is ever run instead.
#include "shutdown.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>

namespace {

// logind's answer is awaited this long; it answers at once when it can.
constexpr int LogindReplyMs = 25000;
// The longest piece of logind's own message that is repeated to the user.
constexpr qsizetype MaxMessageChars = 200;

ShutdownHandler& handler()
{
    static ShutdownHandler installed;
    return installed;
}

PowerOffResult powerOffThroughLogind()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return PowerOffResult::refused(
            QCoreApplication::translate("PowerOff", "the system bus cannot be reached"));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
    call << false;  // not interactive
    const QDBusMessage reply = bus.call(call, QDBus::Block, LogindReplyMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return PowerOffResult(true);
    return PowerOffResult::refused(PowerOffRefusalReason(reply.errorName(), reply.errorMessage()));
}

// One line of printable text, bounded, without a closing full stop.
QString printableLine(const QString& text)
{
    QString line;
    for (const QChar c : text.left(MaxMessageChars)) {
        if (c.isPrint())
            line += c;
        else if (c.isSpace())
            line += QLatin1Char(' ');
    }
    line = line.simplified();
    while (line.endsWith(QLatin1Char('.')) || line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    return line;
}

} // namespace

QString PowerOffRefusalReason(const QString& errorName, const QString& errorMessage)
{
    struct Known {
        const char* name;
        const char* reason;
    };
    // Each reason ends the sentence "The computer was not powered off: %1."
    static const Known known[] = {
        {"org.freedesktop.DBus.Error.NoReply",
         QT_TRANSLATE_NOOP("PowerOff", "the login manager did not answer in time")},
        {"org.freedesktop.DBus.Error.Timeout",
         QT_TRANSLATE_NOOP("PowerOff", "the login manager did not answer in time")},
        {"org.freedesktop.DBus.Error.TimedOut",
         QT_TRANSLATE_NOOP("PowerOff", "the login manager did not answer in time")},
        {"org.freedesktop.DBus.Error.ServiceUnknown",
         QT_TRANSLATE_NOOP("PowerOff", "no login manager answers on the system bus")},
        {"org.freedesktop.DBus.Error.NameHasNoOwner",
         QT_TRANSLATE_NOOP("PowerOff", "no login manager answers on the system bus")},
        {"org.freedesktop.DBus.Error.Disconnected",
         QT_TRANSLATE_NOOP("PowerOff", "the system bus cannot be reached")},
        {"org.freedesktop.DBus.Error.NoServer",
         QT_TRANSLATE_NOOP("PowerOff", "the system bus cannot be reached")},
    };
    for (const Known& k : known) {
        if (errorName == QLatin1String(k.name))
            return QCoreApplication::translate("PowerOff", k.reason);
    }
    const QString said = printableLine(errorMessage);
    if (!said.isEmpty())
        return QCoreApplication::translate("PowerOff", "the login manager refused (%1)").arg(said);
    const QString name = printableLine(errorName);
    return name.isEmpty()
               ? QCoreApplication::translate("PowerOff", "the login manager refused")
               : QCoreApplication::translate("PowerOff", "the login manager refused (%1)")
                     .arg(name);
}

PowerOffResult ShutdownComputer(unsigned flags)
{
    if (handler())
        return handler()(flags);
    // logind has no gentler mode to choose: PowerOff ends the session's programs itself,
    // which is what the "force" flag asks for.
    if (!(flags & EWX_POWEROFF))
        return PowerOffResult::refused(
            QCoreApplication::translate("PowerOff", "no power-off was asked for"));
    return powerOffThroughLogind();
}

void SetShutdownHandler(ShutdownHandler handler)
{
    ::handler() = std::move(handler);
}
