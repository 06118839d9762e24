// What the shape conversion tests share: clip makers for the shapes and stream layouts that
// phones, cameras and discs produce (tiny lavfi clips), a conversion through the real encoder
// front with the arguments built from a look at the source, and the checks of its output:
// ffprobe, SSIM against the source fitted into the frame, brightness against a tone-mapped
// source.
#pragma once

#include <cmath>
#include <map>
#include <ostream>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "encodercommand.h"
#include "encoderlog.h"
#include "encoderrun.h"
#include "fileops.h"
#include "medialook.h"
#include "mediaprobe.h"
#include "paths.h"
#include "plantesting.h"
#include "presets.h"
#include "streamplan.h"
#include "testsupport.h"
#include "text.h"

namespace ShapeTesting {

using namespace TestSupport;

inline constexpr int Preset1080 = 4;  // "iPad 2 HD TV - 1080p": 1920x1080, the lowest bit rate of the three
inline constexpr int Preset1024 = 3;  // "iPad / iPad mini": 1024x768

// --- clips -----------------------------------------------------------------------------------

inline void RunFfmpeg(QStringList arguments)
{
    arguments.prepend(QStringLiteral("-y"));
    arguments.prepend(QStringLiteral("error"));
    arguments.prepend(QStringLiteral("-loglevel"));
    arguments.prepend(QStringLiteral("-hide_banner"));
    QString output;
    ASSERT_EQ(RunProgram(SystemFfmpeg(), arguments, &output), 0)
        << arguments.join(QLatin1Char(' ')).toStdString() << "\n" << output.toStdString();
}

// A moving picture full of sharp edges and text: a stretch, a squeeze or a turn moves every
// edge, so its SSIM against the rightly fitted picture falls far (about 0.7 against 0.99).
inline QStringList Picture(const QString& size, double seconds, int rate = 25)
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("testsrc2=size=%1:rate=%2:duration=%3").arg(size).arg(rate).arg(seconds)};
}

inline QStringList Tone(double seconds)
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds)};
}

