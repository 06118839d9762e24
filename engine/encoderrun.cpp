// One supervised encoder run: start the encoder, wait for its first output and for the
// source duration, poll its progress once a second, and terminate it on Stop, on a close or
// when the log shows a failure. Every wait sleeps in Qt's event loop and wakes as soon as
// the encoder ends.
#include "encoderrun.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "batchpause.h"
#include "delay.h"
#include "encoder.h"
#include "encoderlog.h"
#include "fileops.h"
#include "processes.h"
#include "runstate.h"
#include "text.h"

namespace {

// After SIGKILL the kernel ends a process at once; this only bounds a wait on a process
// stuck in the kernel (a dead network mount).
constexpr int KilledEndWaitMs = 5000;

bool stopOrClose()
{
    return StopRequested || Closing || ApplicationTerminated;
}

// While the batch is paused, the encoder's group is stopped (see EncoderRun) and the waits
// sleep here instead of reading its log: a paused batch spends no processor time. Ends at
// the resume, at Stop or a close, or at the encoder's end (a kill from outside).
void holdWhilePaused(const std::function<bool()>& wake)
{
    while (BatchPaused() && !wake() && !ApplicationTerminated)
        DelayWithMessages(1000, [&wake] { return !BatchPaused() || wake(); });
}

// The encoder writes "  Duration: ", the time and ", start: " one after another, so a read
// can fall between them. The line counts once its value is there or the line has ended.
bool durationLineComplete(const QString& log)
{
    const qsizetype marker = log.indexOf(EncoderContract::DurationSeen);
    if (marker < 0)
        return false;
    if (!DurationTextFromLog(log).isEmpty())
        return true;
    for (qsizetype i = marker; i < log.size(); ++i) {
        if (log.at(i) == QLatin1Char('\n') || log.at(i) == QLatin1Char('\r'))
            return true;
    }
    return false;
}

// What moves while the encoder makes progress: the frame count, the size written and the
// position of its newest progress line. Its rate and speed figures change while it stands
// still, so they are left out. Empty before the first progress line.
QString progressMark(const QString& log)
{
    static const QRegularExpression field(QStringLiteral("(frame|size|time)=\\s*(\\S+)"));
    qsizetype at = log.lastIndexOf(QStringLiteral("frame="));
    // A run that writes sound only (the loudness measure) has no frame count in its lines.
    if (at < 0)
        at = log.lastIndexOf(QStringLiteral("size="));
    if (at < 0)
        return QString();
    qsizetype end = at;
    while (end < log.size() && log.at(end) != QLatin1Char('\r') && log.at(end) != QLatin1Char('\n'))
        ++end;
    QString mark;
    auto fields = field.globalMatch(QStringView(log).mid(at, end - at));
    while (fields.hasNext()) {
        const QRegularExpressionMatch match = fields.next();
        mark += match.captured(1) + QLatin1Char('=') + match.captured(2) + QLatin1Char(' ');
    }
    return mark;
}

// 0 when one more byte can be written into the log at `path`, else the error number. The
// byte is a line end, which changes nothing the log is read for. A log that cannot be
// written tells nothing: no duration, no progress and no failure of the encoder.
int logWriteError(const QString& path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno;
    int error = 0;
    if (::write(fd, "\n", 1) != 1)
        error = errno != 0 ? errno : EIO;
    ::close(fd);
    return error;
}

// Creates the empty log at `path` for the encoder (an earlier file of that name goes) and
// tries one byte in it, so a runtime folder that is full or not writable is found before
// the encoder starts: 0, or the error number.
int prepareLog(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    ::unlink(name.constData());
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return errno;
    int error = 0;
    if (::write(fd, "\n", 1) != 1)
        error = errno != 0 ? errno : EIO;
    else if (::ftruncate(fd, 0) != 0)
        error = errno;
    ::close(fd);
    return error;
}

} // namespace

