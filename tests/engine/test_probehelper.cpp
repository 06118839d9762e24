// The media helper against FFmpeg's own probe program on clips of each shape the program
// meets: the helper's answer must read the same, through our parser and key by key for every
// field the conversion and its checks use.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include "mediaprobe.h"
#include "probeservice.h"
#include "testsupport.h"

namespace {

using TestSupport::NewFolder;
using TestSupport::RunProgram;
using TestSupport::SystemFfmpeg;
using TestSupport::SystemFfprobe;

// Runs the system ffmpeg quietly with -y, so an existing file at the path is overwritten, with the
// caller's arguments before the output path. A non-zero exit fails with ffmpeg's printed output.
void make(const QString& path, const QStringList& arguments)
{
    QString output;
    const int code = RunProgram(SystemFfmpeg(),
                                QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments
                                    + QStringList{path},
                                &output);
    ASSERT_EQ(code, 0) << output.toStdString();
}

// Asks the system ffprobe for the same three sections as JSON. The file: prefix makes a name like
// http:clip.mp4 open as a local file. Error text goes to the null device, so only the JSON is
// read.
QByteArray ffprobeAnswer(const QString& path)
{
    QProcess probe;
    probe.setStandardErrorFile(QProcess::nullDevice());
    probe.start(SystemFfprobe(), {"-v", "error", "-print_format", "json", "-show_format",
                                  "-show_streams", "-show_chapters", "file:" + path});
    // Waits up to 60 seconds. On timeout the test fails, but whatever output arrived is still
    // returned.
    EXPECT_TRUE(probe.waitForFinished(60000));
    return probe.readAllStandardOutput();
}

// The helper's answer to one request, read straight from its pipe.
QByteArray helperAnswer(const QString& path)
{
    QProcess helper;
    // The helper takes no arguments; the request goes on its standard input.
    helper.start(ProbeHelperPath(), {});
    EXPECT_TRUE(helper.waitForStarted(10000)) << ProbeHelperPath().toStdString();
    const QByteArray name = QFile::encodeName(path);
    // A request is the name's byte length in decimal, a newline, then the name's bytes in the file
    // system's encoding. For /tmp/a.avi that is 10, a newline, then the 10 bytes.
    helper.write(QByteArray::number(name.size()) + '\n' + name);
    // Closing the write side marks the end of input. The test then expects the helper to finish
    // with exit code 0 within 60 seconds.
    helper.closeWriteChannel();
    EXPECT_TRUE(helper.waitForFinished(60000));
    EXPECT_EQ(helper.exitCode(), 0);
    QByteArray answer = helper.readAllStandardOutput();
    // The answer is framed the same way: a decimal length, a newline and the body. The check
    // requires the length to equal the bytes after the newline, so a 1234-byte body must be
    // preceded by 1234.
    const qsizetype newline = answer.indexOf('\n');
    EXPECT_GT(newline, 0);
    EXPECT_EQ(answer.left(newline).toLongLong(), answer.size() - newline - 1) << "the framing";
    // Only the JSON body is returned, for both the parser and the key-by-key comparison.
    return answer.mid(newline + 1);
}

// The value at "streams/1/tags/language" and the like, as text ("" when absent).
QString valueAt(const QJsonObject& root, const QString& where)
{
    // Walks the path one step at a time: a step that reads as an integer indexes an array, and any
    // other step names an object key. A missing step yields an undefined value, and every later
    // step stays undefined.
    QJsonValue value = root;
    for (const QString& step : where.split(QLatin1Char('/'))) {
        bool isIndex = false;
        const int index = step.toInt(&isIndex);
        value = isIndex ? value.toArray().at(index) : value.toObject().value(step);
    }
    // Numbers come back through QString::number, so a width of 160 reads "160" and a forced flag
    // of 1 reads "1". Strings come back as they are; anything else, an absent key included, reads
    // as an empty string.
    return value.isDouble() ? QString::number(value.toDouble()) : value.toString();
}

// Each key the program reads must be absent on both sides or the same on both.
void expectSameKeys(const QJsonObject& ours, const QJsonObject& theirs, const QStringList& keys,
                    const QString& where)
{
    // Both presence and value are compared. A key absent on both sides gives two undefined values
    // that compare equal, and keys outside the list are ignored on either side.
    for (const QString& key : keys) {
        EXPECT_EQ(ours.contains(key), theirs.contains(key)) << qPrintable(where + key);
        EXPECT_EQ(ours.value(key), theirs.value(key)) << qPrintable(where + key);
    }
}

// Compares what ParseProbeOutput makes of the two answers, field by field. If one side is probed
// and the other is not, the rest is skipped.
void expectSameParse(const MediaInfo& ours, const MediaInfo& theirs)
{
    ASSERT_EQ(ours.probed, theirs.probed);
    EXPECT_EQ(ours.formatName, theirs.formatName);
    EXPECT_DOUBLE_EQ(ours.durationSeconds, theirs.durationSeconds);
    ASSERT_EQ(ours.streams.size(), theirs.streams.size());
    // Streams are paired by position, and SCOPED_TRACE adds the position to every failure inside
    // the loop.
    for (qsizetype i = 0; i < ours.streams.size(); ++i) {
        SCOPED_TRACE(i);
        const MediaStream& a = ours.streams.at(i);
        const MediaStream& b = theirs.streams.at(i);
        EXPECT_EQ(a.index, b.index);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.codec, b.codec);
        EXPECT_EQ(a.attachedPicture, b.attachedPicture);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
        EXPECT_EQ(a.sarNum, b.sarNum);
        EXPECT_EQ(a.sarDen, b.sarDen);
        EXPECT_EQ(a.rotation, b.rotation);
        EXPECT_EQ(a.fieldOrder, b.fieldOrder);
        EXPECT_EQ(a.pixelFormat, b.pixelFormat);
        EXPECT_EQ(a.colorTransfer, b.colorTransfer);
        EXPECT_EQ(a.colorPrimaries, b.colorPrimaries);
        EXPECT_EQ(a.colorSpace, b.colorSpace);
        EXPECT_DOUBLE_EQ(a.durationSeconds, b.durationSeconds);
    }
}

