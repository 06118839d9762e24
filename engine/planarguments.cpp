// The plan made into FFmpeg's arguments and into our remuxer's.
#include "planarguments.h"

#include <initializer_list>

#include "hevcoptions.h"
#include "mediaopen.h"
#include "videoquality.h"

namespace {

// What both writers are told alike, so that a file the remuxer makes holds what FFmpeg would
// have written.

// A track's language tag: the plan's code, "und" when it is unknown.
QString languageTag(const PlannedStream& stream)
{
    return stream.language.isEmpty() ? QStringLiteral("und") : stream.language;
}

// The file's tags as "name=value", in the plan's order.
QStringList fileTags(const StreamPlan& plan)
{
    QStringList tags;
    for (auto it = plan.tags.begin(); it != plan.tags.end(); ++it)
        tags << it.key() + QLatin1Char('=') + it.value();
    return tags;
}

QString frameRateText(FrameRate rate)
{
    return rate.den == 1 ? QString::number(rate.num)
                         : QStringLiteral("%1/%2").arg(rate.num).arg(rate.den);
}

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
        && ShownSize(*video) == PictureSize{plan.width, plan.height})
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

// One of x265's parameters as HevcEncoderOptions set it ("colorprim" in
// "...:colorprim=bt2020:...").
QString hevcParameter(const QStringList& options, const QString& name)
{
    const qsizetype at = options.indexOf(QStringLiteral("-x265-params"));
    if (at < 0 || at + 1 >= options.size())
        return QString();
    for (const QString& parameter : options.at(at + 1).split(QLatin1Char(':'))) {
        if (parameter.startsWith(name + QLatin1Char('=')))
            return parameter.mid(name.size() + 1);
    }
    return QString();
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

// A forced bitmap subtitle drawn onto the source's picture at the picture's stored size
// (turned upright), so it is scaled and placed with it by the filters `after`.
QString burnInGraph(const StreamPlan& plan, const MediaStream& video, const MediaStream& burn,
                    const QStringList& after)
{
    int width = video.width;
    int height = video.height;
    if (video.rotation == 90 || video.rotation == 270)
        std::swap(width, height);
    QString graph = QStringLiteral("[%1]").arg(mapOf(0, video.index));
    if (plan.deinterlace)
        graph += kDeinterlace + QLatin1Char(',');
    return graph
           + QStringLiteral("null[picture];[%1]scale=%2:%3[subtitle];[picture][subtitle]"
                            "overlay=eof_action=pass,")
                 .arg(mapOf(0, burn.index))
                 .arg(width)
                 .arg(height)
           + after.join(QLatin1Char(',')) + QStringLiteral("[video]");
}

// The highest rate the plan's frame holds at its level: the preset's, or 30 where a 2160p
// frame at 60 would be beyond it. Only for a source that could not be looked at.
double unlookedFrameRate(const StreamPlan& plan)
{
    if (!plan.hevc)
        return MaximumFrameRate;
    const int level = HevcLevelFor(plan.width, plan.height, plan.maxFrameRate);
    return level > 0 && level <= plan.level ? plan.maxFrameRate : MaximumFrameRate;
}

void addHevcEncoder(EncoderArguments& arguments, const StreamPlan& plan, int pass)
{
    HevcTarget target;
    target.pass = pass;
    target.statsPath = plan.videoPassStats;
    target.width = plan.width;
    target.height = plan.height;
    target.frameRate = plan.frameRate.known() ? plan.frameRate.value() : plan.maxFrameRate;
    target.bitRateCeiling = plan.videoBitRate;
    target.level = plan.level;
    const MediaStream* video = plan.looked ? plan.source.firstVideo() : nullptr;
    if (plan.keepsHdr && video) {
        target.hdr = true;
        target.transfer = video->colorTransfer;
        target.primaries = video->colorPrimaries;
        target.matrix = video->colorSpace;
        target.mastering = video->mastering;
        target.maxContentLight = video->maxContentLight;
        target.maxFrameAverageLight = video->maxFrameAverageLight;
    }
    const QStringList options = HevcEncoderOptions(target);
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        arguments.add(options.at(i), options.at(i + 1));
    if (target.hdr) {
        // The container's colour description as well, which players read before the stream.
        arguments.add(QStringLiteral("-color_primaries"),
                      hevcParameter(options, QStringLiteral("colorprim")));
        arguments.add(QStringLiteral("-color_trc"),
                      hevcParameter(options, QStringLiteral("transfer")));
        arguments.add(QStringLiteral("-colorspace"),
                      hevcParameter(options, QStringLiteral("colormatrix")));
    }
    if (!plan.looked)
        arguments.add(QStringLiteral("-fpsmax"), QString::number(unlookedFrameRate(plan)));
    else
        arguments.add(QStringLiteral("-fps_mode"), QStringLiteral("vfr"));
}

void addVideoEncoder(EncoderArguments& arguments, const StreamPlan& plan, int pass)
{
    if (plan.hevc)
        return addHevcEncoder(arguments, plan, pass);
    VideoTarget target;
    target.width = plan.width;
    target.height = plan.height;
    target.frameRate = plan.frameRate.known() ? plan.frameRate.value() : MaximumFrameRate;
    target.bitRateCeiling = plan.videoBitRate;
    target.level = plan.level;
    target.highProfile = plan.highProfile;
    target.quality = plan.videoQuality;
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
}

// `pass` is 1 for the first of two passes over an HEVC picture, 2 for the encode after it, 0
// for one pass.
void addVideo(EncoderArguments& arguments, const StreamPlan& plan, int pass)
{
    const MediaStream* video = plan.looked ? plan.source.firstVideo() : nullptr;
    if (plan.video.action == StreamAction::Copy) {
        arguments.add(QStringLiteral("-map"), mapOf(0, plan.video.index));
        arguments.add(QStringLiteral("-c:v"), QStringLiteral("copy"));
        // The tablet's player takes H.264 in MP4 under this tag only, and HEVC only as
        // "hvc1" (the writer's own choice, "hev1", is refused).
        const bool hevc = video && video->codec == QLatin1String("hevc");
        arguments.add(QStringLiteral("-tag:v"),
                      hevc ? QStringLiteral("hvc1") : QStringLiteral("avc1"));
        // The MP4 writer keeps a Dolby Vision record only when boxes outside the standard
        // are welcome.
        if (video && video->doviProfile >= 0)
            arguments.add(QStringLiteral("-strict"), QStringLiteral("unofficial"));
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
    const MediaStream* burn = video ? plan.burnIn() : nullptr;
    if (burn) {
        arguments.add(QStringLiteral("-filter_complex"), burnInGraph(plan, *video, *burn, after));
        arguments.add(QStringLiteral("-map"), QStringLiteral("[video]"));
    } else {
        arguments.add(QStringLiteral("-map"),
                      video ? mapOf(0, video->index) : QStringLiteral("0:V:0"));
    }
    addVideoEncoder(arguments, plan, pass);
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
                  QStringLiteral("language=") + languageTag(stream));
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

void addInputs(EncoderArguments& arguments, const StreamPlan& plan, const QString& sourcePath)
{
    arguments.inputs.append(singleFileInput(sourcePath));
    for (const SubtitleFile& file : plan.files) {
        EncoderInput input = singleFileInput(file.path);
        if (!file.characterSet.isEmpty())
            input.options.append({QStringLiteral("-sub_charenc"), file.characterSet});
        arguments.inputs.append(input);
    }
}

// Audio: every stream of the source in order, each copied or encoded on its own.
void addAudio(EncoderArguments& arguments, const StreamPlan& plan)
{
    const QString bitRate = QString::number(plan.audioBitRate);
    if (!plan.looked) {
        arguments.add(QStringLiteral("-map"), QStringLiteral("0:a?"));
        arguments.add(QStringLiteral("-c:a"), QStringLiteral("aac"));
        arguments.add(QStringLiteral("-b:a"), bitRate);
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
        } else if (audio.surround) {
            arguments.add(QStringLiteral("-c:a:") + n, QStringLiteral("ac3"));
            arguments.add(QStringLiteral("-b:a:") + n, QString::number(SurroundBitRate));
            arguments.add(QStringLiteral("-ar:a:") + n, QStringLiteral("48000"));
            arguments.add(QStringLiteral("-filter:a:") + n, AudioTrackFilter(audio));
        } else {
            arguments.add(QStringLiteral("-c:a:") + n, QStringLiteral("aac"));
            arguments.add(QStringLiteral("-b:a:") + n, bitRate);
            arguments.add(QStringLiteral("-ar:a:") + n, QStringLiteral("48000"));
            arguments.add(QStringLiteral("-ac:a:") + n, QStringLiteral("2"));
            arguments.add(QStringLiteral("-filter:a:") + n, AudioTrackFilter(audio));
        }
        addStreamTags(arguments, QStringLiteral("a:") + n, audio);
        arguments.add(QStringLiteral("-disposition:a:") + n,
                      audio.isDefault ? QStringLiteral("default") : QStringLiteral("0"));
    }
}

// Text subtitles as MP4 text.
void addSubtitles(EncoderArguments& arguments, const StreamPlan& plan)
{
    int number = 0;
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
}

// Chapters and the tags people see, by decision rather than by the encoder's defaults.
void addChaptersAndTags(EncoderArguments& arguments, const StreamPlan& plan)
{
    if (!plan.looked)
        return;
    arguments.add(QStringLiteral("-map_chapters"),
                  plan.chapters > 0 ? QStringLiteral("0") : QStringLiteral("-1"));
    // Only the file's own tags are left to the plan: "-map_metadata -1" would drop the
    // chapters' titles as well.
    arguments.add(QStringLiteral("-map_metadata:g"), QStringLiteral("-1"));
    for (const QString& tag : fileTags(plan))
        arguments.add(QStringLiteral("-metadata"), tag);
}

}  // namespace

