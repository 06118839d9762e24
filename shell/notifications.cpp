/*
 * Sends a notification at the end of a batch and remembers, for each id the server returns, the
 * output folder to open when that notification's default action is picked. notifyBatchEnded first
 * calls listen, which connects the server's ActionInvoked and NotificationClosed signals on the
 * current bus connection. The id arrives asynchronously and is stored in m_folders; an action
 * looks up the folder and runs the callback, and a close drops the entry.
 */
#include "notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include "appidentity.h"
#include "desktopbus.h"
#include "runstate.h"

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
const QString DefaultAction = QStringLiteral("default");

} // namespace

BatchNotifier::BatchNotifier(std::function<void(const QString&)> openFolder, QObject* parent)
    : QObject(parent), m_openFolder(std::move(openFolder))
{
}

BatchNotifier::~BatchNotifier() = default;

void BatchNotifier::listen()
{
    QDBusConnection bus = DesktopSessionBus();
    // Nothing to do while the signals are already connected on this same connection.
    if (m_listeningOn == bus.name())
        return;
    if (!m_listeningOn.isEmpty()) {
        QDBusConnection old(m_listeningOn);
        old.disconnect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                       SLOT(onActionInvoked(uint, QString)));
        old.disconnect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                       SLOT(onNotificationClosed(uint, uint)));
        // Ids from the old connection's server can no longer be matched, so their folders are
        // dropped.
        m_folders.clear();
    }
    // Matched on the service's name: only the notification server's own signals count.
    bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                SLOT(onActionInvoked(uint, QString)));
    bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                SLOT(onNotificationClosed(uint, uint)));
    m_listeningOn = bus.name();
}

void BatchNotifier::notifyBatchEnded(const QString& title, const QString& summary,
                                     const QString& outputFolder)
{
    QDBusConnection bus = DesktopSessionBus();
    if (!bus.isConnected())
        return;
    listen();

    // The replaces-id 0 asks for a new notification, the actions are key and label pairs, and a
    // timeout of -1 leaves expiry to the server.
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), DesktopAppId}};
    // No icon of our own: the server takes the program's icon from the desktop entry.
    call << QStringLiteral("Quelmora") << uint(0) << QString() << title << summary
         << QStringList{DefaultAction, tr("Open folder")} << hints << int(-1);
    QDBusPendingCall pending = bus.asyncCall(call, DesktopCallTimeoutMs);
    // No folder is remembered on this path, so the action of this notification opens nothing.
    if (ApplicationTerminated) {
        pending.waitForFinished();
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, outputFolder] {
                const QDBusPendingReply<uint> reply = *watcher;
                // An error reply stores nothing.
                if (reply.isValid())
                    m_folders.insert(reply.value(), outputFolder);
                watcher->deleteLater();
            });
}

void BatchNotifier::onActionInvoked(uint id, const QString& actionKey)
{
    const auto found = m_folders.constFind(id);
    // Ids not in the table belong to other programs' notifications on the same server.
    if (found == m_folders.constEnd() || actionKey != DefaultAction)
        return;
    const QString folder = *found;
    if (m_openFolder)
        m_openFolder(folder);
}

void BatchNotifier::onNotificationClosed(uint id, uint reason)
{
    (void)reason;
    // Removing the entry for every reason keeps m_folders from growing with each batch.
    m_folders.remove(id);
}
