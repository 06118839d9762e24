// The estimate of an output's size against the folder's free space.
#include "freespace.h"

#include <algorithm>
#include <sys/statvfs.h>

#include <QFile>

#include "presets.h"

namespace {

// The preset's bit rates over the duration, plus this share for the container and the
// encoder's swings.
constexpr double SizeMargin = 1.10;

// No video worth converting is stored in fewer bits a second than this; a stated duration that
// would make the file's own rate lower is not the file's.
constexpr double LowestSourceBitsPerSecond = 32000;

}  // namespace

double PlausibleDurationSeconds(const MediaInfo& source, qint64 sourceBytes)
{
    if (!source.probed || !(source.durationSeconds > 0))
        return -1;
    double seconds = source.durationSeconds;
    if (const MediaStream* video = source.firstVideo(); video && video->durationSeconds > 0)
        seconds = std::min(seconds, video->durationSeconds);
    if (sourceBytes >= 0 && double(sourceBytes) * 8 / seconds < LowestSourceBitsPerSecond)
        return -1;
    return seconds;
}

bool EnoughSpaceFor(const QString& folder, int presetIndex, const MediaInfo& source,
                    qint64 sourceBytes)
{
    const double seconds = PlausibleDurationSeconds(source, sourceBytes);
    if (seconds <= 0)
        return true;
    struct statvfs fs;
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return true;
    const Preset& preset = PresetAt(presetIndex);
    const double bitsPerSecond = double(preset.videoBitRate + preset.audioBitRate);
    const double estimate = bitsPerSecond / 8 * seconds * SizeMargin;
    return double(fs.f_bavail) * double(fs.f_frsize) >= estimate;
}
