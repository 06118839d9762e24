// How many files a batch converts at the same time: the number the user chose, or, when
// automatic, a second file only where the first leaves a processor core idle.
#pragma once

#include <QList>

struct StreamPlan;

// The processor cores this program may run on (its affinity, as taskset sets it), at least 1.
int UsableProcessorCores();

// Whether converting by `plan` leaves a core of a machine with two or more idle: every
// kept video stream copied (our remuxer, or FFmpeg copying the picture while it encodes the
// sound), or an H.264 picture of at most 640x360, which the encoder cannot spread over many
// cores. A plan made without a look at the source is taken as heavy.
bool LeavesCoreIdle(const StreamPlan& plan);

// Whether the file planned as `next` may start now beside the files planned as `running`.
// `chosen`: the user's number of files at once (1 to 16), or 0 for automatic, which runs a
// second file only beside a first that leaves a core idle and is itself as light, never a
// third, and never on a machine of one core.
bool MayStartBeside(const QList<const StreamPlan*>& running, const StreamPlan& next, int chosen,
                    int cores);

// The most files a batch may run at once for `chosen` on `cores`.
int MostFilesAtOnce(int chosen, int cores);
