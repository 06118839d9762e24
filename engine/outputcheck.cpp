// The read-back check of a finished output against the plan of its file.
#include "outputcheck.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>

#include "videoquality.h"

namespace {

// Output and source may differ a little in length: the last frame's and the last audio
// packet's durations, an encoder's priming, a copy that starts at a key frame.
constexpr double ProgressTolerance = 1.0;
double cutShortTolerance(double stated)
{
    return 2.0 + 0.02 * stated;
}

// Containers whose stated length comes from an index of what they hold.
bool statesItsLength(const QString& formatName)
{
    static const QStringList Indexed = {QStringLiteral("mov"),      QStringLiteral("mp4"),
                                        QStringLiteral("matroska"), QStringLiteral("webm"),
                                        QStringLiteral("avi"),      QStringLiteral("asf")};
    const QStringList names = formatName.split(QLatin1Char(','));
    return std::any_of(names.begin(), names.end(),
                       [](const QString& name) { return Indexed.contains(name); });
}

const MediaStream* streamAt(const MediaInfo& file, int index)
{
    for (const MediaStream& stream : file.streams) {
        if (stream.index == index)
            return &stream;
    }
    return nullptr;
}

// The frame rate the picture should have: the plan's when it sets one, else the source's.
// The rate that represents every timestamp is taken when it is near the average (an
// interlaced source states its field rate), never a variable-rate file's fine clock.
double expectedFrameRate(const StreamPlan& plan)
{
    if (plan.frameRate.known())
        return plan.frameRate.value();
    const MediaStream* video = plan.source.firstVideo();
    if (!video)
        return 0;
    const double average =
        video->averageFrameRate.known() ? video->averageFrameRate.value() : video->frameRate;
    const double base = video->baseFrameRate.value();
    return base > average && base <= 4 * average ? base : average;
}

// True when the track's frames fit its length at `rate` frames a second: N frames take
// (N - 1) / rate seconds, and frames squeezed into less than half of that (timestamps
// broken by a copy) play as one still picture. The span of the frames' own timestamps is
// measured when the file's index lists every frame, else the track's duration.
bool framesFit(const MediaStream& track, double rate)
{
    if (!(rate > 0) || track.frameCount < 2)
        return true;
    const double needed = double(track.frameCount - 1) / rate;
    const double span = track.indexEntries == track.frameCount && track.indexSpanSeconds >= 0
                            ? track.indexSpanSeconds
                            : track.durationSeconds;
    return !(span >= 0) || span >= needed / 2;
}

}  // namespace

double OutputSeconds(const MediaInfo& file)
{
    double longest = -1;
    for (const MediaStream& stream : file.streams) {
        if ((stream.kind == QLatin1String("video") && !stream.attachedPicture)
            || stream.kind == QLatin1String("audio"))
            longest = std::max(longest, stream.durationSeconds);
    }
    return longest >= 0 ? longest : file.durationSeconds;
}

double StatedSourceSeconds(const StreamPlan& plan)
{
    const MediaInfo& source = plan.source;
    if (!plan.looked || !source.probed || !statesItsLength(source.formatName))
        return -1;
    // The picture's own length where the file states one: a sound track's header may be
    // wrong (variable-rate MP3 in AVI), and subtitles may run past the picture.
    if (plan.video.action != StreamAction::LeaveOut && plan.video.input == 0) {
        const MediaStream* video = streamAt(source, plan.video.index);
        if (video && video->durationSeconds > 0)
            return video->durationSeconds;
    }
    return source.durationSeconds;
}

QString LengthText(double seconds)
{
    const qint64 whole = qint64(std::llround(std::max(0.0, seconds)));
    if (whole < 60)
        //: A length of play under a minute, in seconds.
        return QCoreApplication::translate("RowStatus", "%1 s").arg(whole);
    const QString minutesAndSeconds =
        QStringLiteral("%1:%2")
            .arg(whole / 60 % 60, whole >= 3600 ? 2 : 1, 10, QLatin1Char('0'))
            .arg(whole % 60, 2, 10, QLatin1Char('0'));
    return whole >= 3600 ? QStringLiteral("%1:").arg(whole / 3600) + minutesAndSeconds
                         : minutesAndSeconds;
}

namespace {

// How the output's surround tracks compare with the planned ones: empty when each is AC-3
// (or E-AC-3) of more than two channels where the plan has one.
QString compareSurroundTracks(const StreamPlan& plan, const MediaInfo& output)
{
    QList<const PlannedStream*> planned;
    for (const PlannedStream& audio : plan.audio) {
        if (audio.action != StreamAction::LeaveOut)
            planned << &audio;
    }
    qsizetype at = 0;
    for (const MediaStream& stream : output.streams) {
        if (stream.kind != QLatin1String("audio") || at >= planned.size())
            continue;
        const PlannedStream& track = *planned.at(at++);
        if (!track.surround)
            continue;
        if (stream.codec != QLatin1String("ac3") && stream.codec != QLatin1String("eac3"))
            return QStringLiteral("the surround track is %1, not AC-3").arg(stream.codec);
        if (stream.channels <= 2)
            return QStringLiteral("the surround track has %1 channels").arg(stream.channels);
    }
    return QString();
}

}  // namespace

