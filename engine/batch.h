// The batch: converts every row of the job list in order, writes each row's outcome, and at
// the end powers off and plays the sound if the options say so.
#pragma once

#include "batchview.h"
#include "encoderrun.h"

// Status texts of a row.
namespace RowStatus {
inline const QString Ready = QStringLiteral("Ready...");
inline const QString Converting = QStringLiteral("Converting...");
inline const QString Converted = QStringLiteral("Converted");
inline const QString Stopped = QStringLiteral("Stopped");
inline const QString ErrorPrefix = QStringLiteral("Error: ");
} // namespace RowStatus

// The Convert command. Runs the whole batch, waiting with events dispatched, so Stop and a
// close reach it through StopBatch and NoteSystemCommand while it runs.
void ConvertBatch(BatchView& view, const RunTimings& timings = {});

// The Stop command.
void StopBatch(BatchView& view);

// The system command "close" of the main window.
constexpr unsigned SC_CLOSE = 0xF060;
void NoteSystemCommand(unsigned command);

// AppFolder() + "sound/music-box-big-daddy.wav".
QString SoundFilePath();
