// Real conversions at each preset's constant quality: the hardest picture stays under the
// preset's ceiling in the profile and level its tablet plays, and a small picture is given
// more bits for each of its pixels than a large one, not the same share of the rate.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include "encodercommand.h"
#include "medialook.h"
#include "mediaprobe.h"
#include "paths.h"
#include "plantesting.h"
#include "presets.h"
#include "streamplan.h"
#include "testsupport.h"
#include "text.h"

namespace {

using TestSupport::RunProgram;

void makeClip(const QString& path, const QString& graph, double seconds)
{
    QString output;
    // Nearly lossless, so that the noise reaches the encoder under test as it was made.
    ASSERT_EQ(RunProgram(TestSupport::SystemFfmpeg(),
                         {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-t",
                          QString::number(seconds), "-i", graph + ",format=yuv420p", "-c:v",
                          "libx264", "-preset", "ultrafast", "-qp", "8", path},
                         &output),
              0)
        << output.toStdString();
}

// Converts `source` with `presetIndex` after a look at it, as the batch does.
void convert(int presetIndex, const QString& source, const QString& dest)
{
    const MediaInfo look = ProbeMedia(source);
    ASSERT_TRUE(look.probed) << source.toStdString();
    const EncoderCommand command = BuildEncoderCommand(presetIndex, source, dest, look);
    QProcess encoder;
    PrepareEncoderProcess(encoder, command);
    encoder.start();
    ASSERT_TRUE(encoder.waitForFinished(240000));
    ASSERT_EQ(encoder.exitCode(), 0) << ReadWholeFile(command.logPath).toStdString();
}

// The video stream as ffprobe sees it, with its packets' bytes summed.
struct VideoFacts {
    QString profile;
    int level = 0;
    int width = 0;
    int height = 0;
    qint64 bitRate = 0;
    qint64 bytes = 0;
    int frames = 0;
};

VideoFacts videoFacts(const QString& path)
{
    VideoFacts facts;
    QString json;
    EXPECT_EQ(
        RunProgram(TestSupport::SystemFfprobe(),
                   {"-v", "error", "-select_streams", "v:0", "-show_entries",
                    "stream=profile,level,width,height,bit_rate:packet=size", "-of", "json", path},
                   &json),
        0)
        << json.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(json.toUtf8()).object();
    const QJsonObject stream = root.value("streams").toArray().at(0).toObject();
    facts.profile = stream.value("profile").toString();
    facts.level = stream.value("level").toInt();
    facts.width = stream.value("width").toInt();
    facts.height = stream.value("height").toInt();
    facts.bitRate = stream.value("bit_rate").toString().toLongLong();
    for (const QJsonValue packet : root.value("packets").toArray()) {
        facts.bytes += packet.toObject().value("size").toString().toLongLong();
        ++facts.frames;
    }
    return facts;
}

}  // namespace

// Grain over colour bars at each preset's frame and frame rate, a picture that at a constant
// quality would take several times the ceiling, so only the buffer keeps it under, also over
// a clip too short for a rate to settle: with x264's own buffer start three presets' files
// averaged up to 30 % above their ceiling.
TEST(VideoQualityReal, EveryPresetHoldsItsCeilingOnTheHardestPicture)
{
    SetAppFolder(TestSupport::BuildBinFolder());
    const QString folder = TestSupport::NewFolder(QStringLiteral("ceiling"));
    struct Case {
        int preset;
        const char* profile;
        int level;
    };
    const Case cases[] = {
        {0, "High", 40}, {1, "High", 40}, {2, "Main", 31},
        {3, "Main", 31}, {4, "Main", 40}, {5, "Main", 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "preset " << c.preset);
        const Preset& preset = PresetAt(c.preset);
        const QString frame = QStringLiteral("%1x%2").arg(preset.width).arg(preset.height);
        const QString clip =
            folder + QStringLiteral("/bars-%1-%2.mkv").arg(frame).arg(preset.frameRate);
        if (!QFile::exists(clip))
            makeClip(clip,
                     QStringLiteral("smptehdbars=s=%1:r=%2,noise=alls=10:allf=t")
                         .arg(frame)
                         .arg(preset.frameRate),
                     1.6);
        const QString dest = folder + QStringLiteral("/out%1.mp4").arg(c.preset);
        convert(c.preset, clip, dest);

        const VideoFacts facts = videoFacts(dest);
        EXPECT_EQ(facts.profile, QLatin1String(c.profile));
        EXPECT_EQ(facts.level, c.level);
        EXPECT_EQ(QStringLiteral("%1x%2").arg(facts.width).arg(facts.height), frame);
        const qint64 ceiling = preset.videoBitRate;
        EXPECT_GT(facts.bitRate, 0);
        EXPECT_LE(facts.bitRate, ceiling) << "over " << facts.frames << " frames";
        // The ceiling is spent, not left unused: a buffer too small for a keyframe makes
        // the encoder starve the whole clip.
        EXPECT_GT(facts.bitRate, ceiling / 3);
    }
}

// The same picture at 480x270 and at 1920x1080 through the same preset: at a constant quality
// the small one needs more bits for each pixel, where a rate scaled with the area gave both
// the same.
TEST(VideoQualityReal, ASmallPictureGetsMoreBitsPerPixelThanALargeOne)
{
    SetAppFolder(TestSupport::BuildBinFolder());
    const QString folder = TestSupport::NewFolder(QStringLiteral("perpixel"));
    double bitsPerPixel[2] = {};
    const char* sizes[2] = {"480x270", "1920x1080"};
    for (int i = 0; i < 2; ++i) {
        const QString clip = folder + QStringLiteral("/clip%1.mkv").arg(i);
        makeClip(clip, QStringLiteral("testsrc2=s=%1:r=25").arg(QLatin1String(sizes[i])), 2);
        const QString dest = folder + QStringLiteral("/out%1.mp4").arg(i);
        convert(0, clip, dest);
        const VideoFacts facts = videoFacts(dest);
        ASSERT_GT(facts.frames, 0);
        EXPECT_EQ(QStringLiteral("%1x%2").arg(facts.width).arg(facts.height), sizes[i]);
        bitsPerPixel[i] =
            double(facts.bytes) * 8 / (double(facts.width) * facts.height * facts.frames);
    }
    EXPECT_GT(bitsPerPixel[0], bitsPerPixel[1] * 1.5)
        << bitsPerPixel[0] << " bits a pixel small, " << bitsPerPixel[1] << " large";
}
