// The plan of one file, decided from the look at the source and the preset, and the
// encoder's arguments built from it.
#include "streamplan.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "mediaopen.h"
#include "presets.h"
#include "videoquality.h"

namespace {

// Streams that play already may be up to this much above the preset's bit rate: re-encoding
// a file a little over it would cost minutes and lose quality for a few per cent of size.
constexpr double CopyBitRateMargin = 1.25;
// The highest frame rate the presets' levels and the tablets play smoothly.
constexpr double MaximumFrameRate = 30.0;
// Average and base frame rates further apart than this mark a variable-rate clip.
constexpr double VariableRateTolerance = 0.002;

struct Frame {
    int width = 0;
    int height = 0;
    bool operator==(const Frame&) const = default;
};

Frame presetFrame(const Preset& preset)
{
    const QStringList parts = preset.frameSize.split(QLatin1Char('x'));
    return {parts.value(0).toInt(), parts.value(1).toInt()};
}

int presetLevel(Frame frame)
{
    return frame.height >= 1080 || frame.width >= 1920 ? 40 : 31;
}

// The lowest of levels 3.1 and 4.0 that holds the picture at the rate: 3.1 holds 3600
// macroblocks a frame and 108000 a second, 4.0 8192 and 245760. x264 writes whatever level it
// is told, so a level too low makes a stream that strict players refuse.
int levelFor(int width, int height, double rate)
{
    const double macroblocks = double((width + 15) / 16) * double((height + 15) / 16);
    return macroblocks <= 3600 && macroblocks * rate <= 108000 ? 31 : 40;
}

QString megabits(qint64 bitsPerSecond)
{
    return QString::number(double(bitsPerSecond) / 1e6, 'g', 3);
}

QString kilobits(qint64 bitsPerSecond)
{
    return QString::number(std::llround(double(bitsPerSecond) / 1e3));
}

QString rateText(double rate)
{
    return QString::number(rate, 'g', 4);
}

// The picture as it is shown: pixel shape made square, turned upright.
Frame shownSize(const MediaStream& video)
{
    Frame shown{video.width, video.height};
    if (video.sarNum != video.sarDen)
        shown.width = int(std::lround(double(video.width) * video.sarNum / video.sarDen));
    if (video.rotation == 90 || video.rotation == 270)
        std::swap(shown.width, shown.height);
    return shown;
}

// The preset's frame the way up the picture is: a portrait picture fits the frame turned
// upright.
Frame frameFor(Frame shown, Frame frame)
{
    if (shown.height > shown.width && frame.width > frame.height)
        std::swap(frame.width, frame.height);
    return frame;
}

// The largest size with the picture's shape that fits inside the frame, never larger than
// the picture itself; even sizes.
Frame fittedSize(Frame shown, Frame frame)
{
    const double scale =
        std::min({1.0, double(frame.width) / shown.width, double(frame.height) / shown.height});
    const auto even = [](double size) { return std::max(2, int(std::floor(size / 2 + 1e-6)) * 2); };
    return {std::min(even(shown.width * scale), frame.width),
            std::min(even(shown.height * scale), frame.height)};
}

// A bitmap subtitle is drawn on a canvas of its own size before it is scaled onto the picture:
// a DVD's 720x576, a Blu-ray's 1920x1080, at most the film's own size. A canvas far larger
// than the picture and than any screen comes from a broken or hostile file, and drawing it
// would take gigabytes and hours for every subtitle picture.
constexpr int LargestSubtitleCanvasSide = 4096;

bool oversizedCanvas(const MediaStream& subtitle, const MediaStream& video)
{
    const int widest = std::max(LargestSubtitleCanvasSide, 2 * std::max(video.width, video.height));
    return subtitle.width > widest || subtitle.height > widest;
}

bool isVariableRate(const MediaStream& video)
{
    if (!video.averageFrameRate.known() || !video.baseFrameRate.known())
        return false;
    const double average = video.averageFrameRate.value();
    const double base = video.baseFrameRate.value();
    return std::fabs(average - base) > VariableRateTolerance * base;
}

double sourceRate(const MediaStream& video)
{
    return video.averageFrameRate.known() ? video.averageFrameRate.value()
                                          : video.baseFrameRate.value();
}

// The video stream's average bit rate: its own, else what the file's leaves beside the audio
// streams that state theirs (an upper bound); -1 when neither is known.
qint64 videoBitRate(const MediaInfo& source, const MediaStream& video)
{
    if (video.bitRate > 0)
        return video.bitRate;
    if (source.bitRate <= 0)
        return -1;
    qint64 rest = source.bitRate;
    for (const MediaStream& stream : source.streams) {
        if (stream.kind == QLatin1String("audio") && stream.bitRate > 0)
            rest -= stream.bitRate;
    }
    return std::max<qint64>(rest, 0);
}

QString hdrTransfer(const MediaStream& video)
{
    return video.colorTransfer == QLatin1String("smpte2084")
                   || video.colorTransfer == QLatin1String("arib-std-b67")
               ? video.colorTransfer
               : QString();
}

// Why the video cannot be copied; empty when it can. Checked in the order people would look.
QString videoCopyObstacle(const MediaInfo& source, const MediaStream& video, Frame frame,
                          double presetBitRate)
{
    if (video.codec != QLatin1String("h264"))
        return QStringLiteral("coded as %1, not H.264")
            .arg(video.codec.isEmpty() ? QStringLiteral("unknown") : video.codec);
    if (video.parameterSetsChange)
        return QStringLiteral("picture size or coding changes within the file");
    QStringList profiles = {QStringLiteral("Constrained Baseline"), QStringLiteral("Baseline"),
                            QStringLiteral("Main")};
    if (frame.width >= 1920 && frame.height >= 1080)
        profiles << QStringLiteral("High");
    if (!profiles.contains(video.profile))
        return QStringLiteral("H.264 %1 profile, which this preset's tablet does not play")
            .arg(video.profile.isEmpty() ? QStringLiteral("of unknown") : video.profile);
    const int level = presetLevel(frame);
    if (video.level <= 0 || video.level > level)
        return video.level <= 0 ? QStringLiteral("H.264 level not stated")
                                : QStringLiteral("level %1 above the preset's %2")
                                      .arg(video.level / 10.0, 0, 'f', 1)
                                      .arg(level / 10.0, 0, 'f', 1);
    if (video.pixelFormat != QLatin1String("yuv420p")
        || (video.bitDepth != 0 && video.bitDepth != 8))
        return QStringLiteral("picture format %1, not 8-bit 4:2:0").arg(video.pixelFormat);
    if (video.fieldOrder != QLatin1String("progressive"))
        return video.fieldOrder.isEmpty() ? QStringLiteral("not known to be progressive")
                                          : QStringLiteral("interlaced");
    if (!hdrTransfer(video).isEmpty())
        return QStringLiteral("HDR picture");
    if (video.sarNum != video.sarDen)
        return QStringLiteral("pixels not square");
    const Frame shown = shownSize(video);
    const Frame upright = frameFor(shown, frame);
    if (shown.width > upright.width || shown.height > upright.height)
        return QStringLiteral("picture %1x%2 larger than the preset's %3x%4")
            .arg(shown.width)
            .arg(shown.height)
            .arg(upright.width)
            .arg(upright.height);
    const double rate = sourceRate(video);
    if (!(rate > 0))
        return QStringLiteral("frame rate not stated");
    if (rate > MaximumFrameRate + 0.01 || video.baseFrameRate.value() > 2 * MaximumFrameRate + 0.01)
        return QStringLiteral("%1 frames a second, more than 30")
            .arg(rateText(std::max(rate, video.baseFrameRate.value())));
    const qint64 bitRate = videoBitRate(source, video);
    if (bitRate < 0)
        return QStringLiteral("bit rate not stated");
    if (double(bitRate) > CopyBitRateMargin * presetBitRate)
        return QStringLiteral("bit rate %1 Mbit/s above the preset's %2")
            .arg(megabits(bitRate), megabits(qint64(presetBitRate)));
    return QString();
}

QString audioCopyObstacle(const MediaStream& audio, double presetBitRate)
{
    if (audio.codec != QLatin1String("aac"))
        return QStringLiteral("coded as %1, not AAC")
            .arg(audio.codec.isEmpty() ? QStringLiteral("unknown") : audio.codec);
    if (audio.profile != QLatin1String("LC"))
        return QStringLiteral("AAC %1, not AAC-LC")
            .arg(audio.profile.isEmpty() ? QStringLiteral("of unknown profile") : audio.profile);
    if (audio.channels > 2 || audio.channels <= 0)
        return audio.channels <= 0
                   ? QStringLiteral("channels not stated")
                   : QStringLiteral("%1 channels, more than two").arg(audio.channels);
    if (audio.sampleRate != 44100 && audio.sampleRate != 48000)
        return QStringLiteral("%1 kHz, not 44.1 or 48").arg(audio.sampleRate / 1000.0);
    if (audio.bitRate <= 0)
        return QStringLiteral("bit rate not stated");
    if (double(audio.bitRate) > CopyBitRateMargin * presetBitRate)
        return QStringLiteral("bit rate %1 kbit/s above the preset's %2")
            .arg(kilobits(audio.bitRate), kilobits(qint64(presetBitRate)));
    return QString();
}

QString labelOf(const QString& language, const QString& title, const QString& fallback)
{
    QString label = LanguageName(language);
    if (label.isEmpty())
        return title.isEmpty() ? fallback : title;
    if (!title.isEmpty() && title.compare(label, Qt::CaseInsensitive) != 0)
        label += QStringLiteral(" (%1)").arg(title);
    return label;
}

PlannedStream plannedFrom(const MediaStream& stream, const QString& fallback)
{
    PlannedStream planned;
    planned.kind = stream.kind;
    planned.index = stream.index;
    planned.language = stream.language == QLatin1String("und") ? QString() : stream.language;
    planned.title = stream.title;
    planned.isDefault = stream.isDefault;
    planned.forced = stream.isForced;
    planned.label = labelOf(planned.language, planned.title, fallback);
    return planned;
}

// The tags kept, under the names the MP4 muxer writes as the atoms players read ("©nam",
// "©day", "desc", "tvsh", "tvsn", "tves", "tven"): the source's names in lower case, the
// first of each row that the source has. Season and episode are numbers in their atoms: a
// value that is not a whole number is passed over.
struct TagSource {
    const char* output;
    std::initializer_list<const char*> names;
    bool number = false;
};
const TagSource kKeptTags[] = {
    {"title", {"title"}},
    {"date", {"date", "date_released", "date_recorded", "year"}},
    {"description", {"description", "synopsis", "summary"}},
    {"show", {"show", "tvshow", "collection_title"}},
    {"season_number", {"season_number", "season"}, true},
    {"episode_sort", {"episode_sort", "episode", "part_number"}, true},
    {"episode_id", {"episode_id"}},
};

QMap<QString, QString> keptTags(const QMap<QString, QString>& source)
{
    QMap<QString, QString> kept;
    for (const TagSource& tag : kKeptTags) {
        for (const char* name : tag.names) {
            const QString value = source.value(QLatin1String(name)).trimmed();
            bool whole = true;
            if (tag.number)
                whole = value.toUInt(&whole) <= 0x7fffffffu && whole;
            if (!value.isEmpty() && whole) {
                kept.insert(QLatin1String(tag.output), value);
                break;
            }
        }
    }
    return kept;
}

QString frameRateText(FrameRate rate)
{
    return rate.den == 1 ? QString::number(rate.num)
                         : QStringLiteral("%1/%2").arg(rate.num).arg(rate.den);
}

// A rate over 30 divided by the smallest whole number that brings it to 30 or below: every
// second, third, ... frame is kept, evenly (50 and 60 are halved, 59.94 becomes 29.97).
FrameRate reducedRate(const MediaStream& video)
{
    FrameRate rate = video.averageFrameRate.known() && !isVariableRate(video)
                         ? video.averageFrameRate
                         : video.baseFrameRate;
    if (!rate.known())
        rate = video.averageFrameRate;
    const int divisor = int(std::ceil(rate.value() / MaximumFrameRate - 1e-3));
    rate.den *= std::max(1, divisor);
    return rate;
}

}  // namespace

