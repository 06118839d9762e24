// A scripted stand-in for the encoder, for the cases the real FFmpeg cannot give on demand
// (a hang, a crash, a duration of N/A, an error phrase at a chosen moment).
//
// A test copies this program to <program folder>/ffmpeg/ffmpeg and writes a script named
// "scenario" beside it ("scenario-<source file name>", when present, serves that source
// alone, so rows of one batch can behave differently), one step a line:
//   print TEXT   write TEXT to standard error; \r \n \\ are escapes, {source} and {dest}
//                stand for the argument after -i and the last argument
//   out TEXT     the same on standard output
//   sleep MS     pause
//   output N     write N bytes to the last argument (the output file)
//   copy PATH    copy the file at PATH to the output file (a real clip, for a good ending)
//   record       write what the encoder sees (folder, arguments, standard input, process
//                group) to "record" beside it
//   spawn        start a child of its own that waits for ever (it dies with this program,
//                as the real encoder front's FFmpeg does)
//   spawn-orphan start a child that waits for ever and outlives this program; it stays in
//                this program's process group, so only a kill of the whole group ends it
//   hang         wait for ever
//   abort        crash with SIGABRT
//   exit N       end with status N (the script's end is status 0)
// Every process it starts writes its process id, one a line, to "pids" beside it.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string g_folder;
std::string g_source;
std::string g_dest;

std::string ownFolder()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return ".";
    std::string path(buffer, size_t(length));
    return path.substr(0, path.rfind('/'));
}

void notePid(pid_t pid)
{
    std::ofstream pids(g_folder + "/pids", std::ios::app);
    pids << pid << "\n";
}

std::string expand(const std::string& text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            result += next == 'r' ? '\r' : next == 'n' ? '\n' : next;
        } else if (text.compare(i, 8, "{source}") == 0) {
            result += g_source;
            i += 7;
        } else if (text.compare(i, 6, "{dest}") == 0) {
            result += g_dest;
            i += 5;
        } else {
            result += text[i];
        }
    }
    return result;
}

void writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

void record(int argc, char** argv)
{
    std::ofstream out(g_folder + "/record");
    char cwd[PATH_MAX] = {};
    if (!getcwd(cwd, sizeof cwd))
        cwd[0] = 0;
    out << "cwd=" << cwd << "\n";
    for (int i = 1; i < argc; ++i)
        out << "arg=" << argv[i] << "\n";
    char stdinTarget[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/fd/0", stdinTarget, sizeof stdinTarget - 1);
    out << "stdin=" << (length > 0 ? std::string(stdinTarget, size_t(length)) : "closed") << "\n";
    out << "own_group=" << (getpgid(0) == getpid() ? "yes" : "no") << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    // A crash on purpose should not leave a core file in the encoder folder.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);

    g_folder = ownFolder();
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "-i" && i + 1 < argc)
            g_source = argv[i + 1];
    }
    if (argc > 1)
        g_dest = argv[argc - 1];
    notePid(getpid());

    const std::string sourceName = g_source.substr(g_source.rfind('/') + 1);
    std::ifstream script(g_folder + "/scenario-" + sourceName);
    if (!script.is_open())
        script.open(g_folder + "/scenario");
    std::string line;
    while (std::getline(script, line)) {
        const size_t blank = line.find(' ');
        const std::string step = line.substr(0, blank);
        const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        if (step == "print") {
            writeAll(STDERR_FILENO, expand(rest));
        } else if (step == "out") {
            writeAll(STDOUT_FILENO, expand(rest));
        } else if (step == "sleep") {
            usleep(useconds_t(std::atol(rest.c_str())) * 1000);
        } else if (step == "output") {
            std::ofstream output(g_dest, std::ios::binary | std::ios::trunc);
            output << std::string(size_t(std::atol(rest.c_str())), 'x');
        } else if (step == "copy") {
            std::ifstream input(expand(rest), std::ios::binary);
            std::ofstream output(g_dest, std::ios::binary | std::ios::trunc);
            output << input.rdbuf();
        } else if (step == "record") {
            record(argc, argv);
        } else if (step == "spawn") {
            const pid_t parent = getpid();
            const pid_t child = fork();
            if (child == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (getppid() != parent)
                    _exit(0);
                for (;;)
                    pause();
            }
            if (child > 0)
                notePid(child);
        } else if (step == "spawn-orphan") {
            const pid_t child = fork();
            if (child == 0) {
                for (;;)
                    pause();
            }
            if (child > 0)
                notePid(child);
        } else if (step == "hang") {
            for (;;)
                pause();
        } else if (step == "abort") {
            std::abort();
        } else if (step == "exit") {
            return std::atoi(rest.c_str());
        }
    }
    return 0;
}
