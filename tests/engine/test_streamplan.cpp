// The plan of a file, decided from a look at the source: what is copied and why not, the
// output picture's size, rate, bit rate and level, the audio and subtitle tracks with their
// languages and flags, and the text people read about it.
#include <gtest/gtest.h>

#include "outputcheck.h"
#include "planarguments.h"
#include "plantesting.h"
#include "presets.h"
#include "streamplan.h"
#include "testsupport.h"

namespace {

// The preset numbers passed to PlanStreams and PresetAt. The limits in the trailing comments are
// what the cases below are built around. For example, Preset720's 3 Mbit/s times 1.25 gives the
// 3.75 Mbit/s copy limit that the video cases test from both sides.
constexpr int Preset1080 = 0;  // 1920x1080, 3.5 Mbit/s, AAC 160 kbit/s, level 4.0, High allowed
constexpr int Preset720 = 2;   // 1280x720, 3 Mbit/s, AAC 320 kbit/s, level 3.1
constexpr int Preset1024 = 3;  // 1024x768, 2.5 Mbit/s, AAC 160 kbit/s, level 3.1
constexpr int PresetTv1080 = 4;  // 1920x1080 for the iPad 2 feeding a TV: Main profile only

// An H.264 picture that plays on every preset's tablet and is copied as it is.
MediaStream playableVideo()
{
    // Arguments are codec, profile, level 31 (read as 3.1, as the level cases show), 1280x720, 30
    // frames a second and 2 Mbit/s. Each video case starts from these values and changes one
    // thing, so a failing case points at that one limit.
    return ProgressiveVideo("h264", "Main", 31, 1280, 720, 30, 2'000'000);
}

// The index is the stream's number in the source. The plan's audio maps are built from it: index 1
// becomes "-map 0:1" in the encoder arguments.
MediaStream playableAudio(int index = 1)
{
    MediaStream s;
    s.index = index;
    s.kind = QStringLiteral("audio");
    s.codec = QStringLiteral("aac");
    s.profile = QStringLiteral("LC");
    s.channels = 2;
    s.sampleRate = 48000;
    // 160 kbit/s is the AAC rate of Preset1080 and Preset1024. The audio copy limit is 1.25 times
    // the preset's rate, so 200 kbit/s still copies and 201 kbit/s does not.
    s.bitRate = 160'000;
    return s;
}

// The codec decides the subtitle's fate in the plan. Text codecs (subrip, ass, webvtt) become
// mov_text tracks. A bitmap one (hdmv_pgs_subtitle, dvd_subtitle) is left out unless it is forced,
// in which case it may be burned into the picture.
MediaStream subtitle(int index, const char* codec, const char* language = "", bool forced = false)
{
    MediaStream s;
    s.index = index;
    s.kind = QStringLiteral("subtitle");
    s.codec = QLatin1String(codec);
    s.language = QLatin1String(language);
    s.isForced = forced;
    return s;
}

// Setting probed marks a look that succeeded, while a default MediaInfo{} stands for no look at
// all. The 10 second duration is the length that CheckOutput is given in the read-back test.
MediaInfo source(QList<MediaStream> streams)
{
    MediaInfo info;
    info.probed = true;
    info.formatName = QStringLiteral("mov,mp4,m4a,3gp,3g2,mj2");
    info.durationSeconds = 10;
    info.streams = std::move(streams);
    return info;
}

}  // namespace

