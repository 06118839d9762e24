// Tests of the encoder command: the program, its folder, its log and its argument list, with
// paths that would run commands or split apart if they ever met a command interpreter.

#include <QDir>
#include <QDirIterator>
#include <QProcess>

#include <gtest/gtest.h>

#include "encodercommand.h"
#include "encoderlog.h"
#include "fileops.h"
#include "medialook.h"
#include "mediaprobe.h"
#include "paths.h"
#include "plantesting.h"
#include "presets.h"
#include "testsupport.h"
#include "text.h"
#include "videoquality.h"

namespace {

using namespace TestSupport;

// The values the encoder receives for `option`, in order, from an argument list.
QStringList valuesOf(const QStringList& arguments, const QString& option)
{
    QStringList values;
    // The bound i + 1 < size leaves out an option that ends the list with no value; for {"-map",
    // "0:0", "-vf", "x", "-map"} and "-map" the result is {"0:0"}.
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == option)
            values << arguments.at(i + 1);
    }
    return values;
}

// The cases below expect this filter first in the -vf chain when the field order is "tt", "bb" or
// empty, and leave it out for "progressive".
const QString kDeinterlace = QStringLiteral("bwdif=mode=send_frame:parity=auto:deint=interlaced");

QString toneMap(const char* transfer, const char* primaries, const char* matrix)
{
    // The colour names are put in as given, so each case passes the names it expects to reach the
    // filter. In the made-up description case, that is "bt2020" and "bt2020nc", not the file's own
    // text.
    return QStringLiteral("zscale=tin=%1:pin=%2:min=%3:t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,"
                          "tonemap=tonemap=hable:desat=0,zscale=t=bt709:m=bt709:r=tv,format=yuv420p")
        .arg(QLatin1String(transfer), QLatin1String(primaries), QLatin1String(matrix));
}

// A stream as a look at the source reports it.
MediaStream stream(int index, const char* kind, const char* fieldOrder = "progressive")
{
    // A video stream is 640x360 at 25/1 in yuv420p, so with any preset the expected video filter
    // is only setsar=1. Audio and subtitle streams get just a codec, and any other kind gets only
    // its index and kind.
    MediaStream s;
    s.index = index;
    s.kind = QLatin1String(kind);
    if (s.kind == QLatin1String("video")) {
        s.width = 640;
        s.height = 360;
        s.fieldOrder = QLatin1String(fieldOrder);
        s.pixelFormat = QStringLiteral("yuv420p");
        s.codec = QStringLiteral("mpeg4");
        s.averageFrameRate = {25, 1};
        s.baseFrameRate = {25, 1};
    } else if (s.kind == QLatin1String("audio")) {
        s.codec = QStringLiteral("ac3");
    } else if (s.kind == QLatin1String("subtitle")) {
        s.codec = QStringLiteral("subrip");
    }
    return s;
}

// The stream is taken by value, so the caller's stream stays SDR. Its pixel format becomes 10-bit
// yuv420p10le, and the three colour tags are set even when they are empty.
MediaStream hdr(MediaStream video, const char* transfer, const char* primaries, const char* matrix)
{
    video.colorTransfer = QLatin1String(transfer);
    video.colorPrimaries = QLatin1String(primaries);
    video.colorSpace = QLatin1String(matrix);
    video.pixelFormat = QStringLiteral("yuv420p10le");
    return video;
}

// The look is marked as made and the streams are moved in. The MediaInfo{} and notProbed sources
// in the list test differ from this one by having probed unset.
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
    // SetAppFolder changes state that later tests share, so it is cleared again below. With no
    // folder set, the program falls back to EncoderPath().
    SetAppFolder(QStringLiteral("/opt/quelmora/bin"));
    const EncoderCommand command = BuildEncoderCommand(0, QStringLiteral("/v/a.avi"),
                                                       QStringLiteral("/o/Converted-a.mp4"));
    // The program and the working folder both lie in an ffmpeg subfolder of the app folder, and
    // the working folder keeps its trailing slash.
    EXPECT_EQ(command.program, QStringLiteral("/opt/quelmora/bin/ffmpeg/ffmpeg"));
    EXPECT_EQ(command.workingFolder, QStringLiteral("/opt/quelmora/bin/ffmpeg/"));
    EXPECT_EQ(command.logPath, LogFilePath());
    SetAppFolder(QString());
    EXPECT_EQ(BuildEncoderCommand(0, QString(), QString()).program, EncoderPath());
}

