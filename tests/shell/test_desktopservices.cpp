// The desktop services over a private session bus that the test starts: the sleep inhibitor
// (logind replaced, the screen saver fallback on the bus), the launcher entry's progress
// signal, and the end-of-batch notification with its "Open folder" action.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <memory>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

#include <gtest/gtest.h>

#include "appidentity.h"
#include "desktopbus.h"
#include "desktopbustesting.h"
#include "launcherentry.h"
#include "notifications.h"
#include "shutdown.h"
#include "sleepinhibitor.h"

// Receives the launcher entry's Update signals on a connection of the test's own.
class LauncherListener : public QObject {
    Q_OBJECT
public:
    // One entry per Update signal, in arrival order; index i here and in properties belongs to the
    // same signal.
    QStringList uris;
    QList<QVariantMap> properties;
public slots:
    // The parameter types must match the SLOT string given to connect in the launcher test, or
    // that connect returns false and nothing is recorded.
    void onUpdate(const QString& uri, const QVariantMap& props)
    {
        uris.append(uri);
        properties.append(props);
    }
};

namespace {

using BusTest::DesktopOnPrivateBus;
using BusTest::WaitFor;

using BusTest::FakeLogind;

// No bus is set in SetUp, so any test that wants one must create a DesktopOnPrivateBus, which
// points the services at its own private bus.
class DesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseDesktopSessionBus(QString());  // never the user's own bus
    }
    void TearDown() override
    {
        UseDesktopSessionBus(QString());
    }
    FakeLogind logind;
};

// Checks that logind is asked only once, that the lock lasts until release or destruction, and
// that a second hold after release asks again.
TEST_F(DesktopServicesTest, InhibitorHoldsTheLogindDescriptorUntilReleased)
{
    DesktopOnPrivateBus desktop;
    ASSERT_TRUE(desktop.ready());
    {
        SleepInhibitor inhibitor;
        // The first hold records one request with the FakeLogind and keeps the write end of its
        // pipe.
        EXPECT_EQ(inhibitor.hold(), SleepInhibitor::Kind::Logind);
        EXPECT_EQ(inhibitor.hold(), SleepInhibitor::Kind::Logind);  // held already: not asked again
        ASSERT_EQ(logind.requests.size(), 1);
        const LogindInhibitRequest& request = logind.requests.first();
        EXPECT_EQ(request.what, QStringLiteral("sleep:idle"));
        EXPECT_EQ(request.who, QStringLiteral("Quelmora"));
        EXPECT_EQ(request.why, QStringLiteral("Converting videos"));
        EXPECT_EQ(request.mode, QStringLiteral("block"));
        // descriptorClosed is true only once the read end reports end-of-file, which needs every
        // copy of the write end closed, so false here means the inhibitor still has it.
        EXPECT_FALSE(logind.descriptorClosed()) << "the lock must last the whole batch";

        inhibitor.release();
        // release must close its copy at once, not later, for the read end to see end-of-file
        // here.
        EXPECT_TRUE(logind.descriptorClosed());
        EXPECT_EQ(inhibitor.held(), SleepInhibitor::Kind::None);

        // Taken again for the next batch; going out of scope lets it go as well.
        EXPECT_EQ(inhibitor.hold(), SleepInhibitor::Kind::Logind);
        EXPECT_FALSE(logind.descriptorClosed());
    }
    // The inhibitor's destructor closed the descriptor from the second hold.
    EXPECT_TRUE(logind.descriptorClosed());
    // logind answered: the screen saver is never bothered.
    EXPECT_TRUE(desktop.service->callsOf(QStringLiteral("Inhibit")).isEmpty());
}

TEST_F(DesktopServicesTest, InhibitorFallsBackToTheScreenSaverWhenLogindRefuses)
{
    logind.refuse = true;
    DesktopOnPrivateBus desktop;
    ASSERT_TRUE(desktop.ready());
    SleepInhibitor inhibitor;
    // The RecordingService answers Inhibit on its own thread with cookie 7, so the call is already
    // recorded when hold returns.
    EXPECT_EQ(inhibitor.hold(), SleepInhibitor::Kind::ScreenSaver);
    const auto inhibits = desktop.service->callsOf(QStringLiteral("Inhibit"));
    ASSERT_EQ(inhibits.size(), 1);
    EXPECT_EQ(inhibits[0].path, QStringLiteral("/org/freedesktop/ScreenSaver"));
    EXPECT_EQ(inhibits[0].interface, QStringLiteral("org.freedesktop.ScreenSaver"));
    EXPECT_EQ(inhibits[0].arguments,
              (QVariantList{QStringLiteral("Quelmora"), QStringLiteral("Converting videos")}));

    inhibitor.release();
    // The test waits until UnInhibit is recorded rather than checking right after release.
    ASSERT_TRUE(WaitFor([&] { return !desktop.service->callsOf(QStringLiteral("UnInhibit")).isEmpty(); }));
    const auto uninhibits = desktop.service->callsOf(QStringLiteral("UnInhibit"));
    ASSERT_EQ(uninhibits.size(), 1);
    // Every Inhibit gets cookie 7 from the RecordingService, so 7 is the only right argument.
    EXPECT_EQ(uninhibits[0].arguments, QVariantList{QVariant::fromValue(uint(7))});  // the cookie given
    EXPECT_EQ(inhibitor.held(), SleepInhibitor::Kind::None);
}

