// The encoder front converting for real through the system's FFmpeg, and living and dying
// with the program that starts it.
#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include "argumenttranslation.h"
#include "encodercommand.h"
#include "encoderlog.h"
#include "paths.h"
#include "plantesting.h"
#include "presets.h"
#include "testsupport.h"
#include "text.h"
#include "videoquality.h"

namespace {

using TestSupport::ImageOf;
using TestSupport::NewFolder;
using TestSupport::WaitUntil;

// A clip made with `spec` in a folder of its own.
QString newClip(const QString& name, const TestSupport::ClipSpec& spec)
{
    const QString clip = NewFolder(QStringLiteral("clips")) + QLatin1Char('/') + name;
    TestSupport::MakeClip(clip, spec);
    return clip;
}

// The clip every preset converts: real motion (so the bit rate means something), video and
// audio, 3.5 seconds so that the duration and the last position are whole seconds apart from
// any rounding. Small frames keep making it cheap; the presets scale them up.
const QString& motionClip()
{
    static const QString path = newClip(
        QStringLiteral("motion.mkv"),
        {.seconds = 3.5, .size = QStringLiteral("480x360"), .motion = true});
    return path;
}

const QString& audioOnlyClip()
{
    static const QString path = newClip(QStringLiteral("song.mkv"), {.video = false});
    return path;
}

// A clip whose sound starts 0.4 s after its picture: -async has real work to do on it.
const QString& lateSoundClip()
{
    static const QString path = [] {
        const QString folder = NewFolder(QStringLiteral("clips"));
        const QString plain = folder + QStringLiteral("/plain.mkv");
        const QString late = folder + QStringLiteral("/late-sound.mkv");
        TestSupport::MakeClip(plain);
        QString output;
        const int code = TestSupport::RunProgram(
            TestSupport::SystemFfmpeg(),
            {"-hide_banner", "-y", "-i", plain, "-itsoffset", "0.4", "-i", plain, "-map", "0:v",
             "-map", "1:a", "-c", "copy", late},
            &output);
        EXPECT_EQ(code, 0) << output.toStdString();
        return late;
    }();
    return path;
}

QString encoderFront()
{
    SetAppFolder(TestSupport::BuildBinFolder());
    return EncoderPath();
}

// Starts a program the way the converter starts the encoder: in the encoder folder,
// standard input from nowhere, standard output and error together into `logPath`.
void startLikeTheConverter(QProcess& process, const QString& program, const QStringList& arguments,
                           const QString& logPath)
{
    process.setWorkingDirectory(QFileInfo(encoderFront()).path());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(logPath, QIODevice::Truncate);
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForStarted(10000)) << program.toStdString();
}

struct FinishedRun {
    int exitCode = -1;
    QString log;
};

FinishedRun runToEnd(const QString& program, const QStringList& arguments, const QString& logPath)
{
    FinishedRun run;
    QProcess process;
    startLikeTheConverter(process, program, arguments, logPath);
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "no end within five minutes";
    } else if (process.exitStatus() == QProcess::NormalExit) {
        run.exitCode = process.exitCode();
    }
    run.log = ReadWholeFile(logPath);
    return run;
}

QStringList translated(const QStringList& arguments)
{
    std::vector<std::string> given;
    for (const QString& argument : arguments)
        given.push_back(argument.toStdString());
    QStringList result;
    for (const std::string& argument : EncoderFront::TranslateArguments(given))
        result << QString::fromStdString(argument);
    return result;
}

QJsonObject streamOfType(const QJsonObject& probe, const QString& type)
{
    for (const QJsonValue stream : probe.value(QStringLiteral("streams")).toArray()) {
        if (stream.toObject().value(QStringLiteral("codec_type")).toString() == type)
            return stream.toObject();
    }
    return {};
}

// --- processes -------------------------------------------------------------------------

// The system FFmpeg that `front` runs, once it runs (before its exec the child is still the
// front's image). 0 when none appears in time.
qint64 ffmpegChildOf(qint64 front)
{
    const QString ffmpeg = QFileInfo(TestSupport::SystemFfmpeg()).canonicalFilePath();
    qint64 found = 0;
    WaitUntil(
        [&] {
            for (qint64 child : TestSupport::ChildrenOf(front)) {
                if (ImageOf(child) == ffmpeg)
                    found = child;
            }
            return found != 0;
        },
        10000);
    return found;
}

