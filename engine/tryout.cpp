// A try: the window of a file converted as the batch would convert the whole of it.
#include "tryout.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>

#include "encoder.h"
#include "fileops.h"
#include "freespace.h"
#include "loudness.h"
#include "paths.h"
#include "planarguments.h"
#include "rowoutcome.h"
#include "runstate.h"
#include "subtitlefiles.h"

namespace {

// True once a stop is asked for, the window is closing or the application is ending; it is the
// give-up test of the subtitle search and is checked again before each encoder pass.
bool stopOrClose()
{
    return StopRequested || Closing || ApplicationTerminated;
}

// Three decimals keep the window's times to the millisecond in the encoder's arguments.
QString secondsText(double seconds)
{
    return QString::number(seconds, 'f', 3);
}

// A sample holds a few seconds of a film; a few attempts are plenty to pass over names that
// killed copies left behind under a process id that came back.
constexpr int SampleNameAttempts = 100;

}  // namespace

// A source longer than the try is tried from its middle: with TrySeconds at 20, a 600-second
// source starts at 290. A shorter or unknown (-1) duration starts at 0.
TryWindow TryWindowFor(double durationSeconds)
{
    TryWindow window;
    window.lengthSeconds = TrySeconds;
    if (durationSeconds > TrySeconds)
        window.startSeconds = durationSeconds / 2 - TrySeconds / 2;
    return window;
}

// -1 when the source was not probed, so the window starts at 0 and wholeFile stays false.
double TrySourceSeconds(const LookedSource& looked)
{
    return looked.info.probed ? PlausibleDurationSeconds(looked.info, looked.stamp.size) : -1;
}

// Each input, the source and every subtitle file alike, seeks to the same start so the subtitles
// stay in step. Start 0 adds no seek; -t always bounds the output's length.
void LimitToWindow(EncoderArguments& arguments, const TryWindow& window)
{
    if (window.startSeconds > 0) {
        for (EncoderInput& input : arguments.inputs)
            input.options.prepend({QStringLiteral("-ss"), secondsText(window.startSeconds)});
    }
    arguments.output.prepend({QStringLiteral("-t"), secondsText(window.lengthSeconds)});
}

// The full conversion's arguments for the plan, only cut to the window, so the sample shows what
// the batch would write.
EncoderCommand TryCommand(const StreamPlan& plan, const QString& sourcePath,
                          const QString& destPath, const TryWindow& window)
{
    EncoderArguments arguments = PlanArguments(plan, sourcePath, destPath);
    LimitToWindow(arguments, window);
    EncoderCommand command;
    command.program = EncoderPath();
    command.workingFolder = EncoderFolder();
    command.logPath = LogFilePath();
    command.arguments = QStringList{EncoderContract::EngineArgumentsMark} + arguments.list();
    return command;
}

// Each attempt takes the next serial, shared by all samples. Only a name that already exists
// (EEXIST) moves on to another; any other error stops the loop and stays in m_error. The log path
// takes the same serial as the sample.
TrySample::TrySample()
{
    static int serial = 0;
    m_error = EEXIST;
    for (int attempt = 0; attempt < SampleNameAttempts && m_error == EEXIST; ++attempt) {
        ++serial;
        const QString path = TrySamplePath(serial);
        // The private folder is ours alone; the file is still made exclusively, never through
        // a link, so a name left there is never written over.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            m_error = errno;
            continue;
        }
        ::close(fd);
        m_error = 0;
        m_path = path;
        m_logPath = TryLogFilePath(serial);
    }
}

// Both the sample and its log go with the object, whatever RunTry left.
TrySample::~TrySample()
{
    remove();
}

void TrySample::remove()
{
    removeLog();
    if (!m_path.isEmpty())
        ForceDeleteFile(m_path);
}

void TrySample::removeLog()
{
    if (!m_logPath.isEmpty())
        ForceDeleteFile(m_logPath);
}

// The sample is the whole file only when it began at 0 and the known length of the source fits in
// the window; its size is then the estimate itself.
bool TryOutcome::wholeFile() const
{
    return window.startSeconds <= 0 && sourceSeconds >= 0 && sourceSeconds <= TrySeconds;
}

