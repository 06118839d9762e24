// The H.264 encoder's options: whatever they are tuned to, the stream must still play on the
// tablet its preset is for. The level's limits are written out here from the H.264 tables
// (Main profile), apart from the code's own, and checked on the options for a range of
// frames and on what x264 really wrote for each preset's frame.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "encodercommand.h"
#include "outputcheck.h"
#include "paths.h"
#include "plantesting.h"
#include "presets.h"
#include "streamplan.h"
#include "testsupport.h"
#include "text.h"
#include "videoquality.h"

namespace {

struct Limits {
    int level;
    int maxDpbMacroblocks;
    qint64 maxKbps;   // highest bit rate, kbit/s
    qint64 maxCpbKb;  // coded picture buffer, kbit
};

Limits limitsOf(int level)
{
    switch (level) {
    case 30:
        return {30, 8100, 10000, 10000};
    case 31:
        return {31, 18000, 14000, 14000};
    case 40:
        return {40, 32768, 20000, 25000};
    case 41:
        return {41, 32768, 50000, 62500};
    default:
        ADD_FAILURE() << "no limits written for level " << level;
        return {level, 0, 0, 0};
    }
}

int macroblocksOf(int width, int height)
{
    return ((width + 15) / 16) * ((height + 15) / 16);
}

// The value after `option` in `arguments`, empty when absent.
QString valueOf(const QStringList& arguments, const QString& option)
{
    const qsizetype at = arguments.indexOf(option);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

// One x264 setting from a "key=value:key=value" list.
QString x264Setting(const QString& list, const QString& key)
{
    for (const QString& item : list.split(QLatin1Char(':'))) {
        if (item.section(QLatin1Char('='), 0, 0) == key)
            return item.section(QLatin1Char('='), 1);
    }
    return {};
}

// The frames x264 keeps for reference, as it writes them into the stream's header: its
// reference frames, but at least one more than the frames waiting for display (one with
// B-frames, two with a pyramid), and at least four with a pyramid.
int framesKept(int references, int bframes, bool pyramid)
{
    const int reorder = pyramid ? 2 : (bframes > 0 ? 1 : 0);
    return std::max({references, 1 + reorder, pyramid ? 4 : 1});
}

}  // namespace

TEST(VideoEncoderOptions, StayWithinTheLevelAndTheCeilingForEveryFrame)
{
    struct Case {
        const char* what;
        VideoTarget target;
    };
    const Case cases[] = {
        {"1080p at level 4.0", {1920, 1080, 25, 3'500'000, 40, false}},
        {"720p at 30 frames a second, level 3.1", {1280, 720, 30, 3'000'000, 31, false}},
        {"1024x768 at level 3.1", {1024, 768, 25, 2'500'000, 31, false}},
        {"a picture scaled down below its preset's frame", {960, 540, 25, 875'000, 40, false}},
        // A level too low for the frame: the buffer holds two frames, so no pyramid, one
        // reference frame less.
        {"1080p declared at level 3.1", {1920, 1080, 25, 3'500'000, 31, false}},
        {"PAL at level 3.0", {720, 576, 25, 2'500'000, 30, false}},
        // Not one whole frame: a single reference and no B-frames is the least there is.
        {"1080p declared at level 3.0", {1920, 1080, 25, 3'500'000, 30, false}},
        {"a ceiling above what the level allows", {1280, 720, 25, 30'000'000, 31, false}},
        {"High profile at level 4.1", {1920, 1080, 50, 8'000'000, 41, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList options = VideoEncoderOptions(c.target);
        const Limits limits = limitsOf(c.target.level);
        const QString x264 = valueOf(options, QStringLiteral("-x264-params"));

        const int references = x264Setting(x264, QStringLiteral("ref")).toInt();
        const int bframes = x264Setting(x264, QStringLiteral("bframes")).toInt();
        const QString pyramid = x264Setting(x264, QStringLiteral("b-pyramid"));
        ASSERT_GE(references, 1) << x264.toStdString();
        ASSERT_FALSE(pyramid.isEmpty()) << x264.toStdString();
        EXPECT_LE(bframes, 16);
        const int kept = framesKept(references, bframes, pyramid != QLatin1String("none"));
        EXPECT_TRUE(kept * macroblocksOf(c.target.width, c.target.height)
                        <= limits.maxDpbMacroblocks
                    || (references == 1 && bframes == 0))
            << x264.toStdString();

        // Peaks within the level, the average within the ceiling.
        const qint64 maxrate = valueOf(options, QStringLiteral("-maxrate")).toLongLong();
        const qint64 bufsize = valueOf(options, QStringLiteral("-bufsize")).toLongLong();
        ASSERT_GT(maxrate, 0);
        ASSERT_GT(bufsize, 0);
        EXPECT_LE(maxrate, limits.maxKbps * 1000);
        EXPECT_LE(bufsize, limits.maxCpbKb * 1000);
        const QString average = valueOf(options, QStringLiteral("-b:v"));
        if (!average.isEmpty())
            EXPECT_LE(average.toLongLong(), c.target.bitRateCeiling);
        else
            EXPECT_LE(maxrate, c.target.bitRateCeiling) << "a constant quality must be capped";

        // Nothing that trades the picture for a score.
        EXPECT_NE(valueOf(options, QStringLiteral("-tune")), QStringLiteral("ssim"));
        EXPECT_NE(valueOf(options, QStringLiteral("-tune")), QStringLiteral("psnr"));
        for (const char* off : {"no-psy", "psy=0", "aq-mode=0"})
            EXPECT_FALSE(x264.contains(QLatin1String(off))) << x264.toStdString();
    }
}

// The frame-type decisions ahead of the encoder never pace it alone on a machine of two or
// more processors, and never get so many threads that each sees only a strip of the picture.
TEST(VideoEncoderOptions, LookaheadThreadsFitTheMachineAndThePicture)
{
    struct Case {
        int processors;
        int height;
        int threads;
    };
    const Case cases[] = {
        {1, 1080, 1}, {2, 1080, 2}, {4, 720, 2}, {16, 1080, 6}, {64, 1080, 8}, {2, 200, 1},
    };
    for (const Case& c : cases) {
        VideoTarget target{1920, c.height, 25, 3'500'000, 40, false};
        target.processors = c.processors;
        const QString x264 = valueOf(VideoEncoderOptions(target), QStringLiteral("-x264-params"));
        EXPECT_EQ(x264Setting(x264, QStringLiteral("lookahead-threads")).toInt(), c.threads)
            << c.processors << " processors, " << c.height << " lines";
    }
}

// What x264 wrote for each preset's frame: the stream's header read back with FFmpeg's
// header tracer, and the settings x264 notes inside the stream.
TEST(VideoEncoderOptions, EveryPresetsStreamFitsTheLevelItDeclares)
{
    SetAppFolder(TestSupport::BuildBinFolder());
    const QString folder = TestSupport::NewFolder(QStringLiteral("levels"));
    const QString clip = folder + QStringLiteral("/tiny.mkv");
    // A handful of frames: the header and the settings are the same for any length. The
    // picture is never enlarged, so it keeps its size; without a look at the source the
    // options are chosen for the preset's whole frame, the largest picture it can make, and
    // the reference frames are checked against that frame.
    TestSupport::MakeClip(clip,
                          {.seconds = 0.4, .size = QStringLiteral("160x120"), .motion = true});

    for (int index = 0; index < H264PresetCount; ++index) {
        SCOPED_TRACE(testing::Message() << "preset " << index);
        const Preset& preset = PresetAt(index);
        const QString dest = folder + QStringLiteral("/out%1.mp4").arg(index);
        const EncoderCommand command = BuildEncoderCommand(index, clip, dest);
        QProcess encoder;
        PrepareEncoderProcess(encoder, command);
        encoder.start();
        ASSERT_TRUE(encoder.waitForFinished(120000));
        ASSERT_EQ(encoder.exitCode(), 0) << ReadWholeFile(command.logPath).toStdString();

        QString trace;
        ASSERT_EQ(TestSupport::RunProgram(TestSupport::SystemFfmpeg(),
                                          {"-hide_banner", "-i", dest, "-map", "0:v", "-c", "copy",
                                           "-bsf:v", "trace_headers", "-f", "null", "-"},
                                          &trace),
                  0)
            << trace.toStdString();
        const auto field = [&](const char* name) {
            const QRegularExpressionMatch match =
                QRegularExpression(
                    QStringLiteral("\\] \\d+ +%1 +[01]+ = (\\d+)").arg(QLatin1String(name)))
                    .match(trace);
            EXPECT_TRUE(match.hasMatch()) << name;
            return match.captured(1).toInt();
        };
        const int width = preset.width;
        const int height = preset.height;
        const int level = field("level_idc");
        const Limits limits = limitsOf(level);
        const bool high = QualityOfPreset(index).highProfile;
        EXPECT_EQ(field("profile_idc"), high ? 100 : 77) << "High or Main: 8 bits, 4:2:0";
        // High profile's gain is its 8x8 transforms (a flag Main's header has no room for);
        // both code with CABAC.
        if (high)
            EXPECT_EQ(field("transform_8x8_mode_flag"), 1);
        else
            EXPECT_FALSE(trace.contains(QLatin1String("transform_8x8_mode_flag = 1")));
        EXPECT_EQ(field("entropy_coding_mode_flag"), 1);
        EXPECT_EQ(level, macroblocksOf(width, height) > 3600 ? 40 : 31);
        EXPECT_EQ(field("pic_width_in_mbs_minus1") + 1, (160 + 15) / 16);
        EXPECT_LE(field("max_num_ref_frames") * macroblocksOf(width, height),
                  limits.maxDpbMacroblocks);
        EXPECT_LE(field("max_dec_frame_buffering") * macroblocksOf(width, height),
                  limits.maxDpbMacroblocks);

        QFile file(dest);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.contains("avc1"));
        const qsizetype at = bytes.indexOf(" - options: ");
        ASSERT_GE(at, 0);
        const QString settings = QString::fromLatin1(bytes.mid(at, bytes.indexOf('\0', at) - at));
        const auto setting = [&](const QString& key) {
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral(" %1=([0-9.]+)").arg(key)).match(settings);
            EXPECT_TRUE(match.hasMatch()) << key.toStdString() << " in " << settings.toStdString();
            return match.captured(1).toDouble();
        };
        EXPECT_LE(setting(QStringLiteral("vbv_maxrate")), limits.maxKbps);
        EXPECT_LE(setting(QStringLiteral("vbv_bufsize")), limits.maxCpbKb);
        const double ceilingKbps = double(preset.videoBitRate) / 1000;
        EXPECT_TRUE(settings.contains(QLatin1String(" rc=crf "))) << settings.toStdString();
        EXPECT_EQ(setting(QStringLiteral("crf")), QualityOfPreset(index).quality);
        EXPECT_LE(setting(QStringLiteral("vbv_maxrate")), ceilingKbps) << settings.toStdString();
    }
}

// What each preset promises beyond its text, as its arguments say it: the profile its
// tablets play, the level that holds its frame, the ceiling and the constant quality.
TEST(PresetQuality, EachPresetsProfileLevelCeilingAndQuality)
{
    struct Case {
        int preset;
        const char* profile;
        int level;
        qint64 ceiling;
        int quality;
    };
    const Case cases[] = {
        {0, "high", 40, 3'500'000, 22}, {1, "high", 40, 3'500'000, 22},
        {2, "main", 31, 3'000'000, 22}, {3, "main", 31, 2'500'000, 22},
        {4, "main", 40, 2'500'000, 22}, {5, "main", 31, 2'500'000, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "preset " << c.preset);
        const QStringList arguments =
            BuildEncoderCommand(c.preset, QStringLiteral("/v/in.mkv"), QStringLiteral("/o/out.mp4"))
                .arguments;
        EXPECT_EQ(valueOf(arguments, QStringLiteral("-profile:v")), QLatin1String(c.profile));
        EXPECT_EQ(valueOf(arguments, QStringLiteral("-level")).toInt(), c.level);
        EXPECT_EQ(valueOf(arguments, QStringLiteral("-crf")).toInt(), c.quality);
        EXPECT_TRUE(valueOf(arguments, QStringLiteral("-b:v")).isEmpty());
        const qint64 maxrate = valueOf(arguments, QStringLiteral("-maxrate")).toLongLong();
        EXPECT_LE(maxrate, c.ceiling);
        EXPECT_GE(maxrate, c.ceiling * 9 / 10) << "the ceiling is the preset's rate";
        EXPECT_EQ(QualityOfPreset(c.preset).quality, c.quality);
    }
}

// The read-back refuses an encoded picture whose bits went past its ceiling by more than one
// buffer of its level: the encoder was not held under it.
TEST(PresetQuality, TheReadBackRefusesAPictureAboveItsCeiling)
{
    MediaStream video;
    video.index = 0;
    video.kind = QStringLiteral("video");
    video.codec = QStringLiteral("h264");
    video.width = 1280;
    video.height = 720;
    video.durationSeconds = 10;
    MediaInfo source;
    source.probed = true;
    source.formatName = QStringLiteral("matroska,webm");
    source.durationSeconds = 10;
    MediaStream sourceVideo = video;
    sourceVideo.codec = QStringLiteral("mpeg2video");
    sourceVideo.averageFrameRate = sourceVideo.baseFrameRate = {25, 1};
    sourceVideo.fieldOrder = QStringLiteral("progressive");
    source.streams = {sourceVideo};
    const StreamPlan plan = PlanStreams(2, source, {}, true);
    ASSERT_EQ(plan.video.action, StreamAction::Convert);
    // 3 Mbit/s for ten seconds, plus the 14 Mbit buffer of level 3.1.
    ASSERT_EQ(plan.videoBitRate, 3'000'000);
    ASSERT_EQ(plan.level, 31);

    struct Case {
        const char* what;
        qint64 bitRate;
        OutputCheck check;
    };
    const Case cases[] = {
        {"under the ceiling", 2'000'000, OutputCheck::Good},
        {"over it by less than a buffer", 4'300'000, OutputCheck::Good},
        {"over it by more than a buffer", 4'500'000, OutputCheck::Incomplete},
        {"a rate not stated", -1, OutputCheck::Good},
    };
    for (const Case& c : cases) {
        MediaInfo output;
        output.probed = true;
        output.formatName = QStringLiteral("mov,mp4,m4a,3gp,3g2,mj2");
        output.durationSeconds = 10;
        output.streams = {video};
        output.streams[0].bitRate = c.bitRate;
        EXPECT_EQ(CheckOutput(output, plan, 10.0), c.check) << c.what;
    }
}