TEST_F(DesktopServicesTest, NoInhibitorAnywhereIsNoObstacle)
{
    // With logind refusing in both cases, only a screen saver could give a lock, and neither case
    // has one.
    logind.refuse = true;
    {
        SCOPED_TRACE("no session bus at all");
        SleepInhibitor inhibitor;
        // SetUp cleared the session bus, so no D-Bus call is made here.
        EXPECT_EQ(inhibitor.hold(), SleepInhibitor::Kind::None);
        inhibitor.release();
    }
    {
        SCOPED_TRACE("a session bus without a screen saver");
        // withServices false gives a running bus with no names registered on it.
        DesktopOnPrivateBus desktop(/*withServices=*/false);
        ASSERT_TRUE(desktop.ready());
        SleepInhibitor inhibitor;
        EXPECT_EQ(inhibitor.hold(), SleepInhibitor::Kind::None);
        inhibitor.release();
    }
}

// A system bus that takes the connection and never answers (a wedged bus): the inhibitor gives
// up on it within a bound, the window's events run all the while, and the batch goes on
// without an inhibitor. The real logind call is used, against the stand-in bus only.
TEST(SleepInhibitorBus, AWedgedSystemBusNeverFreezesTheWindow)
{
    // A plain TEST has no FakeLogind; clearing the session bus also rules out the screen saver, so
    // only the system bus is tried.
    UseDesktopSessionBus(QString());
    const QString socketPath =
        TestSupport::NewFolder(QStringLiteral("bus")) + QStringLiteral("/system_bus_socket");
    // A listening socket whose connections are accepted but never get a D-Bus handshake.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(socketPath);
    // Strictly less leaves room for the terminating zero, which the {} initialisation already
    // wrote.
    ASSERT_LT(size_t(native.size()), sizeof address.sun_path);
    memcpy(address.sun_path, native.constData(), size_t(native.size()));
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 8), 0);  // connections are taken, never answered
    // Saved so the environment can be put back at the end of the test.
    const QByteArray before = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + native);
    SetLogindInhibitCall({});

    // The ticker fires every 50 ms; for example, a 3000 ms hold allows 60 ticks, and the check
    // below requires at least 20, a third, to leave room for timer slack.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    QElapsedTimer clock;
    clock.start();
    SleepInhibitor inhibitor;
    EXPECT_EQ(inhibitor.hold(), SleepInhibitor::Kind::None);
    const qint64 took = clock.elapsed();
    EXPECT_LT(took, 10000) << "a bounded wait";
    EXPECT_GE(ticks, int(took / 50) / 3) << "the window's events ran while the bus was asked";
    inhibitor.release();

    SetLogindInhibitCall([](const LogindInhibitRequest&) { return QDBusUnixFileDescriptor(); });
    if (before.isEmpty())
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    else
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", before);
    ::close(listener);
}

