// One supervised encoder run: start the encoder, wait for its first output and for the
// source duration, poll its progress once a second, and terminate it on Stop, on a close or
// when the log shows a failure. Every wait sleeps in Qt's event loop and wakes as soon as
// the encoder ends.
#include "encoderrun.h"

#include <algorithm>
#include <csignal>
#include <optional>
#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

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
        if (m_failure.isEmpty())
            m_killedForStop = true;
        // Should the encoder have left its group, it is still ours to end.
        if (!TerminateProcessGroup(m_group))
            TerminateProcessById(m_group);
    }

    // The run's failure; the first one recorded stays.
    const QString& failure() const { return m_failure; }
    void recordFailure(const QString& failure, bool fromLog = false)
    {
        if (!m_failure.isEmpty())
            return;
        m_failure = failure;
        m_failureFromLog = fromLog;
    }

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
        result.failureFromLog = m_failureFromLog;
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
    QString m_failure;
    bool m_failureFromLog = false;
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
    QElapsedTimer clock;
    clock.start();
    while (!run.logHasOutput() && !wake()) {
        const qint64 elapsed = clock.elapsed();
        if (elapsed >= timings.logWaitMs) {
            run.recordFailure(RowError::CannotStart);
            break;
        }
        DelayWithMessages(int(std::min<qint64>(timings.checkMs, timings.logWaitMs - elapsed)), wake);
    }
    if (!run.failure().isEmpty())
        return;

    // The duration wait ends at the first complete duration line, at a known error phrase,
    // at the encoder's end, at Stop or a close, or once the encoder has written nothing new
    // for durationSilenceMs (a source that never yields data); it never waits for ever.
    QElapsedTimer silence;
    silence.start();
    qint64 lastSize = run.logSize();
    bool silent = false;
    for (;;) {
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
    const QString error = ErrorFromLog(log);
    if (DurationText == EncoderContract::DurationUnknown) {
        run.recordFailure(RowError::DurationUnknown);
        run.terminate();
    } else if (!error.isEmpty()) {
        run.recordFailure(error, true);
        run.terminate();
    } else if (const std::optional<int> seconds = DurationSecondsFromLog(log)) {
        run.progress().setProgressMaximum(*seconds);
    } else if (silent || run.ended() || !stopOrClose()) {
        run.recordFailure(RowError::DurationEmpty);
        run.terminate();
    }
    // Otherwise Stop or a close came before any duration: not a failure of the file; the
    // supervision loop terminates the encoder for it.
}

// One progress poll: wait up to a poll interval (waking at once when the encoder ends or
// Stop or a close comes), then move the progress bar to the newest position in the log.
void UpdateProgress(EncoderRun& run)
{
    if (Closing || StopRequested)
        return;
    DelayWithMessages(run.timings().pollMs, [&run] { return run.ended() || stopOrClose(); });
    if (const std::optional<int> position = ProgressPositionFromLog(run.log()))
        run.progress().setProgressPosition(*position);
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
        result.failure = RowError::CannotStart;
        return result;
    }
    run.setProgress(progress);
    const RunTimings& timings = run.timings();

    WaitForEncoderStart(run);

    bool running = true;
    do {
        const bool ending = stopOrClose() || !run.failure().isEmpty();
        if (ending)
            run.terminate();
        QCoreApplication::processEvents();
        running = !run.ended();
        UpdateProgress(run);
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
        const QString error = ErrorFromLog(log);
        run.recordFailure(error.isEmpty() ? RowError::CannotConvert : error, !error.isEmpty());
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
