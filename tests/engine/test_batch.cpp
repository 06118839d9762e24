// The batch over the window's interface, with the scripted encoder where a row needs a
// fault or a timing on demand: statuses, output checks, Stop, a close, the buttons, the
// progress bar and the end-of-batch actions.
#include <signal.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "enginetesting.h"
#include "errors.h"
#include "fileops.h"

using namespace EngineTesting;

namespace {

const QString Duration =
    QStringLiteral("print   Duration: 00:00:02.00, start: 0.000000, bitrate: 5 kb/s\\n\n");
const QString Progress =
    QStringLiteral("print frame=   50 fps=0.0 q=28.0 size=     256kB time=00:00:01.00 bitrate=1671.2kbits/s\\r\n");
const QString GoodRun = Duration + Progress + QStringLiteral("output 6000\n");

class BatchTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_files = TestSupport::NewFolder(QStringLiteral("files"));
        view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
    }

    // Adds a row for a source file of a few bytes (the scripted encoder does not read it).
    QString addRow(const QString& name, bool createSource = true)
    {
        const QString path = m_files + QLatin1Char('/') + name;
        if (createSource)
            WriteFile(path, "source");
        view.rows << path;
        return path;
    }
    QString outputOf(const QString& sourceName) const
    {
        return view.outputFolder + QStringLiteral("/Converted-") + QFileInfo(sourceName).completeBaseName()
            + QStringLiteral(".mp4");
    }
    void convert() { ConvertBatch(view, QuickTimings()); }

    RecordingView view;
    QString m_files;
};

TEST_F(BatchTest, NothingHappensWithoutFilesOrWithoutTheOutputFolder)
{
    struct Case {
        const char* name;
        bool withRow;
        QString outputFolder;  // empty: the test's own
        QString warning;
    };
    const std::vector<Case> cases = {
        {"no rows", false, {}, QStringLiteral("There are no files to convert!")},
        {"output folder missing", true, QStringLiteral("/nonexistent/quelmora-out"),
         QStringLiteral("The destination folder does not exist!")},
        {"output folder empty", true, QStringLiteral(" "),
         QStringLiteral("The destination folder does not exist!")},
    };
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(GoodRun);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view = RecordingView();
        view.shutdownOption = view.soundOption = true;
        program.addSoundFile();
        view.outputFolder = c.outputFolder.isEmpty() ? TestSupport::NewFolder(QStringLiteral("out"))
                                                     : c.outputFolder;
        if (c.withRow)
            addRow(QStringLiteral("clip.avi"));
        convert();
        EXPECT_EQ(view.warnings, QStringList{c.warning});
        EXPECT_TRUE(view.statuses.empty());
        EXPECT_TRUE(view.idleButtons());
        EXPECT_TRUE(program.scriptedPids().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/nonexistent/quelmora-out")));
    }
    EXPECT_TRUE(shutdownCalls.empty());
    EXPECT_TRUE(soundsPlayed.isEmpty());
}

