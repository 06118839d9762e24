// What the batch needs of the main window, as a small interface: the main window implements
// it, and tests drive a whole batch through a plain object without any widget.
#pragma once

#include <optional>

#include <QString>

#include "audiotracks.h"
#include "rowend.h"
#include "sourcelooks.h"

// The most files a batch converts at the same time.
constexpr int MaxFilesAtOnce = 16;

enum class BatchButton { AddFiles, Convert, ClearAll, Remove, Stop };

// The progress bar: its maximum is the source's duration in whole seconds, its position the
// seconds reached.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void setProgressMaximum(int maximum) = 0;
    virtual void setProgressPosition(int position) = 0;
};

// The whole batch's progress, told while a row converts.
struct BatchProgress {
    int row = 0;                       // the row converting
    int fileNumber = 0;                // 1-based among the batch's files
    int fileCount = 0;
    double fraction = 0;               // share of the batch done, weighted by duration, 0..1
    std::optional<qint64> secondsLeft; // once about ten seconds of work have been measured
    // Whether `fraction` can be claimed: some duration is known and every row still to come
    // has been looked at (until then a row's length is a guess). Views show no share without it.
    bool fractionKnown = true;
};

// How a batch ended, for the end-of-batch notification and the command line's exit status.
struct BatchSummary {
    int converted = 0;
    int failed = 0;
    int stopped = 0;       // rows stopped, and rows a Stop or a close left unreached
    QString outputFolder;  // absolute, as the last row used it
    int notStarted = 0;    // of `stopped`: the rows left unreached (they still read "Ready...")
};

class BatchView : public ProgressView {
public:
    // The job list: rows in display order; a row's caption is its full source path.
    virtual int rowCount() const = 0;
    virtual QString rowCaption(int row) const = 0;
    // The row's status while it runs ("Converting..."); its end comes through rowEnded.
    virtual void setRowStatus(int row, const QString& status) = 0;
    // Whether the batch converts `row`; a row left out keeps its status and is not counted.
    virtual bool rowIncluded(int row) const { return (void)row, true; }

    // Read afresh for every row: a change during a batch applies from the next row.
    virtual QString outputFolderText() const = 0;
    virtual int presetIndex() const = 0;
    // The preset `row` converts with, read when the row is made ready; a row keeps its own
    // whatever the view's preset does meanwhile.
    virtual int rowPreset(int row) const { return (void)row, presetIndex(); }
    // Streams that already play on the tablet are copied rather than encoded again.
    virtual bool copyStreamsThatPlay() const { return true; }
    // Whether a surround source keeps its surround track, and whether loudness is evened out.
    virtual AudioChoices audioChoices() const { return {}; }

    // How many files the batch converts at the same time, read once as it starts: 1 to 16,
    // or 0 for automatic (a second file only where the first leaves a processor core idle).
    virtual int filesAtOnce() const { return 0; }

    // The looks the view keeps at its rows' files (the window's, for its tooltips), which the
    // batch reads and fills so a file is looked at once; null: the batch keeps its own.
    virtual LookCache* lookCache() { return nullptr; }

    virtual void setButtonEnabled(BatchButton button, bool enabled) = 0;

    // The end-of-batch options, read when the batch ends.
    virtual bool shutdownWhenDone() const = 0;
    virtual bool soundWhenDone() const = 0;

    // A warning box with the application title, topmost, only an OK button.
    virtual void showWarning(const QString& text) = 0;

    // What the whole batch is doing, for views that show more than the rows (the window's
    // title and task-bar entry, the command line's bar and JSON events). Each does nothing
    // unless a view wants it.
    virtual void batchStarted(int fileCount) { (void)fileCount; }
    // `fileNumber` counts from 1 among the batch's `fileCount` files.
    virtual void rowStarted(int row, int fileNumber, int fileCount)
    {
        (void)row, (void)fileNumber, (void)fileCount;
    }
    virtual void batchProgressChanged(const BatchProgress& progress) { (void)progress; }
    // The share of its own file a row converting beside others has done, 0..1 (one row at a
    // time moves the progress bar instead).
    virtual void rowProgressChanged(int row, double fraction) { (void)row, (void)fraction; }
    // What the row's file will hold and why ("Video copied · Audio: English (default),
    // French · ..."), told once the row's encoder is about to start with `holds` empty; and,
    // once its output is published (before rowEnded), again with what the file holds.
    virtual void rowContents(int row, const QString& plan, const QString& holds)
    {
        (void)row, (void)plan, (void)holds;
    }
    // How the row ended, told once: converted, stopped or failed and why, the status text
    // the row shows from now on, and the file published for it. Every view shows it.
    virtual void rowEnded(int row, const RowEnd& end) = 0;
    // The batch was paused (true) or resumed (false): nothing converts while paused, and a
    // view that holds a sleep inhibitor for the batch releases it here on a pause and takes
    // it again on the resume (a paused machine may sleep). A batch that ends while paused
    // (Stop, a close, a signal) ends its pause with it: batchEnded then comes without a
    // batchPaused(false) before it.
    virtual void batchPaused(bool paused) { (void)paused; }
    // After the last row, before the end-of-batch actions.
    virtual void batchEnded(const BatchSummary& summary) { (void)summary; }
    // Asked before powering off at the end; false keeps the machine on (the window counts
    // down with a Cancel button).
    virtual bool confirmPowerOff() { return true; }
    // The power-off was asked for and did not happen: `reason` ends the sentence "The
    // computer was not powered off: ..." ("the login manager did not answer in time").
    virtual void powerOffFailed(const QString& reason) { (void)reason; }
};
