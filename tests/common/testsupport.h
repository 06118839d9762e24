// Support shared by every test program.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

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

// Process ids of live processes whose /proc/<pid>/exe is `imagePath`.
QList<qint64> ProcessesWithImage(const QString& imagePath);

// The parent of `pid`, 0 when it is gone.
qint64 ParentOf(qint64 pid);
// Process ids whose parent is `parent`.
QList<qint64> ChildrenOf(qint64 parent);
// Running or sleeping: a zombie has ended already, it only waits to be reaped.
bool ProcessAlive(qint64 pid);
// True when `pid` is not alive, or stops being alive within `milliseconds`.
bool EndsWithin(qint64 pid, int milliseconds);

} // namespace TestSupport
