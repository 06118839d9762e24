// Whole batches with the real encoder front and FFmpeg on small clips made for the test:
// outcomes, playable outputs, Stop and a close in the middle of a conversion, file names
// that look like log text or commands, and no encoder outliving the batch or the program.
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <thread>

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include "encodercommand.h"
#include "enginetesting.h"
#include "freespace.h"
#include "mediaprobe.h"
#include "processes.h"
#include "rowoutcome.h"
#include "streamplan.h"

using namespace EngineTesting;

namespace {

class RealBatchTest : public EngineTest {
public:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_files = TestSupport::NewFolder(QStringLiteral("files"));
        view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
    }

    QString addClip(const QString& name, double seconds = 1.0)
    {
        const QString path = m_files + QLatin1Char('/') + name;
        TestSupport::ClipSpec spec;
        spec.seconds = seconds;
        TestSupport::MakeClip(path, spec);
        view.rows << path;
        return path;
    }
    QString outputOf(const QString& sourcePath) const
    {
        return TestSupport::OutputOf(view.outputFolder, sourcePath);
    }
    // Starts the batch runner: a program of its own that converts `clip` into the output
    // folder, so that the test can end or kill it.
    void startRunner(QProcess& runner, const ProgramFolder& program, const QString& clip) const
    {
        runner.setProcessChannelMode(QProcess::MergedChannels);
        runner.start(TestSupport::TestToolPath(QStringLiteral("batch_runner")),
                     {program.folder(), view.outputFolder, clip});
        ASSERT_TRUE(runner.waitForStarted(10000));
    }
    // The encoder fronts and the FFmpeg each runs, whichever program started them.
    static QList<qint64> frontsAndTheirFfmpeg(const ProgramFolder& program)
    {
        QList<qint64> found = TestSupport::ProcessesWithImage(program.encoderPath());
        for (qint64 front : QList<qint64>(found))
            found << TestSupport::ChildrenOf(front);
        return found;
    }
    // The encoder front and the FFmpeg it runs, while the batch is converting.
    QList<qint64> encoderProcesses(const ProgramFolder& program) const
    {
        QList<qint64> found = TestSupport::ProcessesWithImage(program.encoderPath());
        for (qint64 pid : DescendantProcesses())
            if (!found.contains(pid))
                found << pid;
        return found;
    }

    RecordingView view;
    QString m_files;
};

void ExpectPlayable(const QString& path)
{
    const QJsonObject probe = TestSupport::Probe(path);
    ASSERT_FALSE(probe.isEmpty()) << path.toStdString();
    QStringList codecs;
    for (const QJsonValue& stream : probe.value(QStringLiteral("streams")).toArray())
        codecs << stream.toObject().value(QStringLiteral("codec_name")).toString();
    codecs.sort();
    EXPECT_EQ(codecs, (QStringList{QStringLiteral("aac"), QStringLiteral("h264")}));
    EXPECT_GT(probe.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration"))
                  .toString().toDouble(), 0.5);
}

TEST_F(RealBatchTest, ThreeFilesWhereTheSecondIsNoVideo)
{
    const ProgramFolder program = ProgramFolder::real();
    program.addSoundFile();
    const QString first = addClip(QStringLiteral("first.avi"));
    const QString text = m_files + QStringLiteral("/notes.avi");
    WriteFile(text, "This is a text file, not a video.\n");
    view.rows << text;
    // A good output of an earlier run of the failing row stays as it was.
    WriteFile(outputOf(text), QByteArray(9000, 'e'));
    const QString third = addClip(QStringLiteral("third.mkv"));
    view.shutdownOption = view.soundOption = true;
    std::vector<int> maximums;
    view.onMaximum = [&](int, int maximum) { maximums.push_back(maximum); };

    ConvertBatch(view);

    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
    EXPECT_EQ(view.lastStatus(1), QStringLiteral("Error: Invalid data found when processing input"));
    EXPECT_EQ(view.lastStatus(2), QStringLiteral("Converted"));
    ExpectPlayable(outputOf(first));
    ExpectPlayable(outputOf(third));
    EXPECT_EQ(FileContent(outputOf(text)), QByteArray(9000, 'e'));
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
    // Every row starts at maximum 0; the two clips report their duration of one second.
    EXPECT_EQ(maximums, (std::vector<int>{0, 1, 0, 0, 1}));
    EXPECT_EQ(view.position(), 0);
    EXPECT_TRUE(view.idleButtons());
    EXPECT_EQ(shutdownCalls, std::vector<unsigned>{EWX_POWEROFF | EWX_FORCE});
    EXPECT_EQ(soundsPlayed, QStringList{SoundFilePath()});
    EXPECT_TRUE(TestSupport::ProcessesWithImage(program.encoderPath()).isEmpty());
}