QString VideoCodingText(const StreamPlan& plan, const MediaStream& video)
{
    // The coding the picture must have: the source's when copied (H.264 or HEVC, which only
    // the HEVC presets copy), else the preset's.
    QString expected = plan.hevc ? QStringLiteral("hevc") : QStringLiteral("h264");
    if (plan.looked && plan.video.action == StreamAction::Copy) {
        if (const MediaStream* source = plan.source.firstVideo())
            expected = source->codec;
    }
    if (expected != QLatin1String("h264") && expected != QLatin1String("hevc"))
        expected = QStringLiteral("h264");
    if (video.codec != expected)
        return QStringLiteral("the picture is %1, not %2")
            .arg(video.codec.isEmpty() ? QStringLiteral("of unknown coding") : video.codec,
                 expected == QLatin1String("hevc") ? QStringLiteral("HEVC")
                                                   : QStringLiteral("H.264"));
    // The tablets' player plays HEVC in MP4 only under this tag.
    if (video.codec == QLatin1String("hevc") && video.codecTag != QLatin1String("hvc1"))
        return QStringLiteral("HEVC tagged %1, not hvc1").arg(video.codecTag);
    return QString();
}

QString CompareWithPlan(const StreamPlan& plan, const MediaInfo& output)
{
    if (!plan.looked)
        return QString();
    const int audio = output.countOf(QStringLiteral("audio"));
    // The MP4 writer leaves out a track that received no sound at all: a source's declared
    // but empty audio stream gives no track, and the file plays as it should.
    if (audio > plan.audioCount())
        return QStringLiteral("%1 audio tracks instead of %2").arg(audio).arg(plan.audioCount());
    if (audio == plan.audioCount()) {
        if (const QString surround = compareSurroundTracks(plan, output); !surround.isEmpty())
            return surround;
    }
    int subtitles = 0;
    for (const MediaStream& stream : output.streams) {
        if (stream.kind == QLatin1String("subtitle")) {
            if (stream.codec != QLatin1String("mov_text"))
                return QStringLiteral("a subtitle track of %1").arg(stream.codec);
            ++subtitles;
        }
    }
    if (subtitles != plan.subtitleCount())
        return QStringLiteral("%1 subtitle tracks instead of %2")
            .arg(subtitles)
            .arg(plan.subtitleCount());
    if (output.chapters.size() != plan.chapters)
        return QStringLiteral("%1 chapters instead of %2")
            .arg(output.chapters.size())
            .arg(plan.chapters);
    return QString();
}

OutputCheck CheckOutput(const MediaInfo& output, const StreamPlan& plan,
                        std::optional<double> lastProgressSeconds)
{
    if (!output.probed)
        return OutputCheck::Incomplete;
    if (!output.formatName.split(QLatin1Char(',')).contains(QStringLiteral("mp4")))
        return OutputCheck::Incomplete;
    const MediaStream* video = output.firstVideo();
    if (output.countOf(QStringLiteral("video")) != 1 || !video
        || !VideoCodingText(plan, *video).isEmpty())
        return OutputCheck::Incomplete;
    if (!CompareWithPlan(plan, output).isEmpty())
        return OutputCheck::Incomplete;
    const double held = OutputSeconds(output);
    if (!(held > 0))
        return OutputCheck::Incomplete;
    if (lastProgressSeconds && std::fabs(held - *lastProgressSeconds) > ProgressTolerance)
        return OutputCheck::Incomplete;
    if (!framesFit(*video, expectedFrameRate(plan)))
        return OutputCheck::Incomplete;
    // An encoded picture above its ceiling by more than the level's buffer was not held
    // under it: neither the size promised nor a stream the tablet's level is sure to play.
    if (plan.video.action == StreamAction::Convert && video->bitRate > 0) {
        const double seconds = video->durationSeconds > 0 ? video->durationSeconds : held;
        if (double(video->bitRate) * seconds
            > double(MostBitsUnderCeiling(plan.videoBitRate, plan.level, seconds)))
            return OutputCheck::Incomplete;
    }
    const double stated = StatedSourceSeconds(plan);
    if (stated > 0 && held < stated - cutShortTolerance(stated))
        return OutputCheck::SourceCutShort;
    return OutputCheck::Good;
}
