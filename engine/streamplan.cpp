// The plan of one file, decided from the look at the source and the preset in small steps:
// subtitles (a forced bitmap one may be burned in), the picture, each audio stream, chapters
// and tags.
#include "streamplan.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <QCoreApplication>

#include "hevcoptions.h"
#include "presets.h"
#include "videoquality.h"

namespace {

// Streams that play already may be up to this much above the preset's bit rate: re-encoding
// a file a little over it would cost minutes and lose quality for a few per cent of size.
constexpr double CopyBitRateMargin = 1.25;
// Average and base frame rates further apart than this mark a variable-rate clip.
constexpr double VariableRateTolerance = 0.002;

using Frame = PictureSize;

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

QString levelText(int level)
{
    return QString::number(level / 10.0, 'f', 1);
}

// Under the HEVC presets: HEVC Main or Main 10 up to the tablet's level, and H.264 up to High
// 5.1, which every tablet since 2016 plays.
QString hevcPresetCodingObstacle(const MediaStream& video, const Preset& preset)
{
    const bool hevc = video.codec == QLatin1String("hevc");
    if (!hevc && video.codec != QLatin1String("h264"))
        //: %1 is the name of a coding, or "unknown" when the file names none.
        return QCoreApplication::translate("Plan", "coded as %1, not H.264 or HEVC")
            .arg(video.codec.isEmpty() ? QCoreApplication::translate("Plan", "unknown")
                                       : video.codec);
    if (video.parameterSetsChange)
        return QCoreApplication::translate("Plan",
                                           "picture size or coding changes within the file");
    const QStringList profiles =
        hevc ? QStringList{QStringLiteral("Main"), QStringLiteral("Main 10")}
             : QStringList{QStringLiteral("Constrained Baseline"), QStringLiteral("Baseline"),
                           QStringLiteral("Main"), QStringLiteral("High")};
    if (!profiles.contains(video.profile))
        //: %1 is the video coding (HEVC or H.264), %2 the name of its profile, e.g. "High 10".
        return video.profile.isEmpty()
                   ? QCoreApplication::translate(
                         "Plan", "%1 of unknown profile, which this preset's tablet does not play")
                         .arg(hevc ? QStringLiteral("HEVC") : QStringLiteral("H.264"))
                   : QCoreApplication::translate(
                         "Plan", "%1 %2 profile, which this preset's tablet does not play")
                         .arg(hevc ? QStringLiteral("HEVC") : QStringLiteral("H.264"),
                              video.profile);
    // HEVC states its level times thirty (150 is 5.0), H.264 times ten.
    const int level = hevc ? video.level / 3 : video.level;
    const int highest = hevc ? preset.maxLevel : 51;
    if (video.level <= 0)
        return QCoreApplication::translate("Plan", "level not stated");
    if (level > highest)
        return QCoreApplication::translate("Plan",
                                           "level %1 above the %2 this preset's tablet plays")
            .arg(levelText(level), levelText(highest));
    return QString();
}

// Why the video's coding does not play on the preset's tablet; empty when it does. High
// profile is copied only where the preset's tablets play it, which is where its own encoder
// writes High: a 1080p frame alone does not say so (the iPad 2 feeding a TV plays Main).
QString codingObstacle(const MediaStream& video, Frame frame, const Preset& preset,
                       bool highProfile)
{
    if (preset.hevc())
        return hevcPresetCodingObstacle(video, preset);
    if (video.codec != QLatin1String("h264"))
        return QCoreApplication::translate("Plan", "coded as %1, not H.264")
            .arg(video.codec.isEmpty() ? QCoreApplication::translate("Plan", "unknown")
                                       : video.codec);
    if (video.parameterSetsChange)
        return QCoreApplication::translate("Plan",
                                           "picture size or coding changes within the file");
    QStringList profiles = {QStringLiteral("Constrained Baseline"), QStringLiteral("Baseline"),
                            QStringLiteral("Main")};
    if (highProfile)
        profiles << QStringLiteral("High");
    if (!profiles.contains(video.profile))
        return video.profile.isEmpty()
                   ? QCoreApplication::translate(
                       "Plan", "H.264 of unknown profile, which this preset's tablet does not play")
                   : QCoreApplication::translate(
                         "Plan", "H.264 %1 profile, which this preset's tablet does not play")
                         .arg(video.profile);
    const int level = presetLevel(frame);
    if (video.level <= 0 || video.level > level)
        return video.level <= 0
                   ? QCoreApplication::translate("Plan", "H.264 level not stated")
                   : QCoreApplication::translate("Plan", "level %1 above the preset's %2")
                         .arg(video.level / 10.0, 0, 'f', 1)
                         .arg(level / 10.0, 0, 'f', 1);
    return QString();
}

// HEVC Main 10 in 10-bit 4:2:0, which the HEVC presets' tablets play (HDR or not).
bool isHevcMain10(const MediaStream& video)
{
    return video.codec == QLatin1String("hevc") && video.profile == QLatin1String("Main 10")
           && video.pixelFormat == QLatin1String("yuv420p10le")
           && (video.bitDepth == 0 || video.bitDepth == 10);
}

// Why the picture itself must be made again: its format, fields, colours, pixel shape or size.
QString pictureObstacle(const MediaStream& video, Frame frame, const Preset& preset)
{
    const bool tenBits = preset.hevc() && isHevcMain10(video);
    if (!tenBits
        && (video.pixelFormat != QLatin1String("yuv420p")
            || (video.bitDepth != 0 && video.bitDepth != 8)))
        return QCoreApplication::translate("Plan", "picture format %1, not 8-bit 4:2:0")
            .arg(video.pixelFormat);
    if (video.fieldOrder != QLatin1String("progressive"))
        return video.fieldOrder.isEmpty()
                   ? QCoreApplication::translate("Plan", "not known to be progressive")
                   : QCoreApplication::translate("Plan", "interlaced");
    // HDR plays as it is only as HEVC Main 10 on the HEVC presets' tablets; the H.264 presets'
    // tablets show it washed out, so it is tone-mapped there.
    if (!hdrTransfer(video).isEmpty() && !tenBits)
        return QCoreApplication::translate("Plan", "HDR picture");
    if (video.sarNum != video.sarDen)
        return QCoreApplication::translate("Plan", "pixels not square");
    const Frame shown = ShownSize(video);
    const Frame upright = frameFor(shown, frame);
    if (shown.width > upright.width || shown.height > upright.height)
        return QCoreApplication::translate("Plan", "picture %1x%2 larger than the preset's %3x%4")
            .arg(shown.width)
            .arg(shown.height)
            .arg(upright.width)
            .arg(upright.height);
    return QString();
}

// Why the video's timing or bit rate is beyond the preset's. Under the HEVC presets a stream
// is copied up to the bit rate the tablet's level plays: it is what the camera or the
// studio made, and making it again at the preset's rate would only lose picture.
QString rateObstacle(const MediaInfo& source, const MediaStream& video, const Preset& preset)
{
    const double rate = sourceRate(video);
    if (!(rate > 0))
        return QCoreApplication::translate("Plan", "frame rate not stated");
    const double highest = preset.maxFrameRate;
    if (rate > highest + 0.01 || video.baseFrameRate.value() > 2 * highest + 0.01)
        return QCoreApplication::translate("Plan", "%1 frames a second, more than %2")
            .arg(rateText(std::max(rate, video.baseFrameRate.value())), rateText(highest));
    const qint64 bitRate = videoBitRate(source, video);
    if (bitRate < 0)
        return QCoreApplication::translate("Plan", "bit rate not stated");
    if (preset.hevc()) {
        const qint64 playable = HevcLevelMaxBitRate(preset.maxLevel);
        if (bitRate > playable)
            return QCoreApplication::translate(
                       "Plan", "bit rate %1 Mbit/s above the %2 this preset's tablet plays")
                .arg(megabits(bitRate), megabits(playable));
        return QString();
    }
    const double presetBitRate = double(preset.videoBitRate);
    if (double(bitRate) > CopyBitRateMargin * presetBitRate)
        return QCoreApplication::translate("Plan", "bit rate %1 Mbit/s above the preset's %2")
            .arg(megabits(bitRate), megabits(qint64(presetBitRate)));
    return QString();
}

// Why the video cannot be copied; empty when it can. Checked in the order people would look.
QString videoCopyObstacle(const MediaInfo& source, const MediaStream& video, const Preset& preset,
                          bool highProfile)
{
    const Frame frame{preset.width, preset.height};
    QString obstacle = codingObstacle(video, frame, preset, highProfile);
    if (obstacle.isEmpty())
        obstacle = pictureObstacle(video, frame, preset);
    if (obstacle.isEmpty())
        obstacle = rateObstacle(source, video, preset);
    return obstacle;
}

QString audioCopyObstacle(const MediaStream& audio, double presetBitRate)
{
    if (audio.codec != QLatin1String("aac"))
        return QCoreApplication::translate("Plan", "coded as %1, not AAC")
            .arg(audio.codec.isEmpty() ? QCoreApplication::translate("Plan", "unknown")
                                       : audio.codec);
    if (audio.profile != QLatin1String("LC"))
        return audio.profile.isEmpty()
                   ? QCoreApplication::translate("Plan", "AAC of unknown profile, not AAC-LC")
                   : QCoreApplication::translate("Plan", "AAC %1, not AAC-LC").arg(audio.profile);
    if (audio.channels > 2 || audio.channels <= 0)
        return audio.channels <= 0
                   ? QCoreApplication::translate("Plan", "channels not stated")
                   : QCoreApplication::translate("Plan", "%1 channels, more than two")
                         .arg(audio.channels);
    if (audio.sampleRate != 44100 && audio.sampleRate != 48000)
        return QCoreApplication::translate("Plan", "%1 kHz, not 44.1 or 48")
            .arg(audio.sampleRate / 1000.0);
    if (audio.bitRate <= 0)
        return QCoreApplication::translate("Plan", "bit rate not stated");
    if (double(audio.bitRate) > CopyBitRateMargin * presetBitRate)
        return QCoreApplication::translate("Plan", "bit rate %1 kbit/s above the preset's %2")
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

// A rate over the highest divided by the smallest whole number that brings it to the highest
// or below: every second, third, ... frame is kept, evenly (at 30: 50 and 60 are halved,
// 59.94 becomes 29.97; at 60: 120 is halved).
FrameRate reducedRate(const MediaStream& video, double highest)
{
    FrameRate rate = video.averageFrameRate.known() && !isVariableRate(video)
                         ? video.averageFrameRate
                         : video.baseFrameRate;
    if (!rate.known())
        rate = video.averageFrameRate;
    const int divisor = int(std::ceil(rate.value() / highest - 1e-3));
    rate.den *= std::max(1, divisor);
    return rate;
}

// Subtitles first: a forced bitmap subtitle is drawn into the picture, which must then be
// encoded. The first forced bitmap subtitle of a sensible size is burned in; text subtitles
// become MP4 text; every other one is left out, with the reason.
void planSourceSubtitle(StreamPlan& plan, const MediaStream& stream, const MediaStream& video,
                        bool& burning)
{
    PlannedStream subtitle = PlannedFrom(
        stream, QCoreApplication::translate("Plan", "subtitle %1").arg(plan.subtitles.size() + 1));
    if (stream.isTextSubtitle()) {
        subtitle.action = StreamAction::Convert;
    } else if (!stream.isBitmapSubtitle()) {
        subtitle.action = StreamAction::LeaveOut;
        subtitle.reason = QCoreApplication::translate("Plan", "%1 subtitles can't be made MP4 text")
                              .arg(stream.codec);
    } else if (stream.isForced && !burning && oversizedCanvas(stream, video)) {
        subtitle.action = StreamAction::LeaveOut;
        subtitle.reason =
            QCoreApplication::translate("Plan", "its pictures are %1x%2, far larger than the video")
                .arg(stream.width)
                .arg(stream.height);
    } else if (stream.isForced && !burning) {
        subtitle.action = StreamAction::BurnIn;
        burning = true;
    } else {
        subtitle.action = StreamAction::LeaveOut;
        subtitle.reason =
            stream.isForced
                ? QCoreApplication::translate("Plan",
                                              "only one forced bitmap subtitle can be burned in")
                : QCoreApplication::translate("Plan", "bitmap subtitles don't play on the tablet");
    }
    plan.subtitles.append(subtitle);
}

// A subtitle file beside the source: taken as the next input, or left out with its problem.
void planSubtitleFile(StreamPlan& plan, const SubtitleFile& file)
{
    PlannedStream subtitle;
    subtitle.kind = QStringLiteral("subtitle");
    subtitle.language = file.language;
    subtitle.forced = file.forced;
    subtitle.label = labelOf(file.language, QString(), file.fileName());
    if (!file.problem.isEmpty()) {
        subtitle.action = StreamAction::LeaveOut;
        //: A subtitle file left out: %1 is its name, %2 why it is left out.
        subtitle.reason =
            QCoreApplication::translate("Plan", "%1: %2").arg(file.fileName(), file.problem);
        plan.filesLeftOut.append(file);
    } else {
        plan.files.append(file);
        subtitle.input = int(plan.files.size());
        subtitle.index = 0;
        subtitle.action = StreamAction::Convert;
    }
    plan.subtitles.append(subtitle);
}

// Every subtitle of the source, then the files beside it; tells whether one is burned in.
bool planSubtitles(StreamPlan& plan, const MediaStream& video, const QList<SubtitleFile>& files)
{
    bool burning = false;
    for (const MediaStream& stream : plan.source.streams) {
        if (stream.kind == QLatin1String("subtitle"))
            planSourceSubtitle(plan, stream, video, burning);
    }
    for (const SubtitleFile& file : files)
        planSubtitleFile(plan, file);
    // No text subtitle is default unless it is forced.
    for (PlannedStream& subtitle : plan.subtitles)
        subtitle.isDefault = subtitle.forced && subtitle.action == StreamAction::Convert;
    return burning;
}

// The picture copied: the output keeps the source's size, timing, level and bit rate.
void copyVideo(StreamPlan& plan, const MediaStream& video)
{
    const Frame shown = ShownSize(video);
    plan.video.action = StreamAction::Copy;
    plan.width = shown.width;
    plan.height = shown.height;
    plan.frameRate = video.averageFrameRate;
    plan.keepsTiming = true;
    plan.level = video.codec == QLatin1String("hevc") ? video.level / 3 : video.level;
    plan.videoBitRate = videoBitRate(plan.source, video);
    if (video.doviProfile >= 0)
        plan.video.note = QCoreApplication::translate("Plan", "Dolby Vision kept");
}

// A picture larger than the level holds at the rate (2160p above 30 frames a second in 5.0)
// is made smaller, with its shape, until it fits: the frames are kept rather than halved.
Frame fittedToLevel(Frame fitted, double rate, int level)
{
    const double samples = double(fitted.width) * fitted.height;
    const double allowed = std::min(double(HevcLevelPictureSamples(level)),
                                    double(HevcLevelSampleRate(level)) / std::max(rate, 1.0));
    if (samples <= allowed)
        return fitted;
    const double scale = std::sqrt(allowed / samples);
    const auto even = [](double size) { return std::max(2, int(std::floor(size / 2)) * 2); };
    return {even(fitted.width * scale), even(fitted.height * scale)};
}

// What of a Dolby Vision source's picture the encoded file keeps: FFmpeg cannot write the
// Dolby Vision layer, so it plays as its base picture.
QString doviNote(const MediaStream& video, bool keepsHdr)
{
    if (video.doviProfile < 0)
        return QString();
    if (!keepsHdr)
        return QCoreApplication::translate("Plan", "Dolby Vision left out");
    return video.colorTransfer == QLatin1String("arib-std-b67")
               ? QCoreApplication::translate("Plan", "Dolby Vision left out, its HLG picture kept")
               : QCoreApplication::translate("Plan", "Dolby Vision left out, its HDR picture kept");
}

// The picture encoded: fitted into the preset's frame, at the source's rate up to the
// preset's highest (else evenly reduced), at the lowest level that holds it, under the
// preset's ceiling (H.264 at a constant quality below it; HEVC aims at the ceiling scaled with
// the picture's area). The HEVC presets keep HDR as HDR; the H.264 ones tone-map it.
void convertVideo(StreamPlan& plan, const MediaStream& video, const Preset& preset,
                  const QString& reason)
{
    const Frame frame{preset.width, preset.height};
    const Frame shown = ShownSize(video);
    Frame fitted = fittedSize(shown, frameFor(shown, frame));
    plan.video.action = StreamAction::Convert;
    plan.video.reason = reason;
    const double rate = sourceRate(video);
    const bool variable = isVariableRate(video);
    const double highest = preset.maxFrameRate;
    if (rate > 0 && rate <= highest + 0.01) {
        plan.keepsTiming = true;  // constant or variable, every frame at its own time
        plan.frameRate = variable ? FrameRate{}
                                  : (video.averageFrameRate.known() ? video.averageFrameRate
                                                                    : video.baseFrameRate);
    } else if (rate > 0) {
        plan.frameRate = reducedRate(video, highest);
    }
    double levelRate = plan.frameRate.known() && !variable ? plan.frameRate.value() : highest;
    // A variable-rate phone clip averaging 30 or less is held to the level at 30: taking it
    // at 60 would make a 4K picture smaller for frames it does not have.
    if (preset.hevc() && variable && rate > 0 && rate <= MaximumFrameRate + 0.01)
        levelRate = MaximumFrameRate;
    if (preset.hevc()) {
        fitted = fittedToLevel(fitted, levelRate, preset.maxLevel);
        plan.level = HevcLevelFor(fitted.width, fitted.height, levelRate);
    } else {
        plan.level = levelFor(fitted.width, fitted.height, levelRate);
    }
    plan.width = fitted.width;
    plan.height = fitted.height;
    // The HEVC encoder aims at its rate, so a smaller picture gets a smaller share of it; the
    // H.264 encoder spends what the picture needs below the whole ceiling.
    if (preset.hevc()) {
        const double area = double(plan.width) * plan.height / (double(frame.width) * frame.height);
        plan.videoBitRate = qint64(std::llround(double(preset.videoBitRate) * std::min(1.0, area)));
    }
    plan.deinterlace = plan.source.videoMayBeInterlaced();
    plan.keepsHdr = preset.hevc() && plan.source.videoIsHdr();
    plan.toneMap = !preset.hevc() && plan.source.videoIsHdr();
    plan.video.note = doviNote(video, plan.keepsHdr);
}

void planVideo(StreamPlan& plan, const MediaStream& video, const Preset& preset, bool burning,
               bool copyAllowed)
{
    plan.video = PlannedFrom(video, QStringLiteral("video"));
    QString obstacle = videoCopyObstacle(plan.source, video, preset, plan.highProfile);
    if (obstacle.isEmpty() && burning)
        obstacle = QCoreApplication::translate("Plan", "a forced subtitle is burned in");
    if (obstacle.isEmpty() && !copyAllowed)
        obstacle = QCoreApplication::translate("Plan", "copying is off");
    if (obstacle.isEmpty())
        copyVideo(plan, video);
    else
        convertVideo(plan, video, preset, obstacle);
}

// Every audio stream in the source's order, each copied when it plays already, a surround
// stream's surround track right after its stereo one; exactly one default: the source's,
// else the first, and never a surround track.
void planAudio(StreamPlan& plan, bool copyAllowed, const AudioChoices& choices)
{
    for (const MediaStream& stream : plan.source.streams) {
        if (stream.kind != QLatin1String("audio"))
            continue;
        PlannedStream audio = PlannedFrom(
            stream, QCoreApplication::translate("Plan", "audio %1").arg(plan.audio.size() + 1));
        QString why = audioCopyObstacle(stream, double(plan.audioBitRate));
        if (why.isEmpty() && !copyAllowed)
            why = QCoreApplication::translate("Plan", "copying is off");
        // Copied sound keeps its own loudness: evening it out means encoding it.
        if (why.isEmpty() && choices.evenLoudness)
            why = QCoreApplication::translate("Plan", "its loudness is evened out");
        audio.action = why.isEmpty() ? StreamAction::Copy : StreamAction::Convert;
        audio.reason = why;
        audio.bitRate = why.isEmpty() ? stream.bitRate : plan.audioBitRate;
        audio.evenLoudness = choices.evenLoudness;
        plan.audio.append(audio);
        const SurroundTrack surround = DecideSurround(stream, choices);
        if (surround.kept) {
            PlannedStream track = audio;
            track.surround = true;
            track.isDefault = false;
            track.channels = surround.channels;
            track.foldedLayout = surround.foldedLayout;
            track.label += QLatin1Char(' ') + ChannelsName(stream, surround);
            track.reason = surround.copied && !copyAllowed
                               ? QCoreApplication::translate("Plan", "copying is off")
                               : surround.reason;
            track.action = track.reason.isEmpty() ? StreamAction::Copy : StreamAction::Convert;
            track.bitRate = track.action == StreamAction::Copy ? stream.bitRate : SurroundBitRate;
            plan.audio.append(track);
        }
    }
    const auto sourceDefault = std::find_if(plan.audio.begin(), plan.audio.end(),
                                            [](const PlannedStream& s) { return s.isDefault; });
    const qsizetype defaultAt =
        sourceDefault == plan.audio.end() ? 0 : sourceDefault - plan.audio.begin();
    for (qsizetype i = 0; i < plan.audio.size(); ++i)
        plan.audio[i].isDefault = i == defaultAt;
}

}  // namespace

PlannedStream PlannedFrom(const MediaStream& stream, const QString& fallback)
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

PictureSize ShownSize(const MediaStream& video)
{
    PictureSize shown{video.width, video.height};
    if (video.sarNum != video.sarDen)
        shown.width = int(std::lround(double(video.width) * video.sarNum / video.sarDen));
    if (video.rotation == 90 || video.rotation == 270)
        std::swap(shown.width, shown.height);
    return shown;
}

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
                       bool copyAllowed, const AudioChoices& audioChoices)
{
    const Preset& preset = PresetAt(presetIndex);
    StreamPlan plan;
    plan.audioChoices = audioChoices;
    plan.source = source;
    plan.audioBitRate = preset.audioBitRate;
    const MediaStream* video = source.probed ? source.firstVideo() : nullptr;
    plan.looked = video != nullptr;
    plan.video.kind = QStringLiteral("video");
    plan.hevc = preset.hevc();
    plan.maxFrameRate = preset.maxFrameRate;
    plan.level = preset.hevc() ? HevcLevelFor(preset.width, preset.height, preset.maxFrameRate)
                               : presetLevel(Frame{preset.width, preset.height});
    if (plan.level == 0 || plan.level > preset.maxLevel)
        plan.level = preset.hevc() ? preset.maxLevel : plan.level;
    plan.videoBitRate = preset.videoBitRate;
    // The profile the preset's tablets play and the constant quality its pictures get.
    const PresetQuality quality = QualityOfPreset(presetIndex);
    plan.highProfile = quality.highProfile;
    plan.videoQuality = quality.quality;
    plan.width = preset.width;
    plan.height = preset.height;
    if (!plan.looked) {
        // Nothing known to build on: arguments that fit any source, the encoder's own log
        // tells what is wrong with it.
        plan.deinterlace = true;
        plan.video.reason =
            QCoreApplication::translate("Plan", "the source could not be looked at");
        return plan;
    }
    const bool burning = planSubtitles(plan, *video, files);
    planVideo(plan, *video, preset, burning, copyAllowed);
    planAudio(plan, copyAllowed, audioChoices);
    plan.chapters = int(source.chapters.size());
    plan.tags = keptTags(source.tags);
    return plan;
}

StreamPlan PlanForSource(int presetIndex, const QString& sourcePath, const MediaInfo& source,
                         bool copyAllowed, const AudioChoices& audioChoices)
{
    // Subtitle files are only taken with a look at the source: without one, nothing says
    // whether they could be added.
    const QList<SubtitleFile> files = source.probed && source.firstVideo()
                                          ? FindSubtitleFiles(sourcePath)
                                          : QList<SubtitleFile>();
    return PlanStreams(presetIndex, source, files, copyAllowed, audioChoices);
}
