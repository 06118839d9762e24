// The HEVC presets: what they copy (H.264 and HEVC that the tablets since 2016 play, HEVC
// always tagged hvc1, a phone's HDR clip as it is), what they encode and how (HEVC Main,
// Main10 keeping HDR, up to 60 frames a second within level 5.0), and the read-back of their
// files. The decision on described sources; the conversions with real clips FFmpeg makes.
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include "enginetesting.h"
#include "outputcheck.h"
#include "paths.h"
#include "planarguments.h"
#include "plantesting.h"
#include "presets.h"
#include "runstate.h"
#include "streamplan.h"

using namespace EngineTesting;

namespace {

constexpr int PresetH264 = 0;    // 1920x1080 H.264
constexpr int PresetHevc = 6;    // 1920x1080 HEVC
constexpr int PresetHevc4K = 7;  // 3840x2160 HEVC

// A phone's clip: HEVC Main, 1080p at 30 frames a second, 8 Mbit/s.
MediaStream phoneVideo()
{
    MediaStream s = ProgressiveVideo("hevc", "Main", 123, 1920, 1080, 30, 8'000'000);
    s.codecTag = QStringLiteral("hvc1");
    return s;
}

void makeHlg(MediaStream& v)
{
    v.profile = QStringLiteral("Main 10");
    v.pixelFormat = QStringLiteral("yuv420p10le");
    v.bitDepth = 10;
    v.colorTransfer = QStringLiteral("arib-std-b67");
    v.colorPrimaries = QStringLiteral("bt2020");
    v.colorSpace = QStringLiteral("bt2020nc");
}

MediaInfo sourceWith(const MediaStream& video)
{
    MediaInfo info;
    info.probed = true;
    info.formatName = QStringLiteral("mov,mp4,m4a,3gp,3g2,mj2");
    info.durationSeconds = 10;
    info.streams = {video};
    return info;
}

QString argumentsOf(const StreamPlan& plan)
{
    return PlanArguments(plan, QStringLiteral("/in.mov"), QStringLiteral("/out.mp4"))
        .list()
        .join(QLatin1Char(' '));
}

}  // namespace

