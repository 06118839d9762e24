// The batch: the rows one after another, each converted by a supervised encoder run into a
// temporary file, read back, decided in one place and published under its final name, then
// the end-of-batch actions. The sources are looked at ahead in the background, and the next
// row's encoder starts while a finished output is read back.
#include "batch.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>

#include "batchpause.h"
#include "batchprogress.h"
#include "delay.h"
#include "encodercommand.h"
#include "fileops.h"
#include "filesatonce.h"
#include "freespace.h"
#include "loudness.h"
#include "medialook.h"
#include "mediaprobe.h"
#include "outputfile.h"
#include "outputmark.h"
#include "paths.h"
#include "planarguments.h"
#include "plansummary.h"
#include "presets.h"
#include "probeservice.h"
#include "rowoutcome.h"
#include "runstate.h"
#include "shutdown.h"
#include "sound.h"
#include "sourcelooks.h"
#include "streamplan.h"
#include "subtitlefiles.h"
#include "videopass.h"

namespace {

const char* const NoFiles = QT_TRANSLATE_NOOP("Batch", "There are no files to convert!");
const char* const NoDestination =
    QT_TRANSLATE_NOOP("Batch", "The destination folder does not exist!");

// One batch at a time: a Convert that comes while a stopped batch is still ending (Stop
// brings the button back at once) is held and run once that batch has ended.
bool g_batchRunning = false;
bool g_convertPending = false;
bool g_stopAfterCurrent = false;
struct Batch;
Batch* g_batch = nullptr;  // the batch under way, told of rows moved meanwhile

bool stopOrClose()
{
    return StopRequested || Closing || ApplicationTerminated;
}

// No further row starts: Stop, a close, or stop after this file.
bool noFurtherRow()
{
    return stopOrClose() || g_stopAfterCurrent;
}

// Between rows, a paused batch waits here for the resume (or for the end of the batch)
// without turning round: the next row is neither told nor started meanwhile.
void holdBetweenRows()
{
    while (BatchPaused() && !noFurtherRow())
        DelayWithMessages(1000, [] { return !BatchPaused() || noFurtherRow(); });
}

void setBatchButtons(BatchView& view, bool running)
{
    view.setButtonEnabled(BatchButton::AddFiles, !running);
    view.setButtonEnabled(BatchButton::Convert, !running);
    view.setButtonEnabled(BatchButton::ClearAll, !running);
    view.setButtonEnabled(BatchButton::Remove, !running);
    view.setButtonEnabled(BatchButton::Stop, running);
}

// The source as the encoder gets it: the encoder works in its own folder, so a relative
// path is made absolute against ours.
QString absoluteSource(const QString& caption)
{
    return caption.startsWith(QLatin1Char('/')) ? caption : QFileInfo(caption).absoluteFilePath();
}

struct RowStart;

struct Batch {
    Batch(BatchView& view, const RunTimings& timings, const QStringList& sources)
        : view(view),
          timings(timings),
          fileCount(int(sources.size())),
          looks(sources, view.lookCache()),
          durations(sources.size(), -1.0),
          lookedAt(sources.size(), false),
          names(sources)
    {
        looks.looked = [this](int row, const MediaInfo& info) {
            durations[row] = info.probed && info.durationSeconds > 0 ? info.durationSeconds : -1.0;
            lookedAt[row] = true;
        };
        looks.passedOver = [this](int row) { lookedAt[row] = true; };
    }

    BatchView& view;
    RunTimings timings;
    int fileCount = 0;
    SourceLooks looks;
    QList<double> durations;  // seconds; negative when unknown (not looked at yet)
    QList<bool> lookedAt;     // the rows whose look has come back
    OutputNames names;
    // Working time, without the pauses: the time left is measured on these.
    ActiveClock clock;
    ActiveClock rowClock;  // since the current row started
    // The share last told: a later file's look that finds it longer than guessed would
    // otherwise pull the bar back, so the bar waits for the work to catch up instead.
    double toldFraction = 0;
    BatchSummary summary;
    QList<int> included;  // the rows the batch converts, in order
    // Rows converting at the same time: the seconds each running row has done, the rows
    // that have ended, and how many files have started.
    int chosenAtOnce = 1;  // the view's number of files at once; 0 automatic
    int cores = 1;
    int atOnce = 1;  // rows converting at the same time at most
    QHash<int, double> positions;
    QSet<int> endedRows;
    int startedFiles = 0;
    QSet<int> startedRows;  // told to the view as started: they keep their places
    // Every row made ready and not yet gone, whose row number follows the rows that move.
    QSet<RowStart*> rowStarts;

