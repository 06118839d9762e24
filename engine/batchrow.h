// A row of the batch from ready to published, in the steps the batch puts in order: made
// ready, started, supervised, read back, decided and published, told. Both ways of
// converting (one file at a time, several at once, in batch.cpp) are made of these steps,
// and so is the batch's record of its rows (which rows it converts, their looks and lengths,
// the rows made ready) that follows the rows the view moves. Used by batch.cpp alone.
#pragma once

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "batchpause.h"
#include "batchprogress.h"
#include "batchview.h"
#include "encoderrun.h"
#include "fileops.h"
#include "outputfile.h"
#include "paths.h"
#include "rowoutcome.h"
#include "sourcelooks.h"
#include "streamplan.h"
#include "videopass.h"

namespace BatchRow {

// Stop after this file was asked for in the running batch.
extern bool StopAfterCurrent;

// Stop, a close or the application's end.
bool stopOrClose();
// No further row starts: Stop, a close, or stop after this file.
bool noFurtherRow();
// Between rows, a paused batch waits here for the resume (or for the end of the batch)
// without turning round: the next row is neither told nor started meanwhile.
void holdBetweenRows();
// The source as the encoder gets it: the encoder works in its own folder, so a relative
// path is made absolute against ours.
QString absoluteSource(const QString& caption);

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
void tellSharedProgress(Batch& batch);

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
    bool copyAllowed = true;    // the view's setting: streams that already play are copied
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
bool rowsMoved(Batch& batch, const QList<int>& order);

// Ready: reads the folder, the preset and the row afresh, looks at the source (the look
// taken ahead stands unless the file has changed since), clears the folder of killed
// programs' leftovers, and finds the failures that keep the encoder from starting. Tells
// the view nothing.
std::unique_ptr<RowStart> prepareRow(Batch& batch, int row);

// Start: the encoder writes into the row's temporary output and its own log.
void startEncoder(const Batch& batch, RowStart& start);

// True while a row made ready ahead still matches what the view shows now: the row is still
// there with the same text, folder and preset are unchanged, and so is the source file.
bool stillFits(const RowStart& start, BatchView& view);

// The next row made ready and its encoder started while a finished output is read back,
// unseen: the view hears of the row only once the earlier one has been decided, and only
// if it still fits then (see stillFits). A row that would fail before its encoder starts is
// left to be made ready in the usual order.
std::unique_ptr<RowStart> startAhead(Batch& batch, int row);

// What a run that has ended left: the output's size, the source's mark on a finished file,
// and whether the source changed meanwhile.
RowFacts factsOfRun(RowStart& start, const EncoderRunResult& run);

// Supervise: the row's encoder until its end, and what it left.
RowFacts superviseRow(Batch& batch, RowStart& start);

// The first pass that measures the row's sound; the bar stays still meanwhile. A pass that
// gave no measure fails the row before its encoder starts; Stop or a close stops it.
void measureRow(const Batch& batch, RowStart& start, RowFacts& facts);

// The first of the two passes over an HEVC picture, into a folder of the row's own that goes
// with the row. A pass that failed fails the row as the encode would have; Stop or a close
// stops it. Without a folder for its analysis the picture is encoded in one pass.
void analyseRow(Batch& batch, RowStart& start, RowFacts& facts);

// Only an output that would be published if it is complete is read back.
bool worthReadingBack(RowFacts facts);

// Read back: the finished output as a player would see it, against the row's plan; what it
// holds is kept for the view, its length and the source's stated one for the row's words.
void readBack(RowStart& start, RowFacts& facts);

// Decide and publish: the row's end, its output renamed onto the final name when it
// converted; the temporary file goes in every case.
RowEnd decideAndPublish(Batch& batch, RowStart& start, RowFacts& facts,
                        const OutputName& finalName);

// Tells the view that `row` starts.
void tellRowStarted(Batch& batch, int row);

// Tells the view how `row` ended, and counts it.
void tellRowEnded(Batch& batch, int row, const RowEnd& end);

// The row's final name, picked once every earlier row has been decided (an earlier row's
// output takes its name only when published).
OutputName pickFinalName(Batch& batch, const RowStart& start);

// Before the encoder: the row's plan told, then the passes that come first, the loudness
// measure and an HEVC picture's analysis, whose findings go into the plan the encoder's
// arguments are made from. A row whose encoder started ahead needs neither. A failure
// found while making ready skips them all.
void beforeEncoder(Batch& batch, RowStart& start, RowFacts& facts);

// Decide, publish and tell: the row's end, what its published file holds, its name no
// longer held; the row's temporary file, log and encoder go with `start`.
void endRow(Batch& batch, std::unique_ptr<RowStart> start, RowFacts& facts,
            const OutputName& finalName);

}  // namespace BatchRow
