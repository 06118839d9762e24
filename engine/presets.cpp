// The six conversion presets, the encoder arguments they give for a source, and the output
// file of a row.
#include "presets.h"

#include <array>
#include <initializer_list>

#include "fileops.h"
#include "videoquality.h"
#include "outputmark.h"

namespace {

const std::array<Preset, PresetCount> kPresets = {{
    {QStringLiteral("High Quality - Apple iPad 4  - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz"),
     QStringLiteral("25.000000"), QStringLiteral("1920x1080"), QStringLiteral("3500000"),
     QStringLiteral("160000")},
    {QStringLiteral("High Quality - Apple New iPad - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz"),
     QStringLiteral("25.000000"), QStringLiteral("1920x1080"), QStringLiteral("3500000"),
     QStringLiteral("160000")},
    {QStringLiteral("High Quality - Apple iPad 2 - 720p, H.264, 3 Mbit/s - AAC 320 Kbit/s, 48 kHz"),
     QStringLiteral("30.000000"), QStringLiteral("1280x720"), QStringLiteral("3000000"),
     QStringLiteral("320000")},
    {QStringLiteral("High Quality - Apple iPad / iPad mini - 1024x768, H.264, 2.5 Mbit/s - AAC 160 Kbit/s, 48 kHz"),
     QStringLiteral("25.000000"), QStringLiteral("1024x768"), QStringLiteral("2500000"),
     QStringLiteral("160000")},
    {QStringLiteral("High Quality - Apple iPad 2 HD TV - 1080p, H.264, 2.5 Mbit/s - AAC 160 Kbit/s, 48 kHz"),
     QStringLiteral("25.000000"), QStringLiteral("1920x1080"), QStringLiteral("2500000"),
     QStringLiteral("160000")},
    {QStringLiteral("High Quality - Apple iPad 2 HD TV - 720p, H.264, 2.5 Mbit/s - AAC 320 Kbit/s, 48 kHz"),
     QStringLiteral("25.000000"), QStringLiteral("1280x720"), QStringLiteral("2500000"),
     QStringLiteral("320000")},
}};

const QString kSourcePlaceholder = QStringLiteral("%SOURCE%");
const QString kDestPlaceholder = QStringLiteral("%DEST%");

int clampedIndex(int presetIndex)
{
    // The combo box cannot be emptied, so an index outside 0..5 is a caller's slip; fall back
    // to the first preset rather than read past the table.
    return presetIndex >= 0 && presetIndex < PresetCount ? presetIndex : 0;
}

struct FrameSize {
    int width = 0;
    int height = 0;
};

FrameSize frameSizeOf(const Preset& preset)
{
    const QStringList parts = preset.frameSize.split(QLatin1Char('x'));
    return {parts.value(0).toInt(), parts.value(1).toInt()};
}

// H.264 level 3.1 holds at most 3600 macroblocks a frame (1280x720); 1080p needs 4.0, which
// holds 8192 a frame and 245760 a second (1080p at 30 frames a second) and the presets' four
// frames of decoded picture buffer. x264 writes whatever level it is told, so a level that
// is too low makes a stream that strict players refuse.
QString levelFor(FrameSize frame)
{
    const int macroblocks = ((frame.width + 15) / 16) * ((frame.height + 15) / 16);
    return macroblocks > 3600 ? QStringLiteral("40") : QStringLiteral("31");
}

// Only frames flagged interlaced are touched, one output frame for each input frame: a
// progressive frame passes through as it is.
QString deinterlaceFilter()
{
    return QStringLiteral("bwdif=mode=send_frame:parity=auto:deint=interlaced");
}

// The picture's pixel shape is made square first: fitting works on the stored size, so a
// 720x576 frame of wide pixels would otherwise be fitted as 5:4 and come out squashed. Then
// the picture is fitted inside the frame, centred on black bars, with square pixels, so the
// display shape is the frame's own. FFmpeg has already turned a rotated picture upright (and
// its pixel shape with it) before the first of these filters.
QStringList shapeFilters(FrameSize frame)
{
    const QString w = QString::number(frame.width);
    const QString h = QString::number(frame.height);
    return {QStringLiteral("scale=trunc(iw*sar/2)*2:ih"), QStringLiteral("setsar=1"),
            QStringLiteral("scale=%1:%2:force_original_aspect_ratio=decrease:force_divisible_by=2")
                .arg(w, h),
            QStringLiteral("pad=%1:%2:(ow-iw)/2:(oh-ih)/2").arg(w, h), QStringLiteral("setsar=1")};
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
// matrix in limited range, 8 bits. Done after fitting, so a large source is tone-mapped at
// the output size.
QStringList toneMapFilters(const MediaStream& video)
{
    const QString transfer = knownOr(video.colorTransfer, {"smpte2084", "arib-std-b67"}, "smpte2084");
    const QString primaries = knownOr(video.colorPrimaries, {"bt2020", "bt709", "smpte432", "smpte431"}, "bt2020");
    const QString matrix = knownOr(video.colorSpace, {"bt2020nc", "bt709"}, "bt2020nc");
    return {QStringLiteral("zscale=tin=%1:pin=%2:min=%3:t=linear:npl=100").arg(transfer, primaries, matrix),
            QStringLiteral("format=gbrpf32le"), QStringLiteral("zscale=p=bt709"),
            QStringLiteral("tonemap=tonemap=hable:desat=0"),
            QStringLiteral("zscale=t=bt709:m=bt709:r=tv"), QStringLiteral("format=yuv420p")};
}

} // namespace

const Preset& PresetAt(int presetIndex)
{
    return kPresets[size_t(clampedIndex(presetIndex))];
}

QStringList PresetDisplayTexts()
{
    QStringList texts;
    for (const Preset& preset : kPresets)
        texts.append(preset.displayText);
    return texts;
}

QString PresetArgumentTemplate(int presetIndex, const MediaInfo& source, const QString& outputMark)
{
    const int index = clampedIndex(presetIndex);
    const Preset& preset = kPresets[size_t(index)];
    const FrameSize frame = frameSizeOf(preset);
    // A look that found no video tells nothing to build on: the arguments that fit any
    // source let FFmpeg say itself that there is no video.
    const MediaStream* video = source.probed ? source.firstVideo() : nullptr;
    const MediaStream* audio = video ? source.firstAudio() : nullptr;
    const bool withAudio = !video || audio;

    QStringList filters;
    if (!video || source.videoMayBeInterlaced())
        filters << deinterlaceFilter();
    filters << shapeFilters(frame);
    if (video && source.videoIsHdr())
        filters << toneMapFilters(*video);

    QString text = QStringLiteral("-y -strict experimental -i \"%SOURCE%\" ");
    if (video) {
        text += QStringLiteral("-map 0:") + QString::number(video->index) + QLatin1Char(' ');
        if (audio)
            text += QStringLiteral("-map 0:") + QString::number(audio->index) + QLatin1Char(' ');
    } else {
        text += QStringLiteral("-map 0:V:0 -map 0:a:0? ");
    }
    // The picture always fills the preset's frame (bars where the shapes differ), so the
    // preset's bit rate is the ceiling as it stands.
    VideoTarget target;
    target.width = frame.width;
    target.height = frame.height;
    target.frameRate = preset.frameRate.toDouble();
    target.bitRateCeiling = preset.videoBitRate.toLongLong();
    target.level = levelFor(frame).toInt();
    text += QStringLiteral("-ss 0.00 -vcodec libx264 ")
            + VideoEncoderOptions(target).join(QLatin1Char(' '))
            + QStringLiteral(" -profile:v main -level ") + levelFor(frame)
            + QStringLiteral(" -pix_fmt yuv420p -r ") + preset.frameRate + QStringLiteral(" -vf ")
            + filters.join(QLatin1Char(','));
    if (video && source.videoIsHdr())
        text += QStringLiteral(" -color_primaries bt709 -color_trc bt709 -colorspace bt709");
    if (withAudio) {
        text += QStringLiteral(" -acodec libvo_aacenc -b:a ") + preset.audioBitRate
                + QStringLiteral(" -ar 48000 -ac 2");
    }
    text += QStringLiteral(" -f mp4");
    if (withAudio)
        text += QStringLiteral(" -async 1");
    // Our key and a mark of hex digits: nothing in them needs quoting.
    if (!outputMark.isEmpty())
        text += QStringLiteral(" -movflags +use_metadata_tags -metadata ") + OutputMarkKey
                + QLatin1Char('=') + outputMark;
    // The first preset has always carried two blanks before the output path; it is kept so
    // the text stays as users and support have seen it.
    text += QStringLiteral(" -threads 0") + (index == 0 ? QStringLiteral("  ") : QStringLiteral(" "))
            + QStringLiteral("\"%DEST%\"");
    return text;
}

QString ReplacePlaceholders(const QString& text, const QString& sourcePath, const QString& destPath)
{
    // One pass over `text` only: what has been put in is never searched again, so a path
    // holding "%DEST%" or "%SOURCE%" arrives as it is.
    QString result;
    result.reserve(text.size() + sourcePath.size() + destPath.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == QLatin1Char('%')) {
            const QStringView rest = QStringView(text).mid(i);
            if (rest.startsWith(kSourcePlaceholder, Qt::CaseInsensitive)) {
                result += sourcePath;
                i += kSourcePlaceholder.size();
                continue;
            }
            if (rest.startsWith(kDestPlaceholder, Qt::CaseInsensitive)) {
                result += destPath;
                i += kDestPlaceholder.size();
                continue;
            }
        }
        result += text.at(i);
        ++i;
    }
    return result;
}

QString BuildEncoderArguments(int presetIndex, const QString& sourcePath, const QString& destPath,
                              const MediaInfo& source)
{
    return ReplacePlaceholders(PresetArgumentTemplate(presetIndex, source), sourcePath, destPath);
}

QString OutputPathForRow(const QString& outputFolder, const QString& sourcePath)
{
    QString path = outputFolder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QStringLiteral("Converted-") + FileNameWithoutExt(sourcePath)
           + QStringLiteral(".mp4");
}
