#include "desktopbus.h"

#include <optional>

namespace {

// Set while a chosen bus replaces the user's: its address, empty for none.
std::optional<QString>& chosenAddress()
{
    static std::optional<QString> address;
    return address;
}

int& generation()
{
    static int counter = 0;
    return counter;
}

QString connectionName()
{
    return QStringLiteral("quelmora-desktop-%1").arg(generation());
}

} // namespace

QDBusConnection DesktopSessionBus()
{
    if (!chosenAddress())
        return QDBusConnection::sessionBus();
    if (chosenAddress()->isEmpty())
        return QDBusConnection(QStringLiteral("quelmora-no-bus"));  // never connected
    return QDBusConnection::connectToBus(*chosenAddress(), connectionName());
}

void UseDesktopSessionBus(const QString& address)
{
    if (chosenAddress() && !chosenAddress()->isEmpty())
        QDBusConnection::disconnectFromBus(connectionName());
    // A fresh name each time: a bus that went away must not be reused under the old name.
    ++generation();
    chosenAddress() = address;
}

void UseUsersSessionBus()
{
    if (chosenAddress() && !chosenAddress()->isEmpty())
        QDBusConnection::disconnectFromBus(connectionName());
    ++generation();
    chosenAddress().reset();
}
