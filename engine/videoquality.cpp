// The H.264 encoder's options for one output picture.
#include "videoquality.h"

#include <algorithm>
#include <thread>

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

// The threads that decide the frame types ahead of the encoding. x264 gives a faster preset
// one on a small machine; on two processors a second one took 3 % off the wall time of the
// quality benchmark's heaviest clip (1.5 % off a lighter one), at the same size and picture.
// Larger machines get what x264 itself would give them (a quarter of its 1.5 encoding
// threads a processor), and every thread keeps at least 128 lines of the picture, so that
// the decisions stay as good.
int lookaheadThreads(const VideoTarget& target)
{
    const int processors = target.processors > 0
                               ? target.processors
                               : std::max(1, int(std::thread::hardware_concurrency()));
    const int wanted = std::max(std::min(processors, 2), processors * 3 / 2 / 4);
    return std::clamp(wanted, 1, std::max(1, target.height / 128));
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
    // x264 counts the frames a stream keeps as its reference frames, but at least one more
    // than the B-frames waiting for display, and at least four when B-frames are kept for
    // reference (a pyramid): all must fit the level's decoded picture buffer at this size.
    const int dpb = DecodedPictureBufferFrames(target.width, target.height, target.level);
    const int references = std::min(3, dpb);
    const int bframes = dpb >= 2 ? 3 : 0;
    const bool pyramid = dpb >= 4;

    // x264's "faster" with one step more of sub-pixel refinement and a third reference frame:
    // on the quality benchmark's clips each bought more SSIM and PSNR at the same size, for a
    // few per cent of time. The preset's other settings, psychovisual ones included, stay.
    const QStringList x264 = {
        QStringLiteral("subme=5"),
        QStringLiteral("ref=%1").arg(references),
        QStringLiteral("bframes=%1").arg(bframes),
        QStringLiteral("b-pyramid=%1").arg(pyramid ? "normal" : "none"),
        QStringLiteral("keyint=%1").arg(std::max(1, int(target.frameRate * 10 + 0.5))),
        QStringLiteral("min-keyint=%1").arg(std::max(1, int(target.frameRate + 0.5))),
        QStringLiteral("lookahead-threads=%1").arg(lookaheadThreads(target)),
    };

    // One pass, its average a per cent under the ceiling: x264 lands within about that of its
    // target on clips of several seconds, either side. The peaks stay within what the level
    // allows, as a player of that level expects.
    const qint64 average =
        std::min(target.bitRateCeiling, LevelMaxBitRate(target.level)) * 99 / 100;
    QStringList options;
    options << QStringLiteral("-preset") << QStringLiteral("faster");
    options << QStringLiteral("-x264-params") << x264.join(QLatin1Char(':'));
    options << QStringLiteral("-b:v") << QString::number(average);
    options << QStringLiteral("-maxrate") << QString::number(LevelMaxBitRate(target.level));
    options << QStringLiteral("-bufsize") << QString::number(LevelMaxBuffer(target.level));
    return options;
}
