// The H.264 encoder's options for one output picture.
#include "videoquality.h"

#include <algorithm>

namespace {

// What a level allows a Main-profile stream: its bit rate and coded picture buffer (bits a
// second and bits) and its decoded picture buffer (macroblocks). A level not listed gets the
// limits of the highest listed level below it, so the options never ask for more than the
// stream declares.
struct LevelLimits {
    int level;
    qint64 maxBitRate;
    qint64 maxBuffer;
    int maxDpbMacroblocks;
};

constexpr LevelLimits kLevelLimits[] = {
    {30, 10'000'000, 10'000'000, 8'100},     {31, 14'000'000, 14'000'000, 18'000},
    {32, 20'000'000, 20'000'000, 20'480},    {40, 20'000'000, 25'000'000, 32'768},
    {41, 50'000'000, 62'500'000, 32'768},    {42, 50'000'000, 62'500'000, 34'816},
    {50, 135'000'000, 135'000'000, 110'400}, {51, 240'000'000, 240'000'000, 184'320},
};

const LevelLimits& limitsOf(int level)
{
    const LevelLimits* found = &kLevelLimits[0];
    for (const LevelLimits& limits : kLevelLimits) {
        if (limits.level <= level)
            found = &limits;
    }
    return *found;
}

}  // namespace

int DecodedPictureBufferFrames(int width, int height, int level)
{
    const int macroblocks = ((width + 15) / 16) * ((height + 15) / 16);
    if (macroblocks <= 0)
        return 1;
    return std::clamp(limitsOf(level).maxDpbMacroblocks / macroblocks, 1, 16);
}

qint64 LevelMaxBitRate(int level)
{
    return limitsOf(level).maxBitRate;
}

qint64 LevelMaxBuffer(int level)
{
    return limitsOf(level).maxBuffer;
}

QStringList VideoEncoderOptions(const VideoTarget& target)
{
    // x264 counts the frames a stream keeps for reference as at least its reference frames,
    // and at least four when B-frames are kept for reference (a pyramid): both must fit the
    // level's decoded picture buffer at this frame size.
    const int dpb = DecodedPictureBufferFrames(target.width, target.height, target.level);
    const bool pyramid = dpb >= 4;
    const int references = std::min(2, dpb);

    QStringList x264 = {
        QStringLiteral("ref=%1").arg(references),
        QStringLiteral("bframes=3"),
        QStringLiteral("b-pyramid=%1")
            .arg(pyramid ? QStringLiteral("normal") : QStringLiteral("none")),
        QStringLiteral("min-keyint=%1").arg(std::max(1, int(target.frameRate + 0.5))),
        QStringLiteral("keyint=%1").arg(std::max(1, int(target.frameRate * 10 + 0.5))),
    };

    // The average is the ceiling; the peaks stay within what the level allows.
    const qint64 average = std::min(target.bitRateCeiling, LevelMaxBitRate(target.level));
    return {QStringLiteral("-preset"),      QStringLiteral("faster"),
            QStringLiteral("-x264-params"), x264.join(QLatin1Char(':')),
            QStringLiteral("-b:v"),         QString::number(average),
            QStringLiteral("-maxrate"),     QString::number(LevelMaxBitRate(target.level)),
            QStringLiteral("-bufsize"),     QString::number(LevelMaxBuffer(target.level))};
}