// Disposition and tags are compared as whole objects, so every flag and every tag inside them must
// match, not only the ones the parser reads.
const QStringList FormatKeys = {"format_name", "duration", "bit_rate", "tags"};
const QStringList StreamKeys = {"index",
                                "codec_type",
                                "codec_name",
                                "profile",
                                "level",
                                "width",
                                "height",
                                "sample_aspect_ratio",
                                "pix_fmt",
                                "bits_per_raw_sample",
                                "field_order",
                                "color_transfer",
                                "color_primaries",
                                "color_space",
                                "duration",
                                "bit_rate",
                                "avg_frame_rate",
                                "r_frame_rate",
                                "channels",
                                "channel_layout",
                                "sample_rate",
                                "disposition",
                                "tags"};
// Rotation sits in each stream's side data list, so those entries are compared with their own key
// list.
const QStringList SideDataKeys = {"side_data_type", "rotation"};
const QStringList ChapterKeys = {"id", "start_time", "end_time", "tags"};

}  // namespace

// Makes one file per case, asks both the helper and ffprobe about it, and requires the same parse,
// the same listed keys in every section, and the case's expected values in the helper's answer.
TEST(ProbeHelper, AnswersAsFfprobeDoesOnEveryShape)
{
    const QString folder = NewFolder(QStringLiteral("helper"));
    // These are inputs generated by ffmpeg's lavfi device: a one-second 160x120 test pattern at 25
    // frames per second and one-second tones, the second at 48000 Hz.
    const QStringList video = {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=1"};
    const QStringList sound = {"-f", "lavfi", "-i", "sine=frequency=440:duration=1"};
    const QStringList sound48k = {"-f", "lavfi", "-i",
                                  "sine=frequency=880:duration=1:sample_rate=48000"};

    // The subtitle file holds one cue from 0 to 0.5 s. The metadata file holds two chapters in
    // millisecond units: One from 0 to 500 and Two from 500 to 1000. Both are written in a block
    // so their QFile objects close before ffmpeg reads them.
    const QString subtitles = folder + "/words.srt";
    const QString chapters = folder + "/chapters.txt";
    {
        QFile srt(subtitles);
        ASSERT_TRUE(srt.open(QIODevice::WriteOnly));
        srt.write("1\n00:00:00,000 --> 00:00:00,500\nhello\n");
        QFile meta(chapters);
        ASSERT_TRUE(meta.open(QIODevice::WriteOnly));
        meta.write(";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=500\ntitle=One\n"
                   "[CHAPTER]\nTIMEBASE=1/1000\nSTART=500\nEND=1000\ntitle=Two\n");
    }
    // Made first because the phone.mp4 and http:clip.mp4 cases copy it rather than generate a new
    // clip.
    const QString phoneSource = folder + "/landscape.mp4";
    make(phoneSource,
         video + sound + QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"});

    struct Case {
        const char* name;
        QStringList arguments;                    // empty: written by the test
        QList<QPair<QString, QString>> expected;  // in the helper's answer
    };
    // In languages.mkv the inputs are 0 the pattern, 1 and 2 the tones, 3 the subtitles and 4 the
    // chapter metadata. Its streams are video, English AAC, French AC-3 and a forced German
    // subtitle. The title mixes non-ASCII letters, quotes and a tab, which must come back
    // unchanged through the JSON. In interlaced.mkv, setsar=64/45 is expected to read 64:45.
    const QList<Case> cases = {
        {"h264aac.mp4",
         video + sound
             + QStringList{"-c:v", "libx264", "-profile:v", "main", "-pix_fmt", "yuv420p", "-c:a",
                           "aac"},
         {{"streams/0/profile", "Main"},
          {"streams/1/profile", "LC"},
          {"streams/0/r_frame_rate", "25/1"},
          {"streams/0/width", "160"}}},
        {"baseline.mp4",
         video + sound48k
             + QStringList{"-c:v", "libx264", "-profile:v", "baseline", "-pix_fmt", "yuv420p",
                           "-c:a", "aac", "-ac", "2"},
         {{"streams/0/profile", "Constrained Baseline"},
          {"streams/1/channel_layout", "stereo"},
          {"streams/1/sample_rate", "48000"}}},
        {"languages.mkv",
         video + sound + sound48k
             + QStringList{"-i",
                           subtitles,
                           "-i",
                           chapters,
                           "-map",
                           "0",
                           "-map",
                           "1",
                           "-map",
                           "2",
                           "-map",
                           "3",
                           "-map_chapters",
                           "4",
                           "-c:v",
                           "libx264",
                           "-c:a:0",
                           "aac",
                           "-c:a:1",
                           "ac3",
                           "-metadata:s:a:0",
                           "language=eng",
                           "-metadata:s:a:1",
                           "language=fra",
                           "-metadata:s:s:0",
                           "language=deu",
                           "-disposition:s:0",
                           "forced",
                           "-metadata",
                           "title=Ünïcode \"quoted\"\tand tabbed"},
         {{"streams/1/tags/language", "eng"},
          {"streams/2/tags/language", "fra"},
          {"streams/3/codec_type", "subtitle"},
          {"streams/3/disposition/forced", "1"},
          {"chapters/1/tags/title", "Two"},
          {"format/tags/title", "Ünïcode \"quoted\"\tand tabbed"}}},
        {"phone.mp4",
         {"-i", phoneSource, "-c", "copy", "-metadata:s:v:0", "rotate=90"},
         {{"streams/0/side_data_list/0/rotation", "90"}}},
        {"interlaced.mkv",
         video
             + QStringList{"-vf", "scale=720:576,setsar=64/45", "-flags", "+ildct+ilme",
                           "-field_order", "tt", "-c:v", "mpeg2video"},
         {{"streams/0/field_order", "tt"}, {"streams/0/sample_aspect_ratio", "64:45"}}},
        {"hlg.mp4",
         video
             + QStringList{"-c:v", "libx265", "-x265-params", "log-level=none", "-pix_fmt",
                           "yuv420p10le", "-color_trc", "arib-std-b67", "-color_primaries",
                           "bt2020", "-colorspace", "bt2020nc"},
         {{"streams/0/color_transfer", "arib-std-b67"},
          {"streams/0/pix_fmt", "yuv420p10le"},
          {"streams/0/profile", "Main 10"}}},
        {"sound.m4a", sound + QStringList{"-c:a", "aac"}, {{"streams/0/codec_type", "audio"}}},
        // A name that reads like a protocol is still a file.
        {"http:clip.mp4",
         {"-i", phoneSource, "-c", "copy"},
         {{"format/format_name", "mov,mp4,m4a,3gp,3g2,mj2"}}},
        {"notes.txt", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name goes in as UTF-8, so http:clip.mp4 is an ordinary file in the folder.
        const QString path = folder + QLatin1Char('/') + QString::fromUtf8(c.name);
        // An empty argument list means a text file that is not media, which leads to the error
        // branch below.
        if (c.arguments.isEmpty()) {
            QFile text(path);
            ASSERT_TRUE(text.open(QIODevice::WriteOnly));
            text.write("this is not a video\n");
        } else {
            make(path, c.arguments);
        }
        const QByteArray oursText = helperAnswer(path);
        const QByteArray theirsText = ffprobeAnswer(path);
        const QJsonObject ours = QJsonDocument::fromJson(oursText).object();
        const QJsonObject theirs = QJsonDocument::fromJson(theirsText).object();
        ASSERT_FALSE(ours.isEmpty()) << oursText.toStdString();

        // The parse comparison runs before the error branch, so an unreadable file must also parse
        // the same from both answers.
        expectSameParse(ParseProbeOutput(oursText), ParseProbeOutput(theirsText));
        // When ffprobe gives no format section, the helper must also omit it and carry a non-empty
        // error text; the key comparisons are then skipped.
        if (!theirs.contains("format")) {
            EXPECT_FALSE(ours.contains("format"));
            EXPECT_FALSE(ours.value("error").toString().isEmpty()) << "says why";
            continue;
        }
        expectSameKeys(ours.value("format").toObject(), theirs.value("format").toObject(),
                       FormatKeys, "format/");
        const QJsonArray ourStreams = ours.value("streams").toArray();
        const QJsonArray theirStreams = theirs.value("streams").toArray();
        // Stream counts must match before streams are paired by position; side data entries and
        // chapters are held to the same rule below.
        ASSERT_EQ(ourStreams.size(), theirStreams.size());
        for (qsizetype i = 0; i < ourStreams.size(); ++i) {
            const QJsonObject a = ourStreams.at(i).toObject();
            const QJsonObject b = theirStreams.at(i).toObject();
            const QString where = QStringLiteral("streams/%1/").arg(i);
            expectSameKeys(a, b, StreamKeys, where);
            const QJsonArray aSide = a.value("side_data_list").toArray();
            const QJsonArray bSide = b.value("side_data_list").toArray();
            ASSERT_EQ(aSide.size(), bSide.size()) << qPrintable(where);
            for (qsizetype j = 0; j < aSide.size(); ++j)
                expectSameKeys(aSide.at(j).toObject(), bSide.at(j).toObject(), SideDataKeys,
                               where + QStringLiteral("side_data_list/%1/").arg(j));
        }
        const QJsonArray ourChapters = ours.value("chapters").toArray();
        const QJsonArray theirChapters = theirs.value("chapters").toArray();
        ASSERT_EQ(ourChapters.size(), theirChapters.size());
        for (qsizetype i = 0; i < ourChapters.size(); ++i)
            expectSameKeys(ourChapters.at(i).toObject(), theirChapters.at(i).toObject(),
                           ChapterKeys, QStringLiteral("chapters/%1/").arg(i));
        // The listed values are read from the helper's answer only, since the key comparisons
        // above already tie it to ffprobe's.
        for (const auto& [where, value] : c.expected)
            EXPECT_EQ(valueAt(ours, where), value) << qPrintable(where);
    }
}