    // A row the batch converts and has not started yet: the rows that may still move.
    bool waiting(int row) const
    {
        // `included` stays in ascending order: the rows keep it as they move.
        return std::binary_search(included.begin(), included.end(), row)
               && !startedRows.contains(row);
    }

    int fileNumber(int row) const { return int(included.indexOf(row)) + 1; }
    // Every included row from `fileIndex` on has been looked at.
    bool restLookedAt(int fileIndex) const
    {
        for (qsizetype i = std::max(0, fileIndex); i < included.size(); ++i) {
            if (!lookedAt.value(included[i], false))
                return false;
        }
        return true;
    }
    QList<double> includedDurations() const
    {
        QList<double> result;
        for (int row : included)
            result << durations.value(row, -1.0);
        return result;
    }
};

// The whole batch's progress while rows convert at the same time: the share over every
// running row, and the time left at the pace of the batch so far.
void tellSharedProgress(Batch& batch)
{
    BatchProgress progress;
    progress.fileNumber = batch.startedFiles;
    progress.row = batch.included.value(std::max(0, batch.startedFiles - 1), 0);
    progress.fileCount = batch.fileCount;
    const QList<double> durations = batch.includedDurations();
    QList<double> done;
    for (int row : batch.included) {
        done << (batch.endedRows.contains(row) ? std::numeric_limits<double>::infinity()
                                               : batch.positions.value(row, 0.0));
    }
    progress.fractionKnown = AnyDurationKnown(durations) && batch.restLookedAt(batch.startedFiles);
    if (progress.fractionKnown) {
        progress.fraction = std::max(batch.toldFraction, BatchFractionDone(durations, done));
        batch.toldFraction = progress.fraction;
        progress.secondsLeft = BatchSecondsLeft(batch.clock.elapsed(), progress.fraction);
    } else {
        progress.fraction = batch.toldFraction;
    }
    batch.view.batchProgressChanged(progress);
}

// The progress bar of the row, and the whole batch's progress told to the view with it. A
// row converting beside others tells its own share instead of moving the one bar.
class RowProgress : public ProgressView {
public:
    RowProgress(Batch& batch, int row, bool shared = false)
        : m_batch(batch), m_row(row), m_shared(shared)
    { }
    void setProgressMaximum(int maximum) override
    {
        m_maximum = maximum;
        if (!m_shared)
            m_batch.view.setProgressMaximum(maximum);
    }
    void setProgressPosition(int position) override
    {
        if (m_shared) {
            m_batch.positions[m_row] = position;
            m_batch.view.rowProgressChanged(
                m_row, m_maximum > 0 ? std::clamp(double(position) / m_maximum, 0.0, 1.0) : 0.0);
            tellSharedProgress(m_batch);
            return;
        }
        m_batch.view.setProgressPosition(position);
        BatchProgress progress;
        progress.row = m_row;
        progress.fileNumber = m_batch.fileNumber(m_row);
        progress.fileCount = m_batch.fileCount;
        const QList<double> durations = m_batch.includedDurations();
        const int current = progress.fileNumber - 1;
        // A share is claimed once the rows still to come have been looked at: a guessed
        // length would have to be taken back (and the bar never goes back). Without any
        // known length there is no share at all.
        progress.fractionKnown = AnyDurationKnown(durations) && m_batch.restLookedAt(current + 1);
        if (progress.fractionKnown) {
            progress.fraction =
                std::max(m_batch.toldFraction, BatchFraction(durations, current, position));
            m_batch.toldFraction = progress.fraction;
            progress.secondsLeft =
                BatchTimeLeft({durations, current, double(position), m_batch.clock.elapsed(),
                               m_batch.rowClock.elapsed()});
        } else {
            progress.fraction = m_batch.toldFraction;
        }
        m_batch.view.batchProgressChanged(progress);
    }

private:
    Batch& m_batch;
    int m_row;
    bool m_shared = false;
    int m_maximum = 0;
};

// The source as the row found it, held open while the row converts, so that a name
// deleted or moved meanwhile is no change: what tells is the file itself.
class HeldSource {
public:
    HeldSource() = default;
    HeldSource(const HeldSource&) = delete;
    HeldSource& operator=(const HeldSource&) = delete;
    ~HeldSource()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Only a plain file is opened (opening a device can act on it), and only while it is
    // still the file `stamp` describes.
    void hold(const QString& path, const SourceStamp& stamp)
    {
        if (!stamp.regular)
            return;
        m_fd = ::open(QFile::encodeName(path).constData(),
                      O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (m_fd >= 0 && !(stampOfHeld() == stamp)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

    // True when the source changed since `stamp` was taken: the held file's size or
    // modification time moved, or its name now leads to something else. A name that is
    // gone is no change by itself. Without a held file, the name alone tells.
    bool changedSince(const QString& path, const SourceStamp& stamp) const
    {
        const SourceStamp named = StampOf(path);
        if (m_fd < 0)
            return !(named == stamp);
        if (!(stampOfHeld() == stamp))
            return true;
        return named.file && !(named == stamp);
    }

private:
    SourceStamp stampOfHeld() const
    {
        SourceStamp stamp;
        struct stat st;
        if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))
            return stamp;
        stamp.file = stamp.regular = true;
        stamp.size = st.st_size;
        stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        return stamp;
    }

    int m_fd = -1;
};

// A row's own encoder log, removed when the row ends.
class RowLog {
public:
    RowLog()
    {
        static int serial = 0;
        m_path = RowLogFilePath(++serial);
    }
    RowLog(const RowLog&) = delete;
    RowLog& operator=(const RowLog&) = delete;
    ~RowLog() { ForceDeleteFile(m_path); }
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// A row made ready to convert: what it was made ready with (the row's text, the folder and
// the preset as the view had them), the look at its source, its temporary output, its log,
// and its encoder once started.
struct RowStart {
    explicit RowStart(Batch& batch) : batch(batch) { batch.rowStarts.insert(this); }
    RowStart(const RowStart&) = delete;
    RowStart& operator=(const RowStart&) = delete;
    ~RowStart() { batch.rowStarts.remove(this); }

