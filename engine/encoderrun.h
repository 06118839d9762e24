// Running the encoder for one row and supervising it until it ends.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QElapsedTimer>

#include "batchpause.h"
#include "batchview.h"
#include "encodercommand.h"
#include "rowend.h"

// The program's waits. Tests shorten them; the program keeps these values.
struct RunTimings {
    int logWaitMs = 30000;  // how long the encoder may take to write its first output
    int pollMs = 1000;      // progress is polled this often while the encoder runs
    // How often the start-up waits look at the log. The end of the encoder wakes every wait
    // at once; this only bounds how late a duration line is noticed.
    int checkMs = 100;
    // The wait for the duration gives up once the encoder has written nothing new for this
    // long (a source that never yields data, such as a pipe nobody writes into).
    int durationSilenceMs = 60000;
    // Once the duration is known, a run whose position and frame count have not moved for
    // this long is ended as stuck (a file padded with zeros keeps the encoder reading for
    // ever without a frame).
    int stallMs = 5 * 60 * 1000;
    // For tests of the batch: called with the row as its finished output's read-back
    // begins (the next row's encoder has been started by then). The program leaves it empty.
    std::function<void(int row)> readingBack;
};

// How a run ended, kept apart inside the engine even where the user sees one status.
enum class EncoderEnd {
    NotRun,       // a failure was already recorded for the row; nothing was started
    CouldNotStart,
    Finished,     // exited with status 0
    Failed,       // exited with a failure status, or was killed by a signal we did not send
    KilledByUs,   // terminated on Stop, on a close or on a recognised failure
};

struct EncoderRunResult {
    EncoderEnd end = EncoderEnd::NotRun;
    // Killed by us because of Stop, a close or the application's end, not because of a
    // failure: the output is unfinished whatever its size.
    bool interrupted = false;
    // The failure the run recorded: None when none. LogPhrase is one of the known error
    // phrases of the encoder's own log, the most precise cause a row can show.
    FailureCause failure;
    // The log as the encoder left it, without the row's paths and without the tags and other
    // metadata of the files that the encoder echoes: only the encoder's own words.
    QString log;
};

class EncoderRun;
struct EncoderRunEnd {
    void operator()(EncoderRun* run) const;
};
// An encoder started and not yet supervised. Dropping it kills the encoder with everything
// it started.
using StartedEncoder = std::unique_ptr<EncoderRun, EncoderRunEnd>;

// Starts `command` the way RunEncoder does and returns at once;
// SuperviseEncoder then takes over. Never null: an encoder that could not be started is
// reported by SuperviseEncoder.
StartedEncoder StartEncoder(const EncoderCommand& command, const QString& sourcePath,
                            const QString& destPath, const RunTimings& timings = {});
// Everything RunEncoder does after the start, for an encoder from StartEncoder. The waits
// for the first output and for the duration count from this call.
EncoderRunResult SuperviseEncoder(EncoderRun& run, ProgressView& progress);

// The supervision of one started encoder, taken a step at a time, so that one wait serves
// every encoder a batch runs at once: each step does what is due (the waits for the first
// output and for the duration, a progress poll, the end of a killed run) and says how long
// until the next one. SuperviseEncoder is a loop over one of these.
class EncoderWatch {
public:
    EncoderWatch(EncoderRun& run, ProgressView& progress);
    EncoderWatch(const EncoderWatch&) = delete;
    EncoderWatch& operator=(const EncoderWatch&) = delete;

    // Does what is due now; true once the run has ended and result() holds what it learned.
    bool step();
    // Whether a wait should end now for this run (its end, Stop or a close, the resume).
    bool wakes() const;
    int msUntilDue() const;
    const EncoderRunResult& result() const { return m_result; }

private:
    enum class Phase { FirstOutput, Duration, Top, Poll, AfterPoll, RoundEnd, Done };
    enum class Wake { EndOrStop, EndOnly, Resume };
    bool due() const;
    void waitFor(int ms, Wake wake);
    bool holdWhilePaused();
    void durationKnown(bool silent);
    void startWatching();
    void finish();

    EncoderRun& m_run;
    Phase m_phase = Phase::FirstOutput;
    Wake m_wake = Wake::EndOrStop;
    QElapsedTimer m_since;  // since the wait asked for began
    int m_waitMs = 0;
    ActiveClock m_clock;    // the wait for the first output
    ActiveClock m_silence;  // the wait for the duration: since the log last grew
    ActiveClock m_still;    // since the position last moved
    qint64 m_lastSize = 0;
    QString m_mark;
    std::optional<QString> m_polled;
    bool m_running = true;
    bool m_ending = false;
    bool m_pollHeld = false;
    EncoderRunResult m_result;
};

// Waits, with events dispatched, until one of `watches` is due or `wake` says so.
void WaitForWatches(const std::vector<EncoderWatch*>& watches,
                    const std::function<bool()>& wake = {});

// Starts `command` (standard output and error into its log, standard input closed, in a
// process group of its own), waits for the log and the duration, moves `progress` and
// terminates the encoder on Stop, a close or a recognised failure. `sourcePath`/`destPath`
// are taken out of the log before it is searched, and so are the files' tags. The run
// writes no run state but DurationText: what it recorded comes back in the result.
//
// Failures recorded: LogUnwritable when the log cannot be created or written; CannotStart
// when the program cannot be started or writes nothing within logWaitMs; DurationUnknown
// for a duration of N/A; the log's error phrase; DurationEmpty when the encoder ended
// without telling a duration or wrote nothing new for durationSilenceMs while it was
// awaited; NoProgress when its position stood still for stallMs; for an exit with a
// failure status (no stop, no close), the log's error phrase or CannotConvert. Everything
// the encoder started ends with it: on termination its whole process group is killed, and
// it gets SIGKILL should this program die first. An OSError (the system refusing a
// termination, a log that exists but cannot be read) is raised out of this function; the
// encoder is killed on the way out.
EncoderRunResult RunEncoder(const EncoderCommand& command, ProgressView& progress,
                            const QString& sourcePath, const QString& destPath,
                            const RunTimings& timings = {});