const MediaStream* StreamPlan::burnIn() const
{
    for (const PlannedStream& subtitle : subtitles) {
        if (subtitle.action == StreamAction::BurnIn) {
            for (const MediaStream& stream : source.streams) {
                if (stream.index == subtitle.index)
                    return &stream;
            }
        }
    }
    return nullptr;
}

int StreamPlan::audioCount() const
{
    return int(std::count_if(audio.begin(), audio.end(), [](const PlannedStream& s) {
        return s.action != StreamAction::LeaveOut;
    }));
}

int StreamPlan::subtitleCount() const
{
    return int(std::count_if(subtitles.begin(), subtitles.end(), [](const PlannedStream& s) {
        return s.action == StreamAction::Convert || s.action == StreamAction::Copy;
    }));
}

StreamPlan PlanStreams(int presetIndex, const MediaInfo& source, const QList<SubtitleFile>& files,
                       bool copyAllowed)
{
    StreamPlan plan;
    plan.presetIndex = presetIndex;
    plan.source = source;
    const Preset& preset = PresetAt(presetIndex);
    const Frame frame = presetFrame(preset);
    const double presetVideoRate = preset.videoBitRate.toDouble();
    const double presetAudioRate = preset.audioBitRate.toDouble();
    const MediaStream* video = source.probed ? source.firstVideo() : nullptr;
    plan.looked = video != nullptr;
    plan.video.kind = QStringLiteral("video");
    plan.level = presetLevel(frame);
    plan.videoBitRate = qint64(presetVideoRate);
    plan.width = frame.width;
    plan.height = frame.height;
    if (!plan.looked) {
        // Nothing known to build on: arguments that fit any source, the encoder's own log
        // tells what is wrong with it.
        plan.deinterlace = true;
        plan.video.reason = QStringLiteral("the source could not be looked at");
        return plan;
    }

    // Subtitles first: a forced bitmap subtitle is drawn into the picture, which must then
    // be encoded.
    bool burning = false;
    int textNumber = 0;
    for (const MediaStream& stream : source.streams) {
        if (stream.kind != QLatin1String("subtitle"))
            continue;
        ++textNumber;
        PlannedStream subtitle = plannedFrom(stream, QStringLiteral("subtitle %1").arg(textNumber));
        if (stream.isTextSubtitle()) {
            subtitle.action = StreamAction::Convert;
        } else if (stream.isBitmapSubtitle()) {
            if (stream.isForced && !burning && oversizedCanvas(stream, *video)) {
                subtitle.action = StreamAction::LeaveOut;
                subtitle.reason =
                    QStringLiteral("its pictures are %1x%2, far larger than the video")
                        .arg(stream.width)
                        .arg(stream.height);
            } else if (stream.isForced && !burning) {
                subtitle.action = StreamAction::BurnIn;
                burning = true;
            } else {
                subtitle.action = StreamAction::LeaveOut;
                subtitle.reason =
                    stream.isForced
                        ? QStringLiteral("only one forced bitmap subtitle can be burned in")
                        : QStringLiteral("bitmap subtitles don't play on the tablet");
            }
        } else {
            subtitle.action = StreamAction::LeaveOut;
            subtitle.reason =
                QStringLiteral("%1 subtitles can't be made MP4 text").arg(stream.codec);
        }
        plan.subtitles.append(subtitle);
    }
    for (const SubtitleFile& file : files) {
        PlannedStream subtitle;
        subtitle.kind = QStringLiteral("subtitle");
        subtitle.language = file.language;
        subtitle.forced = file.forced;
        subtitle.label = labelOf(file.language, QString(), file.fileName());
        if (!file.problem.isEmpty()) {
            subtitle.action = StreamAction::LeaveOut;
            subtitle.reason = file.fileName() + QStringLiteral(": ") + file.problem;
            plan.filesLeftOut.append(file);
        } else {
            plan.files.append(file);
            subtitle.input = int(plan.files.size());
            subtitle.index = 0;
            subtitle.action = StreamAction::Convert;
        }
        plan.subtitles.append(subtitle);
    }
    // No text subtitle is default unless it is forced.
    for (PlannedStream& subtitle : plan.subtitles)
        subtitle.isDefault = subtitle.forced && subtitle.action == StreamAction::Convert;

    // The picture.
    plan.video = plannedFrom(*video, QStringLiteral("video"));
    const Frame shown = shownSize(*video);
    const Frame fitted = fittedSize(shown, frameFor(shown, frame));
    QString obstacle = videoCopyObstacle(source, *video, frame, presetVideoRate);
    if (obstacle.isEmpty() && burning)
        obstacle = QStringLiteral("a forced subtitle is burned in");
    if (obstacle.isEmpty() && !copyAllowed)
        obstacle = QStringLiteral("copying is off");
    if (obstacle.isEmpty()) {
        plan.video.action = StreamAction::Copy;
        plan.width = shown.width;
        plan.height = shown.height;
        plan.frameRate = video->averageFrameRate;
        plan.keepsTiming = true;
        plan.level = video->level;
        plan.videoBitRate = videoBitRate(source, *video);
    } else {
        plan.video.action = StreamAction::Convert;
        plan.video.reason = obstacle;
        plan.width = fitted.width;
        plan.height = fitted.height;
        const double rate = sourceRate(*video);
        const bool variable = isVariableRate(*video);
        if (rate > 0 && rate <= MaximumFrameRate + 0.01) {
            plan.keepsTiming = true;  // constant or variable, every frame at its own time
            plan.frameRate = variable ? FrameRate{}
                                      : (video->averageFrameRate.known() ? video->averageFrameRate
                                                                         : video->baseFrameRate);
        } else if (rate > 0) {
            plan.frameRate = reducedRate(*video);
        }
        const double levelRate =
            plan.frameRate.known() && !variable ? plan.frameRate.value() : MaximumFrameRate;
        plan.level = levelFor(plan.width, plan.height, levelRate);
        plan.deinterlace = source.videoMayBeInterlaced();
        plan.toneMap = source.videoIsHdr();
    }

    // Every audio stream in the source's order; exactly one default: the source's, else the
    // first.
    int number = 0;
    for (const MediaStream& stream : source.streams) {
        if (stream.kind != QLatin1String("audio"))
            continue;
        ++number;
        PlannedStream audio = plannedFrom(stream, QStringLiteral("audio %1").arg(number));
        QString why = audioCopyObstacle(stream, presetAudioRate);
        if (why.isEmpty() && !copyAllowed)
            why = QStringLiteral("copying is off");
        audio.action = why.isEmpty() ? StreamAction::Copy : StreamAction::Convert;
        audio.reason = why;
        plan.audio.append(audio);
    }
    const auto sourceDefault = std::find_if(plan.audio.begin(), plan.audio.end(),
                                            [](const PlannedStream& s) { return s.isDefault; });
    const qsizetype defaultAt =
        sourceDefault == plan.audio.end() ? 0 : sourceDefault - plan.audio.begin();
    for (qsizetype i = 0; i < plan.audio.size(); ++i)
        plan.audio[i].isDefault = i == defaultAt;

    plan.chapters = int(source.chapters.size());
    plan.tags = keptTags(source.tags);
    return plan;
}