// A conversion that runs for a minute at the pace of real time and costs almost nothing.
QStringList slowConversion(const QString& dest)
{
    return {"-y", "-re", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-t", "60",
            "-vcodec", "libx264", "-f", "mp4", dest};
}

// --- conversions ---------------------------------------------------------------------------

class PresetConversion : public ::testing::TestWithParam<int> {};

TEST_P(PresetConversion, MakesAnIpadMp4AndALogTheConverterReads)
{
    const int index = GetParam();
    const Preset& preset = PresetAt(index);
    const QString dest = NewFolder(QStringLiteral("out")) + QStringLiteral("/Converted-motion.mp4");
    const EncoderCommand command = BuildEncoderCommand(index, motionClip(), dest);
    ASSERT_EQ(command.program, encoderFront());

    const FinishedRun run = runToEnd(command.program, command.arguments, command.logPath);
    ASSERT_EQ(run.exitCode, 0) << run.log.toStdString();

    const QJsonObject probe = TestSupport::Probe(dest);
    const QJsonObject video = streamOfType(probe, QStringLiteral("video"));
    const QJsonObject audio = streamOfType(probe, QStringLiteral("audio"));
    EXPECT_EQ(video.value("codec_name").toString(), "h264");
    EXPECT_EQ(video.value("profile").toString(), index <= 1 ? "High" : "Main");
    EXPECT_EQ(video.value("level").toInt(), preset.height == 1080 ? 40 : 31);
    EXPECT_EQ(video.value("pix_fmt").toString(), "yuv420p");
    // The frame is the largest the picture may be: this one is smaller and keeps its size,
    // its shape and its frame rate.
    EXPECT_EQ(video.value("width").toInt(), 480);
    EXPECT_EQ(video.value("height").toInt(), 360);
    EXPECT_EQ(video.value("r_frame_rate").toString(), QStringLiteral("25/1"));
    EXPECT_EQ(video.value("sample_aspect_ratio").toString(), "1:1");
    EXPECT_EQ(video.value("display_aspect_ratio").toString(), "4:3");
    EXPECT_EQ(audio.value("codec_name").toString(), "aac");
    EXPECT_EQ(audio.value("profile").toString(), "LC");
    EXPECT_EQ(audio.value("sample_rate").toString(), "48000");
    EXPECT_EQ(audio.value("channels").toInt(), 2);

    // At a constant quality a small, easy picture takes far less than the preset's ceiling.
    const double ceiling = double(preset.videoBitRate);
    const double reached = video.value("bit_rate").toString().toDouble();
    EXPECT_GT(reached, 0);
    EXPECT_LE(reached, ceiling);

    // The settings x264 reports are the preset's, whatever form reached it.
    const int optionsAt = run.log.indexOf(QStringLiteral(" - options: "));
    ASSERT_GE(optionsAt, 0) << run.log.toStdString();
    const QString optionsLine = run.log.mid(optionsAt).section(QLatin1Char('\n'), 0, 0);
    const QStringList options = optionsLine.split(QLatin1Char(' '));
    // Not looked at, the source's rate is only known to be kept up to 30 frames a second:
    // keyframes come at most ten seconds of that apart, at least one second.
    const int rate = 30;
    const QStringList expected = {
        "me=hex", "subme=6", "ref=3", "bframes=3", "b_pyramid=2", "weightp=1", "trellis=1", "psy=1",
        QStringLiteral("keyint=%1").arg(rate * 10), QStringLiteral("keyint_min=%1").arg(rate),
        // High profile adds the 8x8 transform and its partitions.
        index <= 1 ? "analyse=0x3:0x113" : "analyse=0x1:0x111", "rc=crf",
        QStringLiteral("crf=%1.0").arg(QualityOfPreset(index).quality)};
    for (const QString& setting : expected)
        EXPECT_TRUE(options.contains(setting)) << setting.toStdString() << " missing in "
                                               << optionsLine.toStdString();

    // What the converter reads from this log: the source's duration, no error, and a last
    // progress position equal to the duration. The last poll that can see a progress line is
    // one made right after it was written (the summary that follows pushes it out of the
    // three lines the position is read from), so the log is read as it stood then.
    const QString duration = DurationTextFromLog(run.log);
    EXPECT_EQ(duration, "00:00:03");
    EXPECT_EQ(TimeToSeconds(duration), 3);
    EXPECT_EQ(ErrorFromLog(run.log), QString());
    const int lastTime = run.log.lastIndexOf(QStringLiteral("time="));
    ASSERT_GE(lastTime, 0);
    qsizetype lineEnd = lastTime;
    while (lineEnd < run.log.size() && run.log[lineEnd] != '\r' && run.log[lineEnd] != '\n')
        ++lineEnd;
    const std::optional<int> position = ProgressPositionFromLog(run.log.left(lineEnd + 1));
    ASSERT_TRUE(position.has_value());
    EXPECT_EQ(*position, TimeToSeconds(duration));
}