// Each row's outcome: status, and whether its output file is still there afterwards.
TEST_F(BatchTest, RowOutcomes)
{
    struct Case {
        const char* name;
        QString scenario;
        QString status;
        bool outputKept;
        bool sourceExists = true;
        QByteArray earlierOutput = {};  // an output file left from an earlier run
    };
    const std::vector<Case> cases = {
        {"good conversion", GoodRun, QStringLiteral("Converted"), true},
        {"output of 4 KB", Duration + QStringLiteral("output 4096\n"),
         QStringLiteral("Error: Cannot convert this file"), false},
        {"output of exactly 5000 bytes", Duration + QStringLiteral("output 5000\n"),
         QStringLiteral("Error: Cannot convert this file"), false},
        {"no output", Duration, QStringLiteral("Error: Cannot convert this file"), false},
        {"good output, but the log names a failure mid-run",
         Duration + Progress + QStringLiteral("print Could not write header for output file #0\\n\noutput 6000\n"),
         QStringLiteral("Error: Could not write header for output file"), true},
        {"failure status with a large output (a full disk)",
         Duration + Progress + QStringLiteral("output 2000000\nexit 1\n"),
         QStringLiteral("Error: Cannot convert this file"), true},
        {"crash after a large output", Duration + QStringLiteral("output 200000\nabort\n"),
         QStringLiteral("Error: Cannot convert this file"), true},
        {"failure named by the log, no output",
         QStringLiteral("print clip.avi: Invalid data found when processing input\\n\nexit 1\n"),
         QStringLiteral("Error: Invalid data found when processing input"), false},
        {"duration N/A", QStringLiteral("print   Duration: N/A, start: 0.0\\n\nhang\n"),
         QStringLiteral("Error: Cannot convert this file"), false},
        {"duration N/A after a large output",
         QStringLiteral("output 9000\nprint   Duration: N/A, start: 0.0\\n\nhang\n"),
         QStringLiteral("Error: DURATION_UNKNOWN"), true},
        {"source missing", GoodRun, QStringLiteral("Error: Cannot convert this file"), false, false},
        {"source missing, good output from an earlier run", GoodRun,
         QStringLiteral("Error: Cannot find the file"), true, false, QByteArray(8000, 'o')},
        {"encoder cannot start, good output from an earlier run", QStringLiteral("<no encoder>"),
         QStringLiteral("Error: Cannot start FFMPEG"), true, true, QByteArray(8000, 'o')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRunState();
        const ProgramFolder program = ProgramFolder::scripted();
        if (c.scenario == QStringLiteral("<no encoder>"))
            QFile::remove(program.encoderPath());
        else
            program.setScenario(c.scenario);
        view = RecordingView();
        view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
        m_files = TestSupport::NewFolder(QStringLiteral("files"));
        addRow(QStringLiteral("clip.avi"), c.sourceExists);
        if (!c.earlierOutput.isEmpty())
            WriteFile(outputOf(QStringLiteral("clip.avi")), c.earlierOutput);
        convert();
        EXPECT_EQ(view.statuses[0], (QStringList{QStringLiteral("Converting..."), c.status}));
        EXPECT_EQ(QFileInfo::exists(outputOf(QStringLiteral("clip.avi"))), c.outputKept);
        EXPECT_EQ(view.position(), 0);
        EXPECT_TRUE(view.idleButtons());
        EXPECT_TRUE(StillAlive(program.scriptedPids()).isEmpty());
        KillLeftovers(program.scriptedPids());
    }
}

// Stop during the second of three rows: the first stays converted, the second is stopped
// and its output deleted, the third is never reached; the end-of-batch actions still run.
TEST_F(BatchTest, StopDuringTheSecondRow)
{
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(GoodRun);
    program.setScenario(QStringLiteral("spawn-orphan\n") + Duration + QStringLiteral("output 7000\nhang\n"),
                        QStringLiteral("two.avi"));
    program.addSoundFile();
    addRow(QStringLiteral("one.avi"));
    addRow(QStringLiteral("two.avi"));
    addRow(QStringLiteral("three.avi"));
    view.shutdownOption = view.soundOption = true;

    std::map<BatchButton, bool> buttonsAfterStop;
    view.onMaximum = [&](int row, int maximum) {
        if (row == 1 && maximum > 0) {
            StopBatch(view);
            buttonsAfterStop = view.buttons;
        }
    };
    convert();

    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
    EXPECT_EQ(view.lastStatus(1), QStringLiteral("Stopped"));
    EXPECT_EQ(view.statuses.count(2), 0u);
    EXPECT_TRUE(QFileInfo::exists(outputOf(QStringLiteral("one.avi"))));
    EXPECT_FALSE(QFileInfo::exists(outputOf(QStringLiteral("two.avi"))));
    EXPECT_FALSE(QFileInfo::exists(outputOf(QStringLiteral("three.avi"))));

    // After Stop, Add and Convert come back at once; Clear All and Remove wait for the end.
    EXPECT_TRUE(buttonsAfterStop[BatchButton::AddFiles]);
    EXPECT_TRUE(buttonsAfterStop[BatchButton::Convert]);
    EXPECT_FALSE(buttonsAfterStop[BatchButton::ClearAll]);
    EXPECT_FALSE(buttonsAfterStop[BatchButton::Remove]);
    EXPECT_FALSE(buttonsAfterStop[BatchButton::Stop]);
    EXPECT_TRUE(view.idleButtons());

    EXPECT_EQ(shutdownCalls, std::vector<unsigned>{EWX_POWEROFF | EWX_FORCE});
    EXPECT_EQ(soundsPlayed, QStringList{SoundFilePath()});
    EXPECT_TRUE(StillAlive(program.scriptedPids()).isEmpty());
    KillLeftovers(program.scriptedPids());
}

// A Stop that comes while the last poll of a finished row runs still makes the row
// stopped, and its output goes.
TEST_F(BatchTest, StopDuringTheLastPollOfAFinishedRow)
{
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(Duration + QStringLiteral("output 7000\n") + Progress + QStringLiteral("exit 0\n"));
    addRow(QStringLiteral("clip.avi"));
    view.onPosition = [&](int, int position) {
        if (position > 0)
            StopBatch(view);
    };
    convert();
    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Stopped"));
    EXPECT_FALSE(QFileInfo::exists(outputOf(QStringLiteral("clip.avi"))));
}

// A close ends the loop before the next row; the row it cut short is not reported as
// converted and its unfinished output goes; the end-of-batch actions still run.
TEST_F(BatchTest, CloseDuringABatch)
{
    struct Case {
        const char* name;
        bool applicationEnds;  // the application quits as well (the window has closed)
    };
    for (const Case& c : {Case{"close noted", false}, Case{"close, application quitting", true}}) {
        SCOPED_TRACE(c.name);
        ResetRunState();
        shutdownCalls.clear();
        soundsPlayed.clear();
        const ProgramFolder program = ProgramFolder::scripted();
        program.setScenario(QStringLiteral("spawn-orphan\n") + Duration + QStringLiteral("output 7000\n") + Progress
                            + QStringLiteral("hang\n"));
        view = RecordingView();
        view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
        addRow(QStringLiteral("one.avi"));
        addRow(QStringLiteral("two.avi"));
        view.shutdownOption = true;
        view.soundOption = true;
        program.addSoundFile();
        view.onPosition = [&](int, int position) {
            if (position > 0) {
                NoteSystemCommand(SC_CLOSE);
                ApplicationTerminated = c.applicationEnds;
            }
        };
        convert();
        EXPECT_EQ(view.lastStatus(0), QStringLiteral("Stopped"));
        EXPECT_FALSE(QFileInfo::exists(outputOf(QStringLiteral("one.avi"))));
        EXPECT_EQ(view.statuses.count(1), 0u);
        EXPECT_EQ(shutdownCalls, std::vector<unsigned>{EWX_POWEROFF | EWX_FORCE});
        EXPECT_EQ(soundsPlayed, QStringList{SoundFilePath()});
        EXPECT_TRUE(StillAlive(program.scriptedPids()).isEmpty());
        KillLeftovers(program.scriptedPids());
    }
}

TEST_F(BatchTest, OtherSystemCommandsAreNoClose)
{
    NoteSystemCommand(0xF020);  // minimise
    EXPECT_FALSE(Closing);
    NoteSystemCommand(SC_CLOSE);
    EXPECT_TRUE(Closing);
}

TEST_F(BatchTest, EndOfBatchActionsFollowTheOptions)
{
    struct Case {
        const char* name;
        bool shutdown;
        bool sound;
        bool soundFile;
        bool expectShutdown;
        bool expectSound;
    };
    const std::vector<Case> cases = {
        {"both off", false, false, true, false, false},
        {"power off only", true, false, true, true, false},
        {"sound, file present", false, true, true, false, true},
        {"sound, file absent", false, true, false, false, false},
        {"both on", true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shutdownCalls.clear();
        soundsPlayed.clear();
        const ProgramFolder program = ProgramFolder::scripted();
        program.setScenario(GoodRun);
        if (c.soundFile)
            program.addSoundFile();
        view = RecordingView();
        view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
        addRow(QStringLiteral("clip.avi"));
        view.shutdownOption = c.shutdown;
        view.soundOption = c.sound;
        convert();
        EXPECT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
        EXPECT_EQ(shutdownCalls.size(), c.expectShutdown ? 1u : 0u);
        if (c.expectShutdown) {
            EXPECT_EQ(shutdownCalls.front(), 12u);
        }
        EXPECT_EQ(soundsPlayed, c.expectSound ? QStringList{SoundFilePath()} : QStringList{});
    }
}

// The progress bar starts every row at 0 with no maximum, and is back at 0 after the row.
TEST_F(BatchTest, ProgressBarIsResetAroundEveryRow)
{
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(GoodRun);
    program.setScenario(QStringLiteral("exit 1\n"), QStringLiteral("bad.avi"));
    addRow(QStringLiteral("one.avi"));
    addRow(QStringLiteral("bad.avi"));
    addRow(QStringLiteral("three.avi"));
    // Where each row's progress calls begin: at its "Converting...".
    std::vector<size_t> starts;
    view.onStatus = [&](int, const QString& status) {
        if (status == QStringLiteral("Converting..."))
            starts.push_back(view.progress.size());
    };
    convert();

    ASSERT_EQ(starts.size(), 3u);
    for (size_t row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const size_t start = starts[row];
        const size_t end = row + 1 < starts.size() ? starts[row + 1] : view.progress.size();
        ASSERT_GE(end, start + 3);
        EXPECT_FALSE(view.progress[start].maximum);
        EXPECT_EQ(view.progress[start].value, 0);
        EXPECT_TRUE(view.progress[start + 1].maximum);
        EXPECT_EQ(view.progress[start + 1].value, 0);
        EXPECT_FALSE(view.progress[end - 1].maximum);
        EXPECT_EQ(view.progress[end - 1].value, 0);
    }
    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
    EXPECT_EQ(view.lastStatus(1), QStringLiteral("Error: Cannot convert this file"));
    EXPECT_EQ(view.lastStatus(2), QStringLiteral("Converted"));
}

// An error raised inside the loop leaves the batch at once: the row keeps "Converting...",
// the buttons stay as during the batch (Stop can bring Add and Convert back), no
// end-of-batch action runs, and the encoder does not outlive it.
TEST_F(BatchTest, ErrorInsideTheLoopLeavesTheBatchAtOnce)
{
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(QStringLiteral("spawn-orphan\n") + Duration + QStringLiteral("hang\n"));
    program.addSoundFile();
    addRow(QStringLiteral("one.avi"));
    addRow(QStringLiteral("two.avi"));
    view.shutdownOption = view.soundOption = true;
    view.onMaximum = [](int, int maximum) {
        if (maximum > 0)
            throw OSError(QStringLiteral("refused"));
    };
    EXPECT_THROW(convert(), OSError);
    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Converting..."));
    EXPECT_EQ(view.statuses.count(1), 0u);
    EXPECT_TRUE(view.runningButtons());
    EXPECT_TRUE(shutdownCalls.empty());
    EXPECT_TRUE(soundsPlayed.isEmpty());
    EXPECT_TRUE(StillAlive(program.scriptedPids()).isEmpty());
    KillLeftovers(program.scriptedPids());

    StopBatch(view);
    EXPECT_TRUE(view.buttons[BatchButton::AddFiles]);
    EXPECT_TRUE(view.buttons[BatchButton::Convert]);
    EXPECT_FALSE(view.buttons[BatchButton::Stop]);
}

// Folder and preset are read afresh for every row: a change during the batch applies from
// the next row.
TEST_F(BatchTest, OutputFolderChangedDuringTheBatchAppliesFromTheNextRow)
{
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(GoodRun);
    addRow(QStringLiteral("one.avi"));
    addRow(QStringLiteral("two.avi"));
    const QString first = view.outputFolder;
    const QString second = TestSupport::NewFolder(QStringLiteral("other"));
    view.onStatus = [&](int row, const QString& status) {
        if (row == 0 && status == QStringLiteral("Converted"))
            view.outputFolder = second;
    };
    convert();
    EXPECT_TRUE(QFileInfo::exists(first + QStringLiteral("/Converted-one.mp4")));
    EXPECT_TRUE(QFileInfo::exists(second + QStringLiteral("/Converted-two.mp4")));
    EXPECT_FALSE(QFileInfo::exists(first + QStringLiteral("/Converted-two.mp4")));
}

// Rows cleared meanwhile (possible once a batch started inside this one has ended) end the
// loop; nothing is done in the name of a row that is gone, and the batch ends as usual.
TEST_F(BatchTest, RowsClearedMeanwhileEndTheLoop)
{
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(GoodRun);
    addRow(QStringLiteral("one.avi"));
    addRow(QStringLiteral("two.avi"));
    view.shutdownOption = true;
    view.onStatus = [&](int row, const QString& status) {
        if (row == 0 && status == QStringLiteral("Converted"))
            view.rows.clear();
    };
    convert();
    EXPECT_EQ(view.statuses.count(1), 0u);
    EXPECT_EQ(program.scriptedPids().size(), 1);
    EXPECT_EQ(shutdownCalls.size(), 1u);
    EXPECT_TRUE(view.idleButtons());
}

// The program is killed while it converts: the encoder, which does nothing of its own to die
// with its parent, goes with it, and so does what the encoder started.
TEST_F(BatchTest, NoEncoderOutlivesAKilledProgram)
{
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(QStringLiteral("spawn\n") + Duration + QStringLiteral("hang\n"));
    const QString source = addRow(QStringLiteral("clip.avi"));
    QProcess runner;
    runner.start(TestSupport::TestToolPath(QStringLiteral("batch_runner")),
                 {program.folder(), view.outputFolder, source});
    ASSERT_TRUE(runner.waitForStarted(10000));
    TestSupport::WaitUntil([&] { return program.scriptedPids().size() >= 2; });
    const QList<qint64> pids = program.scriptedPids();
    ASSERT_EQ(pids.size(), 2);

    ::kill(pid_t(runner.processId()), SIGKILL);
    runner.waitForFinished(10000);
    EXPECT_TRUE(StillAlive(pids).isEmpty());
    EXPECT_TRUE(TestSupport::ProcessesWithImage(program.encoderPath()).isEmpty());
    KillLeftovers(pids);
}

} // namespace