// Failures found before any run are checked in order: the file is missing, then not a regular
// file, then a probed source holds no video, then the sample could not be made. Subtitle files are
// looked for only for a probed source with video.
TryOutcome RunTry(const TryRequest& request, TrySample& sample, ProgressView& progress,
                  const RunTimings& timings)
{
    const MediaInfo& source = request.looked.info;
    const SourceStamp& stamp = request.looked.stamp;
    TryOutcome outcome;
    outcome.sourceSeconds = TrySourceSeconds(request.looked);
    outcome.window = TryWindowFor(outcome.sourceSeconds);

    RowFacts facts;
    if (!stamp.file)
        facts.failureBeforeRun = {RowFailure::CannotFind};
    else if (!stamp.regular)
        facts.failureBeforeRun = {RowFailure::NotAFile};
    else if (source.probed && !source.firstVideo())
        facts.failureBeforeRun = {RowFailure::NoVideo};
    else if (sample.error())
        facts.failureBeforeRun = {RowFailure::SystemError, sample.error()};

    if (facts.failureBeforeRun.isNone()) {
        const QList<SubtitleFile> files =
            source.probed && source.firstVideo()
                ? FindAndTrySubtitleFiles(request.sourcePath, stopOrClose)
                : QList<SubtitleFile>();
        StreamPlan plan = PlanStreams(request.presetIndex, source, files, request.copyAllowed,
                                      request.audioChoices);
        const TryWindow window = outcome.window;
        // The loudness pass measures the same window as the try. An interrupted pass is kept as
        // the run, which keeps the encode below from starting.
        if (NeedsLoudnessMeasure(plan) && !stopOrClose()) {
            struct StillBar : ProgressView {
                void setProgressMaximum(int) override { }
                void setProgressPosition(int) override { }
            } bar;
            const EncoderRunResult pass = MeasureLoudness(
                plan, request.sourcePath, sample.logPath(), bar, timings,
                [&window](EncoderArguments& arguments) { LimitToWindow(arguments, window); });
            if (pass.interrupted)
                facts.run = pass;
            else if (!pass.failure.isNone())
                facts.failureBeforeRun = {RowFailure::MeasureFailed};
        }
        if (facts.failureBeforeRun.isNone() && !facts.run.interrupted && !stopOrClose()) {
            EncoderCommand command = TryCommand(plan, request.sourcePath, sample.path(), window);
            command.logPath = sample.logPath();
            facts.run = RunEncoder(command, progress, request.sourcePath, sample.path(), timings);
        }
        sample.removeLog();
    }

    // A changed source is only checked when the run went ahead.
    facts.stopRequested = stopOrClose();
    facts.outputSize = FileSize64(sample.path());
    facts.sourceChanged = facts.failureBeforeRun.isNone() && StampOf(request.sourcePath) != stamp;
    // The sample is not read back: it is shown, never published, and the player says the rest.
    facts.check = OutputCheck::Good;
    RowOutcome decided = DecideRowOutcome(facts);
    outcome.end = decided.end;
    // A try that did not end as a conversion, or left an empty sample, keeps only its end; the
    // sample is deleted.
    if (decided.end.kind != RowEndKind::Converted || facts.outputSize <= 0) {
        sample.remove();
        return outcome;
    }
    outcome.sampleBytes = facts.outputSize;
    // Without a progress time in the log, the window's length is used, cut to what is left of the
    // source: a 20-second window at 0 on a 12-second source gives 12.
    const std::optional<double> reached = LastProgressSeconds(facts.run.log);
    double seconds = reached.value_or(0);
    if (seconds <= 0) {
        seconds = outcome.window.lengthSeconds;
        if (outcome.sourceSeconds > 0)
            seconds = std::min(seconds, outcome.sourceSeconds - outcome.window.startSeconds);
    }
    outcome.sampleSeconds = seconds;
    // The sample's size is scaled by the source's length over the sample's: 4 MB for 20 seconds of
    // a 600-second source gives 120 MB.
    if (outcome.sourceSeconds > 0 && seconds > 0) {
        outcome.estimatedBytes = outcome.wholeFile()
                                     ? outcome.sampleBytes
                                     : qint64(std::llround(double(outcome.sampleBytes)
                                                           * outcome.sourceSeconds / seconds));
    }
    return outcome;
}