INSTANTIATE_TEST_SUITE_P(EveryPreset, PresetConversion, ::testing::Range(0, H264PresetCount));

TEST(EncoderFront, GivesTheSameFileAsFfmpegGivenTheOldOptionsItStillKnows)
{
    // FFmpeg 5.1 still takes every old option but the audio encoder's name. With threads and
    // version stamps pinned, the front's translation must give the very same bytes, -async
    // included (the clip's sound starts late, so it has work to do).
    const QString folder = NewFolder(QStringLiteral("same"));
    // The older dialect, as scripts written for the presets of old still call us.
    QStringList arguments =
        QStringLiteral(
            "-y -strict experimental -i SOURCE -map 0:0 -map 0:1 -ss 0.00 -vcodec libx264 -preset "
            "faster "
            "-profile:v main -level 31 -pix_fmt yuv420p -b-pyramid 1 -wpredp 1 -mixed-refs 1 "
            "-me_method umh "
            "-partitions +parti4x4+partp8x8+partb8x8 -bf 3 -refs 2 -trellis 2 -subq 7 -brd_scale 1 "
            "-me_range 16 -qscale 5 -keyint_min 25 -qcomp 0.6 -r 25.000000 -vf scale=320:240 -b:v "
            "2500000 "
            "-acodec libvo_aacenc -b:a 160000 -ar 48000 -ac 2 -f mp4 -async 1 -threads 1 DEST")
            .split(QLatin1Char(' '));
    arguments.replace(arguments.indexOf(QStringLiteral("SOURCE")), lateSoundClip());
    arguments.last() = folder + QStringLiteral("/front.mp4");
    arguments.insert(arguments.size() - 1, QStringLiteral("-fflags"));
    arguments.insert(arguments.size() - 1, QStringLiteral("+bitexact"));
    arguments.insert(arguments.size() - 1, QStringLiteral("-flags"));
    arguments.insert(arguments.size() - 1, QStringLiteral("+bitexact"));
    QStringList direct = arguments;
    direct.replace(direct.indexOf(QStringLiteral("libvo_aacenc")), QStringLiteral("aac"));
    direct.last() = folder + QStringLiteral("/direct.mp4");

    const FinishedRun byFfmpeg = runToEnd(TestSupport::SystemFfmpeg(), direct,
                                  folder + QStringLiteral("/direct.log"));
    if (byFfmpeg.exitCode != 0)
        GTEST_SKIP() << "this FFmpeg no longer takes the old options";
    const FinishedRun byFront =
        runToEnd(encoderFront(), arguments, folder + QStringLiteral("/front.log"));
    ASSERT_EQ(byFront.exitCode, 0) << byFront.log.toStdString();

    QFile front(arguments.last());
    QFile ffmpeg(direct.last());
    ASSERT_TRUE(front.open(QIODevice::ReadOnly));
    ASSERT_TRUE(ffmpeg.open(QIODevice::ReadOnly));
    const QByteArray frontBytes = front.readAll();
    EXPECT_GT(frontBytes.size(), 5000);
    EXPECT_TRUE(frontBytes == ffmpeg.readAll());
}

