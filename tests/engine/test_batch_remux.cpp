// Files whose every kept stream already plays are copied by our remuxer instead of FFmpeg:
// through the real batch, the output is the file FFmpeg makes from the plan's arguments
// (streams, tags, dispositions, chapters, timestamps, packets) and carries the source's mark;
// the remuxer's failures read as FFmpeg's do, and Stop leaves neither a process nor a file.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include "encodercommand.h"
#include "encoderlog.h"
#include "enginetesting.h"
#include "medialook.h"
#include "mediaprobe.h"
#include "outputmark.h"
#include "planarguments.h"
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
        // Recordings of 6 s each, as a recorder or a camera splits them: each starts again
        // at about 1.4 s; one starts 100 s later; one's clock passes 2^33 ticks (26.5 hours)
        // and starts over in the middle.
        for (const char* part : {"partA.ts", "partB.ts"}) {
            RunFfmpeg({"-f",         "lavfi",
                       "-i",         "testsrc2=size=192x108:rate=25:duration=6",
                       "-f",         "lavfi",
                       "-i",         "sine=frequency=440:sample_rate=48000:duration=6",
                       "-c:v",       "libx264",
                       "-preset",    "veryfast",
                       "-profile:v", "main",
                       "-pix_fmt",   "yuv420p",
                       "-c:a",       "aac",
                       "-b:a",       "96k",
                       path(part)});
        }
        // A small picture that plays as it is, then a large one.
        RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=2", "-c:v",
                   "libx264", "-preset", "veryfast", "-profile:v", "main", "-level", "3.0",
                   "-pix_fmt", "yuv420p", path("small.ts")});
        RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25:duration=1", "-c:v",
                   "libx264", "-preset", "ultrafast", "-profile:v", "main", "-pix_fmt", "yuv420p",
                   path("large.ts")});
        RunFfmpeg({"-i", path("partA.ts"), "-c", "copy", "-output_ts_offset", "100", "-f", "mpegts",
                   path("later.ts")});
        RunFfmpeg({"-i", path("partA.ts"), "-c", "copy", "-output_ts_offset", "95440", "-f",
                   "mpegts", path("wrapping.ts")});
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
        return TestSupport::OutputOf(view.outputFolder, sourcePath);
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
                                      PlanArguments(plan, source, reference).list()),
              0);
    ASSERT_EQ(AppendOutputMark(reference, mark), 0);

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

// Recordings joined end to end (`cat a.ts b.ts`): the timestamps jump at each join, back to
// the start, forward, or where a clock started over. The copy holds every frame and every
// sound packet, one recording after the other (12 s), as FFmpeg's own copy does.
TEST_F(RemuxBatchTest, JoinedRecordingsKeepEveryFrameInTurn)
{
    struct Case {
        const char* name;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"back to the start", "partA.ts", "partB.ts"},
        {"100 s forward", "partA.ts", "later.ts"},
        {"a clock that starts over, then back", "wrapping.ts", "partB.ts"},
    };
    const QString folder = TestSupport::NewFolder(QStringLiteral("joined"));
    ASSERT_FALSE(HasFatalFailure());
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = folder + QStringLiteral("/joined%1.ts").arg(++n);
        WriteFile(source, FileContent(Sources::get().path(QLatin1String(c.first)))
                              + FileContent(Sources::get().path(QLatin1String(c.second))));
        RecordingView row;
        row.outputFolder = view.outputFolder;
        row.preset = Preset;
        row.rows << source;

        ConvertBatch(row, QuickTimings());

        ASSERT_EQ(row.lastStatus(0), QStringLiteral("Converted"));
        const QString output = outputOf(source);
        const QJsonObject ours = Account(output);
        const std::map<QString, int> counts = PacketCounts(ours);
        EXPECT_EQ(counts.at("video"), 300);
        EXPECT_EQ(counts.at("video"), PacketCounts(Account(source))["video"]);
        EXPECT_EQ(counts.at("audio"), PacketCounts(Account(source))["audio"]);
        EXPECT_NEAR(ours.value("format").toObject().value("duration").toString().toDouble(), 12.0,
                    0.1);
        // Frames a frame's length apart all the way: none squeezed together at a join.
        QList<double> times;
        for (const QJsonObject& packet : Items(ours, "packets")) {
            if (packet.value("codec_type") == "video")
                times << packet.value("pts_time").toString().toDouble();
        }
        std::sort(times.begin(), times.end());
        for (qsizetype i = 1; i < times.size(); ++i)
            ASSERT_NEAR(times[i] - times[i - 1], 0.04, 0.002) << "frame " << i;

        // FFmpeg's copy of the plan, with our mark: the same file.
        const StreamPlan plan = PlanForSource(Preset, source, ProbeMedia(source), true);
        const QString reference = folder + QStringLiteral("/ffmpeg%1.mp4").arg(n);
        ASSERT_EQ(TestSupport::RunProgram(TestSupport::SystemFfmpeg(),
                                          PlanArguments(plan, source, reference).list()),
                  0);
        ASSERT_EQ(AppendOutputMark(reference, OutputMarkFor(source)), 0);
        EXPECT_EQ(ours, Account(reference));
    }
}