// Names holding the encoder's own words (a duration, an error phrase) or characters that a
// command interpreter or a placeholder would act on: each reaches FFmpeg through our encoder
// front as one argument and converts.
TEST_F(RealBatchTest, FileNamesThatLookLikeLogTextOrCommands)
{
    const ProgramFolder program = ProgramFolder::real();
    addClip(QStringLiteral("clip Duration: 99:99:99.99, x.avi"));
    addClip(QStringLiteral("holiday: Invalid argument.avi"));
    addClip(QStringLiteral("a \"b\" $HOME `touch pwned` ; %DEST% 'c' ü.avi"));
    std::vector<int> maximums;
    view.onMaximum = [&](int, int maximum) { maximums.push_back(maximum); };
    ConvertBatch(view);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(view.rows.at(row).toStdString());
        EXPECT_EQ(view.lastStatus(row), QStringLiteral("Converted"));
        ExpectPlayable(outputOf(view.rows.at(row)));
    }
    EXPECT_EQ(maximums, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    for (QDirIterator it(TestSupport::SandboxFolder(), QDirIterator::Subdirectories); it.hasNext();)
        EXPECT_NE(it.next().section(QLatin1Char('/'), -1), QStringLiteral("pwned"));
}

// Stop during the second of three rows.
TEST_F(RealBatchTest, StopDuringTheSecondRow)
{
    const ProgramFolder program = ProgramFolder::real();
    program.addSoundFile();
    addClip(QStringLiteral("one.avi"));
    addClip(QStringLiteral("two.avi"), 60.0);
    addClip(QStringLiteral("three.avi"));
    view.shutdownOption = view.soundOption = true;
    // A good output of an earlier run of the stopped row stays as it was.
    WriteFile(outputOf(view.rows.at(1)), QByteArray(9000, 'e'));
    QList<qint64> encoders;
    view.onPosition = [&](int row, int position) {
        if (row == 1 && position > 0 && !StopRequested) {
            encoders = encoderProcesses(program);
            StopBatch(view);
        }
    };

    ConvertBatch(view);

    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
    EXPECT_EQ(view.lastStatus(1), QStringLiteral("Stopped"));
    EXPECT_EQ(view.statuses.count(2), 0u) << "the third row keeps its status";
    ExpectPlayable(outputOf(view.rows.at(0)));
    EXPECT_EQ(FileContent(outputOf(view.rows.at(1))), QByteArray(9000, 'e'));
    EXPECT_FALSE(QFileInfo::exists(outputOf(view.rows.at(2))));
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
    EXPECT_EQ(view.position(), 0);
    EXPECT_TRUE(view.idleButtons());
    EXPECT_TRUE(shutdownCalls.empty()) << "a stopped batch never powers off";
    EXPECT_TRUE(soundsPlayed.isEmpty());

    EXPECT_GE(encoders.size(), 2) << "the encoder front and its FFmpeg were running";
    EXPECT_TRUE(StillAlive(encoders).isEmpty());
    KillLeftovers(encoders);
}

// The window closes during a conversion and the application quits: the loop ends, the
// encoder goes, and nothing powers off or chimes.
TEST_F(RealBatchTest, CloseDuringABatch)
{
    const ProgramFolder program = ProgramFolder::real();
    addClip(QStringLiteral("long.avi"), 60.0);
    addClip(QStringLiteral("next.avi"));
    view.shutdownOption = view.soundOption = true;
    QList<qint64> encoders;
    view.onPosition = [&](int, int position) {
        if (position > 0 && !Closing) {
            encoders = encoderProcesses(program);
            NoteSystemCommand(SC_CLOSE);
            ApplicationTerminated = true;
        }
    };

    ConvertBatch(view);

    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Stopped"));
    EXPECT_FALSE(QFileInfo::exists(outputOf(view.rows.at(0))));
    EXPECT_EQ(view.statuses.count(1), 0u);
    EXPECT_TRUE(shutdownCalls.empty());
    EXPECT_TRUE(soundsPlayed.isEmpty());
    EXPECT_GE(encoders.size(), 2);
    EXPECT_TRUE(StillAlive(encoders).isEmpty());
    KillLeftovers(encoders);
}

