// Tests of the encoder command: the program, its folder, its log and its argument list, with
// paths that would run commands or split apart if they ever met a command interpreter.

#include <QDir>
#include <QDirIterator>
#include <QProcess>

#include <gtest/gtest.h>

#include "encodercommand.h"
#include "encoderlog.h"
#include "fileops.h"
#include "paths.h"
#include "presets.h"
#include "testsupport.h"
#include "text.h"
#include "videoquality.h"

namespace {

using namespace TestSupport;

struct PresetValues {
    QString rate, width, height, level, videoBitRate, audioBitRate;
};

const PresetValues kPresetValues[PresetCount] = {
    {QStringLiteral("25.000000"), QStringLiteral("1920"), QStringLiteral("1080"), QStringLiteral("40"), QStringLiteral("3500000"), QStringLiteral("160000")},
    {QStringLiteral("25.000000"), QStringLiteral("1920"), QStringLiteral("1080"), QStringLiteral("40"), QStringLiteral("3500000"), QStringLiteral("160000")},
    {QStringLiteral("30.000000"), QStringLiteral("1280"), QStringLiteral("720"), QStringLiteral("31"), QStringLiteral("3000000"), QStringLiteral("320000")},
    {QStringLiteral("25.000000"), QStringLiteral("1024"), QStringLiteral("768"), QStringLiteral("31"), QStringLiteral("2500000"), QStringLiteral("160000")},
    {QStringLiteral("25.000000"), QStringLiteral("1920"), QStringLiteral("1080"), QStringLiteral("40"), QStringLiteral("2500000"), QStringLiteral("160000")},
    {QStringLiteral("25.000000"), QStringLiteral("1280"), QStringLiteral("720"), QStringLiteral("31"), QStringLiteral("2500000"), QStringLiteral("320000")},
};

const QString kDeinterlace = QStringLiteral("bwdif=mode=send_frame:parity=auto:deint=interlaced");

// The picture fitted into the preset's frame, written out as the encoder must receive it.
QString shape(const PresetValues& v)
{
    return QStringLiteral("scale=trunc(iw*sar/2)*2:ih,setsar=1,scale=%1:%2:force_original_aspect_ratio="
                          "decrease:force_divisible_by=2,pad=%1:%2:(ow-iw)/2:(oh-ih)/2,setsar=1")
        .arg(v.width, v.height);
}

QString toneMap(const char* transfer, const char* primaries, const char* matrix)
{
    return QStringLiteral("zscale=tin=%1:pin=%2:min=%3:t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,"
                          "tonemap=tonemap=hable:desat=0,zscale=t=bt709:m=bt709:r=tv,format=yuv420p")
        .arg(QLatin1String(transfer), QLatin1String(primaries), QLatin1String(matrix));
}

// What varies with the source.
struct SourceParts {
    QStringList maps;     // the values of the -map options, in order
    QString filters;      // the -vf value; the shape chain when empty
    bool audio = true;    // audio options (and -async) present
    bool hdrTags = false; // the output tagged BT.709
};

const SourceParts kAnySource{{QStringLiteral("0:V:0"), QStringLiteral("0:a:0?")}, {}, true, false};

// The H.264 encoder's options for the preset's frame, rate, bit rate and level (what they
// hold is checked on their own).
QStringList x264Options(const PresetValues& v)
{
    VideoTarget target;
    target.width = v.width.toInt();
    target.height = v.height.toInt();
    target.frameRate = v.rate.toDouble();
    target.bitRateCeiling = v.videoBitRate.toLongLong();
    target.level = v.level.toInt();
    return VideoEncoderOptions(target);
}

// The encoder's arguments written out one by one, as the encoder must receive them.
QStringList expectedArguments(const PresetValues& v, const QString& source, const QString& dest,
                              const SourceParts& parts = kAnySource)
{
    QStringList list = {QStringLiteral("-y"), QStringLiteral("-strict"), QStringLiteral("experimental"),
                        QStringLiteral("-i"), source};
    for (const QString& map : parts.maps)
        list << QStringLiteral("-map") << map;
    list << QStringLiteral("-ss") << QStringLiteral("0.00")
         << QStringLiteral("-vcodec") << QStringLiteral("libx264")
         << x264Options(v)
         << QStringLiteral("-profile:v") << QStringLiteral("main")
         << QStringLiteral("-level") << v.level
         << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p")
         << QStringLiteral("-r") << v.rate
         << QStringLiteral("-vf") << (parts.filters.isEmpty() ? kDeinterlace + QLatin1Char(',') + shape(v)
                                                               : parts.filters);
    if (parts.hdrTags)
        list << QStringLiteral("-color_primaries") << QStringLiteral("bt709")
             << QStringLiteral("-color_trc") << QStringLiteral("bt709")
             << QStringLiteral("-colorspace") << QStringLiteral("bt709");
    if (parts.audio)
        list << QStringLiteral("-acodec") << QStringLiteral("libvo_aacenc")
             << QStringLiteral("-b:a") << v.audioBitRate
             << QStringLiteral("-ar") << QStringLiteral("48000")
             << QStringLiteral("-ac") << QStringLiteral("2");
    list << QStringLiteral("-f") << QStringLiteral("mp4");
    if (parts.audio)
        list << QStringLiteral("-async") << QStringLiteral("1");
    list << QStringLiteral("-threads") << QStringLiteral("0") << dest;
    return list;
}

// A stream as a look at the source reports it.
MediaStream stream(int index, const char* kind, const char* fieldOrder = "progressive")
{
    MediaStream s;
    s.index = index;
    s.kind = QLatin1String(kind);
    if (s.kind == QLatin1String("video")) {
        s.width = 640;
        s.height = 360;
        s.fieldOrder = QLatin1String(fieldOrder);
        s.pixelFormat = QStringLiteral("yuv420p");
    }
    return s;
}

MediaStream hdr(MediaStream video, const char* transfer, const char* primaries, const char* matrix)
{
    video.colorTransfer = QLatin1String(transfer);
    video.colorPrimaries = QLatin1String(primaries);
    video.colorSpace = QLatin1String(matrix);
    video.pixelFormat = QStringLiteral("yuv420p10le");
    return video;
}

MediaInfo probed(QList<MediaStream> streams)
{
    MediaInfo info;
    info.probed = true;
    info.formatName = QStringLiteral("matroska,webm");
    info.streams = std::move(streams);
    return info;
}

// Names that a command interpreter would split, expand or run, and that the encoder must see
// whole.
struct HostilePath {
    const char* what;
    QString path;
};
const HostilePath kHostilePaths[] = {
    {"blanks", QStringLiteral("/home/user/My Videos/summer  holiday .avi")},
    {"double quotes", QStringLiteral("/home/user/Videos/a\" -f null \"b.avi")},
    {"single quotes", QStringLiteral("/home/user/Videos/it's.avi")},
    {"a variable", QStringLiteral("/home/user/Videos/$HOME${PATH}.avi")},
    {"backticks", QStringLiteral("/home/user/Videos/`touch pwned`.avi")},
    {"command substitution", QStringLiteral("/home/user/Videos/$(rm -rf ~).avi")},
    {"separators", QStringLiteral("/home/user/Videos/a; rm x & b | c > d < e.avi")},
    {"percent signs", QStringLiteral("/home/user/Videos/%PATH% 100%.avi")},
    {"the placeholders", QStringLiteral("/home/user/Videos/%DEST% %source%.avi")},
    {"a newline", QStringLiteral("/home/user/Videos/line\nbreak\r.avi")},
    {"a tab", QStringLiteral("/home/user/Videos/tab\there.avi")},
    {"a leading dash", QStringLiteral("-y")},
    {"a dash name", QStringLiteral("/home/user/Videos/-i -f.avi")},
    {"globs", QStringLiteral("/home/user/Videos/*?[a].avi")},
    {"non-ASCII letters", QStringLiteral("/home/user/Vidéos/Ёлка 夏 ñ.avi")},
    {"a backslash", QStringLiteral("/home/user/Videos/a\\\"b.avi")},
    {"empty", QString()},
};

} // namespace

