// Looking at media files with ffprobe: real clips of each stream layout and picture shape,
// and ffprobe answers written out where a clip cannot show the case.
#include <sys/stat.h>

#include <QFile>

#include <gtest/gtest.h>

#include "medialook.h"
#include "mediaprobe.h"
#include "testsupport.h"

namespace {

using TestSupport::NewFolder;
using TestSupport::RunProgram;
using TestSupport::SystemFfmpeg;

// Makes a clip with the given ffmpeg arguments (inputs and options, output last).
QString MakeWith(const QString& name, const QStringList& arguments)
{
    // The output path comes last, after the fixed quiet and overwrite options. A failed ffmpeg is
    // only a non-fatal failure, so the path is returned even when no file was made.
    const QString path = NewFolder(QStringLiteral("probe")) + QLatin1Char('/') + name;
    QString output;
    const int code = RunProgram(SystemFfmpeg(),
                                QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                            QStringLiteral("error"), QStringLiteral("-y")}
                                    + arguments + QStringList{path},
                                &output);
    EXPECT_EQ(code, 0) << output.toStdString();
    return path;
}

// One-second lavfi inputs. Both last one second, which the stream test checks as the duration to
// within 0.1 s.
const QStringList Video = {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("testsrc=size=160x120:rate=25:duration=1")};
const QStringList Audio = {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=440:duration=1")};

} // namespace

TEST(MediaProbe, FindsStreamsByKindWhereverTheyStand)
{
    // The index fields are checked only when the matching flag is true; -1 stands where the stream
    // is absent.
    struct Case {
        const char* name;
        QStringList arguments;
        bool video;
        bool audio;
        int videoIndex;
        int audioIndex;
    };
    // In audiofirst.mkv the sine input is mapped first, so audio is stream 0 and video stream 1;
    // the m4a gets the sound alone.
    const QList<Case> cases = {
        {"both.mp4", Video + Audio + QStringList{"-map", "0", "-map", "1", "-pix_fmt", "yuv420p"},
         true, true, 0, 1},
        {"silent.mp4", Video + QStringList{"-pix_fmt", "yuv420p"}, true, false, 0, -1},
        {"audiofirst.mkv", Audio + Video + QStringList{"-map", "0", "-map", "1"}, true, true, 1, 0},
        {"soundonly.m4a", Audio, false, true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MediaInfo info = ProbeMedia(MakeWith(QString::fromLatin1(c.name), c.arguments));
        ASSERT_TRUE(info.probed) << info.error.toStdString();
        EXPECT_EQ(info.firstVideo() != nullptr, c.video);
        EXPECT_EQ(info.firstAudio() != nullptr, c.audio);
        // Guards the dereference, since firstVideo() is null for a clip without video.
        if (c.video) {
            EXPECT_EQ(info.firstVideo()->index, c.videoIndex);
        }
        if (c.audio) {
            EXPECT_EQ(info.firstAudio()->index, c.audioIndex);
        }
        EXPECT_NEAR(info.durationSeconds, 1.0, 0.1);
    }
}

// Stored as 720x576 with SAR 64/45, the frame displays at 720·64 : 576·45 = 46080 : 25920 = 16:9.
TEST(MediaProbe, ReadsPixelShapeRotationFieldsAndTransfer)
{
    // A DVD-like frame with wide pixels, stored interlaced, tagged as PQ (HDR).
    const QString path = MakeWith(
        QStringLiteral("shapes.mkv"),
        Video + QStringList{"-vf", "scale=720:576,setsar=64/45", "-flags", "+ildct+ilme",
                            "-field_order", "tt", "-color_trc", "smpte2084",
                            "-color_primaries", "bt2020", "-colorspace", "bt2020nc",
                            "-c:v", "mpeg2video"});
    const MediaInfo info = ProbeMedia(path);
    ASSERT_TRUE(info.probed) << info.error.toStdString();
    const MediaStream* video = info.firstVideo();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->width, 720);
    EXPECT_EQ(video->height, 576);
    EXPECT_EQ(video->sarNum, 64);
    EXPECT_EQ(video->sarDen, 45);
    EXPECT_EQ(video->fieldOrder, QStringLiteral("tt"));
    // The tt field order must mark the video as possibly interlaced, and the smpte2084 transfer
    // must mark it as HDR.
    EXPECT_TRUE(info.videoMayBeInterlaced());
    EXPECT_TRUE(info.videoIsHdr());

    // A clip stored landscape with a display rotation, as phones write them.
    const QString source = MakeWith(QStringLiteral("landscape.mp4"),
                                    Video + QStringList{"-pix_fmt", "yuv420p"});
    // The stream copy keeps the picture and only adds the rotate=90 tag to the first video stream.
    const QString rotated = MakeWith(
        QStringLiteral("rotated.mp4"),
        QStringList{"-i", source, "-c", "copy", "-metadata:s:v:0", "rotate=90"});
    const MediaInfo turned = ProbeMedia(rotated);
    ASSERT_TRUE(turned.probed);
    ASSERT_NE(turned.firstVideo(), nullptr);
    EXPECT_EQ(turned.firstVideo()->rotation, 270)
        << "ffprobe tells a counter-clockwise quarter turn: three clockwise ones";
    // The plain copied clip carries neither HDR tags nor an interlaced field order.
    EXPECT_FALSE(turned.videoIsHdr());
    EXPECT_FALSE(turned.videoMayBeInterlaced());
}

