// A private D-Bus session bus for tests, and a service on it that answers and records the
// calls the desktop services make (notifications, the screen saver inhibitor, the file
// manager's ShowItems). The bus has
// no service files, so no real desktop service can be started on it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <mutex>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QVariantList>

#include <gtest/gtest.h>

#include "desktopbus.h"
#include "sleepinhibitor.h"
#include "testsupport.h"

namespace BusTest {

// dbus-daemon started for the test, with a configuration of its own: a socket in the test's
// sandbox, everything allowed, no activation. Stopped (and waited for) on destruction.
class PrivateSessionBus {
public:
    PrivateSessionBus()
    {
        const QString folder = TestSupport::NewFolder(QStringLiteral("bus"));
        const QString config = folder + QStringLiteral("/session.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QStringLiteral(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig>\n"
            "  <type>session</type>\n"
            "  <listen>unix:dir=%1</listen>\n"
            "  <auth>EXTERNAL</auth>\n"
            "  <policy context=\"default\">\n"
            "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            "    <allow eavesdrop=\"true\"/>\n"
            "    <allow own=\"*\"/>\n"
            "  </policy>\n"
            "</busconfig>\n").arg(folder).toUtf8());
        file.close();
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        m_daemon.setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1")});
        m_daemon.start();
        if (!m_daemon.waitForStarted(20000))
            return;
        QDeadlineTimer deadline(20000);
        while (!m_daemon.canReadLine() && !deadline.hasExpired()
               && m_daemon.state() == QProcess::Running)
            m_daemon.waitForReadyRead(200);
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        // Its complaints (as root it cannot raise its descriptor limit) matter only when it
        // did not come up.
        if (m_address.isEmpty())
            ADD_FAILURE() << "dbus-daemon did not start: " << m_daemon.readAllStandardError().toStdString();
    }
    ~PrivateSessionBus()
    {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(20000)) {
                m_daemon.kill();
                m_daemon.waitForFinished(20000);
            }
        }
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    QString address() const { return m_address; }
    bool running() const { return !m_address.isEmpty(); }

    // A connection of the test's own to this bus (the service's, a listener's).
    QDBusConnection connect(const QString& name) const
    {
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QProcess m_daemon;
    QString m_address;
};

struct RecordedCall {
    QString path;
    QString interface;
    QString member;
    QVariantList arguments;
};

// Answers every call on its paths and records it: Notify gets ids 1, 2, ...; the screen
// saver's Inhibit gets cookie 7; everything else an empty answer. It lives on a thread of its
// own, so it answers even while the window's thread waits in a blocking call.
class RecordingService : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        QDBusMessage reply;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_calls.append({message.path(), message.interface(), message.member(), message.arguments()});
            if (message.member() == QStringLiteral("Notify"))
                reply = message.createReply(QVariant::fromValue(uint(++m_lastId)));
            else if (message.member() == QStringLiteral("Inhibit"))
                reply = message.createReply(QVariant::fromValue(uint(7)));
            else
                reply = message.createReply();
        }
        connection.send(reply);
        return true;
    }

    QList<RecordedCall> calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    QList<RecordedCall> callsOf(const QString& member) const
    {
        QList<RecordedCall> found;
        for (const RecordedCall& call : calls()) {
            if (call.member == member)
                found.append(call);
        }
        return found;
    }

private:
    mutable std::mutex m_mutex;
    QList<RecordedCall> m_calls;
    int m_lastId = 0;
};

// A private bus with the notification server, the screen saver and the file manager on it,
// and the desktop services pointed at it. On destruction the services are left with no bus at all.
class DesktopOnPrivateBus {
public:
    explicit DesktopOnPrivateBus(bool withServices = true)
    {
        if (!bus.running())
            return;
        service = std::make_unique<RecordingService>();
        if (withServices) {
            m_thread.start();
            service->moveToThread(&m_thread);
            serviceConnection = std::make_unique<QDBusConnection>(bus.connect(QStringLiteral("test-desktop-services")));
            for (const char* path :
                 {"/org/freedesktop/Notifications", "/org/freedesktop/ScreenSaver",
                  "/org/freedesktop/FileManager1"})
                serviceConnection->registerVirtualObject(QLatin1String(path), service.get());
            serviceConnection->registerService(QStringLiteral("org.freedesktop.Notifications"));
            serviceConnection->registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
            serviceConnection->registerService(QStringLiteral("org.freedesktop.FileManager1"));
        }
        UseDesktopSessionBus(bus.address());
    }
    ~DesktopOnPrivateBus()
    {
        UseDesktopSessionBus(QString());
        if (serviceConnection) {
            serviceConnection->unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
            serviceConnection->unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
            serviceConnection->unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
            QDBusConnection::disconnectFromBus(serviceConnection->name());
        }
        m_thread.quit();
        m_thread.wait();
        service.reset();
    }

    bool ready() const { return bus.running(); }

    // The notification server's signal, as a user's click on the notification sends it.
    void emitFromNotificationServer(const QString& member, const QVariantList& arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"), member);
        signal.setArguments(arguments);
        serviceConnection->send(signal);
    }

    PrivateSessionBus bus;
    std::unique_ptr<RecordingService> service;
    std::unique_ptr<QDBusConnection> serviceConnection;

private:
    QThread m_thread;
};

// Runs the event loop until `condition` holds or the (generous) limit passes.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    return TestSupport::WaitUntil(condition, timeoutMs);
}

// A logind stand-in, installed while it lives: records the inhibitor requests and hands out
// the write end of a pipe as the inhibitor's descriptor, so the test sees on the read end
// whether the lock is still held. `refuse` makes it answer as a logind that says no.
struct FakeLogind {
    QList<LogindInhibitRequest> requests;
    bool refuse = false;
    int readEnd = -1;

    FakeLogind()
    {
        SetLogindInhibitCall([this](const LogindInhibitRequest& request) {
            requests.append(request);
            if (refuse)
                return QDBusUnixFileDescriptor();
            int fds[2];
            if (pipe2(fds, O_CLOEXEC) != 0)
                return QDBusUnixFileDescriptor();
            if (readEnd >= 0)
                close(readEnd);
            readEnd = fds[0];
            QDBusUnixFileDescriptor descriptor;
            descriptor.giveFileDescriptor(fds[1]);
            return descriptor;
        });
    }
    ~FakeLogind()
    {
        SetLogindInhibitCall([](const LogindInhibitRequest&) { return QDBusUnixFileDescriptor(); });
        if (readEnd >= 0)
            close(readEnd);
    }
    FakeLogind(const FakeLogind&) = delete;
    FakeLogind& operator=(const FakeLogind&) = delete;

    int asked() const { return int(requests.size()); }
    // The descriptor handed out last is still open somewhere.
    bool held() const
    {
        if (readEnd < 0)
            return false;
        pollfd p{readEnd, POLLIN, 0};
        return poll(&p, 1, 0) == 0;
    }
    // Every copy of the descriptor handed out last has been closed.
    bool descriptorClosed() const
    {
        pollfd p{readEnd, POLLIN, 0};
        char byte;
        return poll(&p, 1, 0) == 1 && read(readEnd, &byte, 1) == 0;
    }
};

} // namespace BusTest
