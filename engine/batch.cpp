// The batch: the rows one after another, each converted by a supervised encoder run into a
// temporary file, read back, decided in one place and published under its final name, then
// the end-of-batch actions. The sources are looked at ahead in the background, and the next
// row's encoder starts while a finished output is read back.
#include "batch.h"

#include <cerrno>
#include <climits>
#include <memory>
#include <vector>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "batchprogress.h"
#include "delay.h"
#include "encoder.h"
#include "encodercommand.h"
#include "encoderlog.h"
#include "fileops.h"
#include "mediaprobe.h"
#include "outputfile.h"
#include "paths.h"
#include "presets.h"
#include "rowoutcome.h"
#include "runstate.h"
#include "shutdown.h"
#include "sound.h"
#include "sourcelooks.h"
#include "streamplan.h"

namespace {

const QString NoFiles = QStringLiteral("There are no files to convert!");
const QString NoDestination = QStringLiteral("The destination folder does not exist!");

// One batch at a time: a Convert that comes while a stopped batch is still ending (Stop
// brings the button back at once) is held and run once that batch has ended.
bool g_batchRunning = false;
bool g_convertPending = false;

// The estimate of an output's size is the preset's bit rates over the source's duration, plus
// this share for the container and the encoder's swings.
constexpr double SizeMargin = 1.10;

bool stopOrClose()
{
    return StopRequested || Closing || ApplicationTerminated;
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

bool nameTooLong(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash <= 0 ? QStringLiteral("/") : path.left(slash);
    long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = NAME_MAX;
    return QFile::encodeName(path.mid(slash + 1)).size() > limit;
}

// False only when the folder's free space is known to be less than the output is likely to
// need. A source of unknown duration is not estimated.
bool enoughSpace(const QString& folder, int presetIndex, const MediaInfo& source)
{
    if (!source.probed || !(source.durationSeconds > 0))
        return true;
    struct statvfs fs;
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return true;
    const Preset& preset = PresetAt(presetIndex);
    const double bitsPerSecond = preset.videoBitRate.toDouble() + preset.audioBitRate.toDouble();
    const double estimate = bitsPerSecond / 8 * source.durationSeconds * SizeMargin;
    return double(fs.f_bavail) * double(fs.f_frsize) >= estimate;
}

struct Batch {
    Batch(BatchView& view, const RunTimings& timings, const QStringList& sources)
        : view(view), timings(timings), fileCount(int(sources.size())), looks(sources),
          durations(sources.size(), -1.0), names(sources)
    {
        looks.looked = [this](int row, const MediaInfo& info) {
            durations[row] = info.probed && info.durationSeconds > 0 ? info.durationSeconds : -1.0;
        };
    }

    BatchView& view;
    RunTimings timings;
    int fileCount = 0;
    SourceLooks looks;
    QList<double> durations;  // seconds; negative when unknown (not looked at yet)
    OutputNames names;
    QElapsedTimer clock;
    BatchSummary summary;
};

// The progress bar of the row, and the whole batch's progress told to the view with it.
class RowProgress : public ProgressView {
public:
    RowProgress(Batch& batch, int row) : m_batch(batch), m_row(row) {}
    void setProgressMaximum(int maximum) override { m_batch.view.setProgressMaximum(maximum); }
    void setProgressPosition(int position) override
    {
        m_batch.view.setProgressPosition(position);
        BatchProgress progress;
        progress.row = m_row;
        progress.fileNumber = m_row + 1;
        progress.fileCount = m_batch.fileCount;
        progress.fraction = BatchFraction(m_batch.durations, m_row, position);
        progress.secondsLeft = BatchSecondsLeft(m_batch.clock.elapsed(), progress.fraction);
        m_batch.view.batchProgressChanged(progress);
    }

private:
    Batch& m_batch;
    int m_row;
};

// A row made ready to convert: what it was made ready with (the row's text, the folder and
// the preset as the view had them), the look at its source, its temporary output, and its
// encoder once started.
struct RowStart {
    int row = -1;
    QString caption;
    QString folder;  // absolute, made so once; the check, the encoder and every deletion use it
    int presetIndex = 0;
    QString sourcePath;
    SourceStamp stamp;
    MediaInfo source;
    bool copyAllowed = true;  // the view's setting: streams that already play are copied
    StreamPlan plan;
    QString failureBeforeRun;  // found while making ready; the encoder is never started then
    std::unique_ptr<TemporaryOutput> output;
    // Declared after the output, so a row dropped before its end ends its encoder before
    // its temporary file goes.
    StartedEncoder encoder;
};

// Makes `row` ready: reads the folder, the preset and the row afresh, looks at the source
// (the look taken ahead stands unless the file has changed since), clears the folder of
// killed programs' leftovers, and finds the failures that keep the encoder from starting.
// Tells the view nothing.
std::unique_ptr<RowStart> prepareRow(Batch& batch, int row)
{
    BatchView& view = batch.view;
    auto start = std::make_unique<RowStart>();
    start->row = row;
    start->caption = view.rowCaption(row);
    start->folder = AbsoluteFolderPath(view.outputFolderText());
    start->presetIndex = view.presetIndex();
    start->sourcePath = absoluteSource(start->caption);
    const LookedSource looked = batch.looks.lookAt(row, start->sourcePath, stopOrClose);
    start->stamp = looked.stamp;
    start->source = looked.info;
    start->copyAllowed = view.copyStreamsThatPlay();
    start->plan =
        PlanForSource(start->presetIndex, start->sourcePath, start->source, start->copyAllowed);

    // Leftovers of killed programs go whenever a row writes into their folder.
    RemoveStaleTemporaryOutputs(start->folder);

    start->output = std::make_unique<TemporaryOutput>(start->folder);
    QString& failure = start->failureBeforeRun;
    if (!start->stamp.file)
        failure = RowError::CannotFind;
    else if (start->source.probed && !start->source.firstVideo())
        failure = RowError::NoVideo;
    else if (nameTooLong(OutputPathForRow(start->folder, start->sourcePath)))
        failure = SystemErrorText(ENAMETOOLONG);
    else if (!enoughSpace(start->folder, start->presetIndex, start->source))
        failure = RowError::NotEnoughSpace;
    else if (const int error = start->output->create())
        failure = SystemErrorText(error);
    return start;
}

void startEncoder(const Batch& batch, RowStart& start)
{
    // The log is the running encoder's alone: an earlier row's is gone before it starts.
    ForceDeleteFile(LogFilePath());
    const EncoderCommand command =
        BuildEncoderCommand(start.plan, start.sourcePath, start.output->path());
    start.encoder = StartEncoder(command, start.sourcePath, start.output->path(), batch.timings);
}

// True while a row made ready ahead still matches what the view shows now: the row is still
// there with the same text, folder and preset are unchanged, and so is the source file.
bool stillFits(const RowStart& start, BatchView& view)
{
    return start.row < view.rowCount() && view.rowCaption(start.row) == start.caption
           && AbsoluteFolderPath(view.outputFolderText()) == start.folder
           && view.presetIndex() == start.presetIndex
           && view.copyStreamsThatPlay() == start.copyAllowed
           && StampOf(start.sourcePath) == start.stamp;
}

// While a finished row's output is read back, the next row is made ready and its encoder
// started, unseen: ffprobe's start-up then overlaps the encoder's own. The view hears of
// the row only once the earlier one has been decided, and only if it still fits then; a row
// that would fail before its encoder starts is left to be made ready in the usual order.
std::unique_ptr<RowStart> startAhead(Batch& batch, int row)
{
    if (row >= batch.view.rowCount() || stopOrClose())
        return nullptr;
    std::unique_ptr<RowStart> start = prepareRow(batch, row);
    if (!start->failureBeforeRun.isEmpty() || stopOrClose())
        return nullptr;
    startEncoder(batch, *start);
    return start;
}

// Converts one row from its start to its status, and returns the next row when it was
// started ahead (see startAhead).
std::unique_ptr<RowStart> convertRow(Batch& batch, RowStart& start, const QString& finalPath)
{
    BatchView& view = batch.view;
    const int row = start.row;
    RowFacts facts;
    facts.failureBeforeRun = start.failureBeforeRun;
    std::unique_ptr<RowStart> next;
    QString holds;
    if (facts.failureBeforeRun.isEmpty())
        view.rowContents(row, start.plan.summary(), QString());
    if (!facts.failureBeforeRun.isEmpty()) {
        // No encoder runs for this row: no earlier row's log stays behind either.
        ForceDeleteFile(LogFilePath());
    } else {
        if (!start.encoder)
            startEncoder(batch, start);
        RowProgress progress(batch, row);
        facts.run = SuperviseEncoder(*start.encoder, progress);
        start.encoder.reset();
        const QString outputPath = start.output->path();
        facts.outputSize = FileSize64(outputPath);
        facts.sourceChanged = !(StampOf(start.sourcePath) == start.stamp);
        // Only a run that could still end "Converted" is read back.
        const bool maybeGood = facts.run.end == EncoderEnd::Finished && facts.run.failure.isEmpty()
            && !facts.sourceChanged && !StopRequested
            && facts.outputSize > EncoderContract::MinimumGoodOutputSize
            && ErrorFromLog(facts.run.log).isEmpty();
        if (maybeGood) {
            // The next encoder first: the batch's pace is the encoders'. The read-back keeps
            // the normal priority (the row waits for it) and mostly overlaps the encoder's
            // start, which keeps one core busy at most.
            next = startAhead(batch, row + 1);
            MediaLook readBack(outputPath);
            facts.check =
                CheckOutput(readBack.wait(), start.plan, LastProgressSeconds(facts.run.log));
            holds = ContentsSummary(readBack.wait());
        }
    }
    facts.stopRequested = StopRequested;

    RowOutcome outcome = DecideRowOutcome(facts);
    QString published;
    if (outcome.publish) {
        if (const int error = start.output->publish(finalPath)) {
            outcome.errorText = SystemErrorText(error);
            outcome.status = RowStatus::ErrorPrefix + outcome.errorText;
        } else {
            published = finalPath;
            batch.names.notePublished(finalPath);
        }
    }
    start.output->remove();

    ErrorText = outcome.errorText;
    view.setRowStatus(row, outcome.status);
    if (!published.isEmpty())
        view.rowContents(row, start.plan.summary(), holds);
    view.rowEnded(row, outcome.status, published);
    if (!published.isEmpty())
        ++batch.summary.converted;
    else if (outcome.status == RowStatus::Stopped)
        ++batch.summary.stopped;
    else
        ++batch.summary.failed;

    view.setProgressPosition(0);
    return next;
}

// Tells the view that `row` starts.
void tellRowStarted(Batch& batch, int row)
{
    BatchView& view = batch.view;
    view.rowStarted(row, row + 1, batch.fileCount);
    view.setRowStatus(row, RowStatus::Converting);
    ErrorText.clear();
    view.setProgressPosition(0);
    view.setProgressMaximum(0);
}

// The row's final name, picked once every earlier row has been decided (an earlier row's
// output takes its name only when published).
QString pickFinalName(Batch& batch, RowStart& start)
{
    batch.summary.outputFolder = start.folder;
    const QString finalPath = batch.names.freeName(OutputPathForRow(start.folder, start.sourcePath));
    // A "(2)" added to a name already near the limit.
    if (start.failureBeforeRun.isEmpty() && nameTooLong(finalPath)) {
        start.encoder.reset();
        start.failureBeforeRun = SystemErrorText(ENAMETOOLONG);
    }
    return finalPath;
}

// One batch from the checks to the end-of-batch actions.
void runBatch(BatchView& view, const RunTimings& timings)
{
    if (view.rowCount() == 0) {
        view.showWarning(NoFiles);
        setBatchButtons(view, false);
        return;
    }
    const QString folder = AbsoluteFolderPath(view.outputFolderText());
    if (!QFileInfo(folder).isDir()) {
        view.showWarning(NoDestination);
        setBatchButtons(view, false);
        return;
    }

    setBatchButtons(view, true);
    StopRequested = false;
    Closing = false;

    const int rowCount = view.rowCount();
    QStringList sources;
    for (int row = 0; row < rowCount; ++row)
        sources << absoluteSource(view.rowCaption(row));
    Batch batch(view, timings, sources);
    batch.summary.outputFolder = folder;
    batch.clock.start();
    // The first row's look is waited for (Stop or a close meanwhile ends the batch before
    // any row starts); the others are taken in the background as the rows convert.
    batch.looks.lookAhead(1);
    batch.looks.lookAt(0, sources.at(0), stopOrClose);
    if (!stopOrClose())
        view.batchStarted(rowCount);

    // An error raised in here leaves at once: the buttons stay as during the batch, so
    // Stop can still bring Add and Convert back. A row started ahead and not yet announced
    // ends with its scope (its encoder killed, its temporary file removed).
    int handled = 0;
    std::unique_ptr<RowStart> ahead;
    for (int row = 0; row < rowCount; ++row) {
        if (stopOrClose())
            break;
        // Rows may have gone (nothing lets them during a batch today); there is nothing
        // left to convert then.
        if (row >= view.rowCount())
            break;
        std::unique_ptr<RowStart> start = std::move(ahead);
        if (start && !stillFits(*start, view))
            start.reset();
        tellRowStarted(batch, row);
        // Folder and preset are read afresh: a change during the batch applies from this row.
        if (!start)
            start = prepareRow(batch, row);
        const QString finalPath = pickFinalName(batch, *start);
        ahead = convertRow(batch, *start, finalPath);
        ++handled;
    }
    ahead.reset();
    batch.summary.stopped += rowCount - handled;
    view.batchEnded(batch.summary);

    // However the loop ended; but a batch waiting to start right after this one has the
    // last word, so nothing powers off or chimes in between.
    if (!g_convertPending) {
        if (view.shutdownWhenDone() && view.confirmPowerOff())
            ShutdownComputer(EWX_POWEROFF | EWX_FORCE);
        const QString sound = SoundFilePath();
        if (view.soundWhenDone() && QFileInfo(sound).isFile())
            PlaySoundFile(sound);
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
            g_batchRunning = false;
            g_convertPending = false;
        }
    } running;
    do {
        g_convertPending = false;
        runBatch(view, timings);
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

void NoteSystemCommand(unsigned command)
{
    if (command == SC_CLOSE)
        Closing = true;
}