TEST(EncoderCommand, RunsTheEncoderInItsFolderWithTheLogOfThisProgram)
{
    SetAppFolder(QStringLiteral("/opt/quelmora/bin"));
    const EncoderCommand command = BuildEncoderCommand(0, QStringLiteral("/v/a.avi"),
                                                       QStringLiteral("/o/Converted-a.mp4"));
    EXPECT_EQ(command.program, QStringLiteral("/opt/quelmora/bin/ffmpeg/ffmpeg"));
    EXPECT_EQ(command.workingFolder, QStringLiteral("/opt/quelmora/bin/ffmpeg/"));
    EXPECT_EQ(command.logPath, LogFilePath());
    SetAppFolder(QString());
    EXPECT_EQ(BuildEncoderCommand(0, QString(), QString()).program, EncoderPath());
}

TEST(EncoderCommand, WithoutALookTheArgumentsFitAnySourceInAllSixPresets)
{
    const QString src = QStringLiteral("/home/user/Videos/holiday.avi");
    const QString dst = QStringLiteral("/home/user/Out/Converted-holiday.mp4");
    MediaInfo notProbed;
    notProbed.error = QStringLiteral("not a regular file");
    for (int i = 0; i < PresetCount; ++i) {
        const QStringList arguments = BuildEncoderCommand(i, src, dst).arguments;
        EXPECT_EQ(arguments, expectedArguments(kPresetValues[i], src, dst)) << "preset " << i;
        EXPECT_EQ(BuildEncoderCommand(i, src, dst, notProbed).arguments, arguments) << "preset " << i;
        // The same words as the argument text, less its quotes and the first preset's second
        // blank before the output path.
        QString text = BuildEncoderArguments(i, src, dst);
        text.remove(QLatin1Char('"')).replace(QStringLiteral("  "), QStringLiteral(" "));
        EXPECT_EQ(arguments.join(QLatin1Char(' ')), text) << "preset " << i;
    }
}

