// The steps of a batch's row (batchrow.h): made ready, started, supervised, read back,
// decided, published and told, and the batch's record of its rows as they move.
#include "batchrow.h"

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

namespace BatchRow {

// Read by noFurtherRow only, not by stopOrClose: once set, no further row is made ready or
// started, while the row under way still reads back and may publish.
bool StopAfterCurrent = false;

// The requests that cut the row under way short; stop after this file is not among them.
bool stopOrClose()
{
    return StopRequested || Closing || ApplicationTerminated;
}

bool noFurtherRow()
{
    return stopOrClose() || StopAfterCurrent;
}

// Holds the next row while paused, dispatching events meanwhile; the loop checks again each time
// the delay returns, and ends on a resume or on any request that ends the batch.
void holdBetweenRows()
{
    while (BatchPaused() && !noFurtherRow())
        DelayWithMessages(1000, [] { return !BatchPaused() || noFurtherRow(); });
}

// A caption starting with '/' is taken as absolute already; any other is resolved by QFileInfo
// against the working directory.
QString absoluteSource(const QString& caption)
{
    return caption.startsWith(QLatin1Char('/')) ? caption : QFileInfo(caption).absoluteFilePath();
}

// The shared bar for rows converting at the same time: an ended row counts as infinity, which
// BatchFractionDone clamps to the row's whole weight, and an unended row counts its last position,
// 0 when none is known.
void tellSharedProgress(Batch& batch)
{
    BatchProgress progress;
    progress.fileNumber = batch.startedFiles;
    // The row of the latest started file; with no file started yet, index 0 of the included rows,
    // or row 0 when none is included.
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
        // The share never goes back: told 0.40 and now measured 0.38, the bar stays at 0.40. While
        // the share is not known the last told share is kept and no time left is given.
        progress.fraction = std::max(batch.toldFraction, BatchFractionDone(durations, done));
        batch.toldFraction = progress.fraction;
        progress.secondsLeft = BatchSecondsLeft(batch.clock.elapsed(), progress.fraction);
    } else {
        progress.fraction = batch.toldFraction;
    }
    batch.view.batchProgressChanged(progress);
}

// Accepts only an order in which each row appears once and every row that changes place is
// waiting; every check comes before the first write, so a refused order leaves the batch as it
// was.
bool rowsMoved(Batch& batch, const QList<int>& order)
{
    const int count = int(batch.durations.size());
    if (order.size() != count)
        return false;
    // The inverse of order: for {0, 2, 1}, placeOf is {0, 2, 1} too, and rows 1 and 2 must both be
    // waiting.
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
    // Keeps the included rows in row order after renumbering, so file numbers follow the list.
    std::sort(batch.included.begin(), batch.included.end());
    batch.looks.rowsMoved(order);
    // Rows already made ready or running take their new numbers, so their progress and end are
    // told to the row as it now stands; a number outside the list is left alone.
    for (RowStart* start : std::as_const(batch.rowStarts)) {
        if (start->row >= 0 && start->row < count)
            start->row = placeOf.at(start->row);
    }
    return true;
}

// Reads the row and the view's settings once, as they stand now; stillFits compares these later. A
// failure found here is kept in failureBeforeRun rather than returned, so the row still ends
// through the usual path.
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
    // changedSince later compares the source against this stamp, so a source altered during the
    // run is noticed.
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
    // The first failing check wins, in this order; the temporary file is created only when every
    // check before it passed.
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

void startEncoder(const Batch& batch, RowStart& start)
{
    EncoderCommand command =
        BuildEncoderCommand(start.plan, start.sourcePath, start.output->path());
    command.logPath = start.log.path();
    start.encoder = StartEncoder(command, start.sourcePath, start.output->path(), batch.timings);
}

// False when the row is gone, or when its caption, the output folder, its preset, the copy option,
// the audio choices or the source's stamp differ from what was read when it was made ready.
bool stillFits(const RowStart& start, BatchView& view)
{
    return start.row < view.rowCount() && view.rowCaption(start.row) == start.caption
           && AbsoluteFolderPath(view.outputFolderText()) == start.folder
           && view.rowPreset(start.row) == start.presetIndex
           && view.copyStreamsThatPlay() == start.copyAllowed
           && view.audioChoices() == start.audioChoices && StampOf(start.sourcePath) == start.stamp;
}

