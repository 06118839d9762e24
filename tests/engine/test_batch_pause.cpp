// Pausing a batch with the real encoder front and FFmpeg: the whole encoder group stops and
// uses no processor time, nothing moves and no limit runs out while paused, the output is
// the one an unpaused run makes, and Stop or a close while paused leave nothing behind.
// Stop after this file: the batch ends once the current file is published.
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include "batchpause.h"
#include "enginetesting.h"
#include "processes.h"

using namespace EngineTesting;

namespace {

class PauseView : public RecordingView {
public:
    std::vector<bool> pauses;
    void batchPaused(bool paused) override { pauses.push_back(paused); }
};

class PauseBatchTest : public EngineTest {
public:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_files = TestSupport::NewFolder(QStringLiteral("files"));
        view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
    }
    void TearDown() override
    {
        SetBatchPaused(false);
        EngineTest::TearDown();
    }

    QString addClip(const QString& name, double seconds)
    {
        const QString path = m_files + QLatin1Char('/') + name;
        TestSupport::ClipSpec spec;
        spec.seconds = seconds;
        spec.motion = true;
        spec.size = QStringLiteral("640x480");
        TestSupport::MakeClip(path, spec);
        view.rows << path;
        return path;
    }
    QString outputOf(const QString& sourcePath, const QString& folder) const
    {
        return folder + QStringLiteral("/Converted-") + QFileInfo(sourcePath).completeBaseName()
               + QStringLiteral(".mp4");
    }
    // Every process this test program started that is still there: the encoder front and the
    // FFmpeg it runs while a row converts (the media helpers are left out: they are idle).
    static QList<qint64> encoderProcesses(const ProgramFolder& program)
    {
        QList<qint64> found = TestSupport::ProcessesWithImage(program.encoderPath());
        for (qint64 front : QList<qint64>(found))
            found << TestSupport::ChildrenOf(front);
        return found;
    }

    PauseView view;
    QString m_files;
};

// A file's decoded frames, one line each: every sound frame with its hash, every picture with
// its time and size only (the encoder's picture threads make the pictures' bits vary from
// one run to the next, paused or not; the sound's do not).
QByteArray DecodedFrames(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                  QStringLiteral("-f"), QStringLiteral("framemd5"), QStringLiteral("-")});
    if (!ffmpeg.waitForFinished(120000))
        return {};
    QByteArray frames;
    for (const QByteArray& line : ffmpeg.readAllStandardOutput().split('\n')) {
        if (line.startsWith('#'))
            continue;
        frames += (line.startsWith("0,") ? line.left(line.lastIndexOf(',')) : line) + '\n';
    }
    return frames;
}

TEST(ActiveClock, LeavesThePausedTimeOut)
{
    ActiveClock clock;
    clock.start();
    QThread::msleep(100);
    ASSERT_TRUE(SetBatchPaused(true));
    EXPECT_FALSE(SetBatchPaused(true)) << "paused already";
    QThread::msleep(400);
    EXPECT_LT(clock.elapsed(), 300) << "the pause under way does not count";
    ASSERT_TRUE(SetBatchPaused(false));
    QThread::msleep(100);
    EXPECT_GE(clock.elapsed(), 200);
    EXPECT_LT(clock.elapsed(), 500);
    // A clock started after a pause does not owe it anything.
    ActiveClock later;
    later.start();
    EXPECT_LT(later.elapsed(), 50);
}

