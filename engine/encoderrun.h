// Running the encoder for one row and supervising it until it ends.
#pragma once

#include "batchview.h"
#include "encodercommand.h"

// The program's waits. Tests shorten them; the program keeps these values.
struct RunTimings {
    int logWaitMs = 30000;  // how long the log may take to appear
    int pollMs = 1000;      // progress is polled this often while the encoder runs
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
    int exitCode = 0;
};

// Starts `command` (standard output and error into its log, standard input closed, in a
// process group of its own), waits for the log and the duration, moves `progress` and
// terminates the encoder on Stop, a close or a recognised failure. The row's failure, if
// any, is left in ErrorText; `sourcePath`/`destPath` are taken out of the log before it is
// searched. Returns at once, with NotRun, when ErrorText is already set.
EncoderRunResult RunEncoder(const EncoderCommand& command, ProgressView& progress,
                            const QString& sourcePath, const QString& destPath,
                            const RunTimings& timings = {});