// What the HEVC presets copy and what they make again, on both sides of each limit; the H.264
// presets' decisions on the same sources stay as they were.
TEST(HevcPresets, CopyWhatTheTabletsPlayAndEncodeTheRest)
{
    struct Case {
        const char* what;
        int preset;
        void (*change)(MediaStream&);
        bool copied;
        const char* reason;  // a part of the reason when encoded
    };
    const Case cases[] = {
        {"a phone's HEVC", PresetHevc, [](MediaStream&) {}, true, ""},
        {"tagged hev1", PresetHevc, [](MediaStream& v) { v.codecTag = "hev1"; }, true, ""},
        {"HEVC Main 10 HLG", PresetHevc, makeHlg, true, ""},
        {"HEVC Main 10 PQ", PresetHevc,
         [](MediaStream& v) {
             makeHlg(v);
             v.colorTransfer = "smpte2084";
         },
         true, ""},
        {"HEVC at 60", PresetHevc,
         [](MediaStream& v) {
             v.averageFrameRate = v.baseFrameRate = {60, 1};
         },
         true, ""},
        {"HEVC at 120", PresetHevc,
         [](MediaStream& v) {
             v.averageFrameRate = v.baseFrameRate = {120, 1};
         },
         false, "120 frames a second, more than 60"},
        {"HEVC level 5.0", PresetHevc, [](MediaStream& v) { v.level = 150; }, true, ""},
        {"HEVC level 5.1", PresetHevc, [](MediaStream& v) { v.level = 153; }, false,
         "level 5.1 above the 5.0"},
        {"HEVC Rext 4:2:2", PresetHevc,
         [](MediaStream& v) {
             v.profile = "Rext";
             v.pixelFormat = "yuv422p10le";
         },
         false, "HEVC Rext profile"},
        {"HEVC above the level's rate", PresetHevc, [](MediaStream& v) { v.bitRate = 30'000'000; },
         false, "bit rate 30 Mbit/s above the 25"},
        {"4K HEVC on the 1080p preset", PresetHevc,
         [](MediaStream& v) {
             v.width = 3840;
             v.height = 2160;
             v.level = 150;
         },
         false, "larger than the preset's 1920x1080"},
        {"4K HEVC on the 4K preset", PresetHevc4K,
         [](MediaStream& v) {
             v.width = 3840;
             v.height = 2160;
             v.level = 150;
             v.bitRate = 24'000'000;
         },
         true, ""},
        {"H.264 High 5.1 at 60", PresetHevc,
         [](MediaStream& v) {
             v.codec = "h264";
             v.profile = "High";
             v.level = 51;
             v.averageFrameRate = v.baseFrameRate = {60, 1};
         },
         true, ""},
        {"H.264 High 5.2", PresetHevc,
         [](MediaStream& v) {
             v.codec = "h264";
             v.profile = "High";
             v.level = 52;
         },
         false, "level 5.2 above the 5.1"},
        {"H.264 High 10", PresetHevc,
         [](MediaStream& v) {
             v.codec = "h264";
             v.profile = "High 10";
         },
         false, "H.264 High 10 profile"},
        {"H.264 in 10 bits HDR", PresetHevc,
         [](MediaStream& v) {
             makeHlg(v);
             v.codec = "h264";
             v.profile = "High";
             v.level = 41;
         },
         false, "picture format yuv420p10le"},
        {"MPEG-4 Part 2", PresetHevc, [](MediaStream& v) { v.codec = "mpeg4"; }, false,
         "coded as mpeg4, not H.264 or HEVC"},
        {"HEVC on an H.264 preset", PresetH264, [](MediaStream&) {}, false,
         "coded as hevc, not H.264"},
        {"HEVC HLG on an H.264 preset", PresetH264, makeHlg, false, "coded as hevc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MediaStream video = phoneVideo();
        c.change(video);
        const StreamPlan plan = PlanStreams(c.preset, sourceWith(video), {}, true);
        EXPECT_EQ(plan.video.action == StreamAction::Copy, c.copied)
            << plan.video.reason.toStdString();
        EXPECT_TRUE(plan.video.reason.contains(QLatin1String(c.reason)))
            << plan.video.reason.toStdString();
        const QString arguments = argumentsOf(plan);
        if (c.copied) {
            const char* tag = video.codec == QLatin1String("hevc") ? "-tag:v hvc1" : "-tag:v avc1";
            EXPECT_TRUE(arguments.contains(QLatin1String(tag))) << arguments.toStdString();
        } else {
            EXPECT_TRUE(arguments.contains(
                QLatin1String(c.preset == PresetH264 ? "-c:v libx264" : "-c:v libx265")))
                << arguments.toStdString();
        }
    }
}

// Encoded by an HEVC preset: up to 60 frames a second kept, faster ones reduced evenly; the
// lowest level that holds the picture at its rate, never above 5.0, a 4K picture at 60 made
// smaller with its shape rather than its frames halved; portrait pictures turned in the frame.
TEST(HevcPresets, EncodedPictureKeepsItsFramesWithinTheLevel)
{
    struct Case {
        const char* what;
        int preset;
        int width, height;
        FrameRate rate;
        int outWidth, outHeight;
        double outRate;  // 0: the source's timing kept
        int level;
    };
    const Case cases[] = {
        {"1080p30", PresetHevc, 1920, 1080, {30, 1}, 1920, 1080, 0, 40},
        {"1080p60", PresetHevc, 1920, 1080, {60, 1}, 1920, 1080, 0, 41},
        {"1080p120", PresetHevc, 1920, 1080, {120, 1}, 1920, 1080, 60, 41},
        {"portrait 1080p", PresetHevc, 1080, 1920, {30, 1}, 1080, 1920, 0, 40},
        {"4K on 1080p", PresetHevc, 3840, 2160, {60, 1}, 1920, 1080, 0, 41},
        {"4K30", PresetHevc4K, 3840, 2160, {30, 1}, 3840, 2160, 0, 50},
        {"4K60", PresetHevc4K, 3840, 2160, {60, 1}, 2814, 1582, 0, 50},
        {"small on 4K", PresetHevc4K, 640, 360, {25, 1}, 640, 360, 0, 31},
        {"4K variable, 29.5 on average", PresetHevc4K, 3840, 2160, {59, 2}, 3840, 2160, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MediaStream video = phoneVideo();
        video.codec = QStringLiteral("mpeg4");
        video.width = c.width;
        video.height = c.height;
        video.averageFrameRate = video.baseFrameRate = c.rate;
        if (c.rate.den == 2)
            video.baseFrameRate = {600, 1};  // a phone's fine clock
        const StreamPlan plan = PlanStreams(c.preset, sourceWith(video), {}, true);
        ASSERT_EQ(plan.video.action, StreamAction::Convert);
        EXPECT_EQ(plan.width, c.outWidth);
        EXPECT_EQ(plan.height, c.outHeight);
        EXPECT_EQ(plan.keepsTiming, c.outRate == 0);
        if (c.outRate > 0) {
            EXPECT_DOUBLE_EQ(plan.frameRate.value(), c.outRate);
        }
        EXPECT_EQ(plan.level, c.level);
        const QString arguments = argumentsOf(plan);
        EXPECT_TRUE(
            arguments.contains(QStringLiteral("level-idc=%1").arg(c.level / 10.0, 0, 'f', 1)))
            << arguments.toStdString();
        EXPECT_TRUE(arguments.contains(QLatin1String("-tag:v hvc1 "))) << arguments.toStdString();
    }
}

// An HEVC picture is encoded in two passes: the first reads the picture alone through the
// encode's own filters into an analysis file (whatever its path holds, one x265 parameter),
// the encode then spends the rate by it. A copied picture and the H.264 presets keep one run.
TEST(HevcPresets, AnEncodedHevcPictureTakesTwoPasses)
{
    MediaStream mpeg4 = phoneVideo();
    mpeg4.codec = QStringLiteral("mpeg4");
    MediaStream anamorphic = mpeg4;
    anamorphic.sarNum = 4;
    anamorphic.sarDen = 3;
    MediaStream withSound = mpeg4;
    MediaInfo film = sourceWith(withSound);
    MediaStream sound;
    sound.index = 1;
    sound.kind = QStringLiteral("audio");
    sound.codec = QStringLiteral("aac");
    sound.channels = 2;
    sound.sampleRate = 48000;
    film.streams << sound;
    struct Case {
        const char* what;
        int preset;
        MediaInfo source;
        bool twoPasses;
    };
    const Case cases[] = {
        {"1080p encoded", PresetHevc, film, true},
        {"4K preset, scaled", PresetHevc4K, sourceWith(anamorphic), true},
        {"HLG kept HDR", PresetHevc,
         [] {
             MediaStream v = phoneVideo();
             v.codec = QStringLiteral("vp9");
             makeHlg(v);
             return sourceWith(v);
         }(),
         true},
        {"copied", PresetHevc, sourceWith(phoneVideo()), false},
        {"H.264 preset", PresetH264, film, false},
    };
    const QString stats = QStringLiteral("/run/a:b 'c'/analysis.log");
    const QString written = QStringLiteral("stats=/run/a\\:b\\ \\'c\\'/analysis.log");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StreamPlan plan = PlanStreams(c.preset, c.source, {}, true);
        ASSERT_EQ(NeedsVideoPasses(plan), c.twoPasses);
        if (!c.twoPasses)
            continue;
        EXPECT_FALSE(argumentsOf(plan).contains(QLatin1String("pass="))) << "no analysis yet";
        plan.videoPassStats = stats;
        const EncoderArguments encode =
            PlanArguments(plan, QStringLiteral("/in.mov"), QStringLiteral("/out.mp4"));
        const EncoderArguments first = VideoAnalysisArguments(plan, QStringLiteral("/in.mov"));
        const QString encodeParameters = encode.outputValue(QStringLiteral("-x265-params"));
        const QString firstParameters = first.outputValue(QStringLiteral("-x265-params"));
        EXPECT_TRUE(encodeParameters.contains(QLatin1String(":pass=2:") + written))
            << encodeParameters.toStdString();
        EXPECT_TRUE(firstParameters.contains(QLatin1String(":pass=1:") + written))
            << firstParameters.toStdString();
        // The same picture in both: the filters and everything the rate depends on.
        for (const char* option :
             {"-vf", "-map", "-b:v", "-maxrate", "-bufsize", "-preset", "-pix_fmt", "-fps_mode"})
            EXPECT_EQ(first.outputValue(QLatin1String(option)),
                      encode.outputValue(QLatin1String(option)))
                << option;
        EXPECT_EQ(QString(firstParameters)
                      .replace(QLatin1String("slow-firstpass=0:pass=1"), QLatin1String("pass=2")),
                  encodeParameters);
        // The picture alone, into nothing but the analysis.
        const QString line = first.list().join(QLatin1Char(' '));
        EXPECT_TRUE(line.endsWith(QLatin1String(" -an -sn -dn -f null -threads 0 -")))
            << line.toStdString();
        EXPECT_EQ(first.inputs.size(), 1);
        EXPECT_FALSE(line.contains(QLatin1String("-c:a"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("-map 0:1"))) << line.toStdString();
    }
}

// An HDR source encoded: the HEVC presets keep it HDR in Main10 with its transfer, primaries
// and the HDR10 metadata it states; the H.264 presets tone-map it; a Dolby Vision record is
// kept when copied and said to be left out when encoded.
TEST(HevcPresets, HdrStaysHdrUnderTheHevcPresetsOnly)
{
    MediaStream pq = phoneVideo();
    makeHlg(pq);
    pq.codec = QStringLiteral("prores");
    pq.profile = QString();
    pq.colorTransfer = QStringLiteral("smpte2084");
    pq.mastering.known = true;
    pq.mastering.red[0] = 0.708;
    pq.mastering.red[1] = 0.292;
    pq.mastering.green[0] = 0.17;
    pq.mastering.green[1] = 0.797;
    pq.mastering.blue[0] = 0.131;
    pq.mastering.blue[1] = 0.046;
    pq.mastering.white[0] = 0.3127;
    pq.mastering.white[1] = 0.329;
    pq.mastering.maxLuminance = 1000;
    pq.mastering.minLuminance = 0.0001;
    pq.maxContentLight = 1000;
    pq.maxFrameAverageLight = 400;

    const StreamPlan hevc = PlanStreams(PresetHevc, sourceWith(pq), {}, true);
    EXPECT_TRUE(hevc.keepsHdr);
    EXPECT_FALSE(hevc.toneMap);
    const QString kept = argumentsOf(hevc);
    for (const char* part :
         {"-profile:v main10", "-pix_fmt yuv420p10le", "colorprim=bt2020", "transfer=smpte2084",
          "colormatrix=bt2020nc", "hdr10=1",
          "master-display=G(8500,39850)B(6550,2300)R(35400,14600)WP(15635,16450)L(10000000,1)",
          "max-cll=1000,400", "-color_trc smpte2084", "-color_primaries bt2020"})
        EXPECT_TRUE(kept.contains(QLatin1String(part))) << part << " in " << kept.toStdString();
    EXPECT_FALSE(kept.contains(QLatin1String("tonemap")));

    const StreamPlan h264 = PlanStreams(PresetH264, sourceWith(pq), {}, true);
    EXPECT_TRUE(h264.toneMap);
    EXPECT_FALSE(h264.keepsHdr);
    const QString mapped = argumentsOf(h264);
    EXPECT_TRUE(mapped.contains(QLatin1String("tonemap=tonemap=hable"))) << mapped.toStdString();
    EXPECT_TRUE(mapped.contains(QLatin1String("-color_trc bt709")));

    // HLG states no HDR10 metadata; a file's mastering values out of range are not passed on.
    MediaStream hlg = pq;
    hlg.colorTransfer = QStringLiteral("arib-std-b67");
    EXPECT_FALSE(argumentsOf(PlanStreams(PresetHevc, sourceWith(hlg), {}, true))
                     .contains(QLatin1String("master-display")));
    pq.mastering.red[0] = 7.08;
    const QString broken = argumentsOf(PlanStreams(PresetHevc, sourceWith(pq), {}, true));
    EXPECT_FALSE(broken.contains(QLatin1String("master-display"))) << broken.toStdString();
    EXPECT_TRUE(broken.contains(QLatin1String("max-cll=1000,400")));

    // A phone's Dolby Vision clip (profile 8.4 over HLG).
    MediaStream dovi = phoneVideo();
    makeHlg(dovi);
    dovi.doviProfile = 8;
    dovi.doviCompatibility = 4;
    const StreamPlan copied = PlanStreams(PresetHevc, sourceWith(dovi), {}, true);
    EXPECT_EQ(copied.video.action, StreamAction::Copy);
    EXPECT_TRUE(copied.summary().contains(QLatin1String("Dolby Vision kept")));
    EXPECT_TRUE(argumentsOf(copied).contains(QLatin1String("-strict unofficial")));
    dovi.averageFrameRate = dovi.baseFrameRate = {240, 1};
    const StreamPlan encoded = PlanStreams(PresetHevc, sourceWith(dovi), {}, true);
    EXPECT_EQ(encoded.video.action, StreamAction::Convert);
    EXPECT_TRUE(encoded.keepsHdr);
    EXPECT_TRUE(
        encoded.summary().contains(QLatin1String("Dolby Vision left out, its HLG picture kept")))
        << encoded.summary().toStdString();
}

// The read-back demands the planned coding: HEVC tagged hvc1 when an HEVC preset encodes,
// H.264 under the H.264 presets, the source's coding when it is copied.
TEST(HevcPresets, ReadBackDemandsThePlannedCodingAndTag)
{
    MediaStream mpeg4 = phoneVideo();
    mpeg4.codec = QStringLiteral("mpeg4");
    const StreamPlan encodedHevc = PlanStreams(PresetHevc, sourceWith(mpeg4), {}, true);
    const StreamPlan encodedH264 = PlanStreams(PresetH264, sourceWith(mpeg4), {}, true);
    MediaStream h264 = phoneVideo();
    h264.codec = QStringLiteral("h264");
    h264.profile = QStringLiteral("High");
    h264.level = 41;
    const StreamPlan copiedH264 = PlanStreams(PresetHevc, sourceWith(h264), {}, true);
    ASSERT_EQ(copiedH264.video.action, StreamAction::Copy);

    struct Case {
        const char* what;
        const StreamPlan& plan;
        const char* codec;
        const char* tag;
        bool good;
    };
    const Case cases[] = {
        {"HEVC hvc1 from an HEVC preset", encodedHevc, "hevc", "hvc1", true},
        {"HEVC hev1 from an HEVC preset", encodedHevc, "hevc", "hev1", false},
        {"H.264 from an HEVC preset's encode", encodedHevc, "h264", "avc1", false},
        {"H.264 from an H.264 preset", encodedH264, "h264", "avc1", true},
        {"HEVC from an H.264 preset", encodedH264, "hevc", "hvc1", false},
        {"copied H.264 under an HEVC preset", copiedH264, "h264", "avc1", true},
        {"copied H.264 come out HEVC", copiedH264, "hevc", "hvc1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MediaStream out = phoneVideo();
        out.codec = QLatin1String(c.codec);
        out.codecTag = QLatin1String(c.tag);
        EXPECT_EQ(VideoCodingText(c.plan, out).isEmpty(), c.good)
            << VideoCodingText(c.plan, out).toStdString();
    }
}

namespace {

// What ffprobe says of the output's picture.
struct Picture {
    QString codec, tag, profile, pixelFormat, transfer;
};

Picture pictureOf(const QString& path)
{
    const QJsonObject probe = TestSupport::Probe(path);
    for (const QJsonValue& value : probe.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject s = value.toObject();
        if (s.value(QStringLiteral("codec_type")).toString() == QLatin1String("video"))
            return {s.value(QStringLiteral("codec_name")).toString(),
                    s.value(QStringLiteral("codec_tag_string")).toString(),
                    s.value(QStringLiteral("profile")).toString(),
                    s.value(QStringLiteral("pix_fmt")).toString(),
                    s.value(QStringLiteral("color_transfer")).toString()};
    }
    return {};
}

class HevcBatchTest : public EngineTest {
public:
    RecordingView view;
    QString files;

    void SetUp() override
    {
        EngineTest::SetUp();
        files = TestSupport::NewFolder(QStringLiteral("clips"));
        view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
    }

    // A tiny HEVC clip with sound, as FFmpeg writes it into MP4 (tagged hev1 unless told);
    // `tenBitHlg` makes it Main10 HLG like a phone's HDR video. x265 is slow: a second at
    // 192x108.
    QString addClip(const QString& name, bool tenBitHlg, const QString& tag = QString(),
                    const QString& audioBitRate = QStringLiteral("128k"))
    {
        const QString path = files + QLatin1Char('/') + name + QStringLiteral(".mp4");
        QStringList args = {"-hide_banner", "-loglevel",
                            "error",        "-y",
                            "-f",           "lavfi",
                            "-i",           "testsrc2=size=192x108:rate=30:duration=1",
                            "-f",           "lavfi",
                            "-i",           "sine=frequency=440:sample_rate=48000:duration=1",
                            "-c:v",         "libx265",
                            "-preset",      "ultrafast",
                            "-c:a",         "aac",
                            "-b:a",         audioBitRate};
        if (tenBitHlg)
            args << "-pix_fmt"
                 << "yuv420p10le"
                 << "-profile:v"
                 << "main10"
                 << "-x265-params"
                 << "log-level=error:colorprim=bt2020:transfer=arib-std-b67:colormatrix=bt2020nc"
                 << "-color_primaries"
                 << "bt2020"
                 << "-color_trc"
                 << "arib-std-b67"
                 << "-colorspace"
                 << "bt2020nc";
        else
            args << "-pix_fmt"
                 << "yuv420p"
                 << "-x265-params"
                 << "log-level=error";
        if (!tag.isEmpty())
            args << "-tag:v" << tag;
        args << path;
        QString output;
        EXPECT_EQ(TestSupport::RunProgram(TestSupport::SystemFfmpeg(), args, &output), 0)
            << output.toStdString();
        view.rows << path;
        return path;
    }

    QString outputOf(const QString& source) const
    {
        return view.outputFolder + QStringLiteral("/Converted-")
               + QFileInfo(source).completeBaseName() + QStringLiteral(".mp4");
    }
};

}  // namespace

// A phone's kind of clips under the HEVC preset are copied and come out tagged hvc1, an hev1
// source too (by the remuxer when all is copied, by FFmpeg beside sound it encodes), an HLG
// clip still HLG in Main10.
TEST_F(HevcBatchTest, PhoneClipsAreCopiedTaggedHvc1)
{
    const ProgramFolder program = ProgramFolder::real();
    view.preset = PresetHevc;
    const QString sdr = addClip(QStringLiteral("sdr"), false, QStringLiteral("hvc1"));
    const QString hev1 = addClip(QStringLiteral("hev1"), false);
    const QString hlg = addClip(QStringLiteral("hlg"), true);
    const QString hev1Encoded =
        addClip(QStringLiteral("hev1 sound encoded"), false, QString(), QStringLiteral("320k"));
    ASSERT_EQ(pictureOf(hev1).tag, QStringLiteral("hev1"));
    ConvertBatch(view);
    struct Case {
        const QString& source;
        const char* profile;
        const char* pixelFormat;
        const char* transfer;
    };
    const Case cases[] = {{sdr, "Main", "yuv420p", ""},
                          {hev1, "Main", "yuv420p", ""},
                          {hlg, "Main 10", "yuv420p10le", "arib-std-b67"},
                          {hev1Encoded, "Main", "yuv420p", ""}};
    for (int row = 0; row < int(std::size(cases)); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.source.toStdString());
        EXPECT_EQ(view.lastStatus(row), QStringLiteral("Converted"));
        const Picture picture = pictureOf(outputOf(c.source));
        EXPECT_EQ(picture.codec, QStringLiteral("hevc"));
        EXPECT_EQ(picture.tag, QStringLiteral("hvc1"));
        EXPECT_EQ(picture.profile, QLatin1String(c.profile));
        EXPECT_EQ(picture.pixelFormat, QLatin1String(c.pixelFormat));
        if (*c.transfer) {
            EXPECT_EQ(picture.transfer, QLatin1String(c.transfer));
        }
    }
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
}

// The same clips through the first H.264 preset are encoded as H.264, the HLG one tone-mapped
// to 8-bit BT.709; and the HLG clip that must be made again under the HEVC preset (its
// sound and picture converted with copying off) stays Main10 HLG, tagged hvc1.
TEST_F(HevcBatchTest, HdrIsToneMappedForH264AndKeptForHevc)
{
    const ProgramFolder program = ProgramFolder::real();
    const QString sdr = addClip(QStringLiteral("sdr"), false);
    const QString hlg = addClip(QStringLiteral("hlg"), true);
    view.preset = PresetH264;
    ConvertBatch(view);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(view.lastStatus(row), QStringLiteral("Converted")) << row;
    const Picture fromSdr = pictureOf(outputOf(sdr));
    EXPECT_EQ(fromSdr.codec, QStringLiteral("h264"));
    EXPECT_EQ(fromSdr.tag, QStringLiteral("avc1"));
    const Picture mapped = pictureOf(outputOf(hlg));
    EXPECT_EQ(mapped.codec, QStringLiteral("h264"));
    EXPECT_EQ(mapped.pixelFormat, QStringLiteral("yuv420p"));
    EXPECT_EQ(mapped.transfer, QStringLiteral("bt709"));

    RecordingView again;
    again.outputFolder = TestSupport::NewFolder(QStringLiteral("again"));
    again.preset = PresetHevc;
    again.copyStreams = false;
    again.rows = {hlg};
    ConvertBatch(again);
    EXPECT_EQ(again.lastStatus(0), QStringLiteral("Converted"));
    const Picture kept = pictureOf(again.outputFolder + QStringLiteral("/Converted-hlg.mp4"));
    EXPECT_EQ(kept.codec, QStringLiteral("hevc"));
    EXPECT_EQ(kept.tag, QStringLiteral("hvc1"));
    EXPECT_EQ(kept.profile, QStringLiteral("Main 10"));
    EXPECT_EQ(kept.pixelFormat, QStringLiteral("yuv420p10le"));
    EXPECT_EQ(kept.transfer, QStringLiteral("arib-std-b67"));
    EXPECT_EQ(TemporaryFilesIn(again.outputFolder), QStringList());
}

namespace {

// The first passes' folders left in the program's temporary folder.
QStringList passFoldersLeft()
{
    return QDir(TempFolderPath())
        .entryList({QStringLiteral("video-pass-*")}, QDir::Dirs | QDir::Hidden);
}

// Processes still running whose command line names `text`, after waiting up to five seconds
// for them to go.
QStringList processesNaming(const QString& text)
{
    QStringList found;
    QElapsedTimer waited;
    waited.start();
    do {
        found.clear();
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (pid.toInt() > 0 && file.open(QIODevice::ReadOnly)
                && QString::fromLocal8Bit(file.readAll()).contains(text))
                found << pid;
        }
    } while (!found.isEmpty() && waited.elapsed() < 5000 && (QThread::msleep(50), true));
    return found;
}

// An H.264 clip with motion everywhere, made quickly; x265 takes seconds over it.
QString addMovingClip(RecordingView& view, const QString& folder, const QString& name, int seconds)
{
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".mkv");
    const QStringList args = {
        "-hide_banner",
        "-loglevel",
        "error",
        "-y",
        "-f",
        "lavfi",
        "-i",
        QStringLiteral("testsrc2=size=320x180:rate=30:duration=%1,noise=alls=12:allf=t")
            .arg(seconds),
        "-f",
        "lavfi",
        "-i",
        QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds),
        "-c:v",
        "libx264",
        "-preset",
        "ultrafast",
        "-crf",
        "12",
        "-c:a",
        "aac",
        path};
    QString output;
    EXPECT_EQ(TestSupport::RunProgram(TestSupport::SystemFfmpeg(), args, &output), 0)
        << output.toStdString();
    view.rows << path;
    return path;
}

}  // namespace

