// Support shared by every test program: the sandbox, clips and probes, waiting for a
// condition, a file-size limit, and finding the processes a test started.
#pragma once

#include <functional>
#include <ostream>

#include <sys/resource.h>

#include <QJsonObject>
#include <QProcessEnvironment>
#include <QList>
#include <QString>
#include <QStringList>

// Readable QString values in failure messages.
void PrintTo(const QString& text, std::ostream* out);

namespace TestSupport {

// The fresh temporary folder that HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR and TMPDIR point
// into for this test program (set up before any test runs, removed at exit).
QString SandboxFolder();
// A new empty folder inside the sandbox.
QString NewFolder(const QString& nameHint = QStringLiteral("dir"));

// Paths of the built program and the machine's FFmpeg.
QString BuildBinFolder();        // the build's bin/ (program folder of the real program)
QString TestToolPath(const QString& name);  // a test-only program built from tool_<name>.cpp
QString FixturePath(const QString& name);   // tests/fixtures/<name>
// The languages the program ships a translation for ("de", "fr", "es").
QStringList ShippedLanguages();
QString SystemFfmpeg();
QString SystemFfprobe();

struct ClipSpec {
    double seconds = 2.0;
    QString size = QStringLiteral("160x120");
    int rate = 25;
    bool video = true;
    bool audio = true;
    bool motion = false;  // real motion (mandelbrot zoom) instead of a test pattern
};
// Makes a small clip at `path` with FFmpeg's lavfi sources; fails the test on error.
// The container follows the extension.
void MakeClip(const QString& path, const ClipSpec& spec = {});

// ffprobe -show_streams -show_format as JSON; an empty object when ffprobe fails.
QJsonObject Probe(const QString& path);

// Runs a program to its end with a time limit; returns its exit code (-1 on start failure or
// time-out) and, when asked, what it printed on standard output and error together.
int RunProgram(const QString& program, const QStringList& arguments, QString* output = nullptr,
               int timeoutMs = 120000);
// The same with the program's environment and working folder given.
int RunProgram(const QString& program, const QStringList& arguments, QString* output,
               int timeoutMs, const QProcessEnvironment& environment,
               const QString& folder = QString());
// This process's environment with no display of any kind and no platform plugin chosen: as
// over SSH.
QProcessEnvironment HeadlessEnvironment();

// Polls `condition` until it holds, with Qt's events dispatched between polls (so timers and
// queued calls of the code under test go on); false when it still fails after `timeoutMs`.
// The limit is generous on purpose: a busy machine is slow, never a reason to fail.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 30000);

// While it lives, no file of this process may grow past `bytes`: a write beyond it fails
// (instead of raising SIGXFSZ), even for an account that permissions would not stop.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

// Process ids of live processes whose /proc/<pid>/exe is `imagePath`.
QList<qint64> ProcessesWithImage(const QString& imagePath);

// The parent of `pid`, 0 when it is gone.
qint64 ParentOf(qint64 pid);
// Process ids whose parent is `parent`.
QList<qint64> ChildrenOf(qint64 parent);
// The state letter of `pid` as /proc shows it ('T' when stopped), '?' when it is gone.
char ProcessState(qint64 pid);
// The processor time `pid` has used so far (user and system), in clock ticks; -1 when gone.
qint64 ProcessorTicks(qint64 pid);
// `parent`'s descendants, children first.
QList<qint64> DescendantsOf(qint64 parent);
// Running or sleeping: a zombie has ended already, it only waits to be reaped.
bool ProcessAlive(qint64 pid);
// True when `pid` is not alive, or stops being alive within `milliseconds`. A killed process
// needs a moment to leave the table: FFmpeg under our front is torn down by the kernel a
// moment after the front itself has been reaped.
bool EndsWithin(qint64 pid, int milliseconds);
// The processes of `pids` still alive after a grace of `graceMs`.
QList<qint64> StillAlive(const QList<qint64>& pids, int graceMs = 5000);
// Kills what a failed test left behind, so one failure does not spill into the next test.
void KillLeftovers(const QList<qint64>& pids);
// True when `pid` is a child, grandchild, ... of this test program.
bool DescendsFromUs(qint64 pid);
// The canonical path of the program `pid` runs; empty when it is gone.
QString ImageOf(qint64 pid);

// Every encoder front, FFmpeg or remuxer at work on this test's files (their command lines name
// the sandbox), whoever their parent is now: an FFmpeg orphaned by its front counts too. Tests
// running beside ours, with encoders of their own, never disturb the count.
QList<qint64> SandboxEncoders();
// True once FFmpeg itself is at work under our front: it has written the source's duration
// to the log, or both the front and FFmpeg run as our descendants.
bool EncoderAtWork();

// The file a row converting `sourcePath` publishes in `folder` (with or without its closing
// slash): "Converted-" and the source's name without its last extension, ".mp4".
QString OutputOf(const QString& folder, const QString& sourcePath);

} // namespace TestSupport