// Paused before the encoder has written anything and paused in the middle of the file: for
// longer than each limit on silence, start-up and standing still, none of which may run out.
TEST_F(PauseBatchTest, PausedEncoderStopsWholeAndGoesOnToTheSameOutput)
{
    const ProgramFolder program = ProgramFolder::real();
    const QString clip = addClip(QStringLiteral("clip.mkv"), 15.0);
    const QString unpausedFolder = TestSupport::NewFolder(QStringLiteral("unpaused"));
    {
        PauseView plain;
        plain.rows = view.rows;
        plain.outputFolder = unpausedFolder;
        ConvertBatch(plain);
        ASSERT_EQ(plain.lastStatus(0), QStringLiteral("Converted"));
    }
    const QByteArray unpaused = DecodedFrames(outputOf(clip, unpausedFolder));
    ASSERT_FALSE(unpaused.isEmpty());

    struct Case {
        const char* name;
        bool atStart;  // paused as the row starts, before its encoder exists
    };
    for (const Case c : {Case{"paused as the row starts", true}, Case{"paused mid-file", false}}) {
        SCOPED_TRACE(c.name);
        view.outputFolder = TestSupport::NewFolder(QStringLiteral("paused"));
        view.pauses.clear();
        view.progress.clear();
        view.batchProgress.clear();
        RunTimings timings;
        // Progress read often, so that a fast machine still sees the file's middle.
        timings.pollMs = 100;
        timings.logWaitMs = 1500;
        timings.durationSilenceMs = 1500;
        timings.stallMs = 2500;
        const int pauseMs = 4000;
        bool paused = false;
        QList<qint64> encoders;
        std::vector<char> during;
        size_t progressAtPause = 0;
        size_t progressAtResume = 0;
        std::vector<qint64> ticksEarly;
        std::vector<qint64> ticksLate;
        const auto pause = [&] {
            paused = true;
            PauseBatch(view);
            // Early and late in the pause: the group's processor time must stand still.
            QTimer::singleShot(1000, [&] {
                encoders = encoderProcesses(program);
                for (qint64 pid : encoders)
                    ticksEarly.push_back(TestSupport::ProcessorTicks(pid));
                progressAtPause = view.progress.size();
            });
            QTimer::singleShot(pauseMs, [&] {
                for (qint64 pid : encoders) {
                    during.push_back(TestSupport::ProcessState(pid));
                    ticksLate.push_back(TestSupport::ProcessorTicks(pid));
                }
                progressAtResume = view.progress.size();
                ResumeBatch(view);
            });
        };
        view.onStatus = [&](int, const QString& status) {
            if (c.atStart && !paused && status == QStringLiteral("Converting..."))
                pause();
        };
        view.onPosition = [&](int, int position) {
            if (!c.atStart && !paused && position > 0)
                pause();
        };

        ConvertBatch(view, timings);

        EXPECT_EQ(view.pauses, (std::vector<bool>{true, false}));
        ASSERT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
        EXPECT_GE(encoders.size(), c.atStart ? 1 : 2) << "the encoder front, and its FFmpeg";
        for (const char state : during)
            EXPECT_EQ(state, 'T') << "every process of the encoder's group is stopped";
        EXPECT_EQ(ticksEarly, ticksLate) << "no processor time while paused";
        EXPECT_EQ(progressAtResume, progressAtPause) << "no progress told while paused";
        EXPECT_EQ(DecodedFrames(outputOf(clip, view.outputFolder)), unpaused)
            << "the same frames as without the pause";
        EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
        EXPECT_FALSE(BatchIsPaused());
        view.onStatus = nullptr;
        view.onPosition = nullptr;
    }
    EXPECT_TRUE(TestSupport::ProcessesWithImage(program.encoderPath()).isEmpty());
}

