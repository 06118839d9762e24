// Trying a preset on a file: twenty seconds from its middle converted with the plan the batch
// would make for it, through the same arguments, into a private temporary file that a player
// can open. Nothing goes into the output folder, and the sample is the caller's to keep or
// remove.
#pragma once

#include <functional>

#include <QString>

#include "audiotracks.h"
#include "encoderarguments.h"
#include "encodercommand.h"
#include "encoderrun.h"
#include "lookcache.h"
#include "rowend.h"
#include "streamplan.h"

// The stretch of a source that a try converts.
struct TryWindow {
    double startSeconds = 0;
    double lengthSeconds = 20;
};

// How long a try runs.
constexpr double TrySeconds = 20;

// The stretch around the middle of a source of `durationSeconds`: the whole file when it is
// no longer than a try, the first seconds when its length is unknown (-1).
TryWindow TryWindowFor(double durationSeconds);
// The length of a looked-at source as far as it can be believed (-1 when unknown), which
// places the window and scales the estimate.
double TrySourceSeconds(const LookedSource& looked);

// Limits `arguments` to the window: every input (the source and the subtitle files beside it,
// which share its timeline) is read from the window's start, and the output ends after its
// length. Seeking on the inputs keeps the sample's timestamps starting at zero.
void LimitToWindow(EncoderArguments& arguments, const TryWindow& window);

// The encoder command for the window of `plan`: the plan's arguments as the batch gives them,
// limited to the window. A plan that copies every stream goes through FFmpeg with its copy
// arguments as well: the remuxer writes whole files only.
EncoderCommand TryCommand(const StreamPlan& plan, const QString& sourcePath,
                          const QString& destPath, const TryWindow& window);

// A sample file of this copy of the program in its private temporary folder: created empty
// and exclusively under a name of its own (a name taken already, by a sample of a killed
// copy whose process id came back, is passed over), removed with the object.
class TrySample {
public:
    TrySample();
    ~TrySample();
    TrySample(const TrySample&) = delete;
    TrySample& operator=(const TrySample&) = delete;

    // 0 once the file exists, else the error number that kept it from being made.
    int error() const { return m_error; }
    const QString& path() const { return m_path; }
    const QString& logPath() const { return m_logPath; }
    // Removes the file now (and the log, which goes as soon as the run has ended).
    void remove();
    void removeLog();

private:
    QString m_path;
    QString m_logPath;
    int m_error = 0;
};

// What a try is made from: the source with its look, and the settings the row converts with.
struct TryRequest {
    QString sourcePath;
    LookedSource looked;
    int presetIndex = 0;
    bool copyAllowed = true;
    AudioChoices audioChoices;
};

struct TryOutcome {
    // Converted when the sample was made; otherwise Stopped or Failed with the words a row of
    // the list shows for the same failure. The sample is removed in both cases.
    RowEnd end;
    TryWindow window;
    qint64 sampleBytes = 0;
    double sampleSeconds = 0;   // as the encoder reported it
    double sourceSeconds = -1;  // the whole file's believable length; -1 when unknown
    // The whole file converted, estimated from the sample at its rate; -1 without a length.
    qint64 estimatedBytes = -1;
    // Whether the sample is the whole file (a source no longer than a try).
    bool wholeFile() const;
};

// Converts the window of the request's source into `sample`, as the batch would convert the
// whole file: the subtitle files beside it found and tried, the plan made by PlanStreams, the
// loudness measured first when it is evened out (over the window, the part that plays), the
// encoder run and supervised by RunEncoder, so Stop, a close or a signal ends its whole
// process group.
TryOutcome RunTry(const TryRequest& request, TrySample& sample, ProgressView& progress,
                  const RunTimings& timings = {});