// The HEVC preset's encode after its first pass: HEVC Main tagged hvc1, its video on average
// within the preset's rate for the picture's size, the bar only ever moving on over both
// passes, and no analysis left behind.
TEST_F(HevcBatchTest, TheTwoPassesLandWithinTheRateAndLeaveNothing)
{
    const ProgramFolder program = ProgramFolder::real();
    const QString clip = addMovingClip(view, files, QStringLiteral("moving"), 4);
    view.preset = PresetHevc;
    view.copyStreams = false;
    ConvertBatch(view);
    ASSERT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
    const Picture picture = pictureOf(outputOf(clip));
    EXPECT_EQ(picture.codec, QStringLiteral("hevc"));
    EXPECT_EQ(picture.tag, QStringLiteral("hvc1"));
    EXPECT_EQ(picture.profile, QStringLiteral("Main"));
    const QJsonObject probe = TestSupport::Probe(outputOf(clip));
    qint64 videoBits = -1;
    for (const QJsonValue& value : probe.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject s = value.toObject();
        if (s.value(QStringLiteral("codec_type")).toString() == QLatin1String("video"))
            videoBits = s.value(QStringLiteral("bit_rate")).toString().toLongLong();
    }
    const double area = 320.0 * 180 / (1920.0 * 1080);
    EXPECT_GT(videoBits, 0);
    EXPECT_LE(double(videoBits), double(PresetAt(PresetHevc).videoBitRate) * area);
    // A rate this far under the ceiling would be a one-pass encode's undershoot.
    EXPECT_GT(double(videoBits), 0.8 * double(PresetAt(PresetHevc).videoBitRate) * area);
    // Between the row's start and its end (each puts the bar at 0).
    QList<int> positions;
    for (const RecordingView::ProgressCall& call : view.progress) {
        if (!call.maximum)
            positions << call.value;
    }
    ASSERT_GE(positions.size(), 3);
    positions = positions.mid(1, positions.size() - 2);
    for (qsizetype i = 1; i < positions.size(); ++i)
        EXPECT_GE(positions.at(i), positions.at(i - 1)) << "the bar went back";
    EXPECT_EQ(positions.last(), view.maximum());
    EXPECT_EQ(passFoldersLeft(), QStringList());
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
}

