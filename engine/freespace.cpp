// The estimate of an output's size, and the check of it against the folder's free space.
#include "freespace.h"

#include <algorithm>
#include <sys/statvfs.h>

#include <QFile>

#include "streamplan.h"

namespace {

// The streams' bit rates over the duration, plus this share for the container and the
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

qint64 EstimatedOutputBytes(const StreamPlan& plan, qint64 sourceBytes)
{
    if (!plan.looked)
        return -1;
    const double seconds = PlausibleDurationSeconds(plan.source, sourceBytes);
    if (seconds <= 0)
        return -1;
    double bitsPerSecond = 0;
    double copiedAudio = 0;
    // Every planned track counts at the rate it is written (a surround track beside its
    // stereo one as well); a copied track of unstated rate at the rate a converted one gets.
    for (const PlannedStream& audio : plan.audio) {
        if (audio.action == StreamAction::LeaveOut)
            continue;
        const double rate = audio.bitRate > 0 ? double(audio.bitRate) : double(plan.audioBitRate);
        bitsPerSecond += rate;
        if (audio.action == StreamAction::Copy)
            copiedAudio += rate;
    }
    if (plan.video.action != StreamAction::LeaveOut) {
        double video = double(plan.videoBitRate);
        // A copied video of unstated rate takes what the file's size leaves beside its audio.
        if (video <= 0 && plan.video.action == StreamAction::Copy && sourceBytes > 0)
            video = std::max(0.0, double(sourceBytes) * 8 / seconds - copiedAudio);
        if (video <= 0)
            return -1;
        bitsPerSecond += video;
    }
    return qint64(bitsPerSecond / 8 * seconds * SizeMargin);
}

bool EnoughSpaceFor(const QString& folder, const StreamPlan& plan, qint64 sourceBytes)
{
    const qint64 estimate = EstimatedOutputBytes(plan, sourceBytes);
    if (estimate < 0)
        return true;
    struct statvfs fs;
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return true;
    return double(fs.f_bavail) * double(fs.f_frsize) >= double(estimate);
}