TEST_F(DesktopServicesTest, LauncherEntryShowsAndHidesTheProgress)
{
    DesktopOnPrivateBus desktop;
    ASSERT_TRUE(desktop.ready());
    // A connection of its own, so the signal is received as another client on the bus receives it.
    QDBusConnection listening = desktop.bus.connect(QStringLiteral("test-launcher-listener"));
    LauncherListener listener;
    // Empty service and path match Update from any sender and any object.
    ASSERT_TRUE(listening.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                  QStringLiteral("Update"), &listener,
                                  SLOT(onUpdate(QString, QVariantMap))));

    ShowLauncherProgress(0.42);
    // Values above 1 are sent as 1.0, as the second recorded signal shows.
    ShowLauncherProgress(1.7);  // held at full
    HideLauncherProgress();
    // One signal per call, three in all, in call order.
    ASSERT_TRUE(WaitFor([&] { return listener.properties.size() == 3; }));

    const QString uri = QStringLiteral("application://") + DesktopAppId + QStringLiteral(".desktop");
    EXPECT_EQ(LauncherAppUri(), uri);
    EXPECT_EQ(listener.uris, (QStringList{uri, uri, uri}));
    EXPECT_DOUBLE_EQ(listener.properties[0].value(QStringLiteral("progress")).toDouble(), 0.42);
    EXPECT_TRUE(listener.properties[0].value(QStringLiteral("progress-visible")).toBool());
    EXPECT_DOUBLE_EQ(listener.properties[1].value(QStringLiteral("progress")).toDouble(), 1.0);
    EXPECT_FALSE(listener.properties[2].value(QStringLiteral("progress-visible")).toBool());
    // The named connection is dropped so it does not outlive the private bus.
    QDBusConnection::disconnectFromBus(listening.name());

    // Without a bus nothing is sent and nothing fails.
    UseDesktopSessionBus(QString());
    ShowLauncherProgress(0.5);
    HideLauncherProgress();
}

