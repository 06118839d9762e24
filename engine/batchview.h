// What the batch needs of the main window, as a small interface: the main window implements
// it, and tests drive a whole batch through a plain object without any widget.
#pragma once

#include <QString>

enum class BatchButton { AddFiles, Convert, ClearAll, Remove, Stop };

// The progress bar: its maximum is the source's duration in whole seconds, its position the
// seconds reached.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void setProgressMaximum(int maximum) = 0;
    virtual void setProgressPosition(int position) = 0;
};

class BatchView : public ProgressView {
public:
    // The job list: rows in display order; a row's caption is its full source path.
    virtual int rowCount() const = 0;
    virtual QString rowCaption(int row) const = 0;
    virtual void setRowStatus(int row, const QString& status) = 0;

    // Read afresh for every row: a change during a batch applies from the next row.
    virtual QString outputFolderText() const = 0;
    virtual int presetIndex() const = 0;

    virtual void setButtonEnabled(BatchButton button, bool enabled) = 0;

    // The end-of-batch options, read when the batch ends.
    virtual bool shutdownWhenDone() const = 0;
    virtual bool soundWhenDone() const = 0;

    // A warning box with the application title, topmost, only an OK button.
    virtual void showWarning(const QString& text) = 0;
};
