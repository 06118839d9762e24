// Whether an output is likely to fit in its folder, checked before its encoder starts.
#pragma once

#include <QString>

#include "mediaprobe.h"

// The source's duration as far as it can be believed: the container's stated duration, or the
// video's own when that is shorter; -1 when it is not stated or does not fit the file's size
// (a joined recording that claims ten hours in a few megabytes).
double PlausibleDurationSeconds(const MediaInfo& source, qint64 sourceBytes);

// False only when the folder's free space is known to be less than the output is likely to
// need: the preset's bit rates over the source's believable duration, with a margin for the
// container and the encoder's swings. A source of unknown or unbelievable duration is not
// estimated.
bool EnoughSpaceFor(const QString& folder, int presetIndex, const MediaInfo& source,
                    qint64 sourceBytes);