// Stop during either pass ends that pass's encoder with everything it started at once, and
// leaves no analysis, no output and no temporary file.
TEST_F(HevcBatchTest, StopDuringEitherPassLeavesNothing)
{
    const ProgramFolder program = ProgramFolder::real();
    for (const int pass : {1, 2}) {
        SCOPED_TRACE(pass);
        RecordingView run;
        run.outputFolder = TestSupport::NewFolder(QStringLiteral("out%1").arg(pass));
        run.preset = PresetHevc;
        run.copyStreams = false;
        addMovingClip(run, files, QStringLiteral("long%1").arg(pass), 30);
        QString folder;  // the pass's folder, while it runs
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (StopRequested)
                return;
            const QStringList folders = passFoldersLeft();
            if (folders.isEmpty())
                return;
            folder = TempFolderPath() + folders.first();
            const QDir pass1(folder);
            // The first pass writes its analysis under a passing name, renamed at its end;
            // the encode then writes the output.
            const bool analysing =
                !pass1.entryList({QStringLiteral("*.temp")}, QDir::Files).isEmpty()
                && !pass1.exists(QStringLiteral("analysis.log"));
            qint64 written = 0;
            for (const QString& name : TemporaryFilesIn(run.outputFolder))
                written += QFileInfo(run.outputFolder + QLatin1Char('/') + name).size();
            if ((pass == 1 && analysing) || (pass == 2 && !analysing && written > 4096))
                StopBatch(run);
        });
        poll.start(10);
        ConvertBatch(run);
        poll.stop();
        EXPECT_EQ(run.lastStatus(0), QStringLiteral("Stopped"));
        ASSERT_FALSE(folder.isEmpty()) << "the pass was never seen";
        EXPECT_EQ(processesNaming(folder), QStringList());
        EXPECT_EQ(passFoldersLeft(), QStringList());
        EXPECT_EQ(QDir(run.outputFolder).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList());
    }
}