// The program is killed while it converts: its encoder and the FFmpeg below it die too.
TEST_F(RealBatchTest, NoEncoderOutlivesAKilledProgram)
{
    const ProgramFolder program = ProgramFolder::real();
    const QString clip = addClip(QStringLiteral("long.avi"), 60.0);
    QProcess runner;
    ASSERT_NO_FATAL_FAILURE(startRunner(runner, program, clip));

    // Wait until the encoder front has its FFmpeg running.
    QList<qint64> encoders;
    TestSupport::WaitUntil([&] {
        encoders = frontsAndTheirFfmpeg(program);
        return encoders.size() >= 2;
    }, 60000);
    ASSERT_GE(encoders.size(), 2) << runner.readAll().toStdString();
    QThread::msleep(300);

    ::kill(pid_t(runner.processId()), SIGKILL);
    runner.waitForFinished(10000);
    EXPECT_TRUE(StillAlive(encoders).isEmpty());
    EXPECT_TRUE(TestSupport::ProcessesWithImage(program.encoderPath()).isEmpty());
    KillLeftovers(encoders);
}

// A small file system of its own for one test, so a full disk can be had on demand.
// Needs the right to mount (root); without it the test is skipped and says why.
class SmallDisk {
public:
    explicit SmallDisk(const QString& size)
    {
        m_path = TestSupport::NewFolder(QStringLiteral("disk"));
        const QByteArray options = "size=" + size.toLatin1() + ",mode=0700";
        if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, options.constData()) != 0)
            m_error = QString::fromLocal8Bit(std::strerror(errno));
        else
            m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path() const { return m_path; }

    // Fills the disk up to `leaveBytes` free with one file.
    void fill(qint64 leaveBytes = 0) const
    {
        QFile filler(m_path + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Append));
        const QByteArray chunk(4096, 'f');
        for (;;) {
            struct statvfs fs;
            ASSERT_EQ(::statvfs(QFile::encodeName(m_path).constData(), &fs), 0);
            if (qint64(fs.f_bavail) * qint64(fs.f_frsize) <= leaveBytes + qint64(chunk.size()))
                break;
            if (filler.write(chunk) != chunk.size() || !filler.flush())
                break;
        }
    }
    void emptyFiller() const { QFile::remove(m_path + QStringLiteral("/filler")); }

private:
    QString m_path;
    QString m_error;
    bool m_mounted = false;
};

// Two sources with the same base name, and a source named like another row's output: every
// row gets an output of its own, and no listed source is touched.
TEST_F(RealBatchTest, OneOutputPerRowNeverOntoASource)
{
    const ProgramFolder program = ProgramFolder::real();
    QDir().mkpath(m_files + QStringLiteral("/a"));
    QDir().mkpath(m_files + QStringLiteral("/b"));
    addClip(QStringLiteral("a/clip.avi"));
    addClip(QStringLiteral("b/clip.mkv"));
    view.outputFolder = m_files;
    addClip(QStringLiteral("foo.avi"));
    const QString namedLikeOutput = addClip(QStringLiteral("Converted-foo.mp4"));
    const QByteArray listedBefore = FileContent(namedLikeOutput);

    ConvertBatch(view, QuickTimings());

    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(view.lastStatus(row), QStringLiteral("Converted")) << row;
    const QStringList published = {m_files + QStringLiteral("/Converted-clip.mp4"),
                                   m_files + QStringLiteral("/Converted-clip (2).mp4"),
                                   m_files + QStringLiteral("/Converted-foo (2).mp4"),
                                   m_files + QStringLiteral("/Converted-Converted-foo.mp4")};
    ASSERT_EQ(view.rowEnds.size(), 4u);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(std::get<2>(view.rowEnds[size_t(row)]), published.at(row));
        ExpectPlayable(published.at(row));
    }
    EXPECT_EQ(FileContent(namedLikeOutput), listedBefore) << "a listed source is never an output";
    EXPECT_EQ(TemporaryFilesIn(m_files), QStringList());
}

// A link at the final name pointing outside the folder: neither the link nor the file it points
// to is touched; the output takes the next free name.
TEST_F(RealBatchTest, LinkAtTheFinalNameIsNeitherReplacedNorWrittenThrough)
{
    const ProgramFolder program = ProgramFolder::real();
    const QString clip = addClip(QStringLiteral("clip.avi"));
    const QString target = TestSupport::NewFolder(QStringLiteral("outside")) + QStringLiteral("/precious.mp4");
    WriteFile(target, "precious");
    ASSERT_TRUE(QFile::link(target, outputOf(clip)));

    ConvertBatch(view, QuickTimings());

    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
    EXPECT_TRUE(QFileInfo(outputOf(clip)).isSymLink());
    EXPECT_EQ(QFileInfo(outputOf(clip)).symLinkTarget(), target);
    ExpectPlayable(view.outputFolder + QStringLiteral("/Converted-clip (2).mp4"));
    EXPECT_EQ(FileContent(target), QByteArray("precious"));
}