EncoderInput SourceInput(const QString& path)
{
    return singleFileInput(path);
}

QString AudioTrackShaping(const PlannedStream& audio)
{
    if (audio.surround)
        return audio.foldedLayout.isEmpty()
                   ? QString()
                   : QStringLiteral("aformat=channel_layouts=") + audio.foldedLayout;
    // The stereo track's loudness is that of the downmix: it is made before the measure.
    return audio.evenLoudness ? QStringLiteral("aformat=channel_layouts=stereo") : QString();
}

QString AudioTrackFilter(const PlannedStream& audio)
{
    // Sound stretched or padded to stay with the picture from its first sample.
    QStringList chain = {QStringLiteral("aresample=async=1:first_pts=0")};
    if (const QString shaping = AudioTrackShaping(audio); !shaping.isEmpty())
        chain << shaping;
    if (audio.evenLoudness) {
        if (const QString even = LoudnessFilter(audio.loudness); !even.isEmpty())
            chain << even;
    }
    return chain.join(QLatin1Char(','));
}

EncoderArguments PlanArguments(const StreamPlan& plan, const QString& sourcePath,
                               const QString& destPath)
{
    EncoderArguments arguments;
    arguments.global = {EncoderOption::flag(QStringLiteral("-y")),
                        {QStringLiteral("-strict"), QStringLiteral("experimental")},
                        {QLatin1Char('-') + QLatin1String(MediaOpen::LargestBlockOption),
                         QString::number(qulonglong(MediaOpen::LargestBlock))}};
    addInputs(arguments, plan, sourcePath);
    arguments.outputPath = destPath;
    addVideo(arguments, plan, plan.videoPassStats.isEmpty() ? 0 : 2);
    addAudio(arguments, plan);
    addSubtitles(arguments, plan);
    addChaptersAndTags(arguments, plan);
    arguments.add(QStringLiteral("-f"), QStringLiteral("mp4"));
    arguments.add(QStringLiteral("-threads"), QStringLiteral("0"));
    return arguments;
}

