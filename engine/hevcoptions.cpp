// The HEVC encoder's options for one output picture, and HEVC's levels.
#include "hevcoptions.h"

#include <algorithm>
#include <cmath>

namespace {

struct HevcLevelLimits {
    int level;
    qint64 pictureSamples;
    qint64 sampleRate;
    qint64 maxBitRate;  // Main tier
};

constexpr HevcLevelLimits kHevcLevels[] = {
    {31, 983'040, 33'177'600, 10'000'000},    {40, 2'228'224, 66'846'720, 12'000'000},
    {41, 2'228'224, 133'693'440, 20'000'000}, {50, 8'912'896, 267'386'880, 25'000'000},
    {51, 8'912'896, 534'773'760, 40'000'000},
};

const HevcLevelLimits& limitsOf(int level)
{
    const HevcLevelLimits* found = &kHevcLevels[0];
    for (const HevcLevelLimits& limits : kHevcLevels) {
        if (limits.level <= level)
            found = &limits;
    }
    return *found;
}

// The colour names x265 takes are the same as FFmpeg's for these; only names from the lists
// reach its parameters, whatever the file says.
QString knownOr(const QString& name, std::initializer_list<const char*> known, const char* fallback)
{
    for (const char* candidate : known) {
        if (name == QLatin1String(candidate))
            return name;
    }
    return QLatin1String(fallback);
}

bool inUnit(double value)
{
    return value >= 0 && value <= 1;
}

}  // namespace

qint64 HevcLevelPictureSamples(int level)
{
    return limitsOf(level).pictureSamples;
}

qint64 HevcLevelSampleRate(int level)
{
    return limitsOf(level).sampleRate;
}

qint64 HevcLevelMaxBitRate(int level)
{
    return limitsOf(level).maxBitRate;
}

int HevcLevelFor(int width, int height, double rate)
{
    const double samples = double(width) * height;
    for (const HevcLevelLimits& limits : kHevcLevels) {
        if (samples <= double(limits.pictureSamples)
            && samples * rate <= double(limits.sampleRate) * 1.0001)
            return limits.level;
    }
    return 0;
}

QString MasterDisplayText(const MasteringDisplay& m)
{
    if (!m.known || !(m.maxLuminance > 0 && m.maxLuminance <= 10000)
        || !(m.minLuminance >= 0 && m.minLuminance < m.maxLuminance))
        return QString();
    for (const double* xy : {m.green, m.blue, m.red, m.white}) {
        if (!inUnit(xy[0]) || !inUnit(xy[1]))
            return QString();
    }
    const auto chroma = [](const double* xy) {
        return QStringLiteral("(%1,%2)")
            .arg(std::llround(xy[0] * 50000))
            .arg(std::llround(xy[1] * 50000));
    };
    return QStringLiteral("G%1B%2R%3WP%4L(%5,%6)")
        .arg(chroma(m.green), chroma(m.blue), chroma(m.red), chroma(m.white))
        .arg(std::llround(m.maxLuminance * 10000))
        .arg(std::llround(m.minLuminance * 10000));
}

QStringList HevcEncoderOptions(const HevcTarget& target)
{
    // x265's slow preset: against medium it finds better motion and modes (more references,
    // a longer look ahead, rectangular partitions), which on the HEVC benchmark's clips is a
    // higher SSIM and PSNR at the same size, for about one and a half times the encode.
    // Its psychovisual settings stay x265's own: lowering them raises both scores but
    // flattens grain and fine texture, which a film on a large screen shows.
    QStringList options = {QStringLiteral("-c:v"), QStringLiteral("libx265"),
                           QStringLiteral("-preset"), QStringLiteral("slow")};
    options << QStringLiteral("-profile:v")
            << (target.hdr ? QStringLiteral("main10") : QStringLiteral("main"));
    options << QStringLiteral("-pix_fmt")
            << (target.hdr ? QStringLiteral("yuv420p10le") : QStringLiteral("yuv420p"));
    // The tablets' player refuses HEVC in MP4 under any other tag.
    options << QStringLiteral("-tag:v") << QStringLiteral("hvc1");
    // The average a little under the ceiling, so that what x265 misses of its aim (within
    // 2 % over two passes, more in one) stays under it; peaks within the level and a buffer
    // of two seconds' peak, which the tablets' decoder holds easily.
    const qint64 levelRate = HevcLevelMaxBitRate(target.level);
    const qint64 average = std::min(target.bitRateCeiling, levelRate) * 97 / 100;
    const qint64 peak = std::min(levelRate, average * 2);
    options << QStringLiteral("-b:v") << QString::number(average);
    options << QStringLiteral("-maxrate") << QString::number(peak);
    options << QStringLiteral("-bufsize") << QString::number(std::min(levelRate, 2 * peak));
    // A key frame at least every five seconds (and at every cut, x265's own choice): a seek
    // on the tablet decodes at most that much, a fraction of a second for its decoder, while
    // the key frames of a still or slow scene no longer take a large part of the rate.
    const int keyFrames = std::max(1, int(std::lround(5 * std::max(1.0, target.frameRate))));
    QStringList params = {QStringLiteral("level-idc=%1").arg(target.level / 10.0, 0, 'f', 1),
                          QStringLiteral("keyint=%1").arg(keyFrames),
                          QStringLiteral("log-level=error")};
    if (target.hdr) {
        params << QStringLiteral("colorprim=")
                      + knownOr(target.primaries, {"bt2020", "bt709", "smpte432"}, "bt2020")
               << QStringLiteral("transfer=")
                      + knownOr(target.transfer, {"smpte2084", "arib-std-b67"}, "smpte2084")
               << QStringLiteral("colormatrix=")
                      + knownOr(target.matrix, {"bt2020nc", "bt709"}, "bt2020nc");
        const QString master = MasterDisplayText(target.mastering);
        const bool pq = target.transfer == QLatin1String("smpte2084");
        if (pq && (!master.isEmpty() || target.maxContentLight > 0))
            params << QStringLiteral("hdr10=1") << QStringLiteral("hdr10-opt=1");
        if (pq && !master.isEmpty())
            params << QStringLiteral("master-display=") + master;
        if (pq && target.maxContentLight > 0)
            params << QStringLiteral("max-cll=%1,%2")
                          .arg(target.maxContentLight)
                          .arg(target.maxFrameAverageLight);
    }
    // The first pass only learns where the picture needs its bits: x265's quicker analysis
    // does that nearly as well, in about two thirds of the encode's time.
    if (target.pass == 1)
        params << QStringLiteral("slow-firstpass=0");
    if (target.pass == 1 || target.pass == 2)
        params << QStringLiteral("pass=%1").arg(target.pass)
               << QStringLiteral("stats=") + X265ParameterValue(target.statsPath);
    options << QStringLiteral("-x265-params") << params.join(QLatin1Char(':'));
    return options;
}

QString X265ParameterValue(const QString& value)
{
    // FFmpeg splits the parameters at ':' and takes a backslash as "the next character as it
    // is"; quotes group, and blanks at either end are dropped.
    QString written;
    for (const QChar c : value) {
        if (c == QLatin1Char(':') || c == QLatin1Char('\\') || c == QLatin1Char('\'')
            || c == QLatin1Char('=') || c.isSpace())
            written += QLatin1Char('\\');
        written += c;
    }
    return written;
}