// A disk that fills while the row converts: the row says so, the earlier output stays, and
// the partial file goes. A disk with too little room for the estimate never starts the
// encoder.
TEST_F(RealBatchTest, FullDiskKeepsTheEarlierOutput)
{
    const SmallDisk disk(QStringLiteral("8m"));
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small file system here: " << disk.error().toStdString();
    const ProgramFolder program = ProgramFolder::real();
    view.outputFolder = disk.path();
    const QString clip = addClip(QStringLiteral("long.avi"), 10.0);
    const QByteArray earlier(100000, 'e');
    WriteFile(outputOf(clip), earlier);
    view.onMaximum = [&](int, int maximum) {
        if (maximum > 0)
            disk.fill();
    };

    ConvertBatch(view, QuickTimings());

    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Error: No space left on device"));
    EXPECT_EQ(FileContent(outputOf(clip)), earlier);
    EXPECT_EQ(TemporaryFilesIn(disk.path()), QStringList());
    EXPECT_TRUE(TestSupport::ProcessesWithImage(program.encoderPath()).isEmpty());

    // Less room than the output's estimate: the row is refused before its encoder starts.
    const MediaInfo source = ProbeMedia(clip);
    ASSERT_TRUE(source.probed);
    const qint64 estimate = EstimatedOutputBytes(
        PlanStreams(view.preset, source, {}, view.copyStreamsThatPlay()), QFileInfo(clip).size());
    ASSERT_GT(estimate, 0);
    disk.emptyFiller();
    disk.fill(estimate / 2);
    view = RecordingView();
    view.outputFolder = disk.path();
    view.rows << clip;
    ConvertBatch(view, QuickTimings());
    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Error: Not enough free space in the destination folder"));
    EXPECT_EQ(view.maximum(), 0) << "the encoder was not started";
    EXPECT_EQ(FileContent(outputOf(clip)), earlier);
    EXPECT_EQ(TemporaryFilesIn(disk.path()), QStringList());
}

// A source cut short while it converts: the encoder may finish without complaint, but the
// row is no success.
TEST_F(RealBatchTest, SourceTruncatedWhileConverting)
{
    const ProgramFolder program = ProgramFolder::real();
    const QString clip = addClip(QStringLiteral("growing.mkv"), 30.0);
    bool truncated = false;
    view.onPosition = [&](int, int position) {
        if (position > 0 && !truncated) {
            truncated = true;
            QFile::resize(clip, QFileInfo(clip).size() / 3);
        }
    };

    ConvertBatch(view, QuickTimings());

    ASSERT_TRUE(truncated);
    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Error: The source file changed during conversion"));
    EXPECT_FALSE(QFileInfo::exists(outputOf(clip)));
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
}

// Tags that the encoder echoes into its log hold its own words: they change nothing.
TEST_F(RealBatchTest, TagsInsideASourceChangeNothing)
{
    const ProgramFolder program = ProgramFolder::real();
    const QStringList tags = {QStringLiteral("title=Duration: N/A, the director's cut"),
                              QStringLiteral("comment=rescued copy: No such file or directory")};
    for (const QString& tag : tags) {
        const QString path = m_files + QStringLiteral("/tagged%1.mkv").arg(view.rows.size());
        QString output;
        ASSERT_EQ(TestSupport::RunProgram(TestSupport::SystemFfmpeg(),
                                          {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                           QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                                           QStringLiteral("-t"), QStringLiteral("1"), QStringLiteral("-i"),
                                           QStringLiteral("testsrc=size=160x120:rate=25"), QStringLiteral("-f"),
                                           QStringLiteral("lavfi"), QStringLiteral("-t"), QStringLiteral("1"),
                                           QStringLiteral("-i"), QStringLiteral("sine"), QStringLiteral("-metadata"),
                                           tag, QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path},
                                          &output),
                  0)
            << output.toStdString();
        view.rows << path;
    }

    ConvertBatch(view, QuickTimings());

    for (int row = 0; row < view.rows.size(); ++row) {
        SCOPED_TRACE(tags.at(row).toStdString());
        EXPECT_EQ(view.lastStatus(row), QStringLiteral("Converted"));
        ExpectPlayable(outputOf(view.rows.at(row)));
    }
}

// A source that never yields data (a pipe no one writes into) is refused before any encoder
// starts (it would only wait out the silence limit), with no encoder and no file left.
TEST_F(RealBatchTest, PipeSourceIsRefusedBeforeAnyEncoderStarts)
{
    const ProgramFolder program = ProgramFolder::real();
    const QString pipe = m_files + QStringLiteral("/stream.avi");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    view.rows << pipe;
    RunTimings timings = QuickTimings();
    timings.durationSilenceMs = 3000;

    ConvertBatch(view, timings);

    EXPECT_EQ(view.lastStatus(0),
              QStringLiteral("Error: Only ordinary files can be converted; this is a pipe, a "
                             "device or a socket"));
    EXPECT_EQ(DurationText, QString());
    EXPECT_FALSE(QFileInfo::exists(outputOf(pipe)));
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
    EXPECT_TRUE(TestSupport::ProcessesWithImage(program.encoderPath()).isEmpty());
    EXPECT_TRUE(view.idleButtons());
}

