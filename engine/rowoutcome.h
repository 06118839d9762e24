// How a row ends, decided in one place from what the row's run learned: the typed end with
// the text the row shows, and whether its output is published under the final name.
#pragma once

#include <optional>

#include <QString>

#include "encoderrun.h"
#include "mediaprobe.h"
#include "outputcheck.h"
#include "rowend.h"

// Everything a row's outcome depends on.
struct RowFacts {
    // A failure found before the encoder could start (source missing or not a file, no video, too
    // little free space, the temporary output could not be made); the encoder did not run.
    FailureCause failureBeforeRun;
    EncoderRunResult run;       // how the encoder ran and what it recorded
    bool stopRequested = false;  // Stop pressed, or a close, at any time during the row
    qint64 outputSize = -1;     // bytes of the temporary output; -1 when there is none
    bool sourceChanged = false; // the source's size or modification time changed meanwhile
    OutputCheck check = OutputCheck::NotChecked;
    double outputSeconds = -1;  // the output's picture and sound, as read back
    double statedSeconds = -1;  // the length the source states, where it is a promise
    // The error number of a failed rename onto the final name; 0 while none was tried or it
    // worked. The batch decides again with it when publishing failed.
    int publishError = 0;
};

struct RowOutcome {
    RowEnd end;  // its outputPath is the batch's to fill once the output is published
    bool publish = false;
};

// The row's outcome. Pure: no files, no processes.
//   - A run cut short by Stop or a close makes the row "Stopped". A Stop at any other moment
//     does too, unless the encoder had finished by itself and its output read back
//     complete: that file is kept ("Converted") and the batch stops after it.
//   - A failure found before the run, or an encoder that could not start, stands as it is.
//   - A source that changed while it was converted gives "The source file changed during
//     conversion".
//   - No output at all fails: the log's table phrase when the run recorded one, else the
//     system's reason the log gives ("No space left on device"), else "Cannot convert this
//     file".
//   - Otherwise the run's failure, else a table phrase in the log; a failure with no phrase
//     of its own shows the system's reason when the log gives one.
//   - A finished run of a source that holds less than it states gives "The source file ends
//     after 10 s although it states 20 s".
//   - A finished run whose output does not read back as a complete MP4 gives the system's
//     reason the log gives, else "The converted file is incomplete".
//   - A rename onto the final name that failed gives the system's text for it.
//   - Only what is left is "Converted", and only then is the output published.
RowOutcome DecideRowOutcome(const RowFacts& facts);

// The reason the operating system gave for a failure on a file, as FFmpeg printed it after
// the file's name ("<path>: Permission denied"), as its error number; 0 when the log has
// none.
int SystemReasonFromLog(const QString& log);

// The newest position the encoder reported ("time=" of its last progress line) in seconds,
// fractions included; nullopt when it reported none.
std::optional<double> LastProgressSeconds(const QString& log);

// A status as a person reads it: the fixed texts of RowStatus in the user's language. The
// failure texts DecideRowOutcome makes are in it already, and any other text comes back as it
// is. The rows keep the fixed texts in English, so that what is saved and what the command
// line's events carry stays the same in every language.
QString ShownStatus(const QString& status);

// The state a status text stands for, for a saved list written before the states were kept:
// the texts DecideRowOutcome gives and "Ready..."/"Converting..."; any other text is a row
// still to convert.
RowState StateOfStatusText(const QString& status);