TEST(EncoderCommand, TheListIsTheShownTextAfterTheFrontsMark)
{
    const QString src = QStringLiteral("/home/user/Videos/holiday.avi");
    const QString dst = QStringLiteral("/home/user/Out/Converted-holiday.mp4");
    MediaInfo notProbed;
    notProbed.error = QStringLiteral("not a regular file");
    const MediaInfo looked =
        probed({stream(0, "video"), stream(1, "audio"), stream(2, "subtitle")});
    // Every preset is tried with three sources: no look at all, a look that failed with an error,
    // and a look that found video, audio and a subtitle.
    for (int i = 0; i < PresetCount; ++i) {
        for (const MediaInfo& source : {MediaInfo{}, notProbed, looked}) {
            QStringList arguments = BuildEncoderCommand(i, src, dst, source).arguments;
            ASSERT_FALSE(arguments.isEmpty());
            // The leading marker is taken off so that the rest can be compared word for word with
            // the text form.
            EXPECT_EQ(arguments.takeFirst(), QStringLiteral("--engine-arguments"));
            // The same words as the text, less its quotes and the first preset's second blank
            // before the output path.
            QString text = BuildEncoderArguments(i, src, dst, source);
            // For example, "-i "/a.avi"  "/b.mp4"" becomes "-i /a.avi /b.mp4". This only matches
            // the joined list because src and dst hold no blanks or quotes.
            text.remove(QLatin1Char('"')).replace(QStringLiteral("  "), QStringLiteral(" "));
            EXPECT_EQ(arguments.join(QLatin1Char(' ')), text) << "preset " << i;
        }
        // A look that failed must give the same arguments as giving no look at all.
        EXPECT_EQ(BuildEncoderCommand(i, src, dst, notProbed).arguments,
                  BuildEncoderCommand(i, src, dst).arguments);
    }
}