inline const QStringList kQuickH264 = {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                                QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")};
inline const QStringList kAac = {QStringLiteral("-c:a"), QStringLiteral("aac")};

// Few frames: the 1080p presets are the slow part of this suite.
inline constexpr double ClipSeconds = 0.4;

inline void MakeWithSound(const QString& path, const QString& size)
{
    RunFfmpeg(Picture(size, ClipSeconds) + Tone(ClipSeconds) + kQuickH264 + kAac + QStringList{path});
}

inline void MakeSilent(const QString& path)
{
    RunFfmpeg(Picture(QStringLiteral("320x180"), ClipSeconds) + kQuickH264 + QStringList{path});
}

// A 16:9 DVD picture: 720x576 stored, pixels 64:45 wide, MPEG-2 with MPEG audio.
inline void MakeWidePixels(const QString& path)
{
    RunFfmpeg(Picture(QStringLiteral("720x576"), ClipSeconds) + Tone(ClipSeconds)
              + QStringList{"-vf", "setsar=64/45", "-c:v", "mpeg2video", "-q:v", "4", "-c:a", "mp2", path});
}

// A phone held upright: the picture is stored lying on its side and the file says to turn it
// a quarter clockwise for display, as phones write it. `path` + ".upright.mkv" is the
// picture as it should be seen.
inline void MakePhoneClip(const QString& path)
{
    const QString upright = path + QStringLiteral(".upright.mkv");
    const QString stored = path + QStringLiteral(".stored.mp4");
    RunFfmpeg(Picture(QStringLiteral("180x320"), ClipSeconds) + Tone(ClipSeconds) + kQuickH264 + kAac
              + QStringList{upright});
    RunFfmpeg(QStringList{"-i", upright, "-vf", "transpose=cclock"} + kQuickH264 + kAac + QStringList{stored});
    // FFmpeg 5.1 writes the "rotate" tag into the MP4 display matrix on a stream copy.
    RunFfmpeg({"-i", stored, "-c", "copy", "-metadata:s:v:0", "rotate=270", path});
}

inline void MakeAudioFirst(const QString& path)
{
    RunFfmpeg(Picture(QStringLiteral("320x180"), ClipSeconds) + Tone(ClipSeconds) + kQuickH264 + kAac
              + QStringList{"-map", "1:a", "-map", "0:v", path});
}

inline void MakeSubtitleBetween(const QString& path)
{
    const QString subtitles = path + QStringLiteral(".srt");
    QFile file(subtitles);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1\n00:00:00,000 --> 00:00:00,300\nHello\n\n");
    file.close();
    RunFfmpeg(Picture(QStringLiteral("320x180"), ClipSeconds) + Tone(ClipSeconds)
              + QStringList{"-i", subtitles} + kQuickH264 + kAac
              + QStringList{"-c:s", "srt", "-map", "0:v", "-map", "2:s", "-map", "1:a", path});
}

inline void MakeAudioOnly(const QString& path)
{
    RunFfmpeg(Tone(ClipSeconds) + kAac + QStringList{path});
}

// A 1080i camcorder clip: 50 pictures a second woven into 25 interlaced frames, top field
// first, so anything that moves shows combing unless it is deinterlaced.
inline void MakeInterlaced(const QString& path)
{
    RunFfmpeg(Picture(QStringLiteral("1920x1080"), ClipSeconds, 50)
              + QStringList{"-vf", "interlace=scan=tff", "-c:v", "mpeg2video", "-q:v", "3",
                            "-flags", "+ildct+ilme", path});
}

// A 10-bit HDR clip as newer phones record: the SDR picture turned into light levels up to
// 1000 nits with the PQ or the HLG transfer, BT.2020 primaries, tagged as such.
inline void MakeHdr(const QString& path, const QString& transfer)
{
    RunFfmpeg(Picture(QStringLiteral("320x240"), ClipSeconds)
              + QStringList{"-vf",
                            "setparams=color_primaries=bt709:color_trc=bt709:colorspace=bt709,"
                            "zscale=t=linear:npl=100,format=gbrpf32le,zscale=p=bt2020:t=" + transfer
                                + ":m=bt2020nc:npl=1000,format=yuv420p10le",
                            "-c:v", "libx264", "-preset", "ultrafast", "-color_primaries", "bt2020",
                            "-color_trc", transfer, "-colorspace", "bt2020nc", path});
}

inline void MakePq(const QString& path) { MakeHdr(path, QStringLiteral("smpte2084")); }
inline void MakeHlg(const QString& path) { MakeHdr(path, QStringLiteral("arib-std-b67")); }

// --- looking at outputs ------------------------------------------------------------------------

// The source brought to the WxH it is shown at: pixel shape made square, then scaled. FFmpeg
// turns a rotated source upright before this.
inline QString ScaledTo(int width, int height)
{
    return QStringLiteral("scale=trunc(iw*sar/2)*2:ih,setsar=1,scale=%1:%2,setsar=1")
        .arg(width)
        .arg(height);
}

// The source fitted into a WxH frame on black bars, as pictures were once made.
inline QString Fitted(int width, int height)
{
    return QStringLiteral("scale=trunc(iw*sar/2)*2:ih,setsar=1,scale=%1:%2:force_original_aspect_ratio="
                          "decrease:force_divisible_by=2,pad=%1:%2:(ow-iw)/2:(oh-ih)/2,setsar=1")
        .arg(width)
        .arg(height);
}

// The usual tone mapping of PQ and HLG to SDR BT.709.
inline const QString kToneMapped = QStringLiteral(
    "zscale=t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,tonemap=tonemap=hable:desat=0,"
    "zscale=t=bt709:m=bt709:r=tv,format=yuv420p");

// The SSIM ("All") of `output`'s frames against `reference` put through `filters`.
inline double Ssim(const QString& output, const QString& reference, const QString& filters)
{
    QString log;
    const int code = RunProgram(
        SystemFfmpeg(),
        {"-hide_banner", "-i", output, "-i", reference, "-lavfi",
         QStringLiteral("[0:v]format=yuv420p[o];[1:v]%1,format=yuv420p[r];[o][r]ssim").arg(filters),
         "-f", "null", "-"},
        &log);
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("SSIM .* All:([0-9.]+)")).match(log);
    EXPECT_EQ(code, 0) << log.toStdString();
    EXPECT_TRUE(match.hasMatch()) << log.toStdString();
    return match.captured(1).toDouble();
}

