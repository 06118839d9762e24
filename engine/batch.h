// The batch: converts every row of the job list in order, writes each row's outcome, and at
// the end powers off and plays the sound if the options say so.
#pragma once

#include "batchview.h"
#include "encoderrun.h"

// The Convert command. Runs the whole batch, waiting with events dispatched, so Stop and a
// close reach it through StopBatch and NoteSystemCommand while it runs.
//
// Each row's encoder writes into a hidden temporary file in the output folder; only a row
// that ends "Converted" (its output read back and found complete) is renamed onto its final
// name, "Converted-<name>.mp4", or "Converted-<name> (2).mp4" and so on when an earlier row
// of the batch or a listed source has that name. Everything else removes the temporary file
// and leaves an earlier file of the final name as it was. Each row ends once, as a typed
// end told to the view's rowEnded. Power-off and the sound follow only a batch that ran to
// its end: never one that Stop, a close or a signal ended.
//
// One batch at a time: called again while a batch runs (Stop brings Convert back before the
// stopped row has ended), it only notes the wish; the new batch starts, with the same view,
// once the running one has ended, and that one then skips its end-of-batch actions. Stop or
// a close drops the wish.
void ConvertBatch(BatchView& view, const RunTimings& timings = {});

// True while ConvertBatch runs.
bool BatchRunning();

// The Stop command. A paused batch stops the same way: its stopped encoder is killed.
void StopBatch(BatchView& view);

// Pause and resume. A pause stops the running encoder's whole process group where it stands
// (the encoder front with its FFmpeg, or the remuxer) and holds the looks ahead and the next
// row; the resume continues them. Paused time counts neither towards the time left nor
// towards the limits on a silent or stuck encoder. The view hears batchPaused; a pause or
// resume that changes nothing (not running, paused already) is not told. The rows keep
// their statuses, so a paused batch that is killed comes back like any other.
void PauseBatch(BatchView& view);
void ResumeBatch(BatchView& view);
// True while a running batch is paused.
bool BatchIsPaused();

// Stop after this file: the batch ends once the current row has ended (published, or
// failed), starts no further row, and counts as stopped for the end-of-batch actions (no
// power-off, no sound): the rows left unreached are "not started". A paused batch stays
// paused until resumed, then ends after the file. Does nothing between batches.
void StopAfterCurrentFile(BatchView& view);
// True once StopAfterCurrentFile was asked for in the running batch.
bool StopAfterCurrentRequested();

// The view put its rows in a new order while a batch runs: `order[i]` is the row that becomes
// row i, as JobList::reorder takes it. Only waiting rows (see BatchRowWaiting) may move, and
// only among the places waiting rows hold; the batch then converts them in their new order,
// the first waiting row next. Any other order (one that moves a started row or a row left
// out, or that is no order of the rows) changes nothing, as does a call between batches.
void BatchRowsMoved(const QList<int>& order);
// True while a batch runs that will still convert `row` and has not started it: a row the
// view may move (never once Stop, a close or stop after this file has come).
bool BatchRowWaiting(int row);

// The system command "close" of the main window.
constexpr unsigned SC_CLOSE = 0xF060;
void NoteSystemCommand(unsigned command);

// AppFolder() + "sound/music-box-big-daddy.wav".
QString SoundFilePath();
