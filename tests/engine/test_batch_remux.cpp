// Files whose every kept stream already plays are copied by our remuxer instead of FFmpeg:
// through the real batch, the output is the file FFmpeg makes from the plan's arguments
// (streams, tags, dispositions, chapters, timestamps, packets) and carries the source's mark;
// the remuxer's failures read as FFmpeg's do, and Stop leaves neither a process nor a file.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include "encodercommand.h"
#include "encoderlog.h"
#include "enginetesting.h"
#include "mediaprobe.h"
#include "outputmark.h"
#include "processes.h"
#include "shapetesting.h"
#include "streamplan.h"
#include "text.h"

using namespace EngineTesting;
using ShapeTesting::RunFfmpeg;

namespace {

// Small enough that every preset copies it: H.264 Main with B-frames, two AAC tracks.
constexpr int Preset = 3;

// The sources, made once for the program: `base` first, the others copied from it.
class Sources {
public:
    static const Sources& get()
    {
        static const Sources sources;
        return sources;
    }
    QString path(const QString& name) const { return m_folder + QLatin1Char('/') + name; }

private:
    Sources() : m_folder(TestSupport::NewFolder(QStringLiteral("copysources")))
    {
        // Two B-frames between references, so decoding runs ahead of showing; the second
        // track is the default and has a title.
        RunFfmpeg({"-f",
                   "lavfi",
                   "-i",
                   "testsrc2=size=192x108:rate=25:duration=1.2",
                   "-f",
                   "lavfi",
                   "-i",
                   "sine=frequency=440:sample_rate=48000:duration=1.2",
                   "-f",
                   "lavfi",
                   "-i",
                   "sine=frequency=660:sample_rate=44100:duration=1.2",
                   "-map",
                   "0:v",
                   "-map",
                   "1:a",
                   "-map",
                   "2:a",
                   "-c:v",
                   "libx264",
                   "-preset",
                   "veryfast",
                   "-profile:v",
                   "main",
                   "-bf",
                   "2",
                   "-pix_fmt",
                   "yuv420p",
                   "-c:a",
                   "aac",
                   "-b:a",
                   "96k",
                   "-metadata:s:a:0",
                   "language=eng",
                   "-metadata:s:a:1",
                   "language=fre",
                   "-metadata:s:a:1",
                   "title=Commentary",
                   "-disposition:a:0",
                   "0",
                   "-disposition:a:1",
                   "default",
                   "-metadata",
                   "title=A clip",
                   "-metadata",
                   "comment=dropped",
                   path("base.mp4")});
        const QString chapters = path("chapters.txt");
        WriteFile(chapters, ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=600\n"
                            "title=One\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=600\nEND=1200\n"
                            "title=Two\n");
        // Matroska states no bit rate for a sound track, so only a picture alone is copied.
        RunFfmpeg({"-i", path("base.mp4"), "-i", chapters, "-map", "0:v", "-map_chapters", "1",
                   "-c", "copy", path("chapters.mkv")});
        // Starts about 1.4 s in, as broadcast recordings do.
        RunFfmpeg({"-i", path("base.mp4"), "-map", "0", "-c", "copy", "-f", "mpegts",
                   path("broadcast.ts")});
        RunFfmpeg({"-i", path("base.mp4"), "-map", "0", "-c", "copy", "-output_ts_offset", "3",
                   path("shifted.mp4")});
    }
    QString m_folder;
};

// ffprobe's whole account of a file (format, streams, chapters, every packet) as JSON, its
// own name left out.
QJsonObject Account(const QString& path)
{
    QProcess probe;
    probe.start(TestSupport::SystemFfprobe(),
                {"-v", "error", "-print_format", "json", "-show_format", "-show_streams",
                 "-show_chapters", "-show_packets", path});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return {};
    QJsonObject account = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
    QJsonObject format = account.value("format").toObject();
    format.remove("filename");
    account.insert("format", format);
    return account;
}

QList<QJsonObject> Items(const QJsonObject& account, const char* list)
{
    QList<QJsonObject> items;
    for (const QJsonValue& value : account.value(QLatin1String(list)).toArray())
        items << value.toObject();
    return items;
}

// Packets of each stream kind: "video" -> 30.
std::map<QString, int> PacketCounts(const QJsonObject& account)
{
    std::map<QString, int> counts;
    for (const QJsonObject& packet : Items(account, "packets"))
        ++counts[packet.value("codec_type").toString()];
    return counts;
}

// The row logs of this program left in the runtime folder.
QStringList RowLogs()
{
    const QString name = QFileInfo(LogFilePath()).completeBaseName();
    return QDir(TempFolderPath()).entryList({name + QStringLiteral("-*.txt")}, QDir::Files);
}

QList<qint64> OurRemuxers()
{
    QList<qint64> found;
    for (qint64 pid : TestSupport::ProcessesWithImage(RemuxerPath())) {
        if (TestSupport::DescendsFromUs(pid))
            found << pid;
    }
    return found;
}

class RemuxBatchTest : public EngineTest {
public:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_FALSE(RemuxerPath().isEmpty()) << "build the quelmora_remux target";
        view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
        view.preset = Preset;
    }
    QString outputOf(const QString& sourcePath) const
    {
        return view.outputFolder + QStringLiteral("/Converted-")
               + QFileInfo(sourcePath).completeBaseName() + QStringLiteral(".mp4");
    }
    // Whatever the folder holds besides `kept`, hidden files too.
    QStringList leftIn(const QString& folder, const QStringList& kept = {}) const
    {
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : kept)
            left.removeAll(name);
        return left;
    }

    RecordingView view;
};