// The engine's own arguments, marked by their first one, reach FFmpeg exactly as given: an
// option the translation would rewrite stays as it is.
TEST(EncoderFront, PassesTheEnginesMarkedArgumentsOnUnchanged)
{
    const QString folder = NewFolder(QStringLiteral("marked"));
    const QString dest = folder + QStringLiteral("/out.mp4");
    const QStringList given = {QStringLiteral("-y"),
                               QStringLiteral("-f"),
                               QStringLiteral("lavfi"),
                               QStringLiteral("-i"),
                               QStringLiteral("sine=duration=0.5"),
                               QStringLiteral("-acodec"),
                               QStringLiteral("libvo_aacenc"),
                               dest};
    const FinishedRun marked =
        runToEnd(encoderFront(), QStringList{QStringLiteral("--engine-arguments")} + given,
                 folder + QStringLiteral("/marked.log"));
    // Untranslated, the old encoder's name reaches FFmpeg, which has no such encoder.
    EXPECT_NE(marked.exitCode, 0);
    EXPECT_TRUE(marked.log.contains(QStringLiteral("libvo_aacenc"))) << marked.log.toStdString();
    EXPECT_FALSE(QFile::exists(dest) && QFileInfo(dest).size() > 0);
    // Unmarked, the same words are the older dialect and are translated.
    const FinishedRun unmarked =
        runToEnd(encoderFront(), given, folder + QStringLiteral("/unmarked.log"));
    EXPECT_EQ(unmarked.exitCode, 0) << unmarked.log.toStdString();
    EXPECT_EQ(streamOfType(TestSupport::Probe(dest), QStringLiteral("audio"))
                  .value("codec_name")
                  .toString(),
              "aac");
}