StreamPlan PlanForSource(int presetIndex, const QString& sourcePath, const MediaInfo& source,
                         bool copyAllowed)
{
    // Subtitle files are only taken with a look at the source: without one, nothing says
    // whether they could be added.
    const QList<SubtitleFile> files = source.probed && source.firstVideo()
                                          ? FindSubtitleFiles(sourcePath)
                                          : QList<SubtitleFile>();
    return PlanStreams(presetIndex, source, files, copyAllowed);
}

namespace {

QString trackList(const QList<PlannedStream>& streams, bool subtitles)
{
    QStringList labels;
    for (const PlannedStream& stream : streams) {
        if (stream.action == StreamAction::LeaveOut)
            continue;
        QString label = stream.label;
        if (subtitles && stream.forced)
            label += QStringLiteral(" forced");
        if (stream.action == StreamAction::BurnIn)
            label += QStringLiteral(" (burned in)");
        else if (!subtitles && stream.isDefault && streams.size() > 1)
            label += QStringLiteral(" (default)");
        labels << label;
    }
    return labels.join(QStringLiteral(", "));
}

}  // namespace

QString StreamPlan::summary() const
{
    QStringList parts;
    if (!looked) {
        parts << QStringLiteral(
            "Video converted, sound converted (the source could not be looked at)");
        return parts.join(QStringLiteral(" · "));
    }
    parts << (video.action == StreamAction::Copy
                  ? QStringLiteral("Video copied")
                  : QStringLiteral("Video converted: ") + video.reason);
    if (audio.isEmpty()) {
        parts << QStringLiteral("No audio");
    } else {
        parts << QStringLiteral("Audio: ") + trackList(audio, false);
        QStringList copied;
        QStringList converted;
        for (const PlannedStream& stream : audio) {
            if (stream.action == StreamAction::Copy)
                copied << stream.label;
            else
                converted << (audio.size() > 1 ? stream.label + QStringLiteral(" ") : QString())
                                 + stream.reason;
        }
        if (converted.isEmpty())
            parts << QStringLiteral("audio copied");
        else
            parts << QStringLiteral("audio converted: ") + converted.join(QStringLiteral("; "));
    }
    const QString subtitleList = trackList(subtitles, true);
    if (!subtitleList.isEmpty())
        parts << QStringLiteral("Subtitles: ") + subtitleList;
    if (chapters > 0)
        parts << (chapters == 1 ? QStringLiteral("1 chapter")
                                : QStringLiteral("%1 chapters").arg(chapters));
    QStringList leftOut;
    for (const PlannedStream& subtitle : subtitles) {
        if (subtitle.action == StreamAction::LeaveOut)
            leftOut << (subtitle.input == 0 && subtitle.index >= 0
                            ? subtitle.label + QStringLiteral(" subtitles: ") + subtitle.reason
                            : subtitle.reason);
    }
    if (!leftOut.isEmpty())
        parts << QStringLiteral("left out: ") + leftOut.join(QStringLiteral("; "));
    return parts.join(QStringLiteral(" · "));
}