// The mean luma (0..255) over every frame of `path` put through `filters`.
inline double MeanLuma(const QString& path, const QString& filters)
{
    QString log;
    const QString chain = (filters.isEmpty() ? QString() : filters + QLatin1Char(','))
        + QStringLiteral("signalstats,metadata=print:key=lavfi.signalstats.YAVG");
    EXPECT_EQ(RunProgram(SystemFfmpeg(), {"-hide_banner", "-i", path, "-vf", chain, "-f", "null", "-"}, &log), 0)
        << log.toStdString();
    double sum = 0;
    int count = 0;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("signalstats\\.YAVG=([0-9.]+)")).globalMatch(log);
    while (it.hasNext()) {
        sum += it.next().captured(1).toDouble();
        ++count;
    }
    EXPECT_GT(count, 0) << log.toStdString();
    return count ? sum / count : -1;
}

inline QList<QJsonObject> StreamsOf(const QJsonObject& probe)
{
    QList<QJsonObject> streams;
    for (const QJsonValue& stream : probe.value(QStringLiteral("streams")).toArray())
        streams << stream.toObject();
    return streams;
}

inline QStringList KindsOf(const QJsonObject& probe)
{
    QStringList kinds;
    for (const QJsonObject& stream : StreamsOf(probe))
        kinds << stream.value(QStringLiteral("codec_type")).toString();
    return kinds;
}

inline QJsonObject VideoOf(const QJsonObject& probe)
{
    for (const QJsonObject& stream : StreamsOf(probe))
        if (stream.value(QStringLiteral("codec_type")).toString() == QLatin1String("video"))
            return stream;
    return {};
}

inline const QStringList kVideoAudio = {QStringLiteral("video"), QStringLiteral("audio")};
inline const QStringList kVideoOnly = {QStringLiteral("video")};

inline void MakeWide(const QString& path) { MakeWithSound(path, QStringLiteral("320x180")); }
inline void MakeFourThree(const QString& path) { MakeWithSound(path, QStringLiteral("240x180")); }
inline void MakeScope(const QString& path) { MakeWithSound(path, QStringLiteral("376x160")); }

// --- a case and its check ------------------------------------------------------------------

enum class Check {
    Shape,       // SSIM against the reference fitted into the frame
    Interlaced,  // closer to the deinterlaced source than to the combed one
    ToneMapped,  // tagged BT.709, brightness of the tone-mapped source
    NoVideo,     // fails with a plain message, leaves no output
};

struct Case {
    const char* name;
    const char* file;               // the source's file name; the container follows it
    void (*make)(const QString& path);
    int preset;
    Check check;
    QStringList outputKinds;        // the output's streams, in order
    bool look = true;               // false: converted as when the source cannot be looked at
    const char* referenceSuffix = "";  // the picture to compare with: the source + this
};

inline void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

struct Conversion {
    int exitCode = -1;
    QString log;  // the row's paths taken out, as the batch reads it
    QString output;
};

inline Conversion Convert(const EncoderCommand& command, const QString& sourcePath, const QString& outputPath)
{
    Conversion result;
    result.output = outputPath;
    QProcess encoder;
    PrepareEncoderProcess(encoder, command);
    encoder.start();
    EXPECT_TRUE(encoder.waitForStarted(60000));
    EXPECT_TRUE(encoder.waitForFinished(300000));
    if (encoder.state() != QProcess::NotRunning) {
        encoder.kill();
        encoder.waitForFinished(5000);
    }
    result.exitCode = encoder.exitStatus() == QProcess::NormalExit ? encoder.exitCode() : -1;
    result.log = LogWithoutPaths(ReadWholeFile(command.logPath), sourcePath, outputPath);
    ForceDeleteFile(command.logPath);
    return result;
}

// Each source is made once and shared by the cases that convert it.
inline QString SourceFor(const Case& c)
{
    static std::map<QString, QString> made;
    static const QString folder = NewFolder(QStringLiteral("sources"));
    const QString name = QString::fromLatin1(c.file);
    auto it = made.find(name);
    if (it == made.end()) {
        const QString path = folder + QLatin1Char('/') + name;
        c.make(path);
        it = made.emplace(name, path).first;
    }
    return it->second;
}