TEST(EncoderFront, SourceFaultsReachTheLogAndTheExitStatusAsFfmpegGivesThem)
{
    struct Row {
        const char* name;
        QString source;
        QString message;
    };
    const Row rows[] = {
        {"missing source", NewFolder(QStringLiteral("none")) + QStringLiteral("/gone.avi"),
         QStringLiteral("No such file or directory")},
        {"no picture in the source", audioOnlyClip(), QStringLiteral("This file holds no video")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString folder = NewFolder(QStringLiteral("fault"));
        const EncoderCommand command =
            BuildEncoderCommand(3, row.source, folder + QStringLiteral("/Converted-x.mp4"));
        const FinishedRun run = runToEnd(command.program, command.arguments, command.logPath);
        EXPECT_EQ(ErrorFromLog(run.log), row.message) << run.log.toStdString();
        EXPECT_FALSE(QFile::exists(command.arguments.last()));

        const FinishedRun direct =
            runToEnd(TestSupport::SystemFfmpeg(), translated(command.arguments),
                     folder + QStringLiteral("/direct.log"));
        EXPECT_NE(run.exitCode, 0);
        EXPECT_EQ(run.exitCode, direct.exitCode);
    }
}

TEST(EncoderFront, StandardStreamsAreFfmpegsOwn)
{
    // Raw samples in through standard input, the same samples out on standard output:
    // nothing stands between FFmpeg and the caller's streams.
    QByteArray samples;
    for (int i = 0; i < 16000; ++i) {
        const qint16 value = qint16((i * 37) % 20000 - 10000);
        samples.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    QProcess process;
    process.start(encoderFront(), {"-hide_banner", "-loglevel", "error", "-f", "s16le", "-ar",
                                   "8000", "-ac", "1", "-i", "-", "-f", "s16le", "-"});
    ASSERT_TRUE(process.waitForStarted(10000));
    process.write(samples);
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(process.readAllStandardOutput() == samples);
}

TEST(EncoderFront, AClosedStandardInputIsNotTakenForTheKeyboard)
{
    // Started with standard input closed, FFmpeg's source would become descriptor 0, and
    // FFmpeg, looking for keys there, would eat the source's bytes: a source full of "q"
    // would stop the conversion at once. The front gives FFmpeg an empty standard input.
    const QString folder = NewFolder(QStringLiteral("stdin"));
    const QString source = folder + QStringLiteral("/q.raw");
    QFile raw(source);
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    raw.write(QByteArray(3 * 8000 * 2, 'q'));  // 3 s of 8 kHz 16-bit samples
    raw.close();
    const QString dest = folder + QStringLiteral("/out.wav");
    QStringList arguments = {"-c", "exec \"$0\" \"$@\" <&-", encoderFront()};
    arguments << QStringList{"-hide_banner", "-y", "-f", "s16le", "-ar", "8000", "-ac", "1",
                             "-re", "-i", source, "-c:a", "pcm_s16le", dest};
    QString output;
    EXPECT_EQ(TestSupport::RunProgram(QStringLiteral("/bin/sh"), arguments, &output), 0);
    EXPECT_FALSE(output.contains(QStringLiteral("command received"))) << output.toStdString();
    EXPECT_GE(QFileInfo(dest).size(), 3 * 8000 * 2);
}

// --- living and dying together ----------------------------------------------------------

TEST(EncoderFront, KillingTheFrontByItsImageEndsTheConversionAtOnce)
{
    const QString dest =
        NewFolder(QStringLiteral("kill")) + QStringLiteral("/Converted-motion.mp4");
    const EncoderCommand command = BuildEncoderCommand(0, motionClip(), dest);
    QProcess front;
    startLikeTheConverter(front, command.program, command.arguments, command.logPath);
    const qint64 ffmpeg = ffmpegChildOf(front.processId());
    ASSERT_NE(ffmpeg, 0);
    ASSERT_TRUE(
        WaitUntil([&] { return ReadWholeFile(command.logPath).contains("frame="); }, 60000));

    // Other tests may run fronts of their own at the same time, so of the processes found by
    // the image only the one this test started is ended.
    const QList<qint64> fronts = TestSupport::ProcessesWithImage(command.program);
    ASSERT_TRUE(fronts.contains(front.processId()));
    ::kill(pid_t(front.processId()), SIGKILL);
    EXPECT_TRUE(front.waitForFinished(5000));
    EXPECT_TRUE(WaitUntil([&] { return !TestSupport::ProcessAlive(ffmpeg); }, 5000));
    if (!!TestSupport::ProcessAlive(ffmpeg))
        ::kill(pid_t(ffmpeg), SIGKILL);  // it outlived the front: do not leave it running
}

TEST(EncoderFront, NothingOutlivesTheProgramThatStartedTheFront)
{
    // A shell stands in for the converter: it starts the front, says its process id, and is
    // killed outright.
    const QString dest = NewFolder(QStringLiteral("orphan")) + QStringLiteral("/out.mp4");
    QStringList arguments = {"-c", "\"$0\" \"$@\" >/dev/null 2>&1 </dev/null & echo $!; wait",
                             encoderFront()};
    arguments << slowConversion(dest);
    QProcess starter;
    starter.start(QStringLiteral("/bin/sh"), arguments);
    ASSERT_TRUE(starter.waitForStarted(10000));
    ASSERT_TRUE(WaitUntil(
        [&] {
            starter.waitForReadyRead(50);
            return starter.canReadLine();
        },
        10000));
    const qint64 front = starter.readLine().trimmed().toLongLong();
    ASSERT_GT(front, 0);
    const qint64 ffmpeg = ffmpegChildOf(front);
    ASSERT_NE(ffmpeg, 0);

    starter.kill();
    starter.waitForFinished(5000);
    EXPECT_TRUE(WaitUntil([&] { return !TestSupport::ProcessAlive(front); }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return !TestSupport::ProcessAlive(ffmpeg); }, 5000));
    for (qint64 pid : {front, ffmpeg}) {
        if (!!TestSupport::ProcessAlive(pid))
            ::kill(pid_t(pid), SIGKILL);  // it outlived its parent: do not leave it running
    }
}

TEST(EncoderFront, SignalsReachFfmpegAndItsEndIsTheFrontsEnd)
{
    struct Row {
        const char* name;
        bool toFfmpeg;  // else to the front
        int signal;
        QList<int> exitCodes;  // FFmpeg's own answer to the signal, seen through the front
    };
    const Row rows[] = {
        {"SIGTERM to the front: FFmpeg stops as it does on its own", false, SIGTERM, {255}},
        {"SIGINT to the front likewise", false, SIGINT, {255}},
        // FFmpeg 5.1 leaves SIGHUP to its default and dies of it; later ones stop cleanly.
        {"SIGHUP to the front", false, SIGHUP, {128 + SIGHUP, 255}},
        {"FFmpeg killed outright: 128 + 9", true, SIGKILL, {128 + SIGKILL}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString folder = NewFolder(QStringLiteral("signal"));
        QProcess front;
        startLikeTheConverter(front, encoderFront(), slowConversion(folder + "/out.mp4"),
                              folder + QStringLiteral("/log.txt"));
        const qint64 ffmpeg = ffmpegChildOf(front.processId());
        ASSERT_NE(ffmpeg, 0);
        // FFmpeg takes signals as requests to stop once its own handlers are in place, which
        // is before it prints its first progress line.
        ASSERT_TRUE(WaitUntil([&] { return ReadWholeFile(folder + "/log.txt").contains("frame="); },
                            30000));
        ::kill(pid_t(row.toFfmpeg ? ffmpeg : front.processId()), row.signal);
        ASSERT_TRUE(front.waitForFinished(20000));
        EXPECT_EQ(front.exitStatus(), QProcess::NormalExit);
        EXPECT_TRUE(row.exitCodes.contains(front.exitCode())) << front.exitCode();
        EXPECT_TRUE(!TestSupport::ProcessAlive(ffmpeg));
    }
}

TEST(EncoderFront, WithoutAnyFfmpegItSaysSoInOneLine)
{
    // This front was built as if configuring had found no FFmpeg, so only the search path
    // counts.
    const QString front = TestSupport::TestToolPath(QStringLiteral("unconfigured/ffmpeg"));
    ASSERT_TRUE(QFileInfo(front).isExecutable()) << front.toStdString();
    struct Row {
        const char* name;
        QString searchPath;
        int exitCode;
        QString output;  // the start of it
    };
    const QString notFound = QStringLiteral(
        "ffmpeg: the FFmpeg program was not found; install Debian's ffmpeg package\n");
    const Row rows[] = {
        {"empty search path", QString(), 127, notFound},
        {"only the front's own folder", QFileInfo(front).path(), 127, notFound},
        {"the system's folder", QFileInfo(TestSupport::SystemFfmpeg()).path(), 0,
         QStringLiteral("ffmpeg version ")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), row.searchPath);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(QFileInfo(front).path());
        process.start(front, {QStringLiteral("-version")});
        ASSERT_TRUE(process.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(process.readAll());
        EXPECT_EQ(process.exitCode(), row.exitCode);
        if (row.exitCode != 0)
            EXPECT_EQ(output, row.output);
        else
            EXPECT_TRUE(output.startsWith(row.output)) << output.toStdString();
    }
}

} // namespace

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

}  // namespace