// Stop, or a close of the window, while paused: the stopped group is killed, no process,
// output or temporary file is left, and nothing powers off or chimes.
TEST_F(PauseBatchTest, StopOrCloseWhilePausedLeavesNothing)
{
    const ProgramFolder program = ProgramFolder::real();
    program.addSoundFile();
    const QString clip = addClip(QStringLiteral("long.mkv"), 60.0);
    view.shutdownOption = view.soundOption = true;
    struct Case {
        const char* name;
        bool close;
    };
    for (const Case c : {Case{"Stop", false}, Case{"close", true}}) {
        SCOPED_TRACE(c.name);
        ResetRunState();
        view.pauses.clear();
        view.statuses.clear();
        QList<qint64> encoders;
        bool paused = false;
        view.onPosition = [&](int, int position) {
            if (paused || position <= 0)
                return;
            paused = true;
            PauseBatch(view);
            QTimer::singleShot(500, [&] {
                encoders = encoderProcesses(program);
                if (c.close) {
                    NoteSystemCommand(SC_CLOSE);
                    ApplicationTerminated = true;
                } else {
                    StopBatch(view);
                }
            });
        };

        ConvertBatch(view);

        EXPECT_EQ(view.lastStatus(0), QStringLiteral("Stopped"));
        EXPECT_EQ(view.pauses, std::vector<bool>{true}) << "the batch ends paused; no resume";
        EXPECT_FALSE(BatchIsPaused());
        EXPECT_FALSE(QFileInfo::exists(outputOf(clip, view.outputFolder)));
        EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
        EXPECT_GE(encoders.size(), 2);
        EXPECT_TRUE(StillAlive(encoders).isEmpty()) << "a stopped group is killed, not left";
        KillLeftovers(encoders);
    }
    EXPECT_TRUE(shutdownCalls.empty());
    EXPECT_TRUE(soundsPlayed.isEmpty());
}

// Stop after this file, asked while the file converts or while it is paused: that file is
// published, no further row starts (nor any encoder started ahead), and the batch counts as
// stopped: no power-off, no sound.
TEST_F(PauseBatchTest, StopAfterThisFilePublishesItAndEndsTheBatch)
{
    const ProgramFolder program = ProgramFolder::real();
    program.addSoundFile();
    const QString first = addClip(QStringLiteral("first.mkv"), 12.0);
    addClip(QStringLiteral("second.mkv"), 1.0);
    addClip(QStringLiteral("third.mkv"), 1.0);
    view.shutdownOption = view.soundOption = true;
    struct Case {
        const char* name;
        bool whilePaused;
    };
    for (const Case c : {Case{"while converting", false}, Case{"while paused", true}}) {
        SCOPED_TRACE(c.name);
        ResetRunState();
        view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
        view.statuses.clear();
        view.batchEnds.clear();
        view.pauses.clear();
        bool asked = false;
        view.onPosition = [&](int row, int position) {
            if (asked || row != 0 || position <= 0)
                return;
            asked = true;
            if (!c.whilePaused) {
                StopAfterCurrentFile(view);
                EXPECT_TRUE(StopAfterCurrentRequested());
                return;
            }
            PauseBatch(view);
            StopAfterCurrentFile(view);
            QTimer::singleShot(500, [&] { ResumeBatch(view); });
        };

        // Progress read often, so that a fast machine still sees the first file's middle.
        RunTimings timings;
        timings.pollMs = 50;
        ConvertBatch(view, timings);

        EXPECT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
        EXPECT_TRUE(QFileInfo(outputOf(first, view.outputFolder)).isFile());
        EXPECT_EQ(view.statuses.count(1), 0u) << "the next row is not started";
        EXPECT_EQ(view.statuses.count(2), 0u);
        ASSERT_EQ(view.batchEnds.size(), 1u);
        EXPECT_EQ(view.batchEnds.back().converted, 1);
        EXPECT_EQ(view.batchEnds.back().notStarted, 2);
        EXPECT_EQ(view.batchEnds.back().stopped, 2);
        EXPECT_EQ(QDir(view.outputFolder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(outputOf(first, view.outputFolder)).fileName()});
        EXPECT_FALSE(StopAfterCurrentRequested());
        EXPECT_TRUE(TestSupport::ProcessesWithImage(program.encoderPath()).isEmpty());
    }
    EXPECT_TRUE(shutdownCalls.empty()) << "a batch stopped after a file never powers off";
    EXPECT_TRUE(soundsPlayed.isEmpty());
}

}  // namespace