// The converting program ended by SIGTERM (what a logout sends) ends like a close; killed
// with SIGKILL, it leaves its temporary file, which the next run into that folder removes.
// Never a file under the final name, never an encoder left.
TEST_F(RealBatchTest, EndedOrKilledProgramLeavesNoFileUnderTheFinalName)
{
    const ProgramFolder program = ProgramFolder::real();
    const QString clip = addClip(QStringLiteral("long.avi"), 60.0);
    for (int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGKILL");
        QProcess runner;
        ASSERT_NO_FATAL_FAILURE(startRunner(runner, program, clip));

        // Converting: the temporary file is there and FFmpeg runs below the encoder front.
        QList<qint64> encoders;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            encoders = frontsAndTheirFfmpeg(program);
            if (encoders.size() >= 2 && TemporaryFilesIn(view.outputFolder).size() == 1
                && QFileInfo(view.outputFolder + QLatin1Char('/') + TemporaryFilesIn(view.outputFolder).first()).size() > 0)
                break;
            QThread::msleep(50);
        }
        ASSERT_GE(encoders.size(), 2) << runner.readAll().toStdString();

        ::kill(pid_t(runner.processId()), signal);
        ASSERT_TRUE(runner.waitForFinished(60000));
        EXPECT_TRUE(StillAlive(encoders).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(outputOf(clip)));
        if (signal == SIGTERM) {
            const QString printed = QString::fromLocal8Bit(runner.readAll());
            EXPECT_TRUE(printed.contains(QStringLiteral("status 0 Stopped"))) << printed.toStdString();
            EXPECT_TRUE(printed.contains(QStringLiteral("done"))) << printed.toStdString();
            EXPECT_EQ(runner.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
        } else {
            EXPECT_EQ(TemporaryFilesIn(view.outputFolder).size(), 1) << "left by the killed program";
            // The next run into the folder clears it, whatever its own row does.
            RecordingView next;
            next.outputFolder = view.outputFolder;
            next.rows << m_files + QStringLiteral("/missing.avi");
            ConvertBatch(next, QuickTimings());
            EXPECT_EQ(next.lastStatus(0), QStringLiteral("Error: Cannot find the file"));
            EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
        }
        KillLeftovers(encoders);
    }
}

// A title card of a fifth of a second makes an MP4 of a few kilobytes: complete, so it is
// published like any other.
TEST_F(RealBatchTest, ShortTitleCardConverts)
{
    const ProgramFolder program = ProgramFolder::real();
    const QString card = m_files + QStringLiteral("/title.mkv");
    QString printed;
    ASSERT_EQ(TestSupport::RunProgram(
                  TestSupport::SystemFfmpeg(),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                   QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("color=c=navy:s=160x120:r=25:d=0.2"), QStringLiteral("-f"),
                   QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("anullsrc=r=44100:cl=stereo"), QStringLiteral("-t"),
                   QStringLiteral("0.2"), card},
                  &printed),
              0)
        << printed.toStdString();
    view.rows << card;

    ConvertBatch(view, QuickTimings());

    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
    ASSERT_EQ(view.rowEnds.size(), 1u);
    EXPECT_EQ(std::get<2>(view.rowEnds[0]), outputOf(card));
    const qint64 size = QFileInfo(outputOf(card)).size();
    EXPECT_GT(size, 0);
    EXPECT_LT(size, 5000) << "a complete output this small is published";
    const QJsonObject probe = TestSupport::Probe(outputOf(card));
    const QJsonArray streams = probe.value(QStringLiteral("streams")).toArray();
    ASSERT_FALSE(streams.isEmpty());
    EXPECT_EQ(streams.first().toObject().value(QStringLiteral("codec_name")).toString(),
              QStringLiteral("h264"));
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
}