QString ContentsSummary(const MediaInfo& output)
{
    if (!output.probed)
        return QString();
    QList<PlannedStream> audio;
    QList<PlannedStream> subtitles;
    for (const MediaStream& stream : output.streams) {
        if (stream.kind == QLatin1String("audio"))
            audio << plannedFrom(stream, QStringLiteral("audio %1").arg(audio.size() + 1));
        else if (stream.kind == QLatin1String("subtitle"))
            subtitles << plannedFrom(stream,
                                     QStringLiteral("subtitle %1").arg(subtitles.size() + 1));
    }
    for (PlannedStream& subtitle : subtitles)
        subtitle.action = StreamAction::Convert;
    QStringList parts;
    if (const MediaStream* video = output.firstVideo())
        parts << QStringLiteral("Video %1x%2")
                     .arg(shownSize(*video).width)
                     .arg(shownSize(*video).height);
    parts << (audio.isEmpty() ? QStringLiteral("No audio")
                              : QStringLiteral("Audio: ") + trackList(audio, false));
    if (!subtitles.isEmpty())
        parts << QStringLiteral("Subtitles: ") + trackList(subtitles, true);
    const qsizetype chapters = output.chapters.size();
    if (chapters > 0)
        parts << (chapters == 1 ? QStringLiteral("1 chapter")
                                : QStringLiteral("%1 chapters").arg(chapters));
    return parts.join(QStringLiteral(" · "));
}

