// The H.264 encoder's options for one output picture.
#include "videoquality.h"

#include <algorithm>
#include <cmath>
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

// Each preset's profile and constant quality, by the preset's index. The tablets' own
// specifications say what they play: the iPad 3 ("New iPad") and the iPad 4 play High profile
// up to level 4.1 at 1080p; the first iPad and the iPad 2 (also when it feeds a TV) play Main
// profile up to level 3.1 at 720p, and a preset that names the first iPad keeps to what it
// plays even though the iPad mini would play more.
// The quality is x264's constant rate factor, chosen on the quality benchmark against
// HandBrakeCLI's own preset for 1080p Apple devices at its default constant quality: at 22
// our 1080p title card and pan came out within 0.00001 of its SSIM at 0.98 and 1.01 of its
// size, a 720p pattern and a small web clip better at a smaller size, in about 0.55 of its
// time (at 21, a few per cent larger than at 22 for 0.00005 of SSIM more). The Main-profile
// presets keep the same value: the picture is the same, the file about a tenth larger, and
// the ceiling bounds it; a lower value for the smaller screens would only spend bits their
// tablets cannot show.
constexpr PresetQuality kPresetQualities[] = {
    {true, 22},   // iPad 4: High profile
    {true, 22},   // New iPad (iPad 3): High profile
    {false, 22},  // iPad 2, 720p: Main profile
    {false, 22},  // first iPad and iPad mini: Main profile, which the first iPad plays
    {false, 22},  // iPad 2 to a TV, 1080p: Main profile
    {false, 22},  // iPad 2 to a TV, 720p: Main profile
};

// How the buffer holds a hard picture under the ceiling. A file's bits are at most what the
// buffer holds at the start plus its rate over the file's length, and x264 spends much of
// that start on the first seconds: with the buffer nine tenths full at the start (x264's
// own choice) two seconds of grain averaged 20 % above the buffer's rate, and five seconds
// 9 %. Half full at the start and its rate a twentieth under the ceiling, the same clips
// stayed at 84 % and 94 % of the ceiling, noise over bars at 69 % to 76 %, for 0.001 of SSIM.
constexpr qint64 RateUnderCeilingPercent = 95;
constexpr const char* BufferFullAtStart = "0.5";

}  // namespace

PresetQuality QualityOfPreset(int presetIndex)
{
    constexpr int count = int(std::size(kPresetQualities));
    return kPresetQualities[presetIndex >= 0 && presetIndex < count ? presetIndex : 0];
}

qint64 MostBitsUnderCeiling(qint64 ceiling, int level, double seconds)
{
    return qint64(std::llround(double(ceiling) * std::max(0.0, seconds))) + LevelMaxBuffer(level);
}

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

    // x264's "fast" with a third reference frame. At a constant quality "faster" with one
    // step more of sub-pixel refinement came out up to 0.00007 of SSIM short of HandBrakeCLI's
    // own Apple preset on the benchmark's title card and pan at the same size; "fast" caught up
    // for about a tenth more time, still well under HandBrake's. The preset's other settings,
    // psychovisual ones included, stay.
    const QStringList x264 = {
        QStringLiteral("ref=%1").arg(references),
        QStringLiteral("bframes=%1").arg(bframes),
        QStringLiteral("b-pyramid=%1").arg(pyramid ? "normal" : "none"),
        QStringLiteral("keyint=%1").arg(std::max(1, int(target.frameRate * 10 + 0.5))),
        QStringLiteral("min-keyint=%1").arg(std::max(1, int(target.frameRate + 0.5))),
        QStringLiteral("lookahead-threads=%1").arg(lookaheadThreads(target)),
        QStringLiteral("vbv-init=%1").arg(QLatin1String(BufferFullAtStart)),
    };

    // Constant quality: every picture gets the bits its content needs, a still title card a
    // fraction of a football match's. The buffer's rate and size hold the hard pictures under
    // the ceiling and within the level; two seconds of buffer let a keyframe or a cut take
    // what it needs without starving the frames after it.
    const qint64 ceiling = target.bitRateCeiling > 0
                               ? std::min(target.bitRateCeiling, LevelMaxBitRate(target.level))
                               : LevelMaxBitRate(target.level);
    const qint64 rate = ceiling * RateUnderCeilingPercent / 100;
    QStringList options;
    options << QStringLiteral("-preset") << QStringLiteral("fast");
    options << QStringLiteral("-x264-params") << x264.join(QLatin1Char(':'));
    options << QStringLiteral("-crf") << QString::number(target.quality);
    options << QStringLiteral("-maxrate") << QString::number(rate);
    options << QStringLiteral("-bufsize")
            << QString::number(std::min(2 * rate, LevelMaxBuffer(target.level)));
    return options;
}
