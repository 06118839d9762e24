// Waiting with events dispatched: handlers run nested inside the wait, the wait ends early
// when asked to, and nothing waits once the application is terminating.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include "delay.h"
#include "runstate.h"

namespace {

class DelayTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRunState(); }
    void TearDown() override { ResetRunState(); }
};

TEST_F(DelayTest, HandlersRunNestedAndTheWholeTimeIsWaited)
{
    int handled = 0;
    QTimer::singleShot(10, [&] { ++handled; });
    QTimer::singleShot(40, [&] { ++handled; });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(DelayWithMessages(150));
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_EQ(handled, 2);
}

TEST_F(DelayTest, PendingEventsAreDispatchedEvenForAZeroWait)
{
    bool handled = false;
    QMetaObject::invokeMethod(qApp, [&] { handled = true; }, Qt::QueuedConnection);
    EXPECT_FALSE(DelayWithMessages(0));
    EXPECT_TRUE(handled);
}

// Waking is what lets a run notice Stop or its encoder's end at once instead of at the end
// of a one-second poll; the long waits below would otherwise run to their end.
TEST_F(DelayTest, WakesAsSoonAsAskedTo)
{
    QTimer::singleShot(20, [] { StopRequested = true; });
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(DelayWithMessages(60000, [] { return StopRequested; }));
    EXPECT_LT(clock.elapsed(), 30000);

    // A process's end arrives as an event, with no polling.
    QProcess process;
    process.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(process.waitForStarted());
    clock.restart();
    EXPECT_TRUE(DelayWithMessages(60000, [&] { return process.state() == QProcess::NotRunning; }));
    EXPECT_LT(clock.elapsed(), 30000);
}

TEST_F(DelayTest, NothingWaitsOnceTheApplicationIsTerminating)
{
    bool handled = false;
    QMetaObject::invokeMethod(qApp, [&] { handled = true; }, Qt::QueuedConnection);
    ApplicationTerminated = true;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(DelayWithMessages(60000));
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_TRUE(handled);

    // Termination noted by a handler inside the wait ends it as well.
    ApplicationTerminated = false;
    QTimer::singleShot(20, [] { ApplicationTerminated = true; });
    clock.restart();
    EXPECT_FALSE(DelayWithMessages(60000));
    EXPECT_LT(clock.elapsed(), 30000);
}

// A wait inside a handler that runs inside another wait: both end, the outer one no later
// than its own time once the inner one has returned.
TEST_F(DelayTest, NestedWaitsBothEnd)
{
    bool innerDone = false;
    QTimer::singleShot(10, [&] {
        DelayWithMessages(200);
        innerDone = true;
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(DelayWithMessages(50));
    EXPECT_TRUE(innerDone);
    EXPECT_LT(clock.elapsed(), 30000);
}

} // namespace
