// Real conversions of the stream layouts that real files have: no sound, sound first, a
// subtitle between picture and sound, no picture at all, and sources that could not be looked
// at first; and every preset's level against x264's own check. Each output is checked with
// ffprobe and against the source fitted into the frame.
#include "medialook.h"
#include "shapetesting.h"

namespace {

using namespace ShapeTesting;

const Case kCases[] = {
    {"NoSound", "silent.mkv", MakeSilent, Preset1024, Check::Shape, kVideoOnly},
    {"AudioFirst", "audiofirst.mkv", MakeAudioFirst, Preset1024, Check::Shape, kVideoAudio},
    // The text subtitle becomes an MP4 text track after the sound.
    {"SubtitleBetween",
     "subtitled.mkv",
     MakeSubtitleBetween,
     Preset1024,
     Check::Shape,
     {QStringLiteral("video"), QStringLiteral("audio"), QStringLiteral("subtitle")}},
    {"AudioOnly", "song.m4a", MakeAudioOnly, Preset1024, Check::NoVideo, {}},
    // Without a look the arguments must still fit: the same outputs.
    {"NotLookedAt_Wide", "wide.mkv", MakeWide, Preset1024, Check::Shape, kVideoAudio, false},
    {"NotLookedAt_NoSound", "silent.mkv", MakeSilent, Preset1024, Check::Shape, kVideoOnly, false},
    {"NotLookedAt_AudioOnly", "song.m4a", MakeAudioOnly, Preset1024, Check::NoVideo, {}, false},
};

class StreamLayout : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { SetAppFolder(BuildBinFolder()); }
    static void TearDownTestSuite() { SetAppFolder(QString()); }
};

TEST_P(StreamLayout, ConvertsWhateverStandsWhere)
{
    CheckConversion(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sources, StreamLayout, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// Every preset's largest picture fits the level it declares: x264 checks the frame size,
// the macroblock rate and the decoded picture buffer against it and only warns when one is
// over.
TEST(PresetLevel, EveryPresetDeclaresALevelThatHoldsItsFrame)
{
    SetAppFolder(BuildBinFolder());
    const QString folder = NewFolder(QStringLiteral("levels"));
    const QString source = folder + QStringLiteral("/large.mkv");
    // MPEG-4 Part 2: encoded, never copied, so each preset writes its largest picture.
    RunFfmpeg(Picture(QStringLiteral("1920x1080"), 0.2, 30)
              + QStringList{"-c:v", "mpeg4", "-q:v", "8", source});
    const MediaInfo info = ProbeMedia(source);
    ASSERT_TRUE(info.probed) << info.error.toStdString();
    for (int preset = 0; preset < H264PresetCount; ++preset) {
        SCOPED_TRACE(FrameSizeText(PresetAt(preset)).toStdString());
        const QString output = folder + QStringLiteral("/Converted-%1.mp4").arg(preset);
        const Conversion run = Convert(BuildEncoderCommand(preset, source, output, info), source, output);
        ASSERT_EQ(run.exitCode, 0) << run.log.toStdString();
        EXPECT_FALSE(run.log.contains(QStringLiteral("level limit"))) << run.log.toStdString();
        const QJsonObject video = VideoOf(Probe(output));
        // The 16:9 picture fills a 16:9 frame and the width of the 4:3 one.
        const QString fitted = FrameSizeText(PresetAt(preset)) == QLatin1String("1024x768")
                                   ? QStringLiteral("1024x576")
                                   : FrameSizeText(PresetAt(preset));
        EXPECT_EQ(QStringLiteral("%1x%2")
                      .arg(video.value("width").toInt())
                      .arg(video.value("height").toInt()),
                  fitted);
        EXPECT_EQ(video.value("level").toInt(), video.value("height").toInt() == 1080 ? 40 : 31);
    }
    SetAppFolder(QString());
}

} // namespace
