// How large an output is likely to be, and whether it fits in its folder: one estimate for
// the window's tooltips, the total under the list, and the check before a row's encoder starts.
#pragma once

#include <QString>

#include "mediaprobe.h"

struct StreamPlan;

// The source's duration as far as it can be believed: the container's stated duration, or the
// video's own when that is shorter; -1 when it is not stated or does not fit the file's size
// (a joined recording that claims ten hours in a few megabytes).
double PlausibleDurationSeconds(const MediaInfo& source, qint64 sourceBytes);

// The output's likely size in bytes, from the plan over the source's believable duration:
// a copied stream at its source's bit rate, a converted video at the plan's bit rate (its
// ceiling), every planned audio track at its own rate (the preset's when converted), and a
// margin for the container and the encoder's swings. -1 when the duration is not believable
// or the plan was made without a look at the source.
qint64 EstimatedOutputBytes(const StreamPlan& plan, qint64 sourceBytes);

// False only when the folder's free space is known to be less than the estimate.
bool EnoughSpaceFor(const QString& folder, const StreamPlan& plan, qint64 sourceBytes);
