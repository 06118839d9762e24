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
constexpr int ControlSignals[] = {SIGTSTP, SIGCONT, SIGUSR1};

int g_pipe[2] = {-1, -1};
std::function<void(int)> g_handler;
std::function<void(int)> g_controlHandler;
QSocketNotifier* g_notifier = nullptr;
volatile sig_atomic_t g_continued = 0;  // SIGCONTs seen

bool isControlSignal(int signal)
{
    for (int control : ControlSignals) {
        if (control == signal)
            return true;
    }
    return false;
}

extern "C" void onSignal(int signal)
{
    const int saved = errno;
    if (signal == SIGCONT)
        g_continued = g_continued + 1;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

template <std::size_t N> void setActions(const int (&list)[N], bool watch)
{
    struct sigaction action {};
    action.sa_handler = watch ? onSignal : SIG_DFL;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : list)
        ::sigaction(signal, &action, nullptr);
}

void readPending()
{
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1) {
        const std::function<void(int)>& handler =
            isControlSignal(byte) ? g_controlHandler : g_handler;
        if (handler)
            handler(byte);
    }
}

bool openPipe()
{
    if (g_pipe[0] >= 0)
        return true;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    g_notifier =
        new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(g_notifier, &QSocketNotifier::activated, readPending);
    return true;
}

} // namespace

void WatchTerminationSignals(std::function<void(int)> handler)
{
    if (!handler) {
        setActions(WatchedSignals, false);
        g_handler = nullptr;
        return;
    }
    g_handler = std::move(handler);
    if (!openPipe())
        return;  // without a pipe the default actions stay: the program still ends
    setActions(WatchedSignals, true);
}

void WatchBatchControlSignals(std::function<void(int)> handler)
{
    if (!handler) {
        setActions(ControlSignals, false);
        g_controlHandler = nullptr;
        return;
    }
    g_controlHandler = std::move(handler);
    if (openPipe())
        setActions(ControlSignals, true);
}

bool StopOwnProcess()
{
    // The default action for the one signal, then the handler again once continued. The
    // SIGCONT that continues us runs its handler before raise returns.
    struct sigaction dflt { };
    struct sigaction previous { };
    dflt.sa_handler = SIG_DFL;
    sigemptyset(&dflt.sa_mask);
    ::sigaction(SIGTSTP, &dflt, &previous);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigset_t mask;
    ::sigprocmask(SIG_UNBLOCK, &tstp, &mask);
    const sig_atomic_t before = g_continued;
    ::raise(SIGTSTP);
    const bool stopped = g_continued != before;
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    ::sigaction(SIGTSTP, &previous, nullptr);
    return stopped;
}