struct CopyCase {
    const char* name;
    const char* file;
    bool chapters;
};

void PrintTo(const CopyCase& c, std::ostream* out)
{
    *out << c.name;
}

class CopiedSource : public RemuxBatchTest, public ::testing::WithParamInterface<CopyCase> { };

const CopyCase kCopyCases[] = {
    {"BFramesAndTwoLanguages", "base.mp4", false},
    {"MatroskaWithChapters", "chapters.mkv", true},
    {"TransportStreamStartingLate", "broadcast.ts", false},
    {"Mp4StartingLate", "shifted.mp4", false},
};

// Converted through the real batch, with an encoder front that would fail the row had it
// run: the file is FFmpeg's own copy by every account ffprobe gives.
TEST_P(CopiedSource, MakesTheFileFfmpegMakesFromThePlan)
{
    const CopyCase& c = GetParam();
    const QString source = Sources::get().path(QLatin1String(c.file));
    ASSERT_FALSE(HasFatalFailure());
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(QStringLiteral("record\nprint failed: Invalid argument\\n\nexit 1\n"));
    view.rows << source;

    ConvertBatch(view, QuickTimings());

    ASSERT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
    EXPECT_EQ(program.record(), QString()) << "the encoder front was not started";
    const QString output = outputOf(source);

    // What FFmpeg makes from the same plan.
    const MediaInfo look = ProbeMedia(source);
    const StreamPlan plan = PlanForSource(Preset, source, look, true);
    ASSERT_TRUE(PlanCopiesOnly(plan)) << plan.summary().toStdString();
    const QString mark = OutputMarkFor(source);
    const QString reference = TestSupport::NewFolder(QStringLiteral("ffmpeg")) + "/copy.mp4";
    ASSERT_EQ(TestSupport::RunProgram(TestSupport::SystemFfmpeg(),
                                      PlanArguments(plan, source, reference, mark).list()),
              0);

    const QJsonObject ours = Account(output);
    const QJsonObject theirs = Account(reference);
    ASSERT_FALSE(ours.isEmpty());
    EXPECT_EQ(ours, theirs)
        << QJsonDocument(ours.value("streams").toArray()).toJson().toStdString()
        << QJsonDocument(theirs.value("streams").toArray()).toJson().toStdString();

    // And what that means, spelled out.
    // (The MP4 muxer adds a text track that lists the chapters.)
    QList<QJsonObject> streams = Items(ours, "streams");
    streams.removeIf([](const QJsonObject& s) { return s.value("codec_type") == "data"; });
    ASSERT_EQ(streams.size(), 1 + plan.audio.size());
    EXPECT_EQ(streams[0].value("codec_tag_string").toString(), "avc1");
    for (qsizetype i = 0; i < plan.audio.size(); ++i) {
        const QJsonObject& stream = streams[1 + i];
        EXPECT_EQ(stream.value("tags").toObject().value("language").toString(),
                  plan.audio[i].language.isEmpty() ? "und" : plan.audio[i].language);
        EXPECT_EQ(stream.value("disposition").toObject().value("default").toInt(),
                  int(plan.audio[i].isDefault));
    }
    EXPECT_EQ(Items(ours, "chapters").size(), c.chapters ? 2 : 0);
    const QJsonObject format = ours.value("format").toObject();
    EXPECT_NEAR(format.value("start_time").toString().toDouble(), 0.0, 0.05);
    // Every source holds the first one's 1.2 s, wherever it starts.
    const QJsonObject first = Account(Sources::get().path(QStringLiteral("base.mp4")));
    EXPECT_NEAR(format.value("duration").toString().toDouble(),
                first.value("format").toObject().value("duration").toString().toDouble(), 0.05)
        << "within about a frame";
    EXPECT_EQ(format.value("tags").toObject().value("title").toString(), plan.tags.value("title"));
    EXPECT_FALSE(format.value("tags").toObject().contains("comment"));
    EXPECT_EQ(PacketCounts(ours)["video"], PacketCounts(Account(source))["video"]);
    EXPECT_EQ(PacketCounts(ours)["audio"], PacketCounts(Account(source))["audio"]);
    EXPECT_EQ(ReadOutputMark(output), mark);

    EXPECT_EQ(leftIn(view.outputFolder, {QFileInfo(output).fileName()}), QStringList());
    EXPECT_EQ(RowLogs(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Sources, CopiedSource, ::testing::ValuesIn(kCopyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the remuxer, or with copying off, FFmpeg makes the file as before.
TEST_F(RemuxBatchTest, FfmpegWhenTheRemuxerIsMissingOrCopyingIsOff)
{
    const QString source = Sources::get().path(QStringLiteral("base.mp4"));
    ASSERT_FALSE(HasFatalFailure());
    const MediaInfo look = ProbeMedia(source);
    const QString output = view.outputFolder + QStringLiteral("/out.mp4");
    const StreamPlan copy = PlanForSource(Preset, source, look, true);
    EXPECT_EQ(BuildEncoderCommand(copy, source, output).program, RemuxerPath());
    EXPECT_EQ(
        BuildEncoderCommand(PlanForSource(Preset, source, look, false), source, output).program,
        EncoderPath());
    SetRemuxerPath(view.outputFolder + QStringLiteral("/missing"));
    const EncoderCommand fallback = BuildEncoderCommand(copy, source, output);
    SetRemuxerPath(QString());
    EXPECT_EQ(fallback.program, EncoderPath());
    EXPECT_EQ(fallback.arguments.value(0), QStringLiteral("--engine-arguments"));
}

// The remuxer's own failures: a non-zero status, FFmpeg's words for the cause (which the
// engine's error table turns into the row's message), and no output of its making.
TEST_F(RemuxBatchTest, FailuresSayWhatFfmpegSays)
{
    const QString base = Sources::get().path(QStringLiteral("base.mp4"));
    ASSERT_FALSE(HasFatalFailure());
    const QString folder = TestSupport::NewFolder(QStringLiteral("failures"));
    const QString truncated = folder + QStringLiteral("/truncated.mp4");
    WriteFile(truncated, FileContent(base).left(3000));  // the index at its end is gone
    const QString locked = folder + QStringLiteral("/locked.mp4");
    QFile::copy(base, locked);
    ::chmod(QFile::encodeName(locked).constData(), 0);
    const bool rootReads = ::access(QFile::encodeName(locked).constData(), R_OK) == 0;

    struct Case {
        const char* what;
        QString source;
        QString output;
        const char* said;     // in the log
        const char* message;  // ErrorFromLog; "" when the table has none
    };
    const QString output = folder + QStringLiteral("/out.mp4");
    const Case cases[] = {
        {"missing source", folder + QStringLiteral("/gone.mp4"), output,
         ": No such file or directory", "No such file or directory"},
        {"truncated source", truncated, output, ": Invalid data found when processing input",
         "Invalid data found when processing input"},
        {"unreadable source", locked, output, ": Permission denied", ""},
        {"missing output folder", base, folder + QStringLiteral("/none/out.mp4"),
         ": No such file or directory", "No such file or directory"},
        {"full disk", base, QStringLiteral("/dev/full"), ": No space left on device",
         "Could not write header for output file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.source == locked && rootReads)
            continue;  // permissions do not bind this account
        QString log;
        const int status = TestSupport::RunProgram(
            RemuxerPath(), {"--input", c.source, "--output", c.output, "--video", "0"}, &log);
        EXPECT_NE(status, 0) << log.toStdString();
        EXPECT_TRUE(log.contains(QLatin1String(c.said))) << log.toStdString();
        EXPECT_EQ(ErrorFromLog(LogWithoutPaths(log, c.source, c.output)), QLatin1String(c.message))
            << log.toStdString();
        if (c.output != QLatin1String("/dev/full")) {
            EXPECT_FALSE(QFileInfo::exists(c.output));
        }
    }
    ::chmod(QFile::encodeName(locked).constData(), 0600);

    // Bad command lines are refused before anything is opened.
    for (const QStringList& arguments :
         {QStringList{"--input", base, "--output", output},
          QStringList{"--input", base, "--output", output, "--video", "x"},
          QStringList{"--input", base, "--output", output, "--video", "0", "--default"},
          QStringList{"--input", base, "--output", output, "--video", "0", "--tag", "=v"},
          QStringList{"--input", base, "--output", output, "--video", "0", "--audio"},
          QStringList{"--input", base, "--output", output, "--video", "1"},
          QStringList{"--input", base, "--output", output, "--video", "0", "--audio", "1",
                      "--audio", "1"}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_NE(TestSupport::RunProgram(RemuxerPath(), arguments), 0);
        EXPECT_FALSE(QFileInfo::exists(output));
    }
}

// A source whose bytes go bad between the look and the copy (same size, same time, so it
// is not looked at again): the remuxer's words become the row's plain message, and nothing is
// left behind; an earlier file of the name stays as it was.
TEST_F(RemuxBatchTest, SourceGoneBadFailsTheRowAndLeavesNothing)
{
    const QString source = TestSupport::NewFolder(QStringLiteral("files")) + "/clip.mp4";
    ASSERT_TRUE(QFile::copy(Sources::get().path(QStringLiteral("base.mp4")), source));
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(QStringLiteral("record\nexit 1\n"));
    const QByteArray earlier(5000, 'e');
    WriteFile(outputOf(source), earlier);
    view.rows << source;
    bool spoiled = false;
    view.onStatus = [&](int, const QString& status) {
        if (status != QStringLiteral("Converting...") || spoiled)
            return;
        struct stat before = {};
        ASSERT_EQ(::stat(QFile::encodeName(source).constData(), &before), 0);
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(int(before.st_size), 'x'));
        file.close();
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(source).constData(), times, 0), 0);
        spoiled = true;
    };

    ConvertBatch(view, QuickTimings());

    ASSERT_TRUE(spoiled);
    EXPECT_EQ(view.lastStatus(0),
              QStringLiteral("Error: Invalid data found when processing input"));
    EXPECT_EQ(program.record(), QString()) << "the remuxer ran, not the encoder front";
    EXPECT_EQ(FileContent(outputOf(source)), earlier);
    EXPECT_EQ(leftIn(view.outputFolder, {QFileInfo(outputOf(source)).fileName()}), QStringList());
    EXPECT_EQ(RowLogs(), QStringList());
    EXPECT_EQ(OurRemuxers(), QList<qint64>());
}

// Stop while a long copy runs: the remuxer is ended, its temporary file removed.
TEST_F(RemuxBatchTest, StopInTheMiddleLeavesNoRemuxerAndNoFile)
{
    // An hour and a half of a tiny picture: a copy of some seconds made in one.
    const QString folder = TestSupport::NewFolder(QStringLiteral("long"));
    RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=32x32:rate=25:duration=2", "-c:v", "libx264",
               "-profile:v", "main", "-pix_fmt", "yuv420p", folder + "/short.mp4"});
    RunFfmpeg(
        {"-stream_loop", "2999", "-i", folder + "/short.mp4", "-c", "copy", folder + "/long.mkv"});
    const QString source = folder + QStringLiteral("/long.mkv");
    const StreamPlan plan = PlanForSource(Preset, source, ProbeMedia(source), true);
    ASSERT_TRUE(PlanCopiesOnly(plan)) << plan.summary().toStdString();
    view.rows << source;
    QList<qint64> remuxers;
    view.onMaximum = [&](int, int maximum) {
        if (maximum > 0 && !StopRequested) {
            remuxers = OurRemuxers();
            StopBatch(view);
        }
    };

    ConvertBatch(view, QuickTimings());

    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Stopped"));
    EXPECT_EQ(remuxers.size(), 1) << "the remuxer was copying";
    EXPECT_TRUE(StillAlive(remuxers).isEmpty());
    KillLeftovers(remuxers);
    EXPECT_FALSE(QFileInfo::exists(outputOf(source)));
    EXPECT_EQ(leftIn(view.outputFolder), QStringList());
    EXPECT_EQ(RowLogs(), QStringList());
}

// SIGTERM or SIGINT end the remuxer at once, even while it waits on a source that gives
// nothing (a pipe no one writes into), with a failure status.
TEST_F(RemuxBatchTest, SignalsEndItPromptly)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("pipe"));
    const QString pipe = folder + QStringLiteral("/stream.mp4");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        QProcess remuxer;
        remuxer.start(RemuxerPath(),
                      {"--input", pipe, "--output", folder + "/out.mp4", "--video", "0"});
        ASSERT_TRUE(remuxer.waitForStarted(10000));
        // Sent once it handles the signal and waits for the pipe's other end.
        const QString status = QStringLiteral("/proc/%1/status").arg(remuxer.processId());
        EXPECT_TRUE(TestSupport::WaitUntil(
            [&] {
                const QString text = QString::fromLatin1(FileContent(status));
                const qsizetype caught = text.indexOf(QStringLiteral("SigCgt:"));
                const quint64 mask = text.mid(caught + 7, 17).trimmed().toULongLong(nullptr, 16);
                return caught >= 0 && (mask >> (signal - 1) & 1)
                       && text.contains(QStringLiteral("State:\tS"));
            },
            10000));
        ::kill(pid_t(remuxer.processId()), signal);
        ASSERT_TRUE(remuxer.waitForFinished(5000)) << "still running";
        EXPECT_EQ(remuxer.exitStatus(), QProcess::NormalExit);
        EXPECT_NE(remuxer.exitCode(), 0);
    }
}

}  // namespace