TEST(EncoderCommand, ALookAtTheSourceChoosesStreamsAndFilters)
{
    const QString src = QStringLiteral("/home/user/Videos/clip.mkv");
    const QString dst = QStringLiteral("/home/user/Out/Converted-clip.mp4");
    const PresetValues& hd = kPresetValues[0];
    const PresetValues& ipad = kPresetValues[3];
    MediaStream cover = stream(0, "video");
    cover.attachedPicture = true;
    cover.codec = QStringLiteral("mjpeg");
    const MediaStream pq = hdr(stream(0, "video"), "smpte2084", "bt2020", "bt2020nc");

    struct Case {
        const char* what;
        int preset;
        MediaInfo source;
        SourceParts parts;
    };
    const Case cases[] = {
        {"video then audio", 0, probed({stream(0, "video"), stream(1, "audio")}),
         {{"0:0", "0:1"}, shape(hd)}},
        {"audio first", 3, probed({stream(0, "audio"), stream(1, "video")}),
         {{"0:1", "0:0"}, shape(ipad)}},
        {"a subtitle between video and audio", 3,
         probed({stream(0, "video"), stream(1, "subtitle"), stream(2, "audio")}),
         {{"0:0", "0:2"}, shape(ipad)}},
        {"data, attachments and a second audio are left out", 3,
         probed({stream(0, "data"), stream(1, "video"), stream(2, "attachment"), stream(3, "audio"),
                 stream(4, "audio"), stream(5, "subtitle")}),
         {{"0:1", "0:3"}, shape(ipad)}},
        {"a cover picture before the video", 3, probed({cover, stream(1, "video"), stream(2, "audio")}),
         {{"0:1", "0:2"}, shape(ipad)}},
        {"no audio: no audio options either", 0, probed({stream(0, "video")}),
         {{"0:0"}, shape(hd), false}},
        {"no audio but a subtitle", 3, probed({stream(0, "video"), stream(1, "subtitle")}),
         {{"0:0"}, shape(ipad), false}},
        {"interlaced fields", 3, probed({stream(0, "video", "tt"), stream(1, "audio")}),
         {{"0:0", "0:1"}, kDeinterlace + QLatin1Char(',') + shape(ipad)}},
        {"fields not stated", 3, probed({stream(0, "video", ""), stream(1, "audio")}),
         {{"0:0", "0:1"}, kDeinterlace + QLatin1Char(',') + shape(ipad)}},
        {"PQ", 0, probed({pq, stream(1, "audio")}),
         {{"0:0", "0:1"}, shape(hd) + QLatin1Char(',') + toneMap("smpte2084", "bt2020", "bt2020nc"), true, true}},
        {"interlaced HLG without a colour description", 3,
         probed({hdr(stream(0, "video", "bb"), "arib-std-b67", "", "")}),
         {{"0:0"}, kDeinterlace + QLatin1Char(',') + shape(ipad) + QLatin1Char(',')
                       + toneMap("arib-std-b67", "bt2020", "bt2020nc"), false, true}},
        {"PQ in P3 with a BT.709 matrix", 3, probed({hdr(stream(0, "video"), "smpte2084", "smpte432", "bt709")}),
         {{"0:0"}, shape(ipad) + QLatin1Char(',') + toneMap("smpte2084", "smpte432", "bt709"), false, true}},
        // Only names from short lists reach the filter, whatever the file's tags hold.
        {"a colour description zimg cannot convert, or made up", 3,
         probed({hdr(stream(0, "video"), "smpte2084", "bt2020,drawtext=text=x", "bt2020c")}),
         {{"0:0"}, shape(ipad) + QLatin1Char(',') + toneMap("smpte2084", "bt2020", "bt2020nc"), false, true}},
        {"SDR in BT.2020 keeps its colours", 3,
         probed({hdr(stream(0, "video"), "bt2020-10", "bt2020", "bt2020nc")}), {{"0:0"}, shape(ipad), false}},
        // The batch does not start the encoder for these; should it, FFmpeg says there is
        // no video rather than converting some other stream.
        {"a look that found no video", 3, probed({stream(0, "audio"), stream(1, "subtitle")}), kAnySource},
        {"a look that found only a cover picture", 3, probed({cover, stream(1, "audio")}), kAnySource},
    };
    for (const Case& c : cases) {
        const PresetValues& v = kPresetValues[c.preset];
        const QStringList arguments = BuildEncoderCommand(c.preset, src, dst, c.source).arguments;
        EXPECT_EQ(arguments, expectedArguments(v, src, dst, c.parts)) << c.what;
        QString text = BuildEncoderArguments(c.preset, src, dst, c.source);
        text.remove(QLatin1Char('"')).replace(QStringLiteral("  "), QStringLiteral(" "));
        EXPECT_EQ(arguments.join(QLatin1Char(' ')), text) << c.what;
    }
}