class EncoderRun {
public:
    EncoderRun(const EncoderCommand& command, const QString& sourcePath, const QString& destPath,
               const RunTimings& timings)
        : m_command(command), m_sourcePath(sourcePath), m_destPath(destPath), m_timings(timings)
    {
    }
    EncoderRun(const EncoderRun&) = delete;
    EncoderRun& operator=(const EncoderRun&) = delete;

    ~EncoderRun()
    {
        // Leaving early (an error raised meanwhile) must not leave the encoder behind.
        if (!ended()) {
            try {
                TerminateProcessGroup(m_group);
            } catch (...) {
                m_process.kill();
            }
            m_process.waitForFinished(KilledEndWaitMs);
        }
    }

    // False when the encoder could not be started.
    bool start()
    {
        if (const int error = prepareLog(m_command.logPath)) {
            m_failure = {RowFailure::LogUnwritable, error};
            return false;
        }
        PrepareEncoderProcess(m_process, m_command);
        const pid_t parent = getpid();
        m_process.setChildProcessModifier([parent] {
            // A group of its own, so a termination reaches whatever the encoder started;
            // and SIGKILL should this program die without a chance to clean up.
            setpgid(0, 0);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(127);  // this program died before the death signal was armed
        });
        m_process.start();
        if (!m_process.waitForStarted(-1))
            return false;
        m_group = m_process.processId();
        // Started while paused (a pause while the row was made ready): held at once.
        if (BatchPaused())
            holdGroup(true);
        return true;
    }
    bool started() const { return m_group != 0; }

    // True once the encoder's end has been seen (the process was reaped).
    bool ended() const { return m_process.state() == QProcess::NotRunning; }

    // The log as the encoder wrote it so far, without the row's own file paths, so that a
    // file name can change neither the duration nor the error that the log seems to hold.
    QString log() const
    {
        return LogWithoutMetadata(
            LogWithoutPaths(ReadWholeFile(m_command.logPath), m_sourcePath, m_destPath));
    }

    qint64 logSize() const { return FileSize64(m_command.logPath); }
    bool logHasOutput() const { return logSize() > 0; }

    // Kills the encoder's whole process group. The group is only signalled while its leader
    // has not been reaped, so its number cannot belong to anyone else yet.
    void terminate()
    {
        if (ended())
            return;
        m_killRequested = true;
        if (m_failure.isNone())
            m_killedForStop = true;
        // Should the encoder have left its group, it is still ours to end.
        if (!TerminateProcessGroup(m_group))
            TerminateProcessById(m_group);
    }

    // Stops or continues the whole process group (the encoder front and its FFmpeg, or the
    // remuxer): SIGSTOP cannot be caught, so nothing in the group runs on. Like terminate,
    // only while the leader has not been reaped. A stopped group that is then killed ends at
    // once: SIGKILL needs no continuing.
    void holdGroup(bool paused)
    {
        if (!started() || ended())
            return;
        if (::kill(-pid_t(m_group), paused ? SIGSTOP : SIGCONT) != 0)
            ::kill(pid_t(m_group), paused ? SIGSTOP : SIGCONT);
    }

    // The run's failure; the first one recorded stays.
    const FailureCause& failure() const { return m_failure; }
    void recordFailure(FailureCause failure)
    {
        if (m_failure.isNone())
            m_failure = failure;
    }
    // A failure that explains the recorded one (a log nobody could write explains the
    // silence it seemed to hold).
    void replaceFailure(FailureCause failure) { m_failure = failure; }
    const QString& logPath() const { return m_command.logPath; }

    void waitForKilledEnd() { m_process.waitForFinished(KilledEndWaitMs); }