// Makes the case's source (once), looks at it, converts it through the real encoder front and
// checks the output as the case says.
inline void CheckConversion(const Case& c)
{
    const QString sourcePath = SourceFor(c);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const QString output = OutputPathForRow(NewFolder(QStringLiteral("out")), sourcePath);

    const MediaInfo info = c.look ? ProbeMedia(sourcePath) : MediaInfo{};
    ASSERT_EQ(info.probed, c.look) << info.error.toStdString();
    const Conversion run = Convert(BuildEncoderCommand(c.preset, sourcePath, output, info), sourcePath, output);

    if (c.check == Check::NoVideo) {
        // The batch does not start the encoder for a file the look found without video;
        // without a look, the encoder's own words become the same plain message.
        EXPECT_NE(run.exitCode, 0);
        EXPECT_EQ(ErrorFromLog(run.log), QStringLiteral("This file holds no video"))
            << run.log.toStdString();
        EXPECT_FALSE(QFile::exists(output));
        EXPECT_EQ(QDir(QFileInfo(output).path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                  QStringList());
        return;
    }

    ASSERT_EQ(run.exitCode, 0) << run.log.toStdString();
    EXPECT_EQ(ErrorFromLog(run.log), QString()) << run.log.toStdString();
    // x264 writes the level it is told; a level too low for the frame is only a warning.
    EXPECT_FALSE(run.log.contains(QStringLiteral("level limit"))) << run.log.toStdString();

    const QJsonObject probe = Probe(output);
    EXPECT_EQ(KindsOf(probe), c.outputKinds);
    const QJsonObject video = VideoOf(probe);
    // What the plan says the picture becomes: the plan made with a look even when the
    // conversion had none (a source not looked at is never copied).
    const MediaInfo looked = ProbeMedia(sourcePath);
    const StreamPlan plan = PlanStreams(c.preset, looked, {}, c.look);
    const bool copied = plan.video.action == StreamAction::Copy;
    const MediaStream* sourceVideo = looked.firstVideo();
    ASSERT_NE(sourceVideo, nullptr);
    const int width = plan.width;
    const int height = plan.height;
    EXPECT_EQ(video.value("codec_name").toString(), "h264");
    const bool turned = copied && (sourceVideo->rotation == 90 || sourceVideo->rotation == 270);
    EXPECT_EQ(video.value("width").toInt(), turned ? height : width);
    EXPECT_EQ(video.value("height").toInt(), turned ? width : height);
    EXPECT_EQ(video.value("sample_aspect_ratio").toString(), "1:1");
    EXPECT_EQ(video.value("level").toInt(), copied ? sourceVideo->level : plan.level);
    EXPECT_EQ(video.value("pix_fmt").toString(), "yuv420p");
    EXPECT_EQ(video.value("field_order").toString(), "progressive");
    // A copied picture keeps its turn for the player; an encoded one is upright.
    EXPECT_EQ(video.contains("side_data_list"), copied && sourceVideo->rotation != 0);
    EXPECT_GT(probe.value("format").toObject().value("duration").toString().toDouble(), ClipSeconds / 2);

    const QString reference = sourcePath + QString::fromLatin1(c.referenceSuffix);
    switch (c.check) {
    case Check::Shape: {
        EXPECT_GT(Ssim(output, reference, ScaledTo(width, height)), 0.95);
        break;
    }
    case Check::Interlaced: {
        const double deinterlaced = Ssim(
            output, reference, QStringLiteral("bwdif=mode=send_frame,") + ScaledTo(width, height));
        const double combed = Ssim(output, reference, ScaledTo(width, height));
        EXPECT_GT(deinterlaced, 0.95);
        EXPECT_GT(deinterlaced, combed + 0.01) << "the combing is still there";
        break;
    }
    case Check::ToneMapped: {
        EXPECT_EQ(video.value("color_transfer").toString(), "bt709");
        EXPECT_EQ(video.value("color_primaries").toString(), "bt709");
        EXPECT_EQ(video.value("color_space").toString(), "bt709");
        const double converted = MeanLuma(output, QString());
        const double toneMapped =
            MeanLuma(reference, ScaledTo(width, height) + QLatin1Char(',') + kToneMapped);
        const double naive =
            MeanLuma(reference, ScaledTo(width, height) + QStringLiteral(",format=yuv420p"));
        EXPECT_NEAR(converted, toneMapped, 3.0);
        EXPECT_GT(std::abs(converted - naive), 8.0) << "tone-mapped " << toneMapped << ", naive " << naive;
        break;
    }
    case Check::NoVideo:
        break;
    }
}

} // namespace ShapeTesting
