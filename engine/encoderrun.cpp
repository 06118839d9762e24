// One supervised encoder run: start the encoder, wait for its first output and for the
// source duration, poll its progress once a second, and terminate it on Stop, on a close or
// when the log shows a failure. Every wait sleeps in Qt's event loop and wakes as soon as
// the encoder ends.
#include "encoderrun.h"

#include <algorithm>
#include <cerrno>
#include <climits>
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

StartedEncoder StartEncoder(const EncoderCommand& command, const QString& sourcePath,
                            const QString& destPath, const RunTimings& timings)
{
    StartedEncoder run(new EncoderRun(command, sourcePath, destPath, timings));
    run->start();
    return run;
}

EncoderWatch::EncoderWatch(EncoderRun& run, ProgressView& progress) : m_run(run)
{
    m_since.start();
    if (!run.started()) {
        m_result.end = EncoderEnd::CouldNotStart;
        m_result.failure =
            run.failure().isNone() ? FailureCause{RowFailure::CannotStart} : run.failure();
        m_phase = Phase::Done;
        return;
    }
    run.setProgress(progress);
    // The waits for the first output and for the duration count from here.
    m_clock.start();
}

bool EncoderWatch::wakes() const
{
    if (m_phase == Phase::Done)
        return true;
    const bool ended = m_run.ended();
    switch (m_wake) {
    case Wake::EndOnly:
        return ended;
    case Wake::Resume:
        return !BatchPaused() || ended || stopOrClose();
    case Wake::EndOrStop:
        break;
    }
    return ended || stopOrClose();
}

bool EncoderWatch::due() const
{
    return m_phase == Phase::Done || m_since.elapsed() >= m_waitMs || wakes()
           || ApplicationTerminated;
}

int EncoderWatch::msUntilDue() const
{
    return due() ? 0 : int(std::max<qint64>(0, m_waitMs - m_since.elapsed()));
}

void EncoderWatch::waitFor(int ms, Wake wake)
{
    m_waitMs = ms;
    m_wake = wake;
    m_since.restart();
}

// A paused batch: the group stands still (see EncoderRun), and the watch sleeps until the
// resume, Stop or a close, or the encoder's end (a kill from outside), reading nothing.
bool EncoderWatch::holdWhilePaused()
{
    const bool wake = m_run.ended() || stopOrClose();
    if (!BatchPaused() || wake || ApplicationTerminated)
        return false;
    waitFor(1000, Wake::Resume);
    return true;
}