TEST(EncoderCommand, APathIsExactlyOneArgumentWhateverItHolds)
{
    for (const HostilePath& source : kHostilePaths) {
        for (const HostilePath& dest : {source, HostilePath{"ordinary", QStringLiteral("/o/x.mp4")}}) {
            for (int i : {0, 2}) {
                EXPECT_EQ(BuildEncoderCommand(i, source.path, dest.path).arguments,
                          expectedArguments(kPresetValues[i], source.path, dest.path))
                    << "source with " << source.what << ", output with " << dest.what
                    << ", preset " << i;
            }
        }
    }
}

TEST(EncoderCommand, AHostilePathReachesTheRealEncoderAsOneArgument)
{
    const QString app = NewFolder(QStringLiteral("app"));
    ASSERT_TRUE(QDir().mkpath(app + QStringLiteral("/ffmpeg")));
    SetAppFolder(app);
    const QString videos = NewFolder(QStringLiteral("Vidéos"));
    const QString source = videos + QStringLiteral("/a \"b\" $HOME `touch pwned` ; %DEST% holiday: Invalid argument ü.avi");
    const QString output = OutputPathForRow(NewFolder(QStringLiteral("out put")), source);
    MakeClip(source, {.seconds = 2});

    const EncoderCommand command = BuildEncoderCommand(3, source, output);
    SetAppFolder(QString());
    // The system FFmpeg has no libvo_aacenc; our encoder front makes the same substitution.
    QStringList arguments = command.arguments;
    arguments.replaceInStrings(QStringLiteral("libvo_aacenc"), QStringLiteral("aac"));

    QProcess encoder;
    encoder.setWorkingDirectory(command.workingFolder);
    encoder.setProcessChannelMode(QProcess::MergedChannels);
    encoder.setStandardOutputFile(command.logPath);
    encoder.setStandardInputFile(QProcess::nullDevice());
    encoder.start(SystemFfmpeg(), arguments);
    ASSERT_TRUE(encoder.waitForStarted());
    ASSERT_TRUE(encoder.waitForFinished(120000));
    const QString log = ReadWholeFile(command.logPath);
    ForceDeleteFile(command.logPath);
    EXPECT_EQ(encoder.exitCode(), 0) << log.toStdString();

    EXPECT_GT(FileSize64(output), 5000);
    for (QDirIterator it(SandboxFolder(), QDirIterator::Subdirectories); it.hasNext();)
        EXPECT_NE(it.next().section(QLatin1Char('/'), -1), QStringLiteral("pwned"));

    // The log names both files; only with the names taken out does it tell the truth.
    EXPECT_EQ(ErrorFromLog(log), QStringLiteral("Invalid argument"));
    const QString clean = LogWithoutPaths(log, source, output);
    EXPECT_EQ(ErrorFromLog(clean), QString());
    EXPECT_EQ(DurationSecondsFromLog(clean), 2);
}
