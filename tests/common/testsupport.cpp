// The shared test support: sandbox folders, clips and probes, waits, limits and process
// lookups.
#include "testsupport.h"

#include <csignal>

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include "paths.h"

// GoogleTest calls this overload when a failed assertion prints a QString: UTF-8 between double
// quotes, with nothing escaped.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace TestSupport {

QString g_sandbox;  // set by test_main.cpp

QString SandboxFolder()
{
    return g_sandbox;
}

QString NewFolder(const QString& nameHint)
{
    // The hint gets a dash and the first 8 of the 32 hex digits Id128 gives, so two calls with the
    // same hint make two different folders inside the sandbox.
    const QString path = g_sandbox + QLatin1Char('/') + nameHint + QLatin1Char('-')
        + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QDir().mkpath(path);
    return path;
}

QString BuildBinFolder()
{
    // QStringLiteral takes only a string literal, so the build defines these macros as quoted text
    // and the paths are fixed when the tests are compiled.
    return QStringLiteral(QUELMORA_BIN_DIR);
}

QString TestToolPath(const QString& name)
{
    return QStringLiteral(QUELMORA_TEST_BIN_DIR) + QLatin1Char('/') + name;
}

QStringList ShippedLanguages()
{
    return QStringLiteral(QUELMORA_TEST_LANGUAGES).split(u',', Qt::SkipEmptyParts);
}

QString FixturePath(const QString& name)
{
    return QStringLiteral(QUELMORA_FIXTURES_DIR) + QLatin1Char('/') + name;
}

QString SystemFfmpeg()
{
    return QStringLiteral(QUELMORA_SYSTEM_FFMPEG);
}

QString SystemFfprobe()
{
    return QStringLiteral(QUELMORA_SYSTEM_FFPROBE);
}

void MakeClip(const QString& path, const ClipSpec& spec)
{
    QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                     QStringLiteral("error"), QStringLiteral("-y")};
    const QString seconds = QString::number(spec.seconds);
    if (spec.video) {
        const QString source = spec.motion
            ? QStringLiteral("mandelbrot=size=%1:rate=%2").arg(spec.size).arg(spec.rate)
            : QStringLiteral("testsrc=size=%1:rate=%2").arg(spec.size).arg(spec.rate);
        // Each wanted stream is its own lavfi input, cut by the -t in front of its -i, so both
        // streams end together; with neither asked for, FFmpeg gets no input, fails, and the
        // assertion below fires.
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-t") << seconds
             << QStringLiteral("-i") << source;
    }
    if (spec.audio) {
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-t") << seconds
             << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=440:sample_rate=44100");
    }
    if (spec.video)
        args << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p");
    args << path;
    QString output;
    const int code = RunProgram(SystemFfmpeg(), args, &output);
    ASSERT_EQ(code, 0) << "could not make clip " << path.toStdString() << ": "
                       << output.toStdString();
}

QJsonObject Probe(const QString& path)
{
    QProcess probe;
    probe.start(SystemFfprobe(), {QStringLiteral("-v"), QStringLiteral("error"),
                                  QStringLiteral("-print_format"), QStringLiteral("json"),
                                  QStringLiteral("-show_streams"), QStringLiteral("-show_format"),
                                  path});
    // A time-out, a nonzero exit or output that is not a JSON object all give an empty object;
    // after a time-out the QProcess destructor kills the still running ffprobe.
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
}

int RunProgram(const QString& program, const QStringList& arguments, QString* output,
               int timeoutMs)
{
    return RunProgram(program, arguments, output, timeoutMs,
                      QProcessEnvironment::systemEnvironment());
}

QProcessEnvironment HeadlessEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, though main set it to offscreen, so a Qt program started with this
    // environment must choose its platform itself.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    return environment;
}

int RunProgram(const QString& program, const QStringList& arguments, QString* output,
               int timeoutMs, const QProcessEnvironment& environment, const QString& folder)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    // Merged channels keep output and error in the order they were written; the null standard
    // input makes any read of it see end of file at once.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    // On a failed start or a time-out the caller's string keeps what it held; a crash still fills
    // it but returns -1.
    if (!process.waitForStarted(10000))
        return -1;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QList<qint64> ProcessesWithImage(const QString& imagePath)
{
    // An empty path here, as for a missing file, matches nothing, since the isEmpty check below
    // also keeps unreadable exe links, such as other users' processes, from matching it.
    const QString wanted = QFileInfo(imagePath).canonicalFilePath();
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        if (!exe.isEmpty() && exe == wanted)
            found << pid;
    }
    return found;
}

namespace {

// The fields of /proc/<pid>/stat after the command name ("state ppid ..."); the name may
// hold blanks and parentheses, so they are read after its last ')'. Empty when it is gone.
QList<QByteArray> statFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return {};
    // Skipping ") " puts the state at index 0 and the parent at index 1: "42 (x) S 7 …" gives "S",
    // "7", …; the last field keeps the line's newline.
    return text.mid(close + 2).split(' ');
}

} // namespace