TEST(EncoderCommand, ALookAtTheSourceChoosesStreamsAndFilters)
{
    const QString src = QStringLiteral("/home/user/Videos/clip.mkv");
    const QString dst = QStringLiteral("/home/user/Out/Converted-clip.mp4");
    MediaStream cover = stream(0, "video");
    cover.attachedPicture = true;
    cover.codec = QStringLiteral("mjpeg");
    const MediaStream pq = hdr(stream(0, "video"), "smpte2084", "bt2020", "bt2020nc");
    // The test's pictures (640x360, square pixels) fit every preset's frame as they are.
    const QString fit = QStringLiteral("setsar=1");

    // Here, maps lists the -map values in order. An empty filters skips the -vf check, and hdrTags
    // expects exactly one -color_trc of bt709.
    struct Case {
        const char* what;
        int preset;
        MediaInfo source;
        QStringList maps;
        QString filters;
        bool hdrTags = false;
    };
    // Video is mapped first whatever its index: with audio at 0 and video at 1, the maps are 0:1
    // then 0:0. A cover picture is never mapped as the video, and with no real video, the maps
    // fall back to 0:V:0 and 0:a?.
    const Case cases[] = {
        {"video then audio",
         0,
         probed({stream(0, "video"), stream(1, "audio")}),
         {"0:0", "0:1"},
         fit},
        {"audio first", 3, probed({stream(0, "audio"), stream(1, "video")}), {"0:1", "0:0"}, fit},
        {"a subtitle between video and audio",
         3,
         probed({stream(0, "video"), stream(1, "subtitle"), stream(2, "audio")}),
         {"0:0", "0:2", "0:1"},
         fit},
        {"data and attachments left out, every audio and text subtitle taken",
         3,
         probed({stream(0, "data"), stream(1, "video"), stream(2, "attachment"), stream(3, "audio"),
                 stream(4, "audio"), stream(5, "subtitle")}),
         {"0:1", "0:3", "0:4", "0:5"},
         fit},
        {"a cover picture before the video",
         3,
         probed({cover, stream(1, "video"), stream(2, "audio")}),
         {"0:1", "0:2"},
         fit},
        {"no audio", 0, probed({stream(0, "video")}), {"0:0"}, fit},
        {"interlaced fields",
         3,
         probed({stream(0, "video", "tt"), stream(1, "audio")}),
         {"0:0", "0:1"},
         kDeinterlace + QLatin1Char(',') + fit},
        {"fields not stated",
         3,
         probed({stream(0, "video", ""), stream(1, "audio")}),
         {"0:0", "0:1"},
         kDeinterlace + QLatin1Char(',') + fit},
        {"PQ",
         0,
         probed({pq, stream(1, "audio")}),
         {"0:0", "0:1"},
         fit + QLatin1Char(',') + toneMap("smpte2084", "bt2020", "bt2020nc"),
         true},
        {"interlaced HLG without a colour description",
         3,
         probed({hdr(stream(0, "video", "bb"), "arib-std-b67", "", "")}),
         {"0:0"},
         kDeinterlace + QLatin1Char(',') + fit + QLatin1Char(',')
             + toneMap("arib-std-b67", "bt2020", "bt2020nc"),
         true},
        {"PQ in P3 with a BT.709 matrix",
         3,
         probed({hdr(stream(0, "video"), "smpte2084", "smpte432", "bt709")}),
         {"0:0"},
         fit + QLatin1Char(',') + toneMap("smpte2084", "smpte432", "bt709"),
         true},
        // Only names from short lists reach the filter, whatever the file's tags hold.
        {"a colour description zimg cannot convert, or made up",
         3,
         probed({hdr(stream(0, "video"), "smpte2084", "bt2020,drawtext=text=x", "bt2020c")}),
         {"0:0"},
         fit + QLatin1Char(',') + toneMap("smpte2084", "bt2020", "bt2020nc"),
         true},
        {"SDR in BT.2020 keeps its colours",
         3,
         probed({hdr(stream(0, "video"), "bt2020-10", "bt2020", "bt2020nc")}),
         {"0:0"},
         fit},
        // The batch does not start the encoder for these; should it, FFmpeg says there is
        // no video rather than converting some other stream.
        {"a look that found no video",
         3,
         probed({stream(0, "audio"), stream(1, "subtitle")}),
         {"0:V:0", "0:a?"},
         QString()},
        {"a look that found only a cover picture",
         3,
         probed({cover, stream(1, "audio")}),
         {"0:V:0", "0:a?"},
         QString()},
    };
    for (const Case& c : cases) {
        const QStringList arguments = BuildEncoderCommand(c.preset, src, dst, c.source).arguments;
        EXPECT_EQ(valuesOf(arguments, QStringLiteral("-map")), c.maps) << c.what;
        // The cases with no video expect no particular filter, so -vf is only checked where one is
        // given.
        if (!c.filters.isEmpty()) {
            EXPECT_EQ(valuesOf(arguments, QStringLiteral("-vf")), QStringList{c.filters}) << c.what;
        }
        EXPECT_EQ(valuesOf(arguments, QStringLiteral("-color_trc")),
                  c.hdrTags ? QStringList{QStringLiteral("bt709")} : QStringList())
            << c.what;
        // The output path must be the last argument in every case, which the hostile-path test
        // below also relies on.
        EXPECT_EQ(arguments.last(), dst);
    }
}

TEST(EncoderCommand, APathIsExactlyOneArgumentWhateverItHolds)
{
    // This list is only used at the end, to show that with preset 2 the source path is one
    // element. That is why replacing the first match with indexOf below covers the whole source.
    const QStringList ordinary =
        BuildEncoderCommand(2, QStringLiteral("/v/a.avi"), QStringLiteral("/o/x.mp4")).arguments;
    for (const HostilePath& source : kHostilePaths) {
        // Each hostile path is tried as the output together with itself as the source, and again
        // with an ordinary output path.
        for (const HostilePath& dest : {source, HostilePath{"ordinary", QStringLiteral("/o/x.mp4")}}) {
            for (int i : {0, 2}) {
                QStringList expected =
                    BuildEncoderCommand(i, QStringLiteral("/v/a.avi"), QStringLiteral("/o/x.mp4"))
                        .arguments;
                // The expected list is the ordinary command with only the two paths swapped in.
                // Any quoting, escaping, splitting or dropping of a path would change the list.
                expected[expected.indexOf(QStringLiteral("/v/a.avi"))] = source.path;
                expected.last() = dest.path;
                EXPECT_EQ(BuildEncoderCommand(i, source.path, dest.path).arguments, expected)
                    << "source with " << source.what << ", output with " << dest.what << ", preset "
                    << i;
            }
        }
    }
    EXPECT_EQ(ordinary.count(QStringLiteral("/v/a.avi")), 1);
}

