// The batch: the rows one after another, each converted by a supervised encoder run into a
// temporary file, read back, decided in one place and published under its final name, then
// the end-of-batch actions. The sources are looked at ahead in the background, and the next
// row's encoder starts while a finished output is read back.
#include "batch.h"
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

namespace {

using namespace BatchRow;

const char* const NoFiles = QT_TRANSLATE_NOOP("Batch", "There are no files to convert!");
const char* const NoDestination =
    QT_TRANSLATE_NOOP("Batch", "The destination folder does not exist!");

// One batch at a time: a Convert that comes while a stopped batch is still ending (Stop
// brings the button back at once) is held and run once that batch has ended.
bool g_batchRunning = false;
bool g_convertPending = false;
Batch* g_batch = nullptr;  // the batch under way, told of rows moved meanwhile

void setBatchButtons(BatchView& view, bool running)
{
    view.setButtonEnabled(BatchButton::AddFiles, !running);
    view.setButtonEnabled(BatchButton::Convert, !running);
    view.setButtonEnabled(BatchButton::ClearAll, !running);
    view.setButtonEnabled(BatchButton::Remove, !running);
    view.setButtonEnabled(BatchButton::Stop, running);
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
    StopAfterCurrent = false;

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
        StopAfterCurrent = true;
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
    return g_batchRunning && StopAfterCurrent;
}

void NoteSystemCommand(unsigned command)
{
    if (command == SC_CLOSE)
        Closing = true;
}