TEST(MediaProbe, FilesThatCannotBeLookedAtAreNotProbed)
{
    const QString folder = NewFolder(QStringLiteral("notprobed"));
    const QString text = folder + QStringLiteral("/notes.avi");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not a video\n");
    file.close();
    const QString fifo = folder + QStringLiteral("/pipe.avi");
    // A named pipe with owner-only access; opening it to read would wait for a writer that never
    // comes.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    struct Case {
        QString path;
        const char* why;
    };
    const QList<Case> cases = {
        {folder + QStringLiteral("/missing.avi"), "missing"},
        {text, "not media"},
        {fifo, "a pipe would block the probe"},
        {folder, "a folder"},
    };
    // Every case must come back unprobed, with an error message and no video stream.
    for (const Case& c : cases) {
        const MediaInfo info = ProbeMedia(c.path);
        EXPECT_FALSE(info.probed) << c.why;
        EXPECT_FALSE(info.error.isEmpty()) << c.why;
        EXPECT_EQ(info.firstVideo(), nullptr) << c.why;
    }
}

TEST(MediaProbe, ParsesAnswersClipsCannotShow)
{
    struct Case {
        const char* json;
        bool probed;
        int streams;
        int rotation;
        bool coverOnly;
    };
    // The first two cases, empty text and an answer with no format and no streams, must both come
    // back unprobed with no streams.
    const QList<Case> cases = {
        {"", false, 0, 0, false},
        {"{\"streams\": []}", false, 0, 0, false},
        // A music file whose only video stream is its cover picture.
        {R"({"format":{"format_name":"mp3","duration":"3.0"},"streams":[
            {"index":0,"codec_type":"audio","codec_name":"mp3"},
            {"index":1,"codec_type":"video","codec_name":"mjpeg","disposition":{"attached_pic":1}}]})",
         true, 2, 0, true},
        // The older rotate tag, clockwise.
        {R"({"format":{"format_name":"mov","duration":"N/A"},"streams":[
            {"index":0,"codec_type":"video","codec_name":"h264","tags":{"rotate":"90"}}]})",
         true, 1, 90, false},
        // The display matrix, counter-clockwise and past a full turn.
        {R"({"format":{"format_name":"mov"},"streams":[
            {"index":0,"codec_type":"video","codec_name":"h264",
             "side_data_list":[{"side_data_type":"Display Matrix","rotation":-450}]}]})",
         true, 1, 90, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const MediaInfo info = ParseProbeOutput(QByteArray(c.json));
        EXPECT_EQ(info.probed, c.probed);
        EXPECT_EQ(info.streams.size(), c.streams);
        // A video stream flagged attached_pic is a cover, so it counts as no video while the audio
        // is still found.
        if (c.coverOnly) {
            EXPECT_EQ(info.firstVideo(), nullptr);
            EXPECT_EQ(info.countOf(QStringLiteral("video")), 0);
            EXPECT_NE(info.firstAudio(), nullptr);
        } else if (c.streams > 0) {
            ASSERT_NE(info.firstVideo(), nullptr);
            EXPECT_EQ(info.firstVideo()->rotation, c.rotation);
        }
    }
    // A format with no streams and a duration of N/A must give a negative duration.
    EXPECT_LT(ParseProbeOutput(R"({"format":{"format_name":"mov","duration":"N/A"}})").durationSeconds, 0);
}