std::unique_ptr<RowStart> startAhead(Batch& batch, int row)
{
    // Rows not included are skipped to find the next row to make ready.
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

// The encoder is released before the output's size is read.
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

RowFacts superviseRow(Batch& batch, RowStart& start)
{
    RowProgress bar(batch, start.row);
    // Told as the second pass when a first video pass ran, otherwise as a single run.
    PassProgress progress(bar, start.passFolder ? 2 : 0);
    return factsOfRun(start, SuperviseEncoder(*start.encoder, progress));
}

void measureRow(const Batch& batch, RowStart& start, RowFacts& facts)
{
    // The loudness pass shows no progress: this bar discards whatever it is told.
    struct StillBar : ProgressView {
        void setProgressMaximum(int) override { }
        void setProgressPosition(int) override { }
    } bar;
    EncoderRunResult pass =
        MeasureLoudness(start.plan, start.sourcePath, start.log.path(), bar, batch.timings);
    // An interrupted pass takes the run's place; any other failure of the pass is reported as
    // MeasureFailed, not as the pass's own cause.
    if (pass.interrupted)
        facts.run = pass;
    else if (!pass.failure.isNone())
        facts.failureBeforeRun = {RowFailure::MeasureFailed};
}

void analyseRow(Batch& batch, RowStart& start, RowFacts& facts)
{
    start.passFolder = std::make_unique<VideoPassFolder>();
    start.plan.videoPassStats = start.passFolder->statsPath();
    // With no stats path the row goes on without a first pass.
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

// Works on a copy: asks whether even a good output would be published, so a row that could not
// publish anyway skips the read-back.
bool worthReadingBack(RowFacts facts)
{
    facts.stopRequested = stopOrClose();
    facts.check = OutputCheck::Good;
    return DecideRowOutcome(facts).publish;
}

void readBack(RowStart& start, RowFacts& facts)
{
    MediaLook look(start.output->path());
    const MediaInfo& output = look.wait();
    // Kept so endRow can show the output's contents on a converted row.
    start.holds = ContentsSummary(output);
    facts.check = CheckOutput(output, start.plan, LastProgressSeconds(facts.run.log));
    facts.outputSeconds = OutputSeconds(output);
    facts.statedSeconds = StatedSourceSeconds(start.plan);
}

// If publishing fails, the outcome is decided again with the error set, so the row ends failed
// rather than converted. remove is called on every path, published or not.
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

void tellRowStarted(Batch& batch, int row)
{
    BatchView& view = batch.view;
    batch.startedRows.insert(row);
    batch.rowClock.start();
    // The row is recorded as started and its clock restarted before the view hears of it.
    view.rowStarted(row, batch.fileNumber(row), batch.fileCount);
    view.setRowStatus(row, RowStatus::Converting);
    view.setProgressPosition(0);
    view.setProgressMaximum(0);
}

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
    // Only with one row at a time is the single progress bar reset; with several, the bar's
    // position is left as it is.
    if (batch.atOnce <= 1)
        batch.view.setProgressPosition(0);
}

OutputName pickFinalName(Batch& batch, const RowStart& start)
{
    // The summary's output folder is that of the last row to pick a name.
    batch.summary.outputFolder = start.folder;
    OutputName name =
        batch.names.pick(OutputPathForRow(start.folder, start.sourcePath), start.mark);
    // Rows converting at the same time pick in list order; a running row's name is held.
    if (batch.atOnce > 1)
        batch.names.hold(name.path);
    return name;
}

void beforeEncoder(Batch& batch, RowStart& start, RowFacts& facts)
{
    facts.failureBeforeRun = start.failureBeforeRun;
    if (!facts.failureBeforeRun.isNone())
        return;
    batch.view.rowContents(start.row, start.plan.summary(), QString());
    // A row started ahead already has an encoder and skips the passes: startAhead never starts a
    // row that needs one.
    if (!start.encoder && NeedsLoudnessMeasure(start.plan))
        measureRow(batch, start, facts);
    // The analysis does not run after a failed or interrupted loudness pass.
    if (!start.encoder && NeedsVideoPasses(start.plan) && facts.failureBeforeRun.isNone()
        && !facts.run.interrupted)
        analyseRow(batch, start, facts);
}

void endRow(Batch& batch, std::unique_ptr<RowStart> start, RowFacts& facts,
            const OutputName& finalName)
{
    const int row = start->row;
    // The name stays held until publishing is done, then is released; the row's resources are
    // freed before the view hears that the row ended.
    const RowEnd end = decideAndPublish(batch, *start, facts, finalName);
    batch.names.release(finalName.path);
    if (end.kind == RowEndKind::Converted)
        batch.view.rowContents(row, start->plan.summary(), start->holds);
    start.reset();
    tellRowEnded(batch, row, end);
}

}  // namespace BatchRow