// Each condition for copying the picture, on both sides of its limit.
TEST(StreamPlan, VideoIsCopiedOnlyWithinEveryLimit)
{
    // Each case changes one field of playableVideo(). The reason is checked as a substring, so an
    // empty reason matches any text, including the empty reason of a copied stream.
    struct Case {
        const char* what;
        int preset;
        void (*change)(MediaStream&);
        bool copied;
        const char* reason;  // a part of the reason when encoded
    };
    // The cases come in pairs on either side of each limit. For example, 3,750,000 bit/s is
    // exactly 1.25 times Preset720's 3 Mbit/s and is copied. 3,760,000 is above it and is encoded,
    // with a reason that states 3.76 Mbit/s.
    const Case cases[] = {
        {"as made", Preset720, [](MediaStream&) {}, true, ""},
        {"Constrained Baseline", Preset720,
         [](MediaStream& v) { v.profile = "Constrained Baseline"; }, true, ""},
        {"Baseline", Preset720, [](MediaStream& v) { v.profile = "Baseline"; }, true, ""},
        {"High on a 720p preset", Preset720, [](MediaStream& v) { v.profile = "High"; }, false,
         "High profile"},
        {"High on a 1080p preset", Preset1080, [](MediaStream& v) { v.profile = "High"; }, true,
         ""},
        {"High on the 1080p preset of a Main-only tablet", PresetTv1080,
         [](MediaStream& v) { v.profile = "High"; }, false, "High profile"},
        {"High 10", Preset1080, [](MediaStream& v) { v.profile = "High 10"; }, false,
         "High 10 profile"},
        {"HEVC", Preset1080, [](MediaStream& v) { v.codec = "hevc"; }, false,
         "coded as hevc, not H.264"},
        {"level 3.1 on 3.1", Preset720, [](MediaStream& v) { v.level = 31; }, true, ""},
        {"level 3.2 on 3.1", Preset720, [](MediaStream& v) { v.level = 32; }, false,
         "level 3.2 above the preset's 3.1"},
        {"level 4.0 on 4.0", Preset1080, [](MediaStream& v) { v.level = 40; }, true, ""},
        {"level 4.1 on 4.0", Preset1080, [](MediaStream& v) { v.level = 41; }, false, "level 4.1"},
        {"10-bit", Preset1080,
         [](MediaStream& v) {
             // The pixel format and the bit depth change together, as a look at a 10-bit stream
             // reports both.
             v.pixelFormat = "yuv420p10le";
             v.bitDepth = 10;
         },
         false, "8-bit 4:2:0"},
        {"4:2:2", Preset1080, [](MediaStream& v) { v.pixelFormat = "yuv422p"; }, false,
         "8-bit 4:2:0"},
        {"interlaced", Preset1080, [](MediaStream& v) { v.fieldOrder = "tt"; }, false,
         "interlaced"},
        {"fields unknown", Preset1080, [](MediaStream& v) { v.fieldOrder = ""; }, false,
         "progressive"},
        {"HDR", Preset1080, [](MediaStream& v) { v.colorTransfer = "smpte2084"; }, false, "HDR"},
        {"wide pixels", Preset1080,
         [](MediaStream& v) {
             // With a sample aspect of 4:3, a width of 960 is shown as 960 × 4/3 = 1280 wide. The
             // displayed size still fits the frame, so only the non-square pixels can stop the
             // copy.
             v.sarNum = 4;
             v.sarDen = 3;
             v.width = 960;
         },
         false, "square"},
        {"1280x720 in 1280x720", Preset720, [](MediaStream&) {}, true, ""},
        {"1282x720 in 1280x720", Preset720, [](MediaStream& v) { v.width = 1282; }, false,
         "larger than the preset's 1280x720"},
        {"1280x722 in 1280x720", Preset720, [](MediaStream& v) { v.height = 722; }, false,
         "larger"},
        {"portrait 720x1280 in 1280x720", Preset720,
         [](MediaStream& v) {
             // A portrait 720x1280 picture fits the 1280x720 frame when the frame is taken the
             // other way round. The case with rotation 90 relies on the same rule.
             v.width = 720;
             v.height = 1280;
         },
         true, ""},
        {"turned 1280x720 shown upright", Preset720, [](MediaStream& v) { v.rotation = 90; }, true,
         ""},
        {"1280x720 in 1024x768", Preset1024, [](MediaStream&) {}, false,
         "larger than the preset's 1024x768"},
        {"30 fps", Preset720, [](MediaStream&) {}, true, ""},
        {"29.97 fps", Preset720,
         [](MediaStream& v) {
             // 30000/1001 is about 29.97 and stays within 30. The next case's 303/10 is 30.3 and
             // is over.
             v.averageFrameRate = v.baseFrameRate = {30000, 1001};
         },
         true, ""},
        {"30.3 fps", Preset720,
         [](MediaStream& v) {
             v.averageFrameRate = v.baseFrameRate = {303, 10};
         },
         false, "more than 30"},
        {"60 fps", Preset720,
         [](MediaStream& v) {
             // Both the average and the base rate are set, so neither one can pass a 60 fps
             // picture as 30 or below.
             v.averageFrameRate = v.baseFrameRate = {60, 1};
         },
         false, "60 frames a second"},
        {"bit rate 1.25 times", Preset720, [](MediaStream& v) { v.bitRate = 3'750'000; }, true, ""},
        {"bit rate above 1.25 times", Preset720, [](MediaStream& v) { v.bitRate = 3'760'000; },
         false, "bit rate 3.76 Mbit/s above the preset's 3"},
        {"bit rate 17 Mbit/s", Preset1080, [](MediaStream& v) { v.bitRate = 17'000'000; }, false,
         "bit rate 17 Mbit/s above the preset's 3.5"},
        {"bit rate unknown", Preset720, [](MediaStream& v) { v.bitRate = -1; }, false,
         "bit rate not stated"},
    };
    // Every case plans with copying allowed (the last argument is true) and one stereo AAC track
    // beside the picture. It then checks both the plan's decision and the encoder arguments built
    // from it.
    for (const Case& c : cases) {
        MediaStream video = playableVideo();
        c.change(video);
        const StreamPlan plan = PlanStreams(c.preset, source({video, playableAudio()}), {}, true);
        EXPECT_EQ(plan.video.action == StreamAction::Copy, c.copied)
            << c.what << ": " << plan.video.reason.toStdString();
        EXPECT_TRUE(plan.video.reason.contains(QLatin1String(c.reason)))
            << c.what << ": " << plan.video.reason.toStdString();
        // PlanArguments builds the whole command, and list() flattens it into the arguments in
        // order, so an option's value is the element right after its name.
        const QStringList arguments = PlanArguments(plan, "/s.mkv", "/d.mp4").list();
        const qsizetype codec = arguments.indexOf(QStringLiteral("-c:v"));
        ASSERT_GE(codec, 0);
        EXPECT_EQ(arguments.at(codec + 1), c.copied ? "copy" : "libx264") << c.what;
        // The avc1 tag appears only in arguments for a copied picture. An encoded one gets none,
        // which this checks in both directions.
        EXPECT_EQ(arguments.contains(QStringLiteral("avc1")), c.copied) << c.what;
    }
}