    EncoderRunResult result() const
    {
        EncoderRunResult result;
        if (m_process.exitStatus() == QProcess::NormalExit) {
            // It ended by itself, even if a kill was asked for a moment later.
            result.end = m_process.exitCode() == 0 ? EncoderEnd::Finished : EncoderEnd::Failed;
        } else {
            result.end = m_killRequested ? EncoderEnd::KilledByUs : EncoderEnd::Failed;
        }
        result.interrupted = result.end == EncoderEnd::KilledByUs && m_killedForStop;
        result.failure = m_failure;
        return result;
    }

    // The row's progress bar, from the moment the run is supervised.
    void setProgress(ProgressView& progress) { m_progress = &progress; }
    ProgressView& progress() { return *m_progress; }
    const RunTimings& timings() const { return m_timings; }

private:
    const EncoderCommand m_command;
    ProgressView* m_progress = nullptr;
    const QString m_sourcePath;
    const QString m_destPath;
    const RunTimings m_timings;
    QProcess m_process;
    qint64 m_group = 0;  // the encoder's process group; 0 until it has started
    bool m_killRequested = false;
    bool m_killedForStop = false;
    FailureCause m_failure;
    // Declared last, so it is the first member to go: no pause reaches a process being ended.
    PauseFollower m_pause{[this](bool paused) { holdGroup(paused); }};
};

void EncoderRunEnd::operator()(EncoderRun* run) const
{
    delete run;
}

namespace {

// The start-up phase: wait for the encoder's first output, then for the source duration,
// and decide from the log whether the run may go on.
void WaitForEncoderStart(EncoderRun& run)
{
    const auto wake = [&run] { return run.ended() || stopOrClose(); };
    const RunTimings& timings = run.timings();

    // The log file exists from the moment the encoder starts (it is its standard output),
    // so what is waited for is the encoder's first output. An encoder that has written
    // nothing after the limit is taken as not started. Stop and a close end this wait too:
    // the supervision below then terminates the encoder for them.
    // The limits count working time only: a pause does not use them up.
    ActiveClock clock;
    clock.start();
    while (!run.logHasOutput() && !wake()) {
        holdWhilePaused(wake);
        if (wake())
            break;
        const qint64 elapsed = clock.elapsed();
        if (elapsed >= timings.logWaitMs) {
            run.recordFailure({RowFailure::CannotStart});
            break;
        }
        DelayWithMessages(int(std::min<qint64>(timings.checkMs, timings.logWaitMs - elapsed)), wake);
    }
    if (!run.failure().isNone())
        return;

    // The duration wait ends at the first complete duration line, at a known error phrase,
    // at the encoder's end, at Stop or a close, or once the encoder has written nothing new
    // for durationSilenceMs (a source that never yields data); it never waits for ever.
    ActiveClock silence;
    silence.start();
    qint64 lastSize = run.logSize();
    bool silent = false;
    for (;;) {
        holdWhilePaused(wake);
        const QString log = run.log();
        if (durationLineComplete(log) || !ErrorFromLog(log).isEmpty())
            break;
        if (wake())
            break;
        const qint64 size = run.logSize();
        if (size != lastSize) {
            lastSize = size;
            silence.restart();
        } else if (silence.elapsed() >= timings.durationSilenceMs) {
            silent = true;
            break;
        }
        DelayWithMessages(int(std::min<qint64>(timings.checkMs, timings.durationSilenceMs)), wake);
    }

    const QString log = run.log();
    DurationText = DurationTextFromLog(log);
    const std::optional<int> phrase = ErrorPhraseInLog(log);
    if (DurationText == EncoderContract::DurationUnknown) {
        run.recordFailure({RowFailure::DurationUnknown});
        run.terminate();
    } else if (phrase) {
        run.recordFailure({RowFailure::LogPhrase, *phrase});
        run.terminate();
    } else if (const std::optional<int> seconds = DurationSecondsFromLog(log)) {
        run.progress().setProgressMaximum(*seconds);
    } else if (silent || run.ended() || !stopOrClose()) {
        run.recordFailure({RowFailure::DurationEmpty});
        run.terminate();
    }
    // Otherwise Stop or a close came before any duration: not a failure of the file; the
    // supervision loop terminates the encoder for it.
}

// One progress poll: wait up to a poll interval (waking at once when the encoder ends or
// Stop or a close comes), then move the progress bar to the newest position in the log.
// Returns the log as read, or nothing when the poll was skipped.
std::optional<QString> UpdateProgress(EncoderRun& run)
{
    if (Closing || StopRequested)
        return std::nullopt;
    const auto wake = [&run] { return run.ended() || stopOrClose(); };
    DelayWithMessages(run.timings().pollMs, wake);
    if (BatchPaused()) {
        holdWhilePaused(wake);
        return std::nullopt;  // the position is read again one poll after the resume
    }
    QString log = run.log();
    if (const std::optional<int> position = ProgressPositionFromLog(log))
        run.progress().setProgressPosition(*position);
    return log;
}

} // namespace