// A small picture joined with a large one (`cat small.ts large.ts`): the start declares
// 640x360 at level 3.0, which does not hold for the rest, so the picture is encoded, not
// copied: every frame comes out at the declared size and the file plays to its end.
TEST_F(RemuxBatchTest, PictureThatChangesSizeIsEncoded)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("sizes"));
    const QString joined = folder + QStringLiteral("/joined.ts");
    WriteFile(joined, FileContent(Sources::get().path(QStringLiteral("small.ts")))
                          + FileContent(Sources::get().path(QStringLiteral("large.ts"))));
    ASSERT_FALSE(HasFatalFailure());
    // The look tells it; the parts alone are uniform.
    for (const char* name : {"small.ts", "large.ts", "base.mp4"}) {
        SCOPED_TRACE(name);
        const MediaInfo part = ProbeMedia(Sources::get().path(QLatin1String(name)));
        ASSERT_TRUE(part.firstVideo());
        EXPECT_FALSE(part.firstVideo()->parameterSetsChange);
    }
    const MediaInfo look = ProbeMedia(joined);
    ASSERT_TRUE(look.firstVideo());
    EXPECT_TRUE(look.firstVideo()->parameterSetsChange);
    EXPECT_EQ(look.firstVideo()->width, 640);
    const StreamPlan plan = PlanForSource(Preset, joined, look, true);
    EXPECT_EQ(plan.video.action, StreamAction::Convert) << plan.summary().toStdString();

    const ProgramFolder program = ProgramFolder::real();
    view.rows << joined;

    ConvertBatch(view, QuickTimings());

    ASSERT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
    const QString output = outputOf(joined);
    QProcess probe;
    probe.start(TestSupport::SystemFfprobe(),
                {"-v", "error", "-select_streams", "v", "-show_entries",
                 "stream=width,height:frame=width,height", "-of", "json", "-show_frames", output});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QJsonObject account = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
    const QJsonObject stream = account.value("streams").toArray().at(0).toObject();
    const int width = stream.value("width").toInt();
    const int height = stream.value("height").toInt();
    EXPECT_EQ(width, plan.width);
    EXPECT_EQ(height, plan.height);
    // Both parts' frames (75; at the join FFmpeg's variable-rate output may pass over one
    // whose time the jump made a duplicate).
    const QJsonArray frames = account.value("frames").toArray();
    EXPECT_GE(frames.size(), 74);
    for (const QJsonValue& frame : frames) {
        ASSERT_EQ(frame.toObject().value("width").toInt(), width);
        ASSERT_EQ(frame.toObject().value("height").toInt(), height);
    }
    QString errors;
    EXPECT_EQ(TestSupport::RunProgram(TestSupport::SystemFfmpeg(),
                                      {"-v", "error", "-i", output, "-f", "null", "-"}, &errors),
              0);
    EXPECT_EQ(errors.trimmed(), QString()) << "decodes to its end without a complaint";
}