TEST(EncoderFront, FfmpegRunsUnderAnAddressSpaceLimitThatGrowsWithTheProcessors)
{
    if (kSanitized)
        GTEST_SKIP() << "a front built with the address sanitizer sets no limit";
    // An "ffmpeg" on the search path that tells the limit it was started under.
    const QString front = TestSupport::TestToolPath(QStringLiteral("unconfigured/ffmpeg"));
    const QString folder = TestSupport::NewFolder(QStringLiteral("limits"));
    QFile script(folder + QStringLiteral("/ffmpeg"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\ngrep 'Max address space' /proc/self/limits\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), folder + QStringLiteral(":/usr/bin:/bin"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(front, {QStringLiteral("-version")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QStringList words = QString::fromLocal8Bit(process.readAll()).simplified().split(' ');
    ASSERT_GE(words.size(), 4) << words.join(' ').toStdString();
    const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    // 2 GiB and a quarter of one for each processor: 1080p from 1080p takes about 1 GB of
    // address space on two processors.
    EXPECT_EQ(words.at(3).toLongLong(), (2048ll + 256ll * processors) << 20);
}

TEST(EncoderFront, AConversionThatOutgrowsItsMemoryFailsWithAPlainSentence)
{
    if (kSanitized)
        GTEST_SKIP() << "a front built with the address sanitizer cannot start under a limit";
    // The real FFmpeg under a tighter limit than ours (a limit only ever narrows): a 1080p
    // encode does not fit in 400 MB, and the log says why in the row's words.
    const QString dest = TestSupport::NewFolder(QStringLiteral("out")) + QStringLiteral("/a.mp4");
    QProcess process;
    process.setChildProcessModifier([] {
        const rlimit limit{400u << 20, 400u << 20};
        ::setrlimit(RLIMIT_AS, &limit);
    });
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(EncoderPath(),
                  {QStringLiteral("--engine-arguments"), QStringLiteral("-y"), QStringLiteral("-f"),
                   QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("testsrc2=size=1920x1080:rate=25:duration=1"),
                   QStringLiteral("-c:v"), QStringLiteral("libx264"), dest});
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString log = QString::fromLocal8Bit(process.readAll());
    EXPECT_NE(process.exitCode(), 0) << log.toStdString();
    EXPECT_EQ(ErrorFromLog(log),
              QStringLiteral("This file needs more memory than a conversion may take"))
        << log.toStdString();
}