// A source deleted or moved while it converts is no change of the source: the encoder had it
// open and read it whole, so the row converts. The clip's video is encoded, not copied, and
// at a frame size that takes a while, so that the run lasts past its first progress report.
TEST_F(RealBatchTest, SourceDeletedOrMovedWhileConvertingStillConverts)
{
    const ProgramFolder program = ProgramFolder::real();
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "moved" : "deleted");
        ResetRunState();
        view = RecordingView();
        view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
        view.copyStreams = false;
        const QString clip = m_files + QStringLiteral("/leaving.mkv");
        TestSupport::ClipSpec spec;
        spec.seconds = 10.0;
        spec.size = QStringLiteral("1024x768");
        // Real motion: a still pattern encodes at a constant quality before any progress.
        spec.motion = true;
        TestSupport::MakeClip(clip, spec);
        view.rows << clip;
        bool gone = false;
        view.onPosition = [&](int, int position) {
            if (position > 0 && !gone) {
                gone = move ? QFile::rename(clip, m_files + QStringLiteral("/elsewhere.mkv"))
                            : QFile::remove(clip);
            }
        };

        RunTimings timings = QuickTimings();
        timings.pollMs = 50;
        ConvertBatch(view, timings);

        ASSERT_TRUE(gone);
        EXPECT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
        ExpectPlayable(outputOf(clip));
        EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
        QFile::remove(m_files + QStringLiteral("/elsewhere.mkv"));
    }
}

// A valid clip followed by gigabytes of zeros (a preallocated recording, an unfinished
// download): FFmpeg converts the clip, then reads on without a frame. The run is ended once
// its position has stood still for the limit, and the row says so.
TEST_F(RealBatchTest, EncoderStuckWithoutProgressIsEnded)
{
    const ProgramFolder program = ProgramFolder::real();
    const QString clip = addClip(QStringLiteral("padded.mkv"), 1.0);
    ASSERT_TRUE(
        QFile::resize(clip, QFileInfo(clip).size() + (qint64(4) << 30)));  // sparse: no room taken
    const QByteArray earlier(3000, 'e');
    WriteFile(outputOf(clip), earlier);
    RunTimings timings = QuickTimings();
    timings.stallMs = 3000;

    ConvertBatch(view, timings);

    EXPECT_EQ(view.lastStatus(0),
              QStringLiteral("Error: The encoder made no progress for 3 seconds"));
    EXPECT_EQ(FileContent(outputOf(clip)), earlier);
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
    EXPECT_TRUE(TestSupport::ProcessesWithImage(program.encoderPath()).isEmpty());
    EXPECT_TRUE(TestSupport::SandboxEncoders().isEmpty());
}

// This program's encoder logs left in the private runtime folder.
QStringList LogsIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("conversion_output1-%1*").arg(getpid())},
                                  QDir::Files);
}

// A runtime folder whose log cannot be written (full, or a file size limit) says what is
// full instead of an internal code; no encoder starts and nothing is left behind. The small
// disk needs the right to mount; the file size limit works everywhere.
TEST_F(RealBatchTest, UnwritableLogIsNamed)
{
    const ProgramFolder program = ProgramFolder::real();
    const QString clip = addClip(QStringLiteral("clip.mkv"));
    const QByteArray earlier(3000, 'e');
    WriteFile(outputOf(clip), earlier);
    const QString runtime = TempFolderPath();

    {
        const TestSupport::FileSizeLimit limit(0);
        ConvertBatch(view, QuickTimings());
    }
    EXPECT_EQ(view.lastStatus(0),
              QStringLiteral("Error: Cannot write the encoder's log: File too large"));
    EXPECT_EQ(FileContent(outputOf(clip)), earlier);
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
    EXPECT_EQ(LogsIn(runtime), QStringList());
    EXPECT_TRUE(TestSupport::SandboxEncoders().isEmpty());

    const SmallDisk disk(QStringLiteral("64k"));
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small file system here: " << disk.error().toStdString();
    // Full to the last byte.
    {
        QFile filler(disk.path() + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (filler.write(QByteArray(4096, 'f')) == 4096) { }
        while (filler.write("f", 1) == 1) { }
    }
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(disk.path()));
    ResetRunState();
    const QString folder = view.outputFolder;
    view = RecordingView();
    view.outputFolder = folder;
    view.rows << clip;
    ConvertBatch(view, QuickTimings());
    qputenv("XDG_RUNTIME_DIR", savedRuntime);

    EXPECT_EQ(view.lastStatus(0),
              QStringLiteral("Error: Cannot write the encoder's log: No space left on device"));
    EXPECT_EQ(FileContent(outputOf(clip)), earlier);
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
    EXPECT_EQ(LogsIn(disk.path()), QStringList());
    EXPECT_TRUE(TestSupport::SandboxEncoders().isEmpty());
}

// A clip without sound converts to a video without sound. (Needs the argument list that
// takes streams by kind: the older template asks for a second stream.)
TEST_F(RealBatchTest, ClipWithoutSoundConverts)
{
    const ProgramFolder program = ProgramFolder::real();
    const QString path = m_files + QStringLiteral("/silent.mkv");
    TestSupport::ClipSpec spec;
    spec.seconds = 1.0;
    spec.audio = false;
    TestSupport::MakeClip(path, spec);
    view.rows << path;

    ConvertBatch(view, QuickTimings());

    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
    const QJsonObject probe = TestSupport::Probe(outputOf(path));
    QStringList kinds;
    for (const QJsonValue& stream : probe.value(QStringLiteral("streams")).toArray())
        kinds << stream.toObject().value(QStringLiteral("codec_type")).toString();
    EXPECT_EQ(kinds, QStringList{QStringLiteral("video")});
}