    Batch& batch;
    int row = -1;
    QString caption;
    QString folder;  // absolute, made so once; the check, the encoder and every deletion use it
    int presetIndex = 0;
    QString sourcePath;
    SourceStamp stamp;
    HeldSource held;
    QString mark;  // where the output comes from, carried in its metadata
    MediaInfo source;
    bool copyAllowed = true;  // the view's setting: streams that already play are copied
    AudioChoices audioChoices;  // the view's settings: surround kept, loudness evened out
    StreamPlan plan;
    FailureCause failureBeforeRun;  // found while making ready; the encoder is never started then
    QString holds;                  // what the read-back found the output to hold
    std::unique_ptr<TemporaryOutput> output;
    RowLog log;
    // The first pass's analysis of an HEVC picture (none for one pass).
    std::unique_ptr<VideoPassFolder> passFolder;
    // Declared last, so a row dropped before its end ends its encoder before its log, its
    // analysis and its temporary file go.
    StartedEncoder encoder;
};

// The view put its rows in a new order (`order[i]` is the row that becomes row i). Only the
// rows still waiting may have moved, among the places waiting rows hold: a move of any other
// row, or an order that is no order of the rows, changes nothing and returns false. The facts
// kept by row follow their rows, and the rows still to convert go in their new order.
bool rowsMoved(Batch& batch, const QList<int>& order)
{
    const int count = int(batch.durations.size());
    if (order.size() != count)
        return false;
    QList<int> placeOf(count, -1);  // the row each former row becomes
    for (int place = 0; place < count; ++place) {
        const int row = order.at(place);
        if (row < 0 || row >= count || placeOf.at(row) >= 0)
            return false;
        if (row != place && !batch.waiting(row))
            return false;
        placeOf[row] = place;
    }
    QList<double> durations;
    QList<bool> lookedAt;
    for (const int row : order) {
        durations << batch.durations.at(row);
        lookedAt << batch.lookedAt.at(row);
    }
    batch.durations = durations;
    batch.lookedAt = lookedAt;
    // The rows started keep their places and file numbers, ahead of every waiting row.
    for (int& row : batch.included)
        row = placeOf.at(row);
    std::sort(batch.included.begin(), batch.included.end());
    batch.looks.rowsMoved(order);
    for (RowStart* start : std::as_const(batch.rowStarts)) {
        if (start->row >= 0 && start->row < count)
            start->row = placeOf.at(start->row);
    }
    return true;
}

// Ready: reads the folder, the preset and the row afresh, looks at the source (the look
// taken ahead stands unless the file has changed since), clears the folder of killed
// programs' leftovers, and finds the failures that keep the encoder from starting. Tells
// the view nothing.
std::unique_ptr<RowStart> prepareRow(Batch& batch, int row)
{
    BatchView& view = batch.view;
    auto start = std::make_unique<RowStart>(batch);
    start->row = row;
    start->caption = view.rowCaption(row);
    start->folder = AbsoluteFolderPath(view.outputFolderText());
    start->presetIndex = view.rowPreset(row);
    start->sourcePath = absoluteSource(start->caption);
    // The row may move while its source is looked at: what follows is read from the row
    // as it was made ready, under whatever number it has then.
    const LookedSource looked = batch.looks.lookAt(row, start->sourcePath, stopOrClose);
    start->stamp = looked.stamp;
    start->source = looked.info;
    start->held.hold(start->sourcePath, start->stamp);
    start->mark = OutputMarkFor(start->sourcePath);
    start->copyAllowed = view.copyStreamsThatPlay();
    // The subtitle files beside it are found, read and tried by the encoder on a thread of
    // their own: a name there may lead to a pipe, or to a file the encoder refuses.
    const QList<SubtitleFile> files = start->source.probed && start->source.firstVideo()
                                          ? FindAndTrySubtitleFiles(start->sourcePath, stopOrClose)
                                          : QList<SubtitleFile>();
    start->audioChoices = view.audioChoices();
    start->plan = PlanStreams(start->presetIndex, start->source, files, start->copyAllowed,
                              start->audioChoices);

    start->output = std::make_unique<TemporaryOutput>(start->folder);
    FailureCause& failure = start->failureBeforeRun;
    if (!start->stamp.file)
        failure = {RowFailure::CannotFind};
    else if (!start->stamp.regular)
        failure = {RowFailure::NotAFile};  // a pipe would stall the encoder, then "change"
    else if (start->source.probed && !start->source.firstVideo())
        failure = {RowFailure::NoVideo};
    else if (!EnoughSpaceFor(start->folder, start->plan, start->stamp.size))
        failure = {RowFailure::NotEnoughSpace};
    else if (const int error = start->output->create())
        failure = {RowFailure::SystemError, error};
    return start;
}

// Start: the encoder writes into the row's temporary output and its own log.
void startEncoder(const Batch& batch, RowStart& start)
{
    EncoderCommand command =
        BuildEncoderCommand(start.plan, start.sourcePath, start.output->path());
    command.logPath = start.log.path();
    start.encoder = StartEncoder(command, start.sourcePath, start.output->path(), batch.timings);
}

// True while a row made ready ahead still matches what the view shows now: the row is still
// there with the same text, folder and preset are unchanged, and so is the source file.
bool stillFits(const RowStart& start, BatchView& view)
{
    return start.row < view.rowCount() && view.rowCaption(start.row) == start.caption
           && AbsoluteFolderPath(view.outputFolderText()) == start.folder
           && view.rowPreset(start.row) == start.presetIndex
           && view.copyStreamsThatPlay() == start.copyAllowed
           && view.audioChoices() == start.audioChoices && StampOf(start.sourcePath) == start.stamp;
}

// The next row made ready and its encoder started while a finished output is read back,
// unseen: the view hears of the row only once the earlier one has been decided, and only
// if it still fits then (see stillFits). A row that would fail before its encoder starts is
// left to be made ready in the usual order.
std::unique_ptr<RowStart> startAhead(Batch& batch, int row)
{
    while (row < batch.view.rowCount() && !batch.view.rowIncluded(row))
        ++row;
    // Nor while paused: the row is made ready in the usual order after the resume.
    if (row >= batch.view.rowCount() || noFurtherRow() || BatchPaused())
        return nullptr;
    std::unique_ptr<RowStart> start = prepareRow(batch, row);
    // A row whose sound is measured first, or whose picture has a first pass, waits for its
    // turn: that pass is a run of its own.
    if (!start->failureBeforeRun.isNone() || NeedsLoudnessMeasure(start->plan)
        || NeedsVideoPasses(start->plan) || noFurtherRow() || BatchPaused())
        return nullptr;
    startEncoder(batch, *start);
    return start;
}

// What a run that has ended left: the output's size, the source's mark on a finished file,
// and whether the source changed meanwhile.
RowFacts factsOfRun(RowStart& start, const EncoderRunResult& run)
{
    RowFacts facts;
    facts.run = run;
    start.encoder.reset();
    facts.outputSize = FileSize64(start.output->path());
    // The source's mark goes on the end of a finished file, beside the tags players read.
    if (facts.run.end == EncoderEnd::Finished && facts.run.failure.isNone() && facts.outputSize > 0
        && !start.mark.isEmpty()) {
        if (const int error = AppendOutputMark(start.output->path(), start.mark))
            facts.run.failure = {RowFailure::SystemError, error};
    }
    facts.sourceChanged = start.held.changedSince(start.sourcePath, start.stamp);
    return facts;
}

// Supervise: the row's encoder until its end, and what it left.
RowFacts superviseRow(Batch& batch, RowStart& start)
{
    RowProgress bar(batch, start.row);
    PassProgress progress(bar, start.passFolder ? 2 : 0);
    return factsOfRun(start, SuperviseEncoder(*start.encoder, progress));
}

// The first pass that measures the row's sound; the bar stays still meanwhile. A pass that
// gave no measure fails the row before its encoder starts; Stop or a close stops it.
void measureRow(const Batch& batch, RowStart& start, RowFacts& facts)
{
    struct StillBar : ProgressView {
        void setProgressMaximum(int) override { }
        void setProgressPosition(int) override { }
    } bar;
    EncoderRunResult pass =
        MeasureLoudness(start.plan, start.sourcePath, start.log.path(), bar, batch.timings);
    if (pass.interrupted)
        facts.run = pass;
    else if (!pass.failure.isNone())
        facts.failureBeforeRun = {RowFailure::MeasureFailed};
}

// The first of the two passes over an HEVC picture, into a folder of the row's own that goes
// with the row. A pass that failed fails the row as the encode would have; Stop or a close
// stops it. Without a folder for its analysis the picture is encoded in one pass.
void analyseRow(Batch& batch, RowStart& start, RowFacts& facts)
{
    start.passFolder = std::make_unique<VideoPassFolder>();
    start.plan.videoPassStats = start.passFolder->statsPath();
    if (start.plan.videoPassStats.isEmpty()) {
        start.passFolder.reset();
        return;
    }
    RowProgress bar(batch, start.row);
    PassProgress progress(bar, 1);
    EncoderRunResult pass =
        AnalyseVideo(start.plan, start.sourcePath, start.log.path(), progress, batch.timings);
    if (pass.interrupted)
        facts.run = pass;
    else if (!pass.failure.isNone())
        facts.failureBeforeRun = pass.failure;
}

// Only an output that would be published if it is complete is read back.
bool worthReadingBack(RowFacts facts)
{
    facts.stopRequested = stopOrClose();
    facts.check = OutputCheck::Good;
    return DecideRowOutcome(facts).publish;
}

// Read back: the finished output as a player would see it, against the row's plan; what it
// holds is kept for the view, its length and the source's stated one for the row's words.
void readBack(RowStart& start, RowFacts& facts)
{
    MediaLook look(start.output->path());
    const MediaInfo& output = look.wait();
    start.holds = ContentsSummary(output);
    facts.check = CheckOutput(output, start.plan, LastProgressSeconds(facts.run.log));
    facts.outputSeconds = OutputSeconds(output);
    facts.statedSeconds = StatedSourceSeconds(start.plan);
}

// Decide and publish: the row's end, its output renamed onto the final name when it
// converted; the temporary file goes in every case.
RowEnd decideAndPublish(Batch& batch, RowStart& start, RowFacts& facts, const OutputName& finalName)
{
    // A close counts as Stop here: a read-back it cut short proves nothing about the file.
    facts.stopRequested = stopOrClose();
    RowOutcome outcome = DecideRowOutcome(facts);
    if (outcome.publish) {
        QString published;
        facts.publishError = batch.names.publish(*start.output, finalName, start.mark, &published);
        if (facts.publishError != 0) {
            outcome = DecideRowOutcome(facts);
        } else {
            outcome.end.outputPath = published;
        }
    }
    start.output->remove();
    return outcome.end;
}

// Tells the view that `row` starts.
void tellRowStarted(Batch& batch, int row)
{
    BatchView& view = batch.view;
    batch.startedRows.insert(row);
    batch.rowClock.start();
    view.rowStarted(row, batch.fileNumber(row), batch.fileCount);
    view.setRowStatus(row, RowStatus::Converting);
    view.setProgressPosition(0);
    view.setProgressMaximum(0);
}

// Tells the view how `row` ended, and counts it.
void tellRowEnded(Batch& batch, int row, const RowEnd& end)
{
    batch.endedRows.insert(row);
    batch.positions.remove(row);
    batch.view.rowEnded(row, end);
    switch (end.kind) {
    case RowEndKind::Converted:
        ++batch.summary.converted;
        break;
    case RowEndKind::Stopped:
        ++batch.summary.stopped;
        break;
    case RowEndKind::Failed:
        ++batch.summary.failed;
        break;
    }
    if (batch.atOnce <= 1)
        batch.view.setProgressPosition(0);
}

// The row's final name, picked once every earlier row has been decided (an earlier row's
// output takes its name only when published).
OutputName pickFinalName(Batch& batch, const RowStart& start)
{
    batch.summary.outputFolder = start.folder;
    OutputName name =
        batch.names.pick(OutputPathForRow(start.folder, start.sourcePath), start.mark);
    // Rows converting at the same time pick in list order; a running row's name is held.
    if (batch.atOnce > 1)
        batch.names.hold(name.path);
    return name;
}

// Before the encoder: the row's plan told, then the passes that come first, the loudness
// measure and an HEVC picture's analysis, whose findings go into the plan the encoder's
// arguments are made from. A row whose encoder started ahead needs neither. A failure
// found while making ready skips them all.
void beforeEncoder(Batch& batch, RowStart& start, RowFacts& facts)
{
    facts.failureBeforeRun = start.failureBeforeRun;
    if (!facts.failureBeforeRun.isNone())
        return;
    batch.view.rowContents(start.row, start.plan.summary(), QString());
    if (!start.encoder && NeedsLoudnessMeasure(start.plan))
        measureRow(batch, start, facts);
    if (!start.encoder && NeedsVideoPasses(start.plan) && facts.failureBeforeRun.isNone()
        && !facts.run.interrupted)
        analyseRow(batch, start, facts);
}

// Decide, publish and tell: the row's end, what its published file holds, its name no
// longer held; the row's temporary file, log and encoder go with `start`.
void endRow(Batch& batch, std::unique_ptr<RowStart> start, RowFacts& facts,
            const OutputName& finalName)
{
    const int row = start->row;
    const RowEnd end = decideAndPublish(batch, *start, facts, finalName);
    batch.names.release(finalName.path);
    if (end.kind == RowEndKind::Converted)
        batch.view.rowContents(row, start->plan.summary(), start->holds);
    start.reset();
    tellRowEnded(batch, row, end);
}

// A row converting beside others: what it was made ready with, its name, what it learned
// and its supervision (declared last: it goes before the encoder it watches).
struct RunningRow {
    std::unique_ptr<RowStart> start;
    OutputName finalName;
    RowFacts facts;
    bool ran = false;  // its encoder ran to its end (else it failed before the start)
    std::unique_ptr<RowProgress> progress;
    std::unique_ptr<PassProgress> passProgress;  // the encode after a first pass, on `progress`
    std::unique_ptr<EncoderWatch> watch;
};

// Read back (when worth it), decide, publish and tell: the end of a row that converted
// beside others, or that failed before its encoder started.
void endRunningRow(Batch& batch, RunningRow& running)
{
    RowStart& start = *running.start;
    const int row = start.row;
    if (running.ran && worthReadingBack(running.facts)) {
        if (batch.timings.readingBack)
            batch.timings.readingBack(row);
        readBack(start, running.facts);
    }
    endRow(batch, std::move(running.start), running.facts, running.finalName);
}

// Up to `batch.atOnce` rows at the same time, in list order: every running encoder is
// supervised by the one wait below, a row that ends is read back (the next rows starting
// first), decided and published at once, and the view hears of each row as it starts and
// as it ends. Returns the rows handled.
int runRowsAtOnce(Batch& batch, int rowCount)
{
    BatchView& view = batch.view;
    std::vector<std::unique_ptr<RunningRow>> running;
    int handled = 0;
    int next = 0;
    // The next row made ready to see whether it may start beside the running ones (when
    // automatic), not yet told to the view.
    std::unique_ptr<RowStart> waiting;
    // Starts rows until the slots are full (never while paused, nor once no further row may
    // start). A row that fails before its encoder starts ends at once.
    const auto fill = [&] {
        while (int(running.size()) < batch.atOnce && !noFurtherRow() && !BatchPaused()) {
            while (next < rowCount && next < view.rowCount() && !view.rowIncluded(next))
                ++next;
            if (next >= rowCount || next >= view.rowCount())
                return;
            const int row = next;
            if (waiting && (waiting->row != row || !stillFits(*waiting, view)))
                waiting.reset();
            if (!running.empty() && batch.chosenAtOnce == 0) {
                // Automatic: a second file only beside a light first, and itself light.
                if (!waiting)
                    waiting = prepareRow(batch, row);
                if (noFurtherRow())
                    return;
                // Another waiting row passed it while it was made ready: that one is next.
                if (waiting->row != row)
                    continue;
                QList<const StreamPlan*> plans;
                for (const auto& other : running)
                    plans << &other->start->plan;
                if (waiting->failureBeforeRun.isNone()
                    && !MayStartBeside(plans, waiting->plan, batch.chosenAtOnce, batch.cores))
                    return;
            }
            ++next;
            auto row_ = std::make_unique<RunningRow>();
            ++batch.startedFiles;
            tellRowStarted(batch, row);
            row_->start = waiting ? std::move(waiting) : prepareRow(batch, row);
            RowStart& start = *row_->start;
            row_->finalName = pickFinalName(batch, start);
            RowFacts& facts = row_->facts;
            // The first passes as one at a time runs them (the rows beside it go on
            // meanwhile, unpolled for that moment).
            beforeEncoder(batch, start, facts);
            if (!facts.failureBeforeRun.isNone() || facts.run.interrupted) {
                endRunningRow(batch, *row_);
                ++handled;
                continue;
            }
            startEncoder(batch, start);
            row_->progress = std::make_unique<RowProgress>(batch, row, true);
            row_->passProgress =
                std::make_unique<PassProgress>(*row_->progress, start.passFolder ? 2 : 0);
            row_->watch = std::make_unique<EncoderWatch>(*start.encoder, *row_->passProgress);
            running.push_back(std::move(row_));
        }
    };

    for (;;) {
        fill();
        if (running.empty()) {
            // Paused between rows: nothing runs; the next rows start after the resume.
            if (BatchPaused() && !noFurtherRow() && next < std::min(rowCount, view.rowCount())) {
                holdBetweenRows();
                continue;
            }
            break;
        }
        std::vector<EncoderWatch*> watches;
        for (const auto& row : running)
            watches.push_back(row->watch.get());
        WaitForWatches(watches);
        std::vector<std::unique_ptr<RunningRow>> ended;
        for (auto it = running.begin(); it != running.end();) {
            if ((*it)->watch->step()) {
                RunningRow& row = **it;
                // The watch goes before the encoder it watches.
                const EncoderRunResult result = row.watch->result();
                row.watch.reset();
                row.ran = true;
                row.facts = factsOfRun(*row.start, result);
                ended.push_back(std::move(*it));
                it = running.erase(it);
            } else {
                ++it;
            }
        }
        if (ended.empty())
            continue;
        // The next rows start first: their encoders' start overlaps the read-back.
        fill();
        for (const auto& row : ended) {
            endRunningRow(batch, *row);
            ++handled;
        }
    }
    waiting.reset();
    return handled;
}

// One batch from the checks to the end-of-batch actions.
void runBatch(BatchView& view, const RunTimings& timings)
{
    QList<int> included;
    for (int row = 0; row < view.rowCount(); ++row) {
        if (view.rowIncluded(row))
            included << row;
    }
    if (included.isEmpty()) {
        view.showWarning(QCoreApplication::translate("Batch", NoFiles));
        setBatchButtons(view, false);
        return;
    }
    const QString folder = AbsoluteFolderPath(view.outputFolderText());
    if (!QFileInfo(folder).isDir()) {
        view.showWarning(QCoreApplication::translate("Batch", NoDestination));
        setBatchButtons(view, false);
        return;
    }

    setBatchButtons(view, true);
    StopRequested = false;
    Closing = false;
    g_stopAfterCurrent = false;

    const int rowCount = view.rowCount();
    QStringList sources;
    for (int row = 0; row < rowCount; ++row)
        sources << absoluteSource(view.rowCaption(row));
    // The hidden leftovers of a killed run go at the next start, in every folder it wrote to.
    RemoveRecordedLeftovers();
    Batch batch(view, timings, sources);
    g_batch = &batch;
    struct Running {
        ~Running() { g_batch = nullptr; }
    } running;
    batch.included = included;
    batch.fileCount = int(included.size());
    batch.summary.outputFolder = folder;
    batch.clock.start();
    // The first row's look is waited for (Stop or a close meanwhile ends the batch before
    // any row starts); the others are taken in the background as the rows convert.
    // Only the rows this batch converts are looked at ahead.
    batch.looks.lookAhead(included.mid(1));
    batch.looks.lookAt(included.first(), sources.at(included.first()), stopOrClose);
    if (!stopOrClose())
        view.batchStarted(batch.fileCount);

    // Each row: ready, start, supervise, read back (the next row's encoder starting
    // meanwhile), decide, publish. An error raised in here leaves at once: the buttons stay
    // as during the batch, so Stop can still bring Add and Convert back. A row started
    // ahead and not yet announced ends with its scope (its encoder killed, its log and its
    // temporary file removed).
    int handled = 0;
    std::unique_ptr<RowStart> ahead;
    // Read once: a change during the batch applies from the next batch.
    batch.chosenAtOnce = std::clamp(view.filesAtOnce(), 0, MaxFilesAtOnce);
    batch.cores = UsableProcessorCores();
    batch.atOnce = MostFilesAtOnce(batch.chosenAtOnce, batch.cores);
    if (batch.atOnce > 1)
        handled = runRowsAtOnce(batch, rowCount);
    for (int row = 0; row < rowCount && batch.atOnce <= 1; ++row) {
        if (handled > 0)
            holdBetweenRows();
        if (noFurtherRow())
            break;
        // Rows may have gone (nothing lets them during a batch today); there is nothing
        // left to convert then. Waiting rows may have moved, but only among the places
        // after this one: the next included row is the first waiting row.
        if (row >= view.rowCount())
            break;
        if (!view.rowIncluded(row))
            continue;

        // Ready: the row started ahead while the previous output was read back, if it still
        // fits; else made ready now (folder and preset read afresh: a change during the
        // batch applies from this row).
        std::unique_ptr<RowStart> start = std::move(ahead);
        // A row made ready ahead that another waiting row has passed since waits its turn.
        if (start && (start->row != row || !stillFits(*start, view)))
            start.reset();
        tellRowStarted(batch, row);
        if (!start)
            start = prepareRow(batch, row);
        const OutputName finalName = pickFinalName(batch, *start);

        RowFacts facts;
        beforeEncoder(batch, *start, facts);
        if (facts.failureBeforeRun.isNone() && !facts.run.interrupted) {
            // Start (unless it started ahead) and supervise.
            if (!start->encoder)
                startEncoder(batch, *start);
            facts = superviseRow(batch, *start);
            // Read back, with the next row's encoder started first: the batch's pace is
            // the encoders'. The read-back mostly overlaps that encoder's start.
            if (worthReadingBack(facts)) {
                ahead = startAhead(batch, row + 1);
                if (timings.readingBack)
                    timings.readingBack(row);
                readBack(*start, facts);
            }
        }
        endRow(batch, std::move(start), facts, finalName);
        ++handled;
    }
    // A pause after the last file holds the end of the batch too: nothing powers off or
    // chimes while paused.
    holdBetweenRows();
    ahead.reset();
    batch.summary.notStarted = batch.fileCount - handled;
    batch.summary.stopped += batch.summary.notStarted;
    view.batchEnded(batch.summary);

    // Power-off and the sound follow only a batch that ran to its end: never Stop, a close
    // or a signal (which ends the program as a close does). A batch waiting to start right
    // after this one has the last word, so nothing powers off or chimes in between.
    // Stop or a close during the countdown cancels it, and the batch then counts as stopped:
    // no sound either. A power-off that fails is said once the sound has started and the
    // buttons are back.
    if (!noFurtherRow() && !g_convertPending) {
        std::optional<PowerOffResult> powerOff;
        if (view.shutdownWhenDone() && view.confirmPowerOff() && !stopOrClose())
            powerOff = ShutdownComputer(EWX_POWEROFF | EWX_FORCE);
        const QString sound = SoundFilePath();
        // A sound that could not be played is said (not after a close: no one is there).
        if (view.soundWhenDone() && QFileInfo(sound).isFile() && !stopOrClose()
            && !PlaySoundFile(sound) && !stopOrClose())
            view.showWarning(SoundFailedText());
        if (powerOff && !powerOff->poweredOff && !stopOrClose()) {
            // Nothing is left to stop while the failure is told.
            setBatchButtons(view, false);
            view.powerOffFailed(powerOff->reason);
        }
    }

    setBatchButtons(view, false);
}

} // namespace

QString SoundFilePath()
{
    return AppFolder() + QStringLiteral("sound/music-box-big-daddy.wav");
}

void ConvertBatch(BatchView& view, const RunTimings& timings)
{
    if (g_batchRunning) {
        // Pressed while a stopped batch is still ending its row: never a second encoder
        // beside the first. The new batch starts as soon as the running one has ended.
        g_convertPending = true;
        setBatchButtons(view, true);
        return;
    }
    g_batchRunning = true;
    struct Running {
        ~Running()
        {
            // A pause ends with its batch (the view hears batchEnded, not a resume).
            SetBatchPaused(false);
            g_batchRunning = false;
            g_convertPending = false;
            // The media helpers hold their memory while they live; the next batch starts them.
            ProbeService::endAll();
        }
    } running;
    do {
        g_convertPending = false;
        runBatch(view, timings);
        SetBatchPaused(false);
    } while (g_convertPending && !Closing && !ApplicationTerminated);
}

bool BatchRunning()
{
    return g_batchRunning;
}

void StopBatch(BatchView& view)
{
    StopRequested = true;
    g_convertPending = false;
    view.setButtonEnabled(BatchButton::AddFiles, true);
    view.setButtonEnabled(BatchButton::Convert, true);
    view.setButtonEnabled(BatchButton::Stop, false);
}

void PauseBatch(BatchView& view)
{
    if (g_batchRunning && !stopOrClose() && SetBatchPaused(true))
        view.batchPaused(true);
}

void ResumeBatch(BatchView& view)
{
    if (SetBatchPaused(false))
        view.batchPaused(false);
}

bool BatchIsPaused()
{
    return g_batchRunning && BatchPaused();
}

void StopAfterCurrentFile(BatchView& view)
{
    (void)view;
    if (g_batchRunning)
        g_stopAfterCurrent = true;
}

void BatchRowsMoved(const QList<int>& order)
{
    if (g_batch)
        rowsMoved(*g_batch, order);
}

bool BatchRowWaiting(int row)
{
    return g_batch && !noFurtherRow() && g_batch->waiting(row);
}

bool StopAfterCurrentRequested()
{
    return g_batchRunning && g_stopAfterCurrent;
}

void NoteSystemCommand(unsigned command)
{
    if (command == SC_CLOSE)
        Closing = true;
}