qint64 ParentOf(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

QList<qint64> ChildrenOf(qint64 parent)
{
    QList<qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (isPid && ParentOf(pid) == parent)
            children << pid;
    }
    return children;
}

char ProcessState(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    return fields.isEmpty() || fields.first().isEmpty() ? '?' : fields.first().at(0);
}

qint64 ProcessorTicks(qint64 pid)
{
    // After the name: state, ppid, ..., utime the 12th field, stime the 13th.
    const QList<QByteArray> fields = statFields(pid);
    // proc(5) numbers utime and stime 14 and 15, counting the id as 1; with id and name cut off
    // and the state at index 0, they sit at 11 and 12. Clock ticks per second come from
    // sysconf(_SC_CLK_TCK).
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

QList<qint64> DescendantsOf(qint64 parent)
{
    QList<qint64> found = ChildrenOf(parent);
    // The list grows while it is walked, so it is indexed, not iterated: children first, then
    // grandchildren, until a round adds none.
    for (qsizetype i = 0; i < found.size(); ++i)
        found << ChildrenOf(found.at(i));
    return found;
}

bool ProcessAlive(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    if (fields.isEmpty() || fields.first().isEmpty())
        return false;
    const char state = fields.first().at(0);
    return state != 'Z' && state != 'X';
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The condition runs before the deadline is checked, so it runs at least once even with a zero
    // limit; a negative limit never expires.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // The 10 ms nested event loop lets timers, queued calls and process notifications run
        // between polls; without an application object there is nothing to dispatch.
        if (QCoreApplication::instance()) {
            QEventLoop pause;
            QTimer::singleShot(10, &pause, &QEventLoop::quit);
            pause.exec();
        } else {
            QThread::msleep(10);
        }
    }
    return true;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &m_saved), 0);
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process;
    // only the soft limit drops, so the destructor can raise it back, and children started
    // meanwhile inherit both.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = m_saved;
    small.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_oldHandler);
}

bool EndsWithin(qint64 pid, int milliseconds)
{
    return WaitUntil([pid] { return !ProcessAlive(pid); }, milliseconds);
}

QList<qint64> StillAlive(const QList<qint64>& pids, int graceMs)
{
    QList<qint64> alive;
    WaitUntil(
        [&] {
            alive.clear();
            for (qint64 pid : pids)
                if (ProcessAlive(pid))
                    alive << pid;
            return alive.isEmpty();
        },
        graceMs);
    return alive;
}

void KillLeftovers(const QList<qint64>& pids)
{
    for (qint64 pid : pids)
        if (pid > 1 && ProcessAlive(pid))
            ::kill(pid_t(pid), SIGKILL);
}

bool DescendsFromUs(qint64 pid)
{
    const qint64 us = getpid();
    // At most 64 steps up; it stops at init or at a vanished process (ParentOf gives 0), never
    // counts the pid itself, and loses a process reparented to init or a subreaper.
    for (int depth = 0; pid > 1 && depth < 64; ++depth) {
        pid = ParentOf(pid);
        if (pid == us)
            return true;
    }
    return false;
}

QString ImageOf(qint64 pid)
{
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
}

QList<qint64> SandboxEncoders()
{
    // Compared as raw bytes with the NUL-separated cmdline: a match anywhere in any argument
    // counts, even a path merely inside the sandbox.
    const QByteArray sandbox = QFile::encodeName(SandboxFolder());
    QList<qint64> found;
    for (const QString& image :
         {EncoderPath(), SystemFfmpeg(), BuildBinFolder() + QStringLiteral("/quelmora-remux")}) {
        for (qint64 pid : ProcessesWithImage(image)) {
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(sandbox)
                && ProcessAlive(pid))
                found.append(pid);
        }
    }
    return found;
}

bool EncoderAtWork()
{
    // This program's logs: the one of a run outside a batch and those of a batch's rows.
    const QString logName = QFileInfo(LogFilePath()).completeBaseName();
    const QFileInfoList logs =
        QDir(TempFolderPath())
            .entryInfoList({logName + QStringLiteral(".txt"), logName + QStringLiteral("-*.txt")},
                           QDir::Files);
    for (const QFileInfo& info : logs) {
        QFile log(info.filePath());
        if (log.open(QIODevice::ReadOnly) && log.readAll().contains("Duration:"))
            return true;
    }
    const auto ourLiveOne = [](const QString& image) {
        for (qint64 pid : ProcessesWithImage(image))
            if (DescendsFromUs(pid) && ProcessAlive(pid))
                return true;
        return false;
    };
    return ourLiveOne(EncoderPath()) && ourLiveOne(SystemFfmpeg());
}

QString OutputOf(const QString& folder, const QString& sourcePath)
{
    // A slash is added only when missing, so "/o" and "/o/" both give "/o/Converted-clip.mp4" for
    // "/v/clip.avi"; only the last extension goes, "a.b.avi" giving "Converted-a.b.mp4".
    const QString slash = folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    return folder + slash + QStringLiteral("Converted-") + QFileInfo(sourcePath).completeBaseName()
           + QStringLiteral(".mp4");
}

} // namespace TestSupport