// A disk that fills after the space check, before the remuxer writes the file's start: the
// row gives the system's reason, as it does for FFmpeg's writes, and leaves nothing.
TEST_F(RemuxBatchTest, FullDiskAtTheStartSaysSo)
{
    const QString disk = TestSupport::NewFolder(QStringLiteral("disk"));
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=1m,mode=0700") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    const auto unmount =
        qScopeGuard([&] { ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH); });
    const QString source = Sources::get().path(QStringLiteral("base.mp4"));
    ASSERT_FALSE(HasFatalFailure());
    // Told the row's plan once it is ready, just before its remuxer starts.
    struct FillingView : RecordingView {
        std::function<void()> onPlan;
        void rowContents(int, const QString&, const QString& holds) override
        {
            if (holds.isEmpty() && onPlan)
                onPlan();
        }
    } row;
    row.outputFolder = disk;
    row.preset = Preset;
    row.rows << source;
    row.onPlan = [&] {
        QFile filler(disk + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray chunk(4096, 'f');
        while (filler.write(chunk) == chunk.size() && filler.flush()) { }
    };

    ConvertBatch(row, QuickTimings());

    EXPECT_EQ(row.lastStatus(0), QStringLiteral("Error: No space left on device"));
    EXPECT_EQ(leftIn(disk, {QStringLiteral("filler")}), QStringList());
    EXPECT_EQ(OurRemuxers(), QList<qint64>());
    EXPECT_EQ(RowLogs(), QStringList());
}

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
        {"full disk", base, QStringLiteral("/dev/full"), ": No space left on device", ""},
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

// Only a regular file is copied: a pipe no one writes into, a device that never ends or a
// folder is refused at once, in the media helper's words, and no output is made. A link to a
// clip is the clip.
TEST_F(RemuxBatchTest, RefusesWhatIsNotARegularFile)
{
    const QString base = Sources::get().path(QStringLiteral("base.mp4"));
    ASSERT_FALSE(HasFatalFailure());
    const QString folder = TestSupport::NewFolder(QStringLiteral("notfiles"));
    const QString pipe = folder + QStringLiteral("/stream.mp4");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString link = folder + QStringLiteral("/link.mp4");
    ASSERT_TRUE(QFile::link(base, link));
    struct Case {
        const char* what;
        QString source;
        bool copied;
    };
    const Case cases[] = {
        {"pipe", pipe, false},
        {"device", QStringLiteral("/dev/zero"), false},
        {"folder", folder, false},
        {"link to a clip", link, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString output = folder + QStringLiteral("/out.mp4");
        QString log;
        const int status = TestSupport::RunProgram(
            RemuxerPath(), {"--input", c.source, "--output", output, "--video", "0"}, &log, 20000);
        if (c.copied) {
            EXPECT_EQ(status, 0) << log.toStdString();
            EXPECT_GT(QFileInfo(output).size(), 0);
        } else {
            EXPECT_NE(status, 0) << log.toStdString();
            EXPECT_TRUE(log.contains(c.source + QStringLiteral(": not a regular file")))
                << log.toStdString();
            EXPECT_FALSE(QFileInfo::exists(output));
        }
        QFile::remove(output);
    }
}

// SIGTERM or SIGINT end the remuxer at once, even while it waits on an output that takes
// nothing (a pipe no one reads from), with a failure status.
TEST_F(RemuxBatchTest, SignalsEndItPromptly)
{
    const QString base = Sources::get().path(QStringLiteral("base.mp4"));
    ASSERT_FALSE(HasFatalFailure());
    const QString folder = TestSupport::NewFolder(QStringLiteral("pipe"));
    const QString pipe = folder + QStringLiteral("/out.mp4");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        QProcess remuxer;
        remuxer.start(RemuxerPath(), {"--input", base, "--output", pipe, "--video", "0"});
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