// Runs FFmpeg to make a test's source; fails the test when it fails.
void MakeWithFfmpeg(const QStringList& arguments)
{
    QString output;
    ASSERT_EQ(TestSupport::RunProgram(TestSupport::SystemFfmpeg(),
                                      QStringList{"-nostdin", "-v", "error", "-y"} + arguments,
                                      &output),
              0)
        << output.toStdString();
}

QStringList CodecTypes(const QString& path)
{
    QStringList kinds;
    for (const QJsonValue& stream :
         TestSupport::Probe(path).value(QStringLiteral("streams")).toArray())
        kinds << stream.toObject().value(QStringLiteral("codec_type")).toString();
    return kinds;
}

// Cuts the file at `path` after the last whole packet before `fraction` of its size, as a
// download or a copy that ended there between two packets leaves it.
void CutBetweenPackets(const QString& path, double fraction)
{
    QString text;
    ASSERT_EQ(TestSupport::RunProgram(
                  TestSupport::SystemFfprobe(),
                  {"-v", "error", "-show_entries", "packet=pos,size", "-of", "json", path}, &text),
              0);
    QFile file(path);
    const qint64 limit = qint64(file.size() * fraction);
    qint64 cut = 0;
    for (const QJsonValue& value :
         QJsonDocument::fromJson(text.toUtf8()).object().value("packets").toArray()) {
        const QJsonObject packet = value.toObject();
        const qint64 end = packet.value("pos").toString().toLongLong()
                           + packet.value("size").toString().toLongLong();
        if (end <= limit)
            cut = std::max(cut, end);
    }
    ASSERT_GT(cut, 0);
    ASSERT_TRUE(file.resize(cut));
}

// A view that keeps each row's plan as told before its encoder starts.
class PlanRecordingView : public RecordingView {
public:
    std::map<int, QString> plans;
    void rowContents(int row, const QString& plan, const QString& holds) override
    {
        if (holds.isEmpty())
            plans[row] = plan;
    }
};

// Subtitle files beside a video never fail it or hold the batch: a name that leads to a pipe
// (as archives and synced folders leave them), a file of junk that only looks like SubRip, a
// last line that runs past the picture. The videos convert with the good files, the others
// are left out with their reason, and nothing is left running or behind.
TEST_F(RealBatchTest, SubtitleFilesThatCannotBeTakenAreLeftOut)
{
    const ProgramFolder program = ProgramFolder::real();
    PlanRecordingView plans;
    plans.outputFolder = view.outputFolder;
    const QString piped = addClip(QStringLiteral("piped.mkv"));
    const QString fifo = m_files + QStringLiteral("/incoming");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("incoming"), m_files + QStringLiteral("/piped.fr.srt")));
    const QString mixed = addClip(QStringLiteral("mixed.mkv"), 3.0);
    WriteFile(m_files + QStringLiteral("/mixed.de.srt"), "junk --> more junk\n\x01\x02 zz\n");
    WriteFile(m_files + QStringLiteral("/mixed.en.srt"),
              "1\n00:00:00,500 --> 00:00:01,500\nHello there\n\n"
              "2\n00:00:02,000 --> 00:00:09,000\nThe last line outlasts the picture\n\n");
    plans.rows = view.rows;
    // Should anything wait on the pipe after all, a writer comes and goes after a while, so
    // the test fails instead of hanging.
    std::atomic<bool> done = false;
    std::atomic<bool> released = false;
    std::thread releaser([&] {
        for (int i = 0; i < 600 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const int fd =
            done ? -1 : ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            released = true;
            ::close(fd);
        }
    });

    ConvertBatch(plans, QuickTimings());
    done = true;
    releaser.join();

    EXPECT_FALSE(released) << "the batch waited on the pipe";
    EXPECT_EQ(plans.lastStatus(0), QStringLiteral("Converted"));
    EXPECT_EQ(plans.lastStatus(1), QStringLiteral("Converted"));
    EXPECT_TRUE(
        plans.plans[0].contains(QStringLiteral("left out: piped.fr.srt: not a regular file")))
        << plans.plans[0].toStdString();
    EXPECT_TRUE(plans.plans[1].contains(
        QStringLiteral("left out: mixed.de.srt: the encoder cannot read it")))
        << plans.plans[1].toStdString();
    EXPECT_EQ(CodecTypes(outputOf(piped)), (QStringList{"video", "audio"}));
    EXPECT_EQ(CodecTypes(outputOf(mixed)), (QStringList{"video", "audio", "subtitle"}));
    QString text;
    TestSupport::RunProgram(TestSupport::SystemFfmpeg(),
                            {"-v", "error", "-i", outputOf(mixed), "-map", "0:s", "-f", "srt", "-"},
                            &text);
    EXPECT_TRUE(text.contains(QStringLiteral("The last line outlasts the picture")))
        << text.toStdString();
    EXPECT_TRUE(QFileInfo(fifo).exists());
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
    EXPECT_TRUE(TestSupport::ProcessesWithImage(program.encoderPath()).isEmpty());
    EXPECT_TRUE(TestSupport::WaitUntil([] { return DescendantProcesses().isEmpty(); }, 10000))
        << DescendantProcesses().size() << " processes left";
}

