// Running the system's FFmpeg as our child so that it lives and dies with us.
#include "childrun.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "encoderlogcontract.h"
#include "mediaopen.h"

namespace EncoderFront {

namespace {

constexpr int kForwardedSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t g_child = 0;

void forwardSignal(int signal)
{
    const int saved = errno;
    if (g_child > 0)
        ::kill(pid_t(g_child), signal);
    errno = saved;
}

// Only async-signal-safe calls between fork and exec.
void writeError(const char* what, const std::string& program, int error)
{
    const char* reason = ::strerror(error);
    // The reason in the system's words after the separator, where the engine's phrases find it.
    const char* parts[] = {"ffmpeg: ", what, " ", program.c_str(), LogContract::ReasonSeparator,
                           reason,     "\n"};
    for (const char* part : parts) {
        ssize_t ignored = ::write(STDERR_FILENO, part, ::strlen(part));
        (void)ignored;
    }
}

} // namespace

void DieWithParent()
{
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended just before the request took hold.
    if (::getppid() != parent)
        ::raise(SIGKILL);
}

void EnsureStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // open() returns the lowest free descriptor, which is `fd`.
            const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (opened != fd && opened >= 0)
                ::close(opened);
        }
    }
}

int RunChild(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // Block the forwarded signals until the child's id is known, so none is lost or sent
    // to nobody; the child gets the original mask back before it runs FFmpeg.
    sigset_t forwarded;
    sigset_t original;
    sigemptyset(&forwarded);
    for (int signal : kForwardedSignals)
        sigaddset(&forwarded, signal);
    sigprocmask(SIG_BLOCK, &forwarded, &original);
    for (int signal : kForwardedSignals) {
        struct sigaction previous {};
        sigaction(signal, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN)
            continue;  // ignored by whoever started us: FFmpeg inherits that as it is
        struct sigaction action {};
        action.sa_handler = forwardSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
    }

    // FFmpeg reads a user's file, and a few hostile bytes can ask it for gigabytes: it runs
    // under an address-space limit with room for any real conversion, so such a file fails
    // its own row instead of taking the machine's memory.
    const std::size_t addressSpace = MediaOpen::EncoderAddressSpace();
    const pid_t self = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != self)
            ::raise(SIGKILL);  // we died before the request took hold
        MediaOpen::LimitAddressSpace(addressSpace);
        // Caught signals fall back to their defaults at exec; ignored ones stay ignored.
        sigprocmask(SIG_SETMASK, &original, nullptr);
        ::execv(program.c_str(), argv.data());
        const int error = errno;
        writeError("cannot run", program, error);
        ::_exit(error == ENOENT ? 127 : 126);
    }
    if (child < 0) {
        const int error = errno;
        sigprocmask(SIG_SETMASK, &original, nullptr);
        writeError("cannot start", program, error);
        return 126;
    }
    g_child = child;
    sigprocmask(SIG_SETMASK, &original, nullptr);

    // Wait for the end without reaping: until the forwarding is off, the ended child stays a
    // zombie that holds its id, so a late signal cannot reach another process given that id.
    siginfo_t info {};
    while (::waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT) < 0) {
        if (errno != EINTR) {
            g_child = 0;
            return 126;
        }
    }
    sigprocmask(SIG_BLOCK, &forwarded, nullptr);
    g_child = 0;
    sigprocmask(SIG_SETMASK, &original, nullptr);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return 126;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 126;
}

} // namespace EncoderFront
