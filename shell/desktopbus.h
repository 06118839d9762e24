// The session bus the desktop services (sleep inhibitor fallback, launcher entry,
// notifications) talk to: the user's own, a private one (tests start their own), or none.
#pragma once

#include <QDBusConnection>
#include <QString>

// The connection to use; not connected when there is no session bus, and every service is
// then silent.
QDBusConnection DesktopSessionBus();

// Talk to the bus at `address` from now on (a test's private bus). An empty address means
// no bus at all.
void UseDesktopSessionBus(const QString& address);
// Back to the user's own session bus.
void UseUsersSessionBus();

// How long a desktop service may keep the window waiting for an answer.
constexpr int DesktopCallTimeoutMs = 2000;
