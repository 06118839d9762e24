// The first pass that measures the sound before its loudness is evened out: only the audio
// tracks to even out are decoded (no picture), each shaped as it will be encoded (the stereo
// downmix, a fold into 5.1), and measured by FFmpeg's EBU R128 meter. The pass is an encoder
// run like any other: supervised, ended at once by Stop or a close with everything it started,
// bounded by the same waits; its measures go into the plan, which the encode is built from.
#pragma once

#include <functional>

#include <QList>

#include "encoderarguments.h"
#include "encoderrun.h"
#include "streamplan.h"

// True when a track of the plan is to be evened out and has not been measured yet.
bool NeedsLoudnessMeasure(const StreamPlan& plan);

// The first pass's arguments for the plan's tracks to even out, in the plan's order.
EncoderArguments LoudnessMeasureArguments(const StreamPlan& plan, const QString& sourcePath);

// The meter's summaries in `log`, in the order of the tracks measured (the meters' order in
// the filter graph). A summary without an integrated loudness is left out.
QList<Loudness> LoudnessFromLog(const QString& log);

// Runs the first pass for the file at `sourcePath` with its log at `logPath`, and writes the
// measures into the plan's tracks. A run that ends without a measure for every track fails
// with MeasureFailed (unless Stop or a close ended it: then it is interrupted as any run).
// `narrow`, when given, shapes the pass's arguments before it runs (a try measures only the
// stretch of time it converts).
EncoderRunResult MeasureLoudness(StreamPlan& plan, const QString& sourcePath,
                                 const QString& logPath, ProgressView& progress,
                                 const RunTimings& timings = {},
                                 const std::function<void(EncoderArguments&)>& narrow = {});