// A sound track the source declares but holds nothing of gives an MP4 without it, encoded
// or copied; the picture converts.
TEST_F(RealBatchTest, DeclaredButEmptySoundTrackConverts)
{
    const ProgramFolder program = ProgramFolder::real();
    struct Case {
        const char* name;
        const char* audioCodec;
    };
    const Case cases[] = {{"encoded.mkv", "ac3"}, {"copied.mkv", "aac"}};
    for (const Case& c : cases) {
        const QString path = m_files + QLatin1Char('/') + QLatin1String(c.name);
        MakeWithFfmpeg({"-f",   "lavfi",      "-i",      "testsrc=size=160x120:rate=25:duration=1",
                        "-f",   "lavfi",      "-i",      "sine,atrim=end=0",
                        "-map", "0",          "-map",    "1",
                        "-c:v", "libx264",    "-preset", "ultrafast",
                        "-c:a", c.audioCodec, "-t",      "1",
                        path});
        ASSERT_EQ(CodecTypes(path), (QStringList{"video", "audio"})) << c.name;
        view.rows << path;
    }

    ConvertBatch(view, QuickTimings());

    for (int row = 0; row < int(std::size(cases)); ++row) {
        SCOPED_TRACE(cases[row].name);
        EXPECT_EQ(view.lastStatus(row), QStringLiteral("Converted"));
        EXPECT_EQ(CodecTypes(outputOf(view.rows[row])), QStringList{"video"});
    }
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
}

// A source cut short (a download or a copy that ended early) holds less than its index
// states: the row names both lengths and nothing is published. Files whose tracks differ in
// length, and MPEG transport streams whose stated length is only an estimate, convert.
TEST_F(RealBatchTest, SourceCutShortIsNamedAndNothingPublished)
{
    const ProgramFolder program = ProgramFolder::real();
    // Copies go to FFmpeg, which goes on past a cut and ends well (our remuxer stops there
    // with FFmpeg's words for the damage).
    SetRemuxerPath(view.outputFolder + QStringLiteral("/missing"));
    struct Remuxer {
        ~Remuxer() { SetRemuxerPath(QString()); }
    } remuxerBack;
    const QStringList picture = {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=20"};
    const QStringList sound = {"-f", "lavfi", "-i", "sine=duration=20"};
    struct Case {
        const char* name;
        QStringList arguments;
        double keptFraction;
        const char* status;
    };
    const Case cases[] = {
        {"faststart.mp4",
         picture + sound
             + QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-movflags",
                           "+faststart"},
         0.5, "Error: The source file ends after 10 s although it states 20 s"},
        {"encoded.mkv", picture + sound + QStringList{"-c:v", "mpeg4", "-q:v", "5", "-c:a", "mp2"},
         0.3, "Error: The source file ends after 6 s although it states 20 s"},
        {"stream.ts",
         picture + sound + QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"},
         0.5, "Converted"},
        {"longer sound.mp4",
         QStringList{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=2", "-f", "lavfi",
                     "-i", "sine=duration=3", "-c:v", "libx264", "-preset", "ultrafast", "-c:a",
                     "aac"},
         1.0, "Converted"},
    };
    for (const Case& c : cases) {
        const QString path = m_files + QLatin1Char('/') + QLatin1String(c.name);
        MakeWithFfmpeg(c.arguments + QStringList{path});
        if (c.keptFraction < 1)
            CutBetweenPackets(path, c.keptFraction);
        view.rows << path;
    }

    ConvertBatch(view, QuickTimings());

    for (int row = 0; row < int(std::size(cases)); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(view.lastStatus(row), QLatin1String(c.status));
        const bool converted = QLatin1String(c.status) == QLatin1String("Converted");
        EXPECT_EQ(QFileInfo::exists(outputOf(view.rows[row])), converted);
    }
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
    EXPECT_TRUE(TestSupport::ProcessesWithImage(program.encoderPath()).isEmpty());
}

} // namespace
