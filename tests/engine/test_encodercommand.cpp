// Tests of the encoder command: the program, its folder, its log and its argument list, with
// paths that would run commands or split apart if they ever met a command interpreter.

#include <QDir>
#include <QDirIterator>
#include <QProcess>

#include <gtest/gtest.h>

#include "encodercommand.h"
#include "encoderlog.h"
#include "fileops.h"
#include "paths.h"
#include "presets.h"
#include "testsupport.h"
#include "text.h"

namespace {

using namespace TestSupport;

struct PresetValues {
    QString rate, size, videoBitRate, audioBitRate;
};

const PresetValues kPresetValues[PresetCount] = {
    {QStringLiteral("25.000000"), QStringLiteral("1920x1080"), QStringLiteral("3500000"), QStringLiteral("160000")},
    {QStringLiteral("25.000000"), QStringLiteral("1920x1080"), QStringLiteral("3500000"), QStringLiteral("160000")},
    {QStringLiteral("30.000000"), QStringLiteral("1280x720"), QStringLiteral("3000000"), QStringLiteral("320000")},
    {QStringLiteral("25.000000"), QStringLiteral("1024x768"), QStringLiteral("2500000"), QStringLiteral("160000")},
    {QStringLiteral("25.000000"), QStringLiteral("1920x1080"), QStringLiteral("2500000"), QStringLiteral("160000")},
    {QStringLiteral("25.000000"), QStringLiteral("1280x720"), QStringLiteral("2500000"), QStringLiteral("320000")},
};

// The encoder's arguments written out one by one, as the encoder must receive them.
QStringList expectedArguments(const PresetValues& v, const QString& source, const QString& dest)
{
    return {
        QStringLiteral("-y"), QStringLiteral("-strict"), QStringLiteral("experimental"),
        QStringLiteral("-i"), source,
        QStringLiteral("-map"), QStringLiteral("0:0"), QStringLiteral("-map"), QStringLiteral("0:1"),
        QStringLiteral("-ss"), QStringLiteral("0.00"),
        QStringLiteral("-vcodec"), QStringLiteral("libx264"),
        QStringLiteral("-preset"), QStringLiteral("faster"),
        QStringLiteral("-profile:v"), QStringLiteral("main"),
        QStringLiteral("-level"), QStringLiteral("31"),
        QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
        QStringLiteral("-b-pyramid"), QStringLiteral("1"),
        QStringLiteral("-wpredp"), QStringLiteral("1"),
        QStringLiteral("-mixed-refs"), QStringLiteral("1"),
        QStringLiteral("-me_method"), QStringLiteral("umh"),
        QStringLiteral("-partitions"), QStringLiteral("+parti4x4+partp8x8+partb8x8"),
        QStringLiteral("-bf"), QStringLiteral("3"),
        QStringLiteral("-refs"), QStringLiteral("2"),
        QStringLiteral("-trellis"), QStringLiteral("2"),
        QStringLiteral("-subq"), QStringLiteral("7"),
        QStringLiteral("-brd_scale"), QStringLiteral("1"),
        QStringLiteral("-me_range"), QStringLiteral("16"),
        QStringLiteral("-qscale"), QStringLiteral("5"),
        QStringLiteral("-keyint_min"), QStringLiteral("25"),
        QStringLiteral("-qcomp"), QStringLiteral("0.6"),
        QStringLiteral("-r"), v.rate,
        QStringLiteral("-s"), v.size,
        QStringLiteral("-b:v"), v.videoBitRate,
        QStringLiteral("-aspect"), QStringLiteral("4:3"),
        QStringLiteral("-acodec"), QStringLiteral("libvo_aacenc"),
        QStringLiteral("-b:a"), v.audioBitRate,
        QStringLiteral("-ar"), QStringLiteral("48000"),
        QStringLiteral("-ac"), QStringLiteral("2"),
        QStringLiteral("-f"), QStringLiteral("mp4"),
        QStringLiteral("-async"), QStringLiteral("1"),
        QStringLiteral("-threads"), QStringLiteral("0"),
        dest,
    };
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
    SetAppFolder(QStringLiteral("/opt/quelmora/bin"));
    const EncoderCommand command = BuildEncoderCommand(0, QStringLiteral("/v/a.avi"),
                                                       QStringLiteral("/o/Converted-a.mp4"));
    EXPECT_EQ(command.program, QStringLiteral("/opt/quelmora/bin/ffmpeg/ffmpeg"));
    EXPECT_EQ(command.workingFolder, QStringLiteral("/opt/quelmora/bin/ffmpeg/"));
    EXPECT_EQ(command.logPath, LogFilePath());
    SetAppFolder(QString());
    EXPECT_EQ(BuildEncoderCommand(0, QString(), QString()).program, EncoderPath());
}

TEST(EncoderCommand, ArgumentListsOfAllSixPresets)
{
    const QString src = QStringLiteral("/home/user/Videos/holiday.avi");
    const QString dst = QStringLiteral("/home/user/Out/Converted-holiday.mp4");
    for (int i = 0; i < PresetCount; ++i) {
        const QStringList arguments = BuildEncoderCommand(i, src, dst).arguments;
        EXPECT_EQ(arguments, expectedArguments(kPresetValues[i], src, dst)) << "preset " << i;
        // The same words as the argument text, less its quotes and the first preset's second
        // blank before the output path.
        QString text = BuildEncoderArguments(i, src, dst);
        text.remove(QLatin1Char('"')).replace(QStringLiteral("  "), QStringLiteral(" "));
        EXPECT_EQ(arguments.join(QLatin1Char(' ')), text) << "preset " << i;
    }
}

TEST(EncoderCommand, APathIsExactlyOneArgumentWhateverItHolds)
{
    for (const HostilePath& source : kHostilePaths) {
        for (const HostilePath& dest : {source, HostilePath{"ordinary", QStringLiteral("/o/x.mp4")}}) {
            for (int i : {0, 2}) {
                EXPECT_EQ(BuildEncoderCommand(i, source.path, dest.path).arguments,
                          expectedArguments(kPresetValues[i], source.path, dest.path))
                    << "source with " << source.what << ", output with " << dest.what
                    << ", preset " << i;
            }
        }
    }
}

TEST(EncoderCommand, AHostilePathReachesTheRealEncoderAsOneArgument)
{
    const QString app = NewFolder(QStringLiteral("app"));
    ASSERT_TRUE(QDir().mkpath(app + QStringLiteral("/ffmpeg")));
    SetAppFolder(app);
    const QString videos = NewFolder(QStringLiteral("Vidéos"));
    const QString source = videos + QStringLiteral("/a \"b\" $HOME `touch pwned` ; %DEST% holiday: Invalid argument ü.avi");
    const QString output = OutputPathForRow(NewFolder(QStringLiteral("out put")), source);
    MakeClip(source, {.seconds = 2});

    const EncoderCommand command = BuildEncoderCommand(3, source, output);
    SetAppFolder(QString());
    // The system FFmpeg has no libvo_aacenc; our encoder front makes the same substitution.
    QStringList arguments = command.arguments;
    arguments.replaceInStrings(QStringLiteral("libvo_aacenc"), QStringLiteral("aac"));

    QProcess encoder;
    encoder.setWorkingDirectory(command.workingFolder);
    encoder.setProcessChannelMode(QProcess::MergedChannels);
    encoder.setStandardOutputFile(command.logPath);
    encoder.setStandardInputFile(QProcess::nullDevice());
    encoder.start(SystemFfmpeg(), arguments);
    ASSERT_TRUE(encoder.waitForStarted());
    ASSERT_TRUE(encoder.waitForFinished(120000));
    const QString log = ReadWholeFile(command.logPath);
    ForceDeleteFile(command.logPath);
    EXPECT_EQ(encoder.exitCode(), 0) << log.toStdString();

    EXPECT_GT(FileSize64(output), 5000);
    for (QDirIterator it(SandboxFolder(), QDirIterator::Subdirectories); it.hasNext();)
        EXPECT_NE(it.next().section(QLatin1Char('/'), -1), QStringLiteral("pwned"));

    // The log names both files; only with the names taken out does it tell the truth.
    EXPECT_EQ(ErrorFromLog(log), QStringLiteral("Invalid argument"));
    const QString clean = LogWithoutPaths(log, source, output);
    EXPECT_EQ(ErrorFromLog(clean), QString());
    EXPECT_EQ(DurationSecondsFromLog(clean), 2);
}