// With the stream's own bit rate unknown (-1), the plan judges the picture by the container's bit
// rate less the audio's, against the same 1.25-times limit.
TEST(StreamPlan, AVideoOfUnstatedRateIsJudgedByWhatTheFileLeavesBesideItsSound)
{
    MediaStream video = playableVideo();
    video.bitRate = -1;
    MediaStream audio = playableAudio();
    MediaInfo file = source({video, audio});
    file.bitRate = 3'900'000;  // 3.74 Mbit/s of picture beside 160 kbit/s of sound
    EXPECT_EQ(PlanStreams(Preset720, file, {}, true).video.action, StreamAction::Copy);
    // 4,000,000 less the 160,000 of sound leaves 3.84 Mbit/s. That is past Preset720's 3.75 Mbit/s
    // copy limit, so the picture is converted.
    file.bitRate = 4'000'000;
    EXPECT_EQ(PlanStreams(Preset720, file, {}, true).video.action, StreamAction::Convert);
}

TEST(StreamPlan, AudioIsCopiedOnlyWithinEveryLimitAndApartFromTheVideo)
{
    struct Case {
        const char* what;
        void (*change)(MediaStream&);
        bool copied;
        const char* reason;
    };
    // The limits are the codec (AAC), the profile (LC), one or two channels, and a sample rate of
    // 44.1 or 48 kHz, with 32 and 96 refused. The bit rate may reach 1.25 × 160 kbit/s = 200
    // kbit/s. An unknown rate is never copied.
    const Case cases[] = {
        {"as made", [](MediaStream&) {}, true, ""},
        {"AC-3", [](MediaStream& a) { a.codec = "ac3"; }, false, "coded as ac3, not AAC"},
        {"HE-AAC", [](MediaStream& a) { a.profile = "HE-AAC"; }, false, "not AAC-LC"},
        {"mono", [](MediaStream& a) { a.channels = 1; }, true, ""},
        {"5.1", [](MediaStream& a) { a.channels = 6; }, false, "6 channels"},
        {"44.1 kHz", [](MediaStream& a) { a.sampleRate = 44100; }, true, ""},
        {"32 kHz", [](MediaStream& a) { a.sampleRate = 32000; }, false, "32 kHz"},
        {"96 kHz", [](MediaStream& a) { a.sampleRate = 96000; }, false, "96 kHz"},
        {"bit rate 1.25 times", [](MediaStream& a) { a.bitRate = 200'000; }, true, ""},
        {"bit rate above", [](MediaStream& a) { a.bitRate = 201'000; }, false,
         "bit rate 201 kbit/s above the preset's 160"},
        {"bit rate unknown", [](MediaStream& a) { a.bitRate = -1; }, false, "not stated"},
    };
    for (const Case& c : cases) {
        MediaStream audio = playableAudio();
        c.change(audio);
        MediaStream video = playableVideo();
        video.codec = QStringLiteral("mpeg4");  // the picture is encoded whatever the sound does
        // The stereo track alone: a surround track beside it has limits of its own.
        const StreamPlan plan =
            PlanStreams(Preset1024, source({video, audio}), {}, true, AudioChoices{false, false});
        // AudioChoices{false, false} keeps the plan to this one track. A second track here would
        // make the index-0 checks ambiguous.
        ASSERT_EQ(plan.audio.size(), 1);
        EXPECT_EQ(plan.audio[0].action == StreamAction::Copy, c.copied) << c.what;
        EXPECT_TRUE(plan.audio[0].reason.contains(QLatin1String(c.reason)))
            << c.what << ": " << plan.audio[0].reason.toStdString();
        // What the track weighs in the output: the source's rate when copied, else the preset's.
        EXPECT_EQ(plan.audio[0].bitRate,
                  c.copied ? audio.bitRate : PresetAt(Preset1024).audioBitRate)
            << c.what;
        // The mpeg4 picture is always converted, so a copied sound track shows that audio copying
        // is decided on its own.
        EXPECT_EQ(plan.video.action, StreamAction::Convert);
        const QStringList arguments = PlanArguments(plan, "/s.mkv", "/d.mp4").list();
        EXPECT_EQ(arguments.at(arguments.indexOf(QStringLiteral("-c:a:0")) + 1),
                  c.copied ? "copy" : "aac")
            << c.what;
        // A filter cannot go with a copied stream: only encoded sound is resampled.
        EXPECT_EQ(arguments.contains(QStringLiteral("-filter:a:0")), !c.copied) << c.what;
    }
}

// Passing false as the copy flag forces every stream to be encoded, even one within every limit.
// The plan's reason says so.
TEST(StreamPlan, TheSettingAndTheFlagEncodeEverything)
{
    const StreamPlan plan =
        PlanStreams(Preset720, source({playableVideo(), playableAudio()}), {}, false);
    EXPECT_EQ(plan.video.action, StreamAction::Convert);
    EXPECT_EQ(plan.video.reason, QStringLiteral("copying is off"));
    EXPECT_EQ(plan.audio.value(0).action, StreamAction::Convert);
    // The size stays the source's 1280x720 because it already fits Preset720's frame. Encoding
    // does not mean resizing.
    EXPECT_EQ(plan.width, 1280);
    EXPECT_EQ(plan.height, 720);
}

// The frame is the largest the picture may be; the bit rate's ceiling is the preset's for
// every size (at a constant quality a small picture takes what it needs, and needs more bits
// for each pixel than a large one), the level follows the size and rate.
TEST(StreamPlan, ThePictureFitsTheFrameWithoutGrowing)
{
    struct Case {
        const char* what;
        int preset;
        int width, height, sarNum, sarDen, rotation;
        int outWidth, outHeight;
        qint64 bitRate;
        int level;
        bool scaled;  // false: the picture has the output's size already and is not scaled
    };
    // Worked sizes: 321x181 becomes the even 320x180. Scope 1920x816 into a 1024 frame gives 816 ×
    // 1024/1920 = 435.2, made even as 434. DVD 720x576 with 64/45 pixels is 720 × 64/45 = 1024
    // wide, and with 16/15 it is 768. Rotation 90 turns 1920x1080 upright to 1080x1920, which fits
    // 720x1280. The bit rate is always the preset's, even for 480x270.
    const Case cases[] = {
        {"small keeps its size", Preset1080, 480, 270, 1, 1, 0, 480, 270, 3500000, 31, false},
        {"odd sizes made even", Preset1080, 321, 181, 1, 1, 0, 320, 180, 3500000, 31, true},
        {"exactly the frame", Preset1080, 1920, 1080, 1, 1, 0, 1920, 1080, 3500000, 40, false},
        {"larger scaled down", Preset720, 1920, 1080, 1, 1, 0, 1280, 720, 3000000, 31, true},
        {"4:3 in 16:9", Preset1080, 1440, 1080, 1, 1, 0, 1440, 1080, 3500000, 40, false},
        {"scope in 4:3", Preset1024, 1920, 816, 1, 1, 0, 1024, 434, 2500000, 31, true},
        {"portrait in the frame turned upright", Preset1080, 1080, 1920, 1, 1, 0, 1080, 1920,
         3500000, 40, false},
        {"large portrait scaled into it", Preset720, 1080, 1920, 1, 1, 0, 720, 1280, 3000000, 31,
         true},
        {"turned phone picture", Preset720, 1920, 1080, 1, 1, 90, 720, 1280, 3000000, 31, true},
        {"turned picture of the frame's size", Preset720, 1280, 720, 1, 1, 270, 720, 1280, 3000000,
         31, false},
        {"wide DVD pixels", Preset1080, 720, 576, 64, 45, 0, 1024, 576, 3500000, 31, true},
        {"narrow DVD pixels", Preset1080, 720, 576, 16, 15, 0, 768, 576, 3500000, 31, true},
        {"pixels a hair from square", Preset1080, 720, 576, 1001, 1000, 0, 720, 576, 3500000, 31,
         true},
    };
    for (const Case& c : cases) {
        MediaStream video = playableVideo();
        // mpeg2video is never copied, so every case goes through the sizing and level rules rather
        // than a copy.
        video.codec = QStringLiteral("mpeg2video");
        video.width = c.width;
        video.height = c.height;
        video.sarNum = c.sarNum;
        video.sarDen = c.sarDen;
        video.rotation = c.rotation;
        // The rate is fixed at 25 fps, so the level changes only with the size: 31 at 1280x720 and
        // below, 40 from 1440x1080 up in these cases.
        video.averageFrameRate = video.baseFrameRate = {25, 1};
        const StreamPlan plan = PlanStreams(c.preset, source({video}), {}, true);
        EXPECT_EQ(plan.width, c.outWidth) << c.what;
        EXPECT_EQ(plan.height, c.outHeight) << c.what;
        EXPECT_NEAR(double(plan.videoBitRate), double(c.bitRate), 1.0) << c.what;
        EXPECT_EQ(plan.level, c.level) << c.what;
        const QStringList arguments = PlanArguments(plan, "/s.mkv", "/d.mp4").list();
        const QString filters = arguments.at(arguments.indexOf(QStringLiteral("-vf")) + 1);
        // A resized picture gets "scale=W:H,setsar=1". One already at its output size gets only
        // setsar=1, which still marks the pixels square. The 1001/1000 case is resized even though
        // its size stays 720x576.
        if (c.scaled) {
            EXPECT_TRUE(filters.contains(
                QStringLiteral("scale=%1:%2,setsar=1").arg(c.outWidth).arg(c.outHeight)))
                << c.what << ": " << filters.toStdString();
        } else {
            EXPECT_EQ(filters, QStringLiteral("setsar=1")) << c.what;
        }
        // No padding is ever added. The output keeps the picture's own shape rather than filling
        // the preset's frame.
        EXPECT_FALSE(arguments.join(QLatin1Char(' ')).contains(QStringLiteral("pad="))) << c.what;
    }
}

TEST(StreamPlan, FrameRatesUpToThirtyAreKeptFasterOnesDividedEvenly)
{
    struct Case {
        const char* what;
        FrameRate average, base;
        const char* rate;  // the rate the frames are thinned to; "" when every frame keeps its time
    };
    // Rates up to 30 keep every frame. Faster ones are divided by the smallest whole number that
    // brings them to 30 or below: 50/2 = 25, 60000/2002 ≈ 29.97, and 120/4 = 30. The variable case
    // averages 8700/300 = 29 on a base of 30 and is kept as it is.
    const Case cases[] = {
        {"24", {24, 1}, {24, 1}, ""},
        {"23.976", {24000, 1001}, {24000, 1001}, ""},
        {"25", {25, 1}, {25, 1}, ""},
        {"30", {30, 1}, {30, 1}, ""},
        {"variable around 29", {8700, 300}, {30, 1}, ""},
        {"50 halved", {50, 1}, {50, 1}, "50/2"},
        {"59.94 halved", {60000, 1001}, {60000, 1001}, "60000/2002"},
        {"60 halved", {60, 1}, {60, 1}, "60/2"},
        {"120 quartered", {120, 1}, {120, 1}, "120/4"},
    };
    for (const Case& c : cases) {
        MediaStream video = playableVideo();
        video.codec = QStringLiteral("mpeg4");
        video.averageFrameRate = c.average;
        video.baseFrameRate = c.base;
        const StreamPlan plan = PlanStreams(Preset1080, source({video}), {}, true);
        const QStringList arguments = PlanArguments(plan, "/s.mkv", "/d.mp4").list();
        // No -r option appears, and -fps_mode is vfr. Frame times come from the source, or from
        // the fps filter when frames are thinned.
        EXPECT_FALSE(arguments.contains(QStringLiteral("-r"))) << c.what;
        EXPECT_EQ(arguments.at(arguments.indexOf(QStringLiteral("-fps_mode")) + 1), "vfr")
            << c.what;
        const QString filters = arguments.at(arguments.indexOf(QStringLiteral("-vf")) + 1);
        // An empty rate string means the frames are not thinned, so no fps filter may appear.
        if (*c.rate == 0) {
            EXPECT_FALSE(filters.contains(QStringLiteral("fps="))) << c.what;
        } else {
            // The fps filter comes first in the video chain, and eof_action=pass lets the last
            // frames through at the end of the stream.
            EXPECT_TRUE(filters.startsWith(
                QStringLiteral("fps=%1:eof_action=pass,").arg(QLatin1String(c.rate))))
                << c.what << ": " << filters.toStdString();
            EXPECT_LE(plan.frameRate.value(), 30.0) << c.what;
        }
    }
}

TEST(StreamPlan, EveryAudioInOrderWithOneDefaultAndTextSubtitlesAsMp4Text)
{
    // The English track is AC-3 and so is converted. The French one is the source's default and
    // has a title. The second English track is told apart by its title.
    MediaStream english = playableAudio(1);
    english.language = QStringLiteral("eng");
    english.codec = QStringLiteral("ac3");
    MediaStream french = playableAudio(2);
    french.language = QStringLiteral("fre");
    french.isDefault = true;
    french.title = QStringLiteral("Doublage");
    MediaStream commentary = playableAudio(3);
    commentary.language = QStringLiteral("eng");
    commentary.title = QStringLiteral("Commentary");
    // Subtitles 4, 5 and 8 are text and become MP4 text. 6 is a bitmap and not forced, so it is
    // left out. 7 is a forced bitmap, so it is burned in.
    MediaInfo film =
        source({playableVideo(), english, french, commentary, subtitle(4, "subrip", "eng"),
                subtitle(5, "ass", "fre", true), subtitle(6, "hdmv_pgs_subtitle", "ger"),
                subtitle(7, "dvd_subtitle", "ita", true), subtitle(8, "webvtt", "spa")});
    film.chapters = {{0, 60, "One"}, {60, 120, "Two"}};
    // The encoder tag is given only to check that it is dropped. The others are expected on the
    // output, as the checks below show.
    film.tags = {{"title", "A Film"},     {"date", "2011"},       {"encoder", "x"},
                 {"show", "S"},           {"season_number", "2"}, {"episode_sort", "5"},
                 {"description", "About"}};
    const StreamPlan plan = PlanStreams(Preset1080, film, {}, true);

    // All three audio tracks are kept, in the source's order.
    ASSERT_EQ(plan.audio.size(), 3);
    EXPECT_EQ(plan.audio[0].index, 1);
    EXPECT_EQ(plan.audio[2].index, 3);
    EXPECT_FALSE(plan.audio[0].isDefault);
    EXPECT_TRUE(plan.audio[1].isDefault) << "the source's default stays the one";
    EXPECT_FALSE(plan.audio[2].isDefault);
    // The count covers the three text subtitles only. The burned-in one is part of the picture and
    // the left-out one is gone.
    EXPECT_EQ(plan.subtitleCount(), 3);
    EXPECT_EQ(plan.burnIn()->index, 7);
    EXPECT_EQ(plan.video.action, StreamAction::Convert)
        << "a burned-in subtitle needs the picture encoded";
    EXPECT_EQ(plan.chapters, 2);

    const QStringList arguments = PlanArguments(plan, "/s.mkv", "/d.mp4").list();
    QStringList maps;
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("-map"))
            maps << arguments.at(i + 1);
    }
    // The picture is mapped from the filter output "[video]" instead of 0:0 because the overlay
    // draws into it. 0:6 is left out and 0:7 is drawn, so neither is mapped as a track.
    EXPECT_EQ(maps, QStringList({"[video]", "0:1", "0:2", "0:3", "0:4", "0:5", "0:8"}));
    const QString text = arguments.join(QLatin1Char('\n'));
    // A disposition of "0" clears any default flag that would be carried over, so only a:1 is the
    // default.
    EXPECT_TRUE(text.contains("-disposition:a:0\n0\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("-disposition:a:1\ndefault\n"));
    EXPECT_TRUE(text.contains("-disposition:a:2\n0\n"));
    EXPECT_TRUE(text.contains("-metadata:s:a:1\nlanguage=fre\n-metadata:s:a:1\ntitle=Doublage\n"));
    EXPECT_TRUE(
        text.contains("-c:s:0\nmov_text\n-metadata:s:s:0\nlanguage=eng\n-disposition:s:0\n0\n"));
    EXPECT_TRUE(text.contains("-disposition:s:1\ndefault+forced\n"))
        << "only a forced subtitle is default";
    // The overlay graph scales the subtitle's pictures to 1280x720, the size of this source's
    // picture, before drawing them over it.
    EXPECT_TRUE(text.contains(
        "[0:0]null[picture];[0:7]scale=1280:720[subtitle];[picture][subtitle]overlay"));
    EXPECT_TRUE(text.contains("-map_chapters\n0\n"));
    EXPECT_TRUE(text.contains("-metadata\ntitle=A Film\n"));
    EXPECT_TRUE(text.contains("-metadata\nshow=S\n"));
    EXPECT_TRUE(text.contains("-metadata\nseason_number=2\n"));
    EXPECT_TRUE(text.contains("-metadata\nepisode_sort=5\n"));
    EXPECT_TRUE(text.contains("-metadata\ndate=2011\n"));
    EXPECT_TRUE(text.contains("-metadata\ndescription=About\n"));
    // The encoder tag is not written to the output, unlike the title, show, season, episode, date
    // and description tags.
    EXPECT_FALSE(text.contains("encoder=x"));

    // The summary is joined with " · ". It gives the video's decision and reason, the audio list
    // with titles and default, converted tracks with their reasons, subtitles with forced and
    // burned flags, chapters, and what was left out with why.
    EXPECT_EQ(
        plan.summary(),
        QStringLiteral(
            "Video converted: a forced subtitle is burned in · Audio: English, French (Doublage) "
            "(default), English (Commentary) · audio converted: English coded as ac3, not AAC · "
            "Subtitles: English, French forced, Italian forced (burned in), Spanish · 2 chapters · "
            "left out: German subtitles: bitmap subtitles don't play on the tablet"));
}

// When no source track is marked default, the first kept track becomes the default.
TEST(StreamPlan, WithoutAudioTheFirstIsDefaultAndNoneMeansNone)
{
    MediaStream first = playableAudio(1);
    MediaStream second = playableAudio(2);
    const StreamPlan two =
        PlanStreams(Preset720, source({playableVideo(), first, second}), {}, true);
    EXPECT_TRUE(two.audio[0].isDefault);
    EXPECT_FALSE(two.audio[1].isDefault);
    const StreamPlan none = PlanStreams(Preset720, source({playableVideo()}), {}, true);
    // A source with no sound plans no audio tracks and no -c:a option, and its summary says "No
    // audio".
    EXPECT_EQ(none.audioCount(), 0);
    EXPECT_FALSE(PlanArguments(none, "/s.mkv", "/d.mp4").list().contains(QStringLiteral("-c:a")));
    EXPECT_EQ(none.summary(), QStringLiteral("Video copied · No audio"));
}

TEST(StreamPlan, SubtitleFilesBesideTheVideoAreExtraInputs)
{
    SubtitleFile english;
    english.path = QStringLiteral("/v/film.en.srt");
    english.format = QStringLiteral("srt");
    english.language = QStringLiteral("eng");
    SubtitleFile french = english;
    french.path = QStringLiteral("/v/film.fr.forced.srt");
    french.language = QStringLiteral("fre");
    french.forced = true;
    french.characterSet = QStringLiteral("CP1252");
    SubtitleFile broken = english;
    broken.path = QStringLiteral("/v/film.de.srt");
    broken.language = QStringLiteral("ger");
    // A file with a problem is left out, and its name and problem appear in the summary.
    broken.problem = QStringLiteral("holds no SRT subtitles");
    const StreamPlan plan = PlanStreams(Preset720, source({playableVideo(), playableAudio()}),
                                        {english, broken, french}, true);
    EXPECT_EQ(plan.subtitleCount(), 2);
    const EncoderArguments arguments = PlanArguments(plan, "/v/film.mkv", "/o/x.mp4");
    // There are three inputs: the source, then the English and French files. The broken German
    // file given between them gets no input, so input numbers follow the usable files only.
    ASSERT_EQ(arguments.inputs.size(), 3);
    // Each input, the source's and the files beside it, is read as the one file it is.
    for (const EncoderInput& input : arguments.inputs) {
        ASSERT_GE(input.options.size(), 2) << input.path.toStdString();
        // Each input is limited to reading plain files and a fixed list of formats that includes
        // srt and excludes hls.
        EXPECT_EQ(input.options[0].name, QStringLiteral("-protocol_whitelist"));
        EXPECT_EQ(input.options[0].value, QStringLiteral("file"));
        EXPECT_EQ(input.options[1].name, QStringLiteral("-format_whitelist"));
        EXPECT_TRUE(input.options[1].value.split(',').contains(QStringLiteral("srt")));
        EXPECT_FALSE(input.options[1].value.split(',').contains(QStringLiteral("hls")));
    }
    EXPECT_EQ(arguments.inputs[1].path, english.path);
    EXPECT_EQ(arguments.inputs[1].options.size(), 2);
    EXPECT_EQ(arguments.inputs[2].path, french.path);
    // Only the French file states a character set, so only its input gets a third option,
    // -sub_charenc CP1252. The English input keeps just the two whitelist options.
    EXPECT_EQ(arguments.inputs[2].options.value(2).name, QStringLiteral("-sub_charenc"));
    EXPECT_EQ(arguments.inputs[2].options.value(2).value, QStringLiteral("CP1252"));
    const QString text = arguments.list().join(QLatin1Char('\n'));
    // Each file's track is mapped as stream 0 of its own input (1:0 and 2:0) and converted to
    // mov_text. The forced French one is marked default+forced.
    EXPECT_TRUE(text.contains(
        "-map\n1:0\n-c:s:0\nmov_text\n-metadata:s:s:0\nlanguage=eng\n-disposition:s:0\n0"));
    EXPECT_TRUE(text.contains("-map\n2:0\n-c:s:1\nmov_text\n-metadata:s:s:1\nlanguage=fre\n-"
                              "disposition:s:1\ndefault+forced"));
    EXPECT_TRUE(plan.summary().contains(QStringLiteral("Subtitles: English, French forced")));
    EXPECT_TRUE(
        plan.summary().contains(QStringLiteral("left out: film.de.srt: holds no SRT subtitles")));
}

TEST(StreamPlan, TheReadBackExpectsExactlyThePlannedTracksAndChapters)
{
    MediaStream english = playableAudio(1);
    MediaStream french = playableAudio(2);
    MediaInfo film = source({playableVideo(), english, french, subtitle(3, "subrip", "eng")});
    film.chapters = {{0, 5, "A"}, {5, 10, "B"}};
    const StreamPlan plan = PlanStreams(Preset720, film, {}, true);

    // The output mirrors the plan exactly: the picture, two audio tracks, one MP4-text subtitle
    // and the same chapters.
    MediaInfo output = source(
        {playableVideo(), playableAudio(1), playableAudio(2), subtitle(3, "mov_text", "eng")});
    output.chapters = film.chapters;
    EXPECT_EQ(CheckOutput(output, plan, 10.0), OutputCheck::Good);

    struct Case {
        const char* what;
        void (*change)(MediaInfo&);
    };
    // Each change breaks one expectation. An extra audio track, a missing subtitle, a subtitle not
    // converted to MP4 text, missing chapters, a picture that is not H.264, or 8.5 seconds out of
    // the 10 converted each makes the output Incomplete.
    const Case faults[] = {
        {"a language too many", [](MediaInfo& o) { o.streams.insert(2, playableAudio(3)); }},
        {"a subtitle missing", [](MediaInfo& o) { o.streams.removeLast(); }},
        {"a subtitle not MP4 text", [](MediaInfo& o) { o.streams.last().codec = "subrip"; }},
        {"chapters missing", [](MediaInfo& o) { o.chapters.clear(); }},
        {"not H.264", [](MediaInfo& o) { o.streams.first().codec = "mpeg4"; }},
        {"shorter than converted", [](MediaInfo& o) { o.durationSeconds = 8.5; }},
    };
    for (const Case& c : faults) {
        MediaInfo broken = output;
        c.change(broken);
        EXPECT_EQ(CheckOutput(broken, plan, 10.0), OutputCheck::Incomplete) << c.what;
    }
    // Without a look at the source, any number of audio tracks will do.
    MediaInfo silent = source({playableVideo()});
    // The plan is made from MediaInfo{}, so no audio count is expected and an output with no sound
    // passes.
    EXPECT_EQ(CheckOutput(silent, PlanStreams(Preset720, MediaInfo{}, {}, true), 10.0),
              OutputCheck::Good);
}

// Only a file whose kept streams are all copied goes to the remuxer; its arguments say what
// FFmpeg's would: the same streams in order, languages, titles, the one default, chapters and
// the kept tags (the mark is appended to the finished file, not an argument).
TEST(StreamPlan, CopyOnlyPlansAndTheRemuxersArguments)
{
    MediaStream english = playableAudio(2);
    english.language = QStringLiteral("eng");
    MediaStream french = playableAudio(1);
    french.language = QStringLiteral("fre");
    french.title = QStringLiteral("Doublage");
    french.isDefault = true;
    // The streams are listed out of order. The video is given index 0 and the French track index
    // 1, so the remuxer's arguments follow the indexes (video 0, audio 1, audio 2), not the list.
    // The PGS subtitle is not forced, so it is left out and the plan stays copy-only.
    MediaInfo film = source({french, playableVideo(), english, subtitle(3, "hdmv_pgs_subtitle")});
    film.streams[1].index = 0;
    film.streams[0].index = 1;
    film.chapters = {{0, 5, "One"}, {5, 10, "Two"}};
    // A season that is not a number has no place in the number the tablet shows.
    film.tags = {{"title", "A = B"},
                 {"encoder", "x"},
                 {"season_number", "Two"},
                 {"season", "3"},
                 {"episode_sort", "5b"}};
    const StreamPlan plan = PlanStreams(Preset720, film, {}, true);
    ASSERT_TRUE(PlanCopiesOnly(plan)) << plan.summary().toStdString();
    // A source path such as "/v/-y a.mkv" always follows --input as its value, so a leading dash
    // in a file name is never read as an option.
    EXPECT_EQ(RemuxArguments(plan, "/v/-y a.mkv", "/o/.quelmora-1.mp4"),
              QStringList({"--input",    "/v/-y a.mkv", "--output", "/o/.quelmora-1.mp4",
                           "--video",    "0",           "--audio",  "1",
                           "--language", "fre",         "--title",  "Doublage",
                           "--default",  "--audio",     "2",        "--language",
                           "eng",        "--chapters",  "--tag",    "season_number=3",
                           "--tag",      "title=A = B"}));

    // With only a picture, the remuxer is given just the input, the output and the video stream.
    MediaInfo bare = source({playableVideo()});
    EXPECT_EQ(RemuxArguments(PlanStreams(Preset720, bare, {}, true), "/s", "/d"),
              QStringList({"--input", "/s", "--output", "/d", "--video", "0"}));

    struct Case {
        const char* what;
        MediaInfo source;
        bool copyAllowed;
        bool copiesOnly;
    };
    MediaStream ac3 = playableAudio(1);
    ac3.codec = QStringLiteral("ac3");
    MediaStream wide = playableVideo();
    wide.width = 1920;
    wide.height = 1080;
    MediaStream changing = playableVideo();
    changing.parameterSetsChange = true;
    // A plan is copy-only when every kept stream is copied. A bitmap subtitle that is left out
    // does not count against it. A picture whose parameter sets change, any converted stream, a
    // text or burned-in subtitle, copying turned off, or no look each makes the plan go to the
    // encoder.
    const Case cases[] = {
        {"picture and sound copied", source({playableVideo(), playableAudio()}), true, true},
        {"picture alone", source({playableVideo()}), true, true},
        {"picture whose size changes within", source({changing}), true, false},
        {"a bitmap subtitle left out", source({playableVideo(), subtitle(1, "dvd_subtitle")}), true,
         true},
        {"copying off", source({playableVideo(), playableAudio()}), false, false},
        {"sound converted", source({playableVideo(), playableAudio(), ac3}), true, false},
        {"picture converted", source({wide, playableAudio()}), true, false},
        {"a text subtitle taken", source({playableVideo(), subtitle(1, "subrip")}), true, false},
        {"a forced bitmap subtitle burned in",
         source({playableVideo(), subtitle(1, "dvd_subtitle", "eng", true)}), true, false},
        {"no look", MediaInfo{}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlanCopiesOnly(PlanStreams(Preset720, c.source, {}, c.copyAllowed)),
                  c.copiesOnly);
    }
    SubtitleFile file;
    file.path = QStringLiteral("/v/a.srt");
    // An external subtitle file is always converted to MP4 text, so its plan is never copy-only.
    EXPECT_FALSE(PlanCopiesOnly(PlanStreams(Preset720, source({playableVideo()}), {file}, true)))
        << "a subtitle file beside it is converted";
}

// A forced bitmap subtitle is burned in on a canvas of its own size: a DVD's, a Blu-ray's or
// the film's own is drawn; one far larger than the picture and any screen (a VobSub index can
// state any size) is left out with its size, and the next forced one is burned instead.
TEST(StreamPlan, AForcedBitmapSubtitleOnAnAbsurdCanvasIsLeftOut)
{
    struct Case {
        const char* what;
        int videoWidth, videoHeight;
        int canvasWidth, canvasHeight;
        bool burned;
    };
    // Canvases up to twice an 8K film's 15360x8640, and a 4096-square one on a DVD, are still
    // drawn. 16000 square, 20000 wide or 9000 tall is refused. A canvas of 0x0 states no size and
    // is drawn.
    const Case cases[] = {
        {"a DVD's canvas on a DVD", 720, 576, 720, 576, true},
        {"a DVD's canvas on a film in HD", 1920, 1080, 720, 480, true},
        {"a Blu-ray's canvas", 1920, 1080, 1920, 1080, true},
        {"a UHD film's own", 3840, 2160, 3840, 2160, true},
        {"a canvas not stated", 720, 576, 0, 0, true},
        {"the largest screen's on a DVD", 720, 576, 4096, 4096, true},
        {"twice an 8K film's", 7680, 4320, 15360, 8640, true},
        {"16000 square on a DVD", 720, 576, 16000, 16000, false},
        {"too wide only", 1920, 1080, 20000, 1080, false},
        {"too tall only", 1920, 1080, 1920, 9000, false},
    };
    for (const Case& c : cases) {
        MediaStream video = playableVideo();
        video.width = c.videoWidth;
        video.height = c.videoHeight;
        MediaStream first = subtitle(1, "dvd_subtitle", "eng", true);
        first.width = c.canvasWidth;
        first.height = c.canvasHeight;
        const MediaStream second = subtitle(2, "hdmv_pgs_subtitle", "fre", true);
        const StreamPlan plan = PlanStreams(Preset1080, source({video, first, second}), {}, true);
        // Both forced subtitles stay in plan.subtitles whichever one is burned. The refused one
        // remains listed with a LeaveOut action and a reason.
        ASSERT_EQ(plan.subtitles.size(), 2) << c.what;
        ASSERT_NE(plan.burnIn(), nullptr) << c.what;
        if (c.burned) {
            EXPECT_EQ(plan.burnIn()->index, 1) << c.what;
            EXPECT_EQ(plan.subtitles[0].action, StreamAction::BurnIn) << c.what;
            continue;
        }
        EXPECT_EQ(plan.burnIn()->index, 2) << c.what << ": the next forced one instead";
        EXPECT_EQ(plan.subtitles[0].action, StreamAction::LeaveOut) << c.what;
        EXPECT_EQ(plan.subtitles[0].reason,
                  QStringLiteral("its pictures are %1x%2, far larger than the video")
                      .arg(c.canvasWidth)
                      .arg(c.canvasHeight))
            << c.what;
        const QString arguments = PlanArguments(plan, "/s.mkv", "/d.mp4").list().join(' ');
        // The refused subtitle's stream label [0:1] never appears, so it is neither mapped nor
        // drawn.
        EXPECT_FALSE(arguments.contains(QStringLiteral("[0:1]"))) << c.what;
        EXPECT_TRUE(plan.summary().contains(QStringLiteral("far larger than the video"))) << c.what;
    }
}