TEST(EncoderCommand, AHostilePathReachesTheRealEncoderAsOneArgument)
{
    // The folder and its ffmpeg subfolder are made on disk, so that the working folder taken from
    // the command exists when the process starts in it.
    const QString app = NewFolder(QStringLiteral("app"));
    ASSERT_TRUE(QDir().mkpath(app + QStringLiteral("/ffmpeg")));
    SetAppFolder(app);
    const QString videos = NewFolder(QStringLiteral("Vidéos"));
    // The name mixes quotes, a variable, backticks, a separator, a placeholder, non-ASCII letters
    // and the error phrase "Invalid argument" in a non-ASCII folder. The log check at the end
    // relies on that phrase.
    const QString source = videos + QStringLiteral("/a \"b\" $HOME `touch pwned` ; %DEST% holiday: Invalid argument ü.avi");
    const QString output = OutputPathForRow(NewFolder(QStringLiteral("out put")), source);
    MakeClip(source, {.seconds = 2});

    // The app folder is cleared at once, so the rest of the test and later tests see the default
    // again.
    const EncoderCommand command = BuildEncoderCommand(3, source, output, ProbeMedia(source));
    SetAppFolder(QString());
    // The engine's own words go to FFmpeg as they are, after the front's mark.
    QStringList arguments = command.arguments;
    ASSERT_EQ(arguments.takeFirst(), QStringLiteral("--engine-arguments"));

    // The encoder is started from the argument list without a command interpreter, so each element
    // arrives as one argument. It uses SystemFfmpeg rather than command.program, with the
    // command's folder and log file.
    QProcess encoder;
    encoder.setWorkingDirectory(command.workingFolder);
    encoder.setProcessChannelMode(QProcess::MergedChannels);
    encoder.setStandardOutputFile(command.logPath);
    // With standard input on the null device, the encoder cannot sit waiting for an answer on the
    // console.
    encoder.setStandardInputFile(QProcess::nullDevice());
    encoder.start(SystemFfmpeg(), arguments);
    ASSERT_TRUE(encoder.waitForStarted());
    // The wait is 120000 ms, which is two minutes for the two-second clip.
    ASSERT_TRUE(encoder.waitForFinished(120000));
    const QString log = ReadWholeFile(command.logPath);
    // The log is read and removed before the exit code is checked, so a failure message still
    // carries the log text.
    ForceDeleteFile(command.logPath);
    EXPECT_EQ(encoder.exitCode(), 0) << log.toStdString();

    // An output of more than 5000 bytes shows that the encoder really wrote the clip, not just an
    // empty container.
    EXPECT_GT(FileSize64(output), 5000);
    // The whole sandbox is searched for a file named "pwned". If the backticks in the name had
    // been run as a command, one would exist.
    for (QDirIterator it(SandboxFolder(), QDirIterator::Subdirectories); it.hasNext();)
        EXPECT_NE(it.next().section(QLatin1Char('/'), -1), QStringLiteral("pwned"));

    // The log names both files; only with the names taken out does it tell the truth.
    EXPECT_EQ(ErrorFromLog(log), QStringLiteral("Invalid argument"));
    // Only once both paths are removed from the log does the phrase in the name stop counting as
    // an error. The duration then reads 2, the seconds given to MakeClip.
    const QString clean = LogWithoutPaths(log, source, output);
    EXPECT_EQ(ErrorFromLog(clean), QString());
    EXPECT_EQ(DurationSecondsFromLog(clean), 2);
}