bool NeedsVideoPasses(const StreamPlan& plan)
{
    return plan.hevc && plan.video.action == StreamAction::Convert;
}

EncoderArguments VideoAnalysisArguments(const StreamPlan& plan, const QString& sourcePath)
{
    EncoderArguments arguments;
    arguments.global = {EncoderOption::flag(QStringLiteral("-y")),
                        {QLatin1Char('-') + QLatin1String(MediaOpen::LargestBlockOption),
                         QString::number(qulonglong(MediaOpen::LargestBlock))}};
    // The picture alone, through the same filters as the encode: the files beside the source
    // hold only subtitles, which the picture never takes from them.
    arguments.inputs.append(singleFileInput(sourcePath));
    addVideo(arguments, plan, 1);
    arguments.output.append(EncoderOption::flag(QStringLiteral("-an")));
    arguments.output.append(EncoderOption::flag(QStringLiteral("-sn")));
    arguments.output.append(EncoderOption::flag(QStringLiteral("-dn")));
    arguments.add(QStringLiteral("-f"), QStringLiteral("null"));
    arguments.add(QStringLiteral("-threads"), QStringLiteral("0"));
    arguments.outputPath = QStringLiteral("-");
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
                  << QStringLiteral("--language") << languageTag(audio);
        if (!audio.title.isEmpty())
            arguments << QStringLiteral("--title") << audio.title;
        if (audio.isDefault)
            arguments << QStringLiteral("--default");
    }
    if (plan.chapters > 0)
        arguments << QStringLiteral("--chapters");
    for (const QString& tag : fileTags(plan))
        arguments << QStringLiteral("--tag") << tag;
    return arguments;
}
