// Termination signals reach the program as calls from its event loop instead of ending it.
#include <csignal>

#include <QList>

#include <gtest/gtest.h>

#include "delay.h"
#include "termsignals.h"

TEST(TerminationSignals, ArriveThroughTheEventLoopAndCanBeHandedBack)
{
    QList<int> received;
    WatchTerminationSignals([&received](int signal) { received.append(signal); });

    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ASSERT_EQ(::raise(signal), 0);
    // Nothing runs inside the signal handler itself: the calls come once events are dispatched.
    EXPECT_TRUE(received.isEmpty());
    DelayWithMessages(5000, [&received] { return received.size() == 3; });
    EXPECT_EQ(received, (QList<int>{SIGTERM, SIGINT, SIGHUP}));

    // With the default actions back, SIGTERM would end the program: look without raising it.
    WatchTerminationSignals({});
    struct sigaction action {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_DFL);
}
