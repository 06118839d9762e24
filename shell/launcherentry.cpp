/*
 * Builds the launcher entry's Update signal from a map of properties and sends it on the desktop
 * session bus. Showing sets the clamped fraction and makes the bar visible; hiding sets it to 0
 * and invisible.
 */
#include "launcherentry.h"

#include <algorithm>

#include <QDBusMessage>
#include <QVariantMap>

#include "appidentity.h"
#include "desktopbus.h"

namespace {

// Any object path of ours serves; listeners match on the signal and the app uri.
const QString EntryPath = QStringLiteral("/org/example/quelmora/Quelmora/LauncherEntry");

void sendUpdate(const QVariantMap& properties)
{
    QDBusConnection bus = DesktopSessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        EntryPath, QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    signal << LauncherAppUri() << properties;
    bus.send(signal);
}

} // namespace

QString LauncherAppUri()
{
    return QStringLiteral("application://") + DesktopAppId + QStringLiteral(".desktop");
}

void ShowLauncherProgress(double fraction)
{
    // Values outside 0 to 1 are clamped first, so 1.5 shows as full and -0.2 as empty.
    sendUpdate({{QStringLiteral("progress"), std::clamp(fraction, 0.0, 1.0)},
                {QStringLiteral("progress-visible"), true}});
}

void HideLauncherProgress()
{
    sendUpdate({{QStringLiteral("progress"), 0.0}, {QStringLiteral("progress-visible"), false}});
}
