// The batch: the rows one after another, each converted by a supervised encoder run and its
// outcome written into the row, then the end-of-batch actions.
#include "batch.h"

#include <QFileInfo>

#include "encoder.h"
#include "encodercommand.h"
#include "encoderlog.h"
#include "fileops.h"
#include "paths.h"
#include "presets.h"
#include "runstate.h"
#include "shutdown.h"
#include "sound.h"
#include "text.h"

namespace {

const QString NoFiles = QStringLiteral("There are no files to convert!");
const QString NoDestination = QStringLiteral("The destination folder does not exist!");

void setBatchButtons(BatchView& view, bool running)
{
    view.setButtonEnabled(BatchButton::AddFiles, !running);
    view.setButtonEnabled(BatchButton::Convert, !running);
    view.setButtonEnabled(BatchButton::ClearAll, !running);
    view.setButtonEnabled(BatchButton::Remove, !running);
    view.setButtonEnabled(BatchButton::Stop, running);
}

void convertRow(BatchView& view, int row, const RunTimings& timings)
{
    view.setRowStatus(row, RowStatus::Converting);
    ErrorText.clear();
    view.setProgressPosition(0);
    view.setProgressMaximum(0);

    // Folder and preset are read afresh: a change during the batch applies from this row.
    // The command comes first, so the log deleted and read below is the one the encoder
    // writes.
    const QString sourcePath = view.rowCaption(row);
    const QString outputPath = OutputPathForRow(view.outputFolderText(), sourcePath);
    const EncoderCommand command = BuildEncoderCommand(view.presetIndex(), sourcePath, outputPath);

    ForceDeleteFile(command.logPath);

    const QFileInfo source(sourcePath);
    if (!source.exists() || source.isDir())
        ErrorText = RowError::CannotFind;

    const EncoderRunResult run = RunEncoder(command, view, sourcePath, outputPath, timings);

    // A missing or tiny output is a failed conversion. Its cause stays when the encoder's log
    // named one ("Invalid data found when processing input" tells the user more than
    // "Cannot convert this file"); the program's own codes give way to the plain text.
    if (FileSize64(outputPath) <= EncoderContract::MinimumGoodOutputSize) {
        if (!run.errorFromLog)
            ErrorText = RowError::CannotConvert;
        ForceDeleteFile(outputPath);
    }

    // A Stop pressed at any time during the row, even during the last poll of a finished
    // encode, makes the row stopped; so does an encode cut short by a close. Either way
    // the output is unfinished or unwanted and goes.
    if (StopRequested || run.interrupted) {
        view.setRowStatus(row, RowStatus::Stopped);
        ForceDeleteFile(outputPath);
    } else {
        if (ErrorText.isEmpty())
            ErrorText = ErrorFromLog(LogWithoutPaths(ReadWholeFile(command.logPath), sourcePath, outputPath));
        view.setRowStatus(row, ErrorText.isEmpty() ? RowStatus::Converted
                                                   : RowStatus::ErrorPrefix + ErrorText);
    }

    view.setProgressPosition(0);
}

} // namespace

QString SoundFilePath()
{
    return AppFolder() + QStringLiteral("sound/music-box-big-daddy.wav");
}

void ConvertBatch(BatchView& view, const RunTimings& timings)
{
    if (view.rowCount() == 0) {
        view.showWarning(NoFiles);
        return;
    }
    if (!QFileInfo(view.outputFolderText()).isDir()) {
        view.showWarning(NoDestination);
        return;
    }

    setBatchButtons(view, true);
    StopRequested = false;
    Closing = false;

    // An error raised in here leaves at once: the buttons stay as during the batch, so
    // Stop can still bring Add and Convert back.
    const int rowCount = view.rowCount();
    for (int row = 0; row < rowCount; ++row) {
        if (Closing || StopRequested || ApplicationTerminated)
            break;
        // Rows can only go while a batch started inside this one has ended and re-enabled
        // Clear All; there is nothing left to convert then.
        if (row >= view.rowCount())
            break;
        convertRow(view, row, timings);
    }

    // However the loop ended.
    if (view.shutdownWhenDone())
        ShutdownComputer(EWX_POWEROFF | EWX_FORCE);
    const QString sound = SoundFilePath();
    if (view.soundWhenDone() && QFileInfo(sound).isFile())
        PlaySoundFile(sound);

    setBatchButtons(view, false);
}

void StopBatch(BatchView& view)
{
    StopRequested = true;
    view.setButtonEnabled(BatchButton::AddFiles, true);
    view.setButtonEnabled(BatchButton::Convert, true);
    view.setButtonEnabled(BatchButton::Stop, false);
}

void NoteSystemCommand(unsigned command)
{
    if (command == SC_CLOSE)
        Closing = true;
}