StartedEncoder StartEncoder(const EncoderCommand& command, const QString& sourcePath,
                            const QString& destPath, const RunTimings& timings)
{
    StartedEncoder run(new EncoderRun(command, sourcePath, destPath, timings));
    run->start();
    return run;
}

EncoderRunResult SuperviseEncoder(EncoderRun& run, ProgressView& progress)
{
    if (!run.started()) {
        EncoderRunResult result;
        result.end = EncoderEnd::CouldNotStart;
        result.failure =
            run.failure().isNone() ? FailureCause{RowFailure::CannotStart} : run.failure();
        return result;
    }
    run.setProgress(progress);
    const RunTimings& timings = run.timings();

    WaitForEncoderStart(run);

    // The position must move within stallMs of working time, counted from the end of the
    // start-up waits.
    ActiveClock still;
    still.start();
    QString mark;
    bool running = true;
    do {
        const bool ending = stopOrClose() || !run.failure().isNone();
        if (ending)
            run.terminate();
        QCoreApplication::processEvents();
        running = !run.ended();
        if (const std::optional<QString> log = UpdateProgress(run); log && running && !ending) {
            const QString now = progressMark(*log);
            if (now != mark) {
                mark = now;
                still.restart();
            } else if (still.elapsed() >= timings.stallMs) {
                run.recordFailure({RowFailure::NoProgress, timings.stallMs / 1000});
            }
        }
        // A killed encoder: sleep until its end has been seen instead of turning round.
        if (ending && running && !ApplicationTerminated)
            DelayWithMessages(timings.pollMs, [&run] { return run.ended(); });
    } while (running && !ApplicationTerminated);

    if (!run.ended()) {
        // The application is quitting: no event loop will report the end any more.
        run.terminate();
        run.waitForKilledEnd();
    }

    const QString log = run.log();
    if (run.result().end == EncoderEnd::Failed && !StopRequested) {
        // A failure status is never a success, whatever the output file looks like (a full
        // disk leaves a large unplayable file and no known phrase).
        const std::optional<int> phrase = ErrorPhraseInLog(log);
        run.recordFailure(phrase ? FailureCause{RowFailure::LogPhrase, *phrase}
                                 : FailureCause{RowFailure::CannotConvert});
    }
    // A log that seemed to stay silent may be one that could not be written (a full runtime
    // folder): that is the cause to show.
    const RowFailure reason = run.failure().reason;
    if (reason == RowFailure::CannotStart || reason == RowFailure::DurationEmpty) {
        if (const int error = logWriteError(run.logPath()))
            run.replaceFailure({RowFailure::LogUnwritable, error});
    }
    EncoderRunResult result = run.result();
    result.log = log;
    return result;
}

EncoderRunResult RunEncoder(const EncoderCommand& command, ProgressView& progress,
                            const QString& sourcePath, const QString& destPath,
                            const RunTimings& timings)
{
    const StartedEncoder run = StartEncoder(command, sourcePath, destPath, timings);
    return SuperviseEncoder(*run, progress);
}