bool EncoderWatch::step()
{
    if (m_phase == Phase::Done)
        return true;
    if (!due())
        return false;
    const RunTimings& timings = m_run.timings();
    const auto wake = [this] { return m_run.ended() || stopOrClose(); };
    for (;;) {
        switch (m_phase) {
        case Phase::FirstOutput: {
            // The log file exists from the moment the encoder starts (it is its standard
            // output), so what is waited for is the encoder's first output. An encoder that
            // has written nothing after the limit is taken as not started. Stop and a close
            // end this wait too: the supervision then terminates the encoder for them. The
            // limits count working time only: a pause does not use them up.
            if (!m_run.logHasOutput() && !wake() && holdWhilePaused())
                return false;
            if (m_run.logHasOutput() || wake()) {
                m_phase = Phase::Duration;
                m_silence.start();
                m_lastSize = m_run.logSize();
                continue;
            }
            const qint64 elapsed = m_clock.elapsed();
            if (elapsed >= timings.logWaitMs) {
                m_run.recordFailure({RowFailure::CannotStart});
                startWatching();
                continue;
            }
            waitFor(int(std::min<qint64>(timings.checkMs, timings.logWaitMs - elapsed)),
                    Wake::EndOrStop);
            return false;
        }
        case Phase::Duration: {
            // The duration wait ends at the first complete duration line, at a known error
            // phrase, at the encoder's end, at Stop or a close, or once the encoder has
            // written nothing new for durationSilenceMs (a source that never yields data); it
            // never waits for ever.
            if (holdWhilePaused())
                return false;
            const QString log = m_run.log();
            if (durationLineComplete(log) || !ErrorFromLog(log).isEmpty() || wake()) {
                durationKnown(false);
                continue;
            }
            const qint64 size = m_run.logSize();
            if (size != m_lastSize) {
                m_lastSize = size;
                m_silence.restart();
            } else if (m_silence.elapsed() >= timings.durationSilenceMs) {
                durationKnown(true);
                continue;
            }
            waitFor(int(std::min<qint64>(timings.checkMs, timings.durationSilenceMs)),
                    Wake::EndOrStop);
            return false;
        }
        case Phase::Top:
            m_ending = stopOrClose() || !m_run.failure().isNone();
            if (m_ending)
                m_run.terminate();
            QCoreApplication::processEvents();
            m_running = !m_run.ended();
            if (Closing || StopRequested) {
                // No poll: straight to the end of the round.
                m_polled.reset();
                m_phase = Phase::AfterPoll;
                continue;
            }
            m_phase = Phase::Poll;
            waitFor(timings.pollMs, Wake::EndOrStop);
            return false;
        case Phase::Poll:
            if (BatchPaused() || m_pollHeld) {
                m_pollHeld = holdWhilePaused();
                if (m_pollHeld)
                    return false;
                // The position is read again one poll after the resume.
                m_polled.reset();
            } else {
                m_polled = m_run.log();
                if (const std::optional<int> position = ProgressPositionFromLog(*m_polled))
                    m_run.progress().setProgressPosition(*position);
            }
            m_phase = Phase::AfterPoll;
            continue;
        case Phase::AfterPoll:
            if (m_polled && m_running && !m_ending) {
                const QString now = progressMark(*m_polled);
                if (now != m_mark) {
                    m_mark = now;
                    m_still.restart();
                } else if (m_still.elapsed() >= timings.stallMs) {
                    m_run.recordFailure({RowFailure::NoProgress, timings.stallMs / 1000});
                }
            }
            m_phase = Phase::RoundEnd;
            // A killed encoder: sleep until its end has been seen instead of turning round.
            if (m_ending && m_running && !ApplicationTerminated) {
                waitFor(timings.pollMs, Wake::EndOnly);
                return false;
            }
            continue;
        case Phase::RoundEnd:
            if (m_running && !ApplicationTerminated) {
                m_phase = Phase::Top;
                continue;
            }
            finish();
            return true;
        case Phase::Done:
            return true;
        }
    }
}

// The duration wait is over: decide from the log whether the run may go on.
void EncoderWatch::durationKnown(bool silent)
{
    const QString log = m_run.log();
    DurationText = DurationTextFromLog(log);
    const std::optional<int> phrase = ErrorPhraseInLog(log);
    if (DurationText == EncoderContract::DurationUnknown) {
        m_run.recordFailure({RowFailure::DurationUnknown});
        m_run.terminate();
    } else if (phrase) {
        m_run.recordFailure({RowFailure::LogPhrase, *phrase});
        m_run.terminate();
    } else if (const std::optional<int> seconds = DurationSecondsFromLog(log)) {
        m_run.progress().setProgressMaximum(*seconds);
    } else if (silent || m_run.ended() || !stopOrClose()) {
        m_run.recordFailure({RowFailure::DurationEmpty});
        m_run.terminate();
    }
    // Otherwise Stop or a close came before any duration: not a failure of the file; the
    // supervision terminates the encoder for it.
    startWatching();
}

// The position must move within stallMs of working time, counted from the end of the
// start-up waits.
void EncoderWatch::startWatching()
{
    m_still.start();
    m_mark.clear();
    m_running = true;
    m_phase = Phase::Top;
}

void EncoderWatch::finish()
{
    m_phase = Phase::Done;
    EncoderRun& run = m_run;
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
    m_result = run.result();
    m_result.log = log;
}

void WaitForWatches(const std::vector<EncoderWatch*>& watches, const std::function<bool()>& wake)
{
    int ms = INT_MAX;
    for (const EncoderWatch* watch : watches)
        ms = std::min(ms, watch->msUntilDue());
    if (ms == INT_MAX)
        ms = 0;
    DelayWithMessages(ms, [&] {
        if (wake && wake())
            return true;
        return std::any_of(watches.begin(), watches.end(),
                           [](const EncoderWatch* watch) { return watch->wakes(); });
    });
}

EncoderRunResult SuperviseEncoder(EncoderRun& run, ProgressView& progress)
{
    EncoderWatch watch(run, progress);
    while (!watch.step())
        WaitForWatches({&watch});
    return watch.result();
}

EncoderRunResult RunEncoder(const EncoderCommand& command, ProgressView& progress,
                            const QString& sourcePath, const QString& destPath,
                            const RunTimings& timings)
{
    const StartedEncoder run = StartEncoder(command, sourcePath, destPath, timings);
    return SuperviseEncoder(*run, progress);
}