TEST_F(DesktopServicesTest, NotificationTellsTheOutcomeAndItsActionOpensTheFolder)
{
    DesktopOnPrivateBus desktop;
    ASSERT_TRUE(desktop.ready());
    QStringList opened;
    // The callback receives the folder of the notification whose action was invoked.
    BatchNotifier notifier([&](const QString& folder) { opened.append(folder); });

    notifier.notifyBatchEnded(QStringLiteral("Conversion stopped"),
                              QStringLiteral("2 converted, 1 failed, 3 stopped"),
                              QStringLiteral("/videos/out"));
    ASSERT_TRUE(WaitFor([&] { return desktop.service->callsOf(QStringLiteral("Notify")).size() == 1; }));
    const auto notify = desktop.service->callsOf(QStringLiteral("Notify")).first();
    EXPECT_EQ(notify.path, QStringLiteral("/org/freedesktop/Notifications"));
    EXPECT_EQ(notify.interface, QStringLiteral("org.freedesktop.Notifications"));
    // Notify takes app name, replaces id, icon, summary, body, actions, hints and timeout; the
    // icon is not checked.
    ASSERT_EQ(notify.arguments.size(), 8);
    EXPECT_EQ(notify.arguments[0].toString(), QStringLiteral("Quelmora"));
    // A replaces id of 0 asks for a new notification, never an update of an earlier one.
    EXPECT_EQ(notify.arguments[1].toUInt(), 0u);
    EXPECT_EQ(notify.arguments[3].toString(), QStringLiteral("Conversion stopped"));
    EXPECT_EQ(notify.arguments[4].toString(), QStringLiteral("2 converted, 1 failed, 3 stopped"));
    // Actions come in key and label pairs; "default" is the key for a click on the notification
    // itself.
    EXPECT_EQ(notify.arguments[5].toStringList(), (QStringList{QStringLiteral("default"), QStringLiteral("Open folder")}));
    // The hints map arrives as a QDBusArgument and needs qdbus_cast to be read.
    const QVariantMap hints = qdbus_cast<QVariantMap>(notify.arguments[6]);
    EXPECT_EQ(hints.value(QStringLiteral("desktop-entry")).toString(), DesktopAppId);
    // -1 leaves the display time to the server.
    EXPECT_EQ(notify.arguments[7].toInt(), -1);

    // A second batch's notification, then the user clicks the first one: its own folder opens.
    notifier.notifyBatchEnded(QStringLiteral("Conversion finished"), QStringLiteral("1 converted"),
                              QStringLiteral("/videos/other"));
    // The RecordingService's counter gives this notification id 2.
    ASSERT_TRUE(WaitFor([&] { return desktop.service->callsOf(QStringLiteral("Notify")).size() == 2; }));
    // Someone else than the notification server cannot make the notifier open anything.
    QDBusConnection stranger = desktop.bus.connect(QStringLiteral("test-stranger"));
    QDBusMessage forged = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                     QStringLiteral("org.freedesktop.Notifications"),
                                                     QStringLiteral("ActionInvoked"));
    // Id 1 is the first notification, so only the sender decides whether this opens anything.
    forged << uint(1) << QStringLiteral("default");
    stranger.send(forged);
    // The genuine signal comes from the connection that owns org.freedesktop.Notifications; only
    // one folder opening proves the forged one was ignored.
    desktop.emitFromNotificationServer(QStringLiteral("ActionInvoked"), {uint(1), QStringLiteral("default")});
    ASSERT_TRUE(WaitFor([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{QStringLiteral("/videos/out")});

    // Another action key, an unknown id, or a closed notification open nothing.
    desktop.emitFromNotificationServer(QStringLiteral("ActionInvoked"), {uint(2), QStringLiteral("other")});
    // 99 was never handed out.
    desktop.emitFromNotificationServer(QStringLiteral("ActionInvoked"), {uint(99), QStringLiteral("default")});
    // Reason 2 closes id 2, so the "default" action on id 2 that follows must open nothing.
    desktop.emitFromNotificationServer(QStringLiteral("NotificationClosed"), {uint(2), uint(2)});
    desktop.emitFromNotificationServer(QStringLiteral("ActionInvoked"), {uint(2), QStringLiteral("default")});
    // A marker signal that does count, sent last: once it arrived, the ones before it have.
    notifier.notifyBatchEnded(QStringLiteral("Conversion finished"), QStringLiteral("1 converted"),
                              QStringLiteral("/videos/third"));
    // The marker notification gets id 3.
    ASSERT_TRUE(WaitFor([&] { return desktop.service->callsOf(QStringLiteral("Notify")).size() == 3; }));
    desktop.emitFromNotificationServer(QStringLiteral("ActionInvoked"), {uint(3), QStringLiteral("default")});
    // Exactly two openings prove none of the four signals before the marker opened anything.
    ASSERT_TRUE(WaitFor([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("/videos/out"), QStringLiteral("/videos/third")}));
    QDBusConnection::disconnectFromBus(stranger.name());
}

TEST_F(DesktopServicesTest, NotificationIsSilentWithoutAServer)
{
    // SetUp left no bus, so the first notification cannot be sent anywhere.
    QStringList opened;
    BatchNotifier notifier([&](const QString& folder) { opened.append(folder); });
    notifier.notifyBatchEnded(QStringLiteral("Conversion finished"), QStringLiteral("1 converted"),
                              QStringLiteral("/videos"));  // no bus at all

    DesktopOnPrivateBus desktop(/*withServices=*/false);
    ASSERT_TRUE(desktop.ready());
    notifier.notifyBatchEnded(QStringLiteral("Conversion finished"), QStringLiteral("1 converted"),
                              QStringLiteral("/videos"));  // a bus, nobody answering
    // No action signal can arrive in either case, and neither call may fail.
    EXPECT_TRUE(opened.isEmpty());
}

// logind's refusals as the user reads them: the known errors in our words, anything else with
// logind's own message, made one short printable line.
TEST(PowerOffRefusal, SaysWhyTheComputerStaysOn)
{
    // One refusal: the D-Bus error name, logind's message, and the sentence the user should read.
    struct Case {
        const char* name;
        QString message;
        QString expected;
    };
    // Known names give fixed phrases whatever the message; others show the message, or the name
    // when the message is empty, or nothing when both are empty; the last two cases show a newline
    // turned into a space, the escape character dropped, nothing kept from the tab on, and 5000
    // letters cut to 200.
    const Case cases[] = {
        {"org.freedesktop.DBus.Error.NoReply", QStringLiteral("Did not receive a reply."),
         QStringLiteral("the login manager did not answer in time")},
        {"org.freedesktop.DBus.Error.Timeout", QString(),
         QStringLiteral("the login manager did not answer in time")},
        {"org.freedesktop.DBus.Error.ServiceUnknown", QStringLiteral("The name is not activatable"),
         QStringLiteral("no login manager answers on the system bus")},
        {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired",
         QStringLiteral("Interactive authentication required."),
         QStringLiteral("the login manager refused (Interactive authentication required)")},
        {"org.freedesktop.login1.OperationInProgress", QString(),
         QStringLiteral("the login manager refused (org.freedesktop.login1.OperationInProgress)")},
        {"", QString(), QStringLiteral("the login manager refused")},
        {"x.Hostile", QStringLiteral("line one\n\x1b[31mline two\t. ..."),
         QStringLiteral("the login manager refused (line one [31mline two)")},
        {"x.Long", QString(5000, QLatin1Char('a')),
         QStringLiteral("the login manager refused (%1)").arg(QString(200, QLatin1Char('a')))},
    };
    // Streaming the name labels a failing case in the test output.
    for (const Case& c : cases)
        EXPECT_EQ(PowerOffRefusalReason(QLatin1String(c.name), c.message), c.expected) << c.name;
}

} // namespace

#include "test_desktopservices.moc"