namespace {

QString mapOf(int input, int index)
{
    return QStringLiteral("%1:%2").arg(input).arg(index);
}

// The filters that bring the picture to the planned size and look: deinterlacing of frames
// flagged interlaced, the exact output size with square pixels (FFmpeg has turned a rotated
// picture upright before the first filter), tone mapping of HDR to SDR.
QStringList scaleFilters(const StreamPlan& plan)
{
    if (!plan.looked) {
        // Fitted inside the frame without being enlarged; the pixel shape made square first.
        const QString w = QString::number(plan.width);
        const QString h = QString::number(plan.height);
        return {QStringLiteral("scale=trunc(iw*sar/2)*2:ih"), QStringLiteral("setsar=1"),
                QStringLiteral(
                    "scale=w='min(%1,iw)':h='min(%2,ih)':force_original_aspect_ratio=decrease:"
                    "force_divisible_by=2")
                    .arg(w, h),
                QStringLiteral("setsar=1")};
    }
    // A picture that has the output's size already is passed on as it is: scaling it to
    // its own size would only copy every frame.
    const MediaStream* video = plan.source.firstVideo();
    if (video && video->sarNum == video->sarDen
        && shownSize(*video) == Frame{plan.width, plan.height})
        return {QStringLiteral("setsar=1")};
    return {QStringLiteral("scale=%1:%2").arg(plan.width).arg(plan.height),
            QStringLiteral("setsar=1")};
}

// The source's colour description as zimg names it. Only names from these short lists go
// into the filter, whatever the file says; a description zimg cannot convert from (or none)
// is taken as BT.2020, which PQ and HLG video uses.
QString knownOr(const QString& name, std::initializer_list<const char*> known, const char* fallback)
{
    for (const char* candidate : known) {
        if (name == QLatin1String(candidate))
            return name;
    }
    return QLatin1String(fallback);
}

// PQ or HLG to SDR BT.709: to linear light (100 nits as reference white), to BT.709
// primaries, the highlights rolled off with the Hable curve, then the BT.709 transfer and
// matrix in limited range, 8 bits. Done after scaling, so a large source is tone-mapped at
// the output size.
QStringList toneMapFilters(const MediaStream& video)
{
    const QString transfer =
        knownOr(video.colorTransfer, {"smpte2084", "arib-std-b67"}, "smpte2084");
    const QString primaries =
        knownOr(video.colorPrimaries, {"bt2020", "bt709", "smpte432", "smpte431"}, "bt2020");
    const QString matrix = knownOr(video.colorSpace, {"bt2020nc", "bt709"}, "bt2020nc");
    return {QStringLiteral("zscale=tin=%1:pin=%2:min=%3:t=linear:npl=100")
                .arg(transfer, primaries, matrix),
            QStringLiteral("format=gbrpf32le"),
            QStringLiteral("zscale=p=bt709"),
            QStringLiteral("tonemap=tonemap=hable:desat=0"),
            QStringLiteral("zscale=t=bt709:m=bt709:r=tv"),
            QStringLiteral("format=yuv420p")};
}

// Only frames flagged interlaced are touched, one output frame for each input frame.
const QString kDeinterlace = QStringLiteral("bwdif=mode=send_frame:parity=auto:deint=interlaced");

void addVideo(EncoderArguments& arguments, const StreamPlan& plan)
{
    const MediaStream* video = plan.looked ? plan.source.firstVideo() : nullptr;
    if (plan.video.action == StreamAction::Copy) {
        arguments.add(QStringLiteral("-map"), mapOf(0, plan.video.index));
        arguments.add(QStringLiteral("-c:v"), QStringLiteral("copy"));
        // The tablet's player takes H.264 in MP4 under this tag only.
        arguments.add(QStringLiteral("-tag:v"), QStringLiteral("avc1"));
        return;
    }
    // A rate over 30 keeps every second (third, ...) frame, evenly, and ends with the source's
    // last frame: "-r" would repeat frames at the end to fill out its constant rate.
    QStringList after;
    if (plan.looked && !plan.keepsTiming && plan.frameRate.known())
        after << QStringLiteral("fps=%1:eof_action=pass").arg(frameRateText(plan.frameRate));
    after << scaleFilters(plan);
    if (plan.toneMap && video)
        after << toneMapFilters(*video);
    const MediaStream* burn = plan.burnIn();
    if (burn && video) {
        // The subtitle's pictures are drawn onto the source's picture at its own size, so
        // they are scaled and placed with it by the filters after.
        int width = video->width;
        int height = video->height;
        if (video->rotation == 90 || video->rotation == 270)
            std::swap(width, height);
        QString graph = QStringLiteral("[%1]").arg(mapOf(0, video->index));
        if (plan.deinterlace)
            graph += kDeinterlace + QLatin1Char(',');
        graph += QStringLiteral("null[picture];[%1]scale=%2:%3[subtitle];[picture][subtitle]"
                                "overlay=eof_action=pass,")
                     .arg(mapOf(0, burn->index))
                     .arg(width)
                     .arg(height)
                 + after.join(QLatin1Char(',')) + QStringLiteral("[video]");
        arguments.add(QStringLiteral("-filter_complex"), graph);
        arguments.add(QStringLiteral("-map"), QStringLiteral("[video]"));
    } else {
        arguments.add(QStringLiteral("-map"),
                      video ? mapOf(0, video->index) : QStringLiteral("0:V:0"));
    }
    VideoTarget target;
    target.width = plan.width;
    target.height = plan.height;
    target.frameRate = plan.frameRate.known() ? plan.frameRate.value() : MaximumFrameRate;
    target.bitRateCeiling = plan.videoBitRate;
    target.level = plan.level;
    const PresetQuality quality = QualityOfPreset(plan.presetIndex);
    target.highProfile = quality.highProfile;
    target.quality = quality.quality;
    arguments.add(QStringLiteral("-c:v"), QStringLiteral("libx264"));
    arguments.add(QStringLiteral("-profile:v"),
                  target.highProfile ? QStringLiteral("high") : QStringLiteral("main"));
    arguments.add(QStringLiteral("-level"), QString::number(plan.level));
    arguments.add(QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"));
    const QStringList options = VideoEncoderOptions(target);
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        arguments.add(options.at(i), options.at(i + 1));
    if (!plan.looked) {
        arguments.add(QStringLiteral("-fpsmax"), QStringLiteral("30"));
    } else {
        // Every frame at its own time: nothing dropped or repeated beyond what the filters
        // chose, and a variable-rate clip keeps its rhythm.
        arguments.add(QStringLiteral("-fps_mode"), QStringLiteral("vfr"));
    }
    if (!burn) {
        QStringList chain;
        if (plan.deinterlace)
            chain << kDeinterlace;
        arguments.add(QStringLiteral("-vf"), (chain + after).join(QLatin1Char(',')));
    }
    if (plan.toneMap) {
        arguments.add(QStringLiteral("-color_primaries"), QStringLiteral("bt709"));
        arguments.add(QStringLiteral("-color_trc"), QStringLiteral("bt709"));
        arguments.add(QStringLiteral("-colorspace"), QStringLiteral("bt709"));
    }
}

void addStreamTags(EncoderArguments& arguments, const QString& specifier,
                   const PlannedStream& stream)
{
    arguments.add(QStringLiteral("-metadata:s:") + specifier,
                  QStringLiteral("language=")
                      + (stream.language.isEmpty() ? QStringLiteral("und") : stream.language));
    // The title also as the track's handler name: the name players and FFmpeg's own reader
    // show for an MP4 track.
    if (!stream.title.isEmpty()) {
        arguments.add(QStringLiteral("-metadata:s:") + specifier,
                      QStringLiteral("title=") + stream.title);
        arguments.add(QStringLiteral("-metadata:s:") + specifier,
                      QStringLiteral("handler_name=") + stream.title);
    }
}

// An input read as the one file it is: as a file whatever its name, and only by a reader that
// opens no other file, so a playlist or a concat list named like a video fails instead of
// bringing in the files it lists.
EncoderInput singleFileInput(const QString& path)
{
    EncoderInput input;
    input.path = path;
    input.options.append({QLatin1Char('-') + QLatin1String(MediaOpen::ProtocolWhitelistOption),
                          QLatin1String(MediaOpen::Protocols)});
    input.options.append({QLatin1Char('-') + QLatin1String(MediaOpen::FormatWhitelistOption),
                          QLatin1String(MediaOpen::SingleFileFormats)});
    return input;
}

}  // namespace

EncoderArguments PlanArguments(const StreamPlan& plan, const QString& sourcePath,
                               const QString& destPath)
{
    const Preset& preset = PresetAt(plan.presetIndex);
    EncoderArguments arguments;
    arguments.global = {EncoderOption::flag(QStringLiteral("-y")),
                        {QStringLiteral("-strict"), QStringLiteral("experimental")},
                        {QLatin1Char('-') + QLatin1String(MediaOpen::LargestBlockOption),
                         QString::number(qulonglong(MediaOpen::LargestBlock))}};
    arguments.inputs.append(singleFileInput(sourcePath));
    for (const SubtitleFile& file : plan.files) {
        EncoderInput input = singleFileInput(file.path);
        if (!file.characterSet.isEmpty())
            input.options.append({QStringLiteral("-sub_charenc"), file.characterSet});
        arguments.inputs.append(input);
    }
    arguments.outputPath = destPath;
    arguments.twoBlanksBeforeOutput = &preset == &PresetAt(0);

    addVideo(arguments, plan);

    // Audio: every stream of the source in order, each copied or encoded on its own.
    if (!plan.looked) {
        arguments.add(QStringLiteral("-map"), QStringLiteral("0:a?"));
        arguments.add(QStringLiteral("-c:a"), QStringLiteral("aac"));
        arguments.add(QStringLiteral("-b:a"), preset.audioBitRate);
        arguments.add(QStringLiteral("-ar"), QStringLiteral("48000"));
        arguments.add(QStringLiteral("-ac"), QStringLiteral("2"));
        arguments.add(QStringLiteral("-af"), QStringLiteral("aresample=async=1:first_pts=0"));
    }
    int number = 0;
    for (const PlannedStream& audio : plan.audio) {
        const QString n = QString::number(number++);
        arguments.add(QStringLiteral("-map"), mapOf(0, audio.index));
        if (audio.action == StreamAction::Copy) {
            arguments.add(QStringLiteral("-c:a:") + n, QStringLiteral("copy"));
        } else {
            arguments.add(QStringLiteral("-c:a:") + n, QStringLiteral("aac"));
            arguments.add(QStringLiteral("-b:a:") + n, preset.audioBitRate);
            arguments.add(QStringLiteral("-ar:a:") + n, QStringLiteral("48000"));
            arguments.add(QStringLiteral("-ac:a:") + n, QStringLiteral("2"));
            // Sound stretched or padded to stay with the picture from its first sample.
            arguments.add(QStringLiteral("-filter:a:") + n,
                          QStringLiteral("aresample=async=1:first_pts=0"));
        }
        addStreamTags(arguments, QStringLiteral("a:") + n, audio);
        arguments.add(QStringLiteral("-disposition:a:") + n,
                      audio.isDefault ? QStringLiteral("default") : QStringLiteral("0"));
    }

    // Text subtitles as MP4 text.
    number = 0;
    for (const PlannedStream& subtitle : plan.subtitles) {
        if (subtitle.action != StreamAction::Convert)
            continue;
        const QString n = QString::number(number++);
        arguments.add(QStringLiteral("-map"), mapOf(subtitle.input, subtitle.index));
        arguments.add(QStringLiteral("-c:s:") + n, QStringLiteral("mov_text"));
        addStreamTags(arguments, QStringLiteral("s:") + n, subtitle);
        QString disposition = QStringLiteral("0");
        if (subtitle.forced)
            disposition =
                subtitle.isDefault ? QStringLiteral("default+forced") : QStringLiteral("forced");
        arguments.add(QStringLiteral("-disposition:s:") + n, disposition);
    }

    // Chapters and the tags people see, by decision rather than by the encoder's defaults.
    if (plan.looked) {
        arguments.add(QStringLiteral("-map_chapters"),
                      plan.chapters > 0 ? QStringLiteral("0") : QStringLiteral("-1"));
        // Only the file's own tags are left to the plan: "-map_metadata -1" would drop the
        // chapters' titles as well.
        arguments.add(QStringLiteral("-map_metadata:g"), QStringLiteral("-1"));
        for (auto it = plan.tags.begin(); it != plan.tags.end(); ++it)
            arguments.add(QStringLiteral("-metadata"), it.key() + QLatin1Char('=') + it.value());
    }
    arguments.add(QStringLiteral("-f"), QStringLiteral("mp4"));
    arguments.add(QStringLiteral("-threads"), QStringLiteral("0"));
    return arguments;
}

bool PlanCopiesOnly(const StreamPlan& plan)
{
    if (!plan.looked || plan.video.action != StreamAction::Copy || !plan.files.isEmpty())
        return false;
    for (const PlannedStream& audio : plan.audio) {
        if (audio.action != StreamAction::Copy)
            return false;
    }
    for (const PlannedStream& subtitle : plan.subtitles) {
        if (subtitle.action != StreamAction::LeaveOut)
            return false;
    }
    return true;
}

QStringList RemuxArguments(const StreamPlan& plan, const QString& sourcePath,
                           const QString& destPath)
{
    QStringList arguments = {QStringLiteral("--input"),  sourcePath,
                             QStringLiteral("--output"), destPath,
                             QStringLiteral("--video"),  QString::number(plan.video.index)};
    for (const PlannedStream& audio : plan.audio) {
        arguments << QStringLiteral("--audio") << QString::number(audio.index)
                  << QStringLiteral("--language")
                  << (audio.language.isEmpty() ? QStringLiteral("und") : audio.language);
        if (!audio.title.isEmpty())
            arguments << QStringLiteral("--title") << audio.title;
        if (audio.isDefault)
            arguments << QStringLiteral("--default");
    }
    if (plan.chapters > 0)
        arguments << QStringLiteral("--chapters");
    for (auto it = plan.tags.begin(); it != plan.tags.end(); ++it)
        arguments << QStringLiteral("--tag") << it.key() + QLatin1Char('=') + it.value();
    return arguments;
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
