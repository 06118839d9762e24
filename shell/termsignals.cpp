// Termination signals delivered through a pipe that Qt's event loop watches: the signal
// handler itself only writes one byte, which is all a handler may safely do.
#include "termsignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace {

constexpr int WatchedSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};
std::function<void(int)> g_handler;
QSocketNotifier* g_notifier = nullptr;

extern "C" void onSignal(int signal)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

void setActions(bool watch)
{
    struct sigaction action {};
    action.sa_handler = watch ? onSignal : SIG_DFL;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : WatchedSignals)
        ::sigaction(signal, &action, nullptr);
}

void readPending()
{
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1) {
        if (g_handler)
            g_handler(byte);
    }
}

} // namespace

void WatchTerminationSignals(std::function<void(int)> handler)
{
    if (!handler) {
        setActions(false);
        g_handler = nullptr;
        return;
    }
    g_handler = std::move(handler);
    if (g_pipe[0] < 0) {
        if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;  // without a pipe the default actions stay: the program still ends
        g_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read,
                                         QCoreApplication::instance());
        QObject::connect(g_notifier, &QSocketNotifier::activated, readPending);
    }
    setActions(true);
}
