// The batch: every row's source looked at once, then the rows one after another, each
// converted by a supervised encoder run into a temporary file, checked, decided in one place
// and published under its final name, then the end-of-batch actions.
#include "batch.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "batchprogress.h"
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

// What tells whether a source has changed: its size and modification time.
struct SourceStamp {
    bool file = false;  // exists and is not a folder
    qint64 size = -1;
    qint64 modifiedNs = 0;
    bool operator==(const SourceStamp&) const = default;
};

SourceStamp stampOf(const QString& path)
{
    SourceStamp stamp;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return stamp;
    stamp.file = true;
    stamp.size = st.st_size;
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

// What the batch learned about one row's source when it started.
struct RowSource {
    SourceStamp stamp;
    MediaInfo info;
};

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
    BatchView& view;
    RunTimings timings;
    int fileCount = 0;
    QList<RowSource> sources;
    QList<double> durations;  // seconds; negative when unknown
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

// Looks at every source once, for the batch's durations and for the arguments of each row.
// Stop and a close end this phase between two sources.
void lookAtSources(Batch& batch)
{
    for (int row = 0; row < batch.fileCount; ++row) {
        RowSource source;
        if (!stopOrClose()) {
            const QString path = absoluteSource(batch.view.rowCaption(row));
            source.stamp = stampOf(path);
            if (source.stamp.file)
                source.info = ProbeMedia(path);
        }
        batch.sources.append(source);
        batch.durations.append(source.info.probed && source.info.durationSeconds > 0
                                   ? source.info.durationSeconds
                                   : -1.0);
    }
}

void convertRow(Batch& batch, int row)
{
    BatchView& view = batch.view;
    view.rowStarted(row, row + 1, batch.fileCount);
    view.setRowStatus(row, RowStatus::Converting);
    ErrorText.clear();
    view.setProgressPosition(0);
    view.setProgressMaximum(0);
    ForceDeleteFile(LogFilePath());

    // Folder and preset are read afresh: a change during the batch applies from this row.
    // The folder is made absolute once, here, and that path serves everything below.
    const QString folder = AbsoluteFolderPath(view.outputFolderText());
    const int presetIndex = view.presetIndex();
    batch.summary.outputFolder = folder;
    const QString sourcePath = absoluteSource(view.rowCaption(row));
    const QString finalPath = batch.names.freeName(OutputPathForRow(folder, sourcePath));

    // The look taken at the start stands unless the file has changed since.
    RowSource& source = batch.sources[row];
    const SourceStamp stamp = stampOf(sourcePath);
    if (stamp.file && !(stamp == source.stamp)) {
        source.info = ProbeMedia(sourcePath);
        source.stamp = stamp;
    }

    // Leftovers of killed programs go whenever a row writes into their folder.
    RemoveStaleTemporaryOutputs(folder);

    TemporaryOutput output(folder);
    RowFacts facts;
    if (!stamp.file)
        facts.failureBeforeRun = RowError::CannotFind;
    else if (source.info.probed && !source.info.firstVideo())
        facts.failureBeforeRun = RowError::NoVideo;
    else if (nameTooLong(finalPath))
        facts.failureBeforeRun = SystemErrorText(ENAMETOOLONG);
    else if (!enoughSpace(folder, presetIndex, source.info))
        facts.failureBeforeRun = RowError::NotEnoughSpace;
    else if (const int error = output.create())
        facts.failureBeforeRun = SystemErrorText(error);

    if (facts.failureBeforeRun.isEmpty()) {
        const EncoderCommand command =
            BuildEncoderCommand(presetIndex, sourcePath, output.path(), source.info);
        RowProgress progress(batch, row);
        facts.run = RunEncoder(command, progress, sourcePath, output.path(), batch.timings);
        facts.outputSize = FileSize64(output.path());
        facts.sourceChanged = !(stampOf(sourcePath) == stamp);
        // Only a run that could still end "Converted" is read back.
        const bool maybeGood = facts.run.end == EncoderEnd::Finished && facts.run.failure.isEmpty()
            && !facts.sourceChanged && !StopRequested
            && facts.outputSize > EncoderContract::MinimumGoodOutputSize
            && ErrorFromLog(facts.run.log).isEmpty();
        if (maybeGood) {
            facts.check = CheckOutput(ProbeMedia(output.path()), source.info,
                                      LastProgressSeconds(facts.run.log));
        }
    }
    facts.stopRequested = StopRequested;

    RowOutcome outcome = DecideRowOutcome(facts);
    QString published;
    if (outcome.publish) {
        if (const int error = output.publish(finalPath)) {
            outcome.errorText = SystemErrorText(error);
            outcome.status = RowStatus::ErrorPrefix + outcome.errorText;
        } else {
            published = finalPath;
            batch.names.notePublished(finalPath);
        }
    }
    output.remove();

    ErrorText = outcome.errorText;
    view.setRowStatus(row, outcome.status);
    view.rowEnded(row, outcome.status, published);
    if (!published.isEmpty())
        ++batch.summary.converted;
    else if (outcome.status == RowStatus::Stopped)
        ++batch.summary.stopped;
    else
        ++batch.summary.failed;

    view.setProgressPosition(0);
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
    Batch batch{view, timings, rowCount, {}, {}, OutputNames(sources), {}, {}};
    batch.summary.outputFolder = folder;
    batch.clock.start();
    lookAtSources(batch);
    view.batchStarted(rowCount);

    // An error raised in here leaves at once: the buttons stay as during the batch, so
    // Stop can still bring Add and Convert back.
    int handled = 0;
    for (int row = 0; row < rowCount; ++row) {
        if (stopOrClose())
            break;
        // Rows may have gone (nothing lets them during a batch today); there is nothing
        // left to convert then.
        if (row >= view.rowCount())
            break;
        convertRow(batch, row);
        ++handled;
    }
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
