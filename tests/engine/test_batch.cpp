// The batch over the window's interface, with the scripted encoder where a row needs a
// fault or a timing on demand: statuses, output checks, Stop, a close, the buttons, the
// progress bar and the end-of-batch actions.
#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include "enginetesting.h"
#include "errors.h"
#include "fileops.h"
#include "probeservice.h"
#include "text.h"

using namespace EngineTesting;

namespace {

const QString Duration =
    QStringLiteral("print   Duration: 00:00:02.00, start: 0.000000, bitrate: 5 kb/s\\n\n");
const QString Progress =
    QStringLiteral("print frame=   50 fps=0.0 q=28.0 size=     256kB time=00:00:01.00 bitrate=1671.2kbits/s\\r\n");
// A run that ends well: the output is a real one-second MP4, as the progress line says.
QString goodRun()
{
    return Duration + Progress + QStringLiteral("copy ") + GoodClip() + QStringLiteral("\n");
}

class BatchTest : public EngineTest {
public:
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
        return TestSupport::OutputOf(view.outputFolder, sourceName);
    }
    void convert() { ConvertBatch(view, QuickTimings()); }
    // A case of a table starts afresh: run state, view and output folder.
    void startCase()
    {
        ResetRunState();
        view = RecordingView();
        view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
    }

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
    program.setScenario(goodRun());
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

// Each row's outcome: status, what is left under the final name (an earlier run's file is
// never replaced by anything but a finished, checked conversion), and no temporary file.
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
    const QByteArray earlier(8000, 'o');
    const QString failingWithLargeOutput = Duration + Progress + QStringLiteral("output 2000000\nexit 1\n");
    const QString phraseMidRun = Duration + Progress
        + QStringLiteral("print Could not write header for output file #0\\n\ncopy ") + GoodClip() + QStringLiteral("\n");
    const std::vector<Case> cases = {
        {"good conversion", goodRun(), QStringLiteral("Converted"), true},
        {"output of 4 KB that is no MP4", Duration + QStringLiteral("output 4096\n"),
         QStringLiteral("Error: The converted file is incomplete"), false},
        {"no output", Duration, QStringLiteral("Error: Cannot convert this file"), false},
        {"finished, but the output is no MP4",
         Duration + Progress + QStringLiteral("output 6000\n"),
         QStringLiteral("Error: The converted file is incomplete"), false},
        {"finished, but shorter than converted",
         Duration
             + QStringLiteral("print frame=  250 time=00:00:10.00 bitrate=1.0kbits/s\\r\ncopy ")
             + GoodClip() + QStringLiteral("\n"),
         QStringLiteral("Error: The converted file is incomplete"), false},
        {"finished, but not an MP4, earlier output kept",
         Duration + Progress + QStringLiteral("output 6000\n"),
         QStringLiteral("Error: The converted file is incomplete"), true, true, earlier},
        {"good output, but the log names a failure mid-run", phraseMidRun,
         QStringLiteral("Error: Could not write header for output file"), false},
        {"failure status with a large output", failingWithLargeOutput,
         QStringLiteral("Error: Cannot convert this file"), false},
        {"failure status with a large output, earlier output kept", failingWithLargeOutput,
         QStringLiteral("Error: Cannot convert this file"), true, true, earlier},
        {"full disk named by the log",
         Duration + Progress
             + QStringLiteral("output 2000000\nprint Error writing trailer of {dest}: No space "
                              "left on device\\n\nexit 1\n"),
         QStringLiteral("Error: No space left on device"), true, true, earlier},
        {"crash after a large output", Duration + QStringLiteral("output 200000\nabort\n"),
         QStringLiteral("Error: Cannot convert this file"), false},
        {"failure named by the log, no output",
         QStringLiteral("print clip.avi: Invalid data found when processing input\\n\nexit 1\n"),
         QStringLiteral("Error: Invalid data found when processing input"), false},
        {"source unreadable, the system's reason",
         QStringLiteral("print {source}: Permission denied\\n\nexit 1\n"),
         QStringLiteral("Error: Permission denied"), false},
        {"duration N/A", QStringLiteral("print   Duration: N/A, start: 0.0\\n\nhang\n"),
         QStringLiteral("Error: Cannot convert this file"), false},
        {"duration N/A after a large output",
         QStringLiteral("output 9000\nprint   Duration: N/A, start: 0.0\\n\nhang\n"),
         QStringLiteral("Error: The encoder cannot tell how long this file plays"), false},
        {"source missing", goodRun(), QStringLiteral("Error: Cannot find the file"), false, false},
        {"source missing, good output from an earlier run", goodRun(),
         QStringLiteral("Error: Cannot find the file"), true, false, earlier},
        {"encoder cannot start, good output from an earlier run", QStringLiteral("<no encoder>"),
         QStringLiteral("Error: Cannot start FFMPEG"), true, true, earlier},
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
        const QString output = outputOf(QStringLiteral("clip.avi"));
        if (!c.earlierOutput.isEmpty())
            WriteFile(output, c.earlierOutput);
        convert();
        EXPECT_EQ(view.statuses[0], (QStringList{QStringLiteral("Converting..."), c.status}));
        EXPECT_EQ(QFileInfo::exists(output), c.outputKept);
        const bool converted = c.status == QStringLiteral("Converted");
        if (converted) {
            EXPECT_EQ(EncoderWritten(output), FileContent(GoodClip()));
        } else if (!c.earlierOutput.isEmpty()) {
            EXPECT_EQ(FileContent(output), c.earlierOutput) << "the earlier output is untouched";
        }
        ASSERT_EQ(view.rowEnds.size(), 1u);
        EXPECT_EQ(std::get<1>(view.rowEnds[0]), c.status);
        EXPECT_EQ(std::get<2>(view.rowEnds[0]), converted ? output : QString());
        EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
        ASSERT_EQ(view.ends.count(0), 1u);
        EXPECT_EQ(view.ends[0].kind, converted ? RowEndKind::Converted : RowEndKind::Failed);
        EXPECT_EQ(view.ends[0].failure.isNone(), converted);
        EXPECT_EQ(view.position(), 0);
        EXPECT_TRUE(view.idleButtons());
        EXPECT_TRUE(StillAlive(program.scriptedPids()).isEmpty());
        KillLeftovers(program.scriptedPids());
    }
}

// Stop during the second of three rows: the first stays converted, the second is stopped
// and its output deleted, the third is never reached; nothing powers off or chimes.
TEST_F(BatchTest, StopDuringTheSecondRow)
{
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(goodRun());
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
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());

    // After Stop, Add and Convert come back at once; Clear All and Remove wait for the end.
    EXPECT_TRUE(buttonsAfterStop[BatchButton::AddFiles]);
    EXPECT_TRUE(buttonsAfterStop[BatchButton::Convert]);
    EXPECT_FALSE(buttonsAfterStop[BatchButton::ClearAll]);
    EXPECT_FALSE(buttonsAfterStop[BatchButton::Remove]);
    EXPECT_FALSE(buttonsAfterStop[BatchButton::Stop]);
    EXPECT_TRUE(view.idleButtons());

    EXPECT_TRUE(shutdownCalls.empty());
    EXPECT_TRUE(soundsPlayed.isEmpty());
    EXPECT_TRUE(StillAlive(program.scriptedPids()).isEmpty());
    KillLeftovers(program.scriptedPids());
}

// A Stop once the encoder has finished by itself (during its last poll, or while its output
// is read back) throws nothing complete away: a finished output that reads back whole is
// kept as converted, anything else goes. Either way the batch stops there: the next row,
// whose encoder may have started ahead, leaves nothing, and nothing powers off.
TEST_F(BatchTest, StopAfterTheEncoderFinishedKeepsOnlyACompleteOutput)
{
    struct Case {
        const char* name;
        QString scenario;
        enum { LastPoll, ReadBack, QuitDuringReadBack } moment;
        QString status;
    };
    const QString notAnMp4 =
        Duration + QStringLiteral("output 7000\n") + Progress + QStringLiteral("exit 0\n");
    const std::vector<Case> cases = {
        {"during the last poll, output complete", goodRun(), Case::LastPoll,
         QStringLiteral("Converted")},
        {"during the read-back, output complete", goodRun(), Case::ReadBack,
         QStringLiteral("Converted")},
        {"during the last poll, output no MP4", notAnMp4, Case::LastPoll,
         QStringLiteral("Stopped")},
        // The program quitting cuts the read-back short: nothing is proven, nothing kept, and
        // the row is no failure of the file.
        {"the program quits during the read-back", goodRun(), Case::QuitDuringReadBack,
         QStringLiteral("Stopped")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCase();
        shutdownCalls.clear();
        const ProgramFolder program = ProgramFolder::scripted();
        program.setScenario(c.scenario);
        addRow(QStringLiteral("clip.avi"));
        addRow(QStringLiteral("next.avi"));
        view.shutdownOption = true;
        RunTimings timings = QuickTimings();
        if (c.moment != Case::LastPoll) {
            timings.readingBack = [&](int row) {
                if (row != 0)
                    return;
                if (c.moment == Case::ReadBack) {
                    StopBatch(view);
                } else {
                    NoteSystemCommand(SC_CLOSE);
                    ApplicationTerminated = true;
                }
            };
        } else {
            view.onPosition = [&](int row, int position) {
                if (row == 0 && position > 0)
                    StopBatch(view);
            };
        }
        ConvertBatch(view, timings);
        EXPECT_EQ(view.lastStatus(0), c.status);
        const bool kept = c.status == QStringLiteral("Converted");
        EXPECT_EQ(EncoderWritten(outputOf(QStringLiteral("clip.avi"))),
                  kept ? FileContent(GoodClip()) : QByteArray());
        EXPECT_EQ(std::get<2>(view.rowEnds.at(0)),
                  kept ? outputOf(QStringLiteral("clip.avi")) : QString());
        EXPECT_EQ(view.statuses.count(1), 0u);
        EXPECT_FALSE(QFileInfo::exists(outputOf(QStringLiteral("next.avi"))));
        EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
        EXPECT_TRUE(shutdownCalls.empty());
        EXPECT_TRUE(StillAlive(program.scriptedPids(), 0).isEmpty());
        KillLeftovers(program.scriptedPids());
    }
}

// A close ends the loop before the next row; the row it cut short is not reported as
// converted and its unfinished output goes; a close never powers off or chimes.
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
        EXPECT_TRUE(shutdownCalls.empty());
        EXPECT_TRUE(soundsPlayed.isEmpty());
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
        program.setScenario(goodRun());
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
    program.setScenario(goodRun());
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
    program.setScenario(goodRun());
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
    // The second row had been started ahead into the first folder; that start left nothing.
    EXPECT_EQ(TemporaryFilesIn(first), QStringList());
    EXPECT_EQ(TemporaryFilesIn(second), QStringList());
    EXPECT_TRUE(StillAlive(program.scriptedPids(), 0).isEmpty());
}

// The next row's encoder starts while a finished output is read back, unseen: Stop or a
// close that comes before the view has heard of that row ends it as if it had never started
// (no status, no file, no process), and so does a new source in its place.
TEST_F(BatchTest, ARowStartedAheadEndsUnseenWhenItMayNotRun)
{
    struct Case {
        const char* name;
        std::function<void(BatchTest&)> afterFirstRow;
        int rowsConverted;
    };
    const std::vector<Case> cases = {
        {"Stop", [](BatchTest& t) { StopBatch(t.view); }, 1},
        {"close", [](BatchTest&) { NoteSystemCommand(SC_CLOSE); }, 1},
        {"another file in the row's place",
         [](BatchTest& t) {
             t.addRow(QStringLiteral("three.avi"));
             t.view.rows.removeAt(1);  // one, three
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCase();
        const ProgramFolder program = ProgramFolder::scripted();
        program.setScenario(goodRun());
        addRow(QStringLiteral("one.avi"));
        addRow(QStringLiteral("two.avi"));
        bool done = false;
        view.onStatus = [&](int row, const QString& status) {
            if (row == 0 && status == QStringLiteral("Converted") && !done) {
                done = true;
                c.afterFirstRow(*this);
            }
        };
        convert();
        EXPECT_EQ(int(view.rowStarts.size()), c.rowsConverted);
        EXPECT_FALSE(QFileInfo::exists(outputOf(QStringLiteral("two.avi"))));
        EXPECT_EQ(QFileInfo::exists(outputOf(QStringLiteral("three.avi"))), c.rowsConverted == 2);
        EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
        EXPECT_TRUE(StillAlive(program.scriptedPids(), 0).isEmpty());
        ASSERT_EQ(view.batchEnds.size(), 1u);
        EXPECT_EQ(view.batchEnds[0].converted, c.rowsConverted);
        EXPECT_EQ(view.batchEnds[0].stopped, 2 - c.rowsConverted);
        KillLeftovers(program.scriptedPids());
    }
}

// The encoder's log, as the running encoder `pid` writes it.
QString LogOf(qint64 pid)
{
    return QFileInfo(QStringLiteral("/proc/%1/fd/2").arg(pid)).symLinkTarget();
}

// The pipeline of the rows: while a finished output is read back, the next row's encoder
// already works, into a log of its own; the view hears of that row only once the first one
// has ended, and no row's log stays behind.
TEST_F(BatchTest, TheNextEncoderRunsWhileAnOutputIsReadBack)
{
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(Duration + QStringLiteral("sleep 500\n") + Progress
                        + QStringLiteral("copy ") + GoodClip() + QStringLiteral("\n"));
    addRow(QStringLiteral("one.avi"));
    addRow(QStringLiteral("two.avi"));
    QString firstLog;
    view.onMaximum = [&](int row, int maximum) {
        const QList<qint64> encoders = TestSupport::ProcessesWithImage(program.encoderPath());
        if (row == 0 && maximum > 0 && encoders.size() == 1)
            firstLog = LogOf(encoders.first());
    };
    bool nextAtWork = false;
    bool nextSeen = true;
    QString nextLog;
    RunTimings timings = QuickTimings();
    timings.readingBack = [&](int row) {
        if (row != 0)
            return;
        // The first row's encoder has ended: any encoder alive now is the next row's.
        nextAtWork = TestSupport::WaitUntil(
            [&] {
                const QList<qint64> encoders =
                    TestSupport::ProcessesWithImage(program.encoderPath());
                if (encoders.size() != 1)
                    return false;
                nextLog = LogOf(encoders.first());
                return ReadWholeFile(nextLog).contains(QStringLiteral("Duration:"));
            },
            10000);
        nextSeen = view.rowStarts.size() > 1 || view.statuses.count(1) > 0;
    };
    ConvertBatch(view, timings);

    EXPECT_TRUE(nextAtWork) << "the next row's encoder runs during the read-back";
    EXPECT_FALSE(nextSeen) << "the view hears of the next row only after the first has ended";
    EXPECT_TRUE(firstLog.startsWith(TempFolderPath())) << firstLog.toStdString();
    EXPECT_TRUE(nextLog.startsWith(TempFolderPath())) << nextLog.toStdString();
    EXPECT_NE(firstLog, nextLog);
    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
    EXPECT_EQ(view.lastStatus(1), QStringLiteral("Converted"));
    EXPECT_EQ(view.rowStarts, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));
    EXPECT_FALSE(QFileInfo::exists(firstLog));
    EXPECT_FALSE(QFileInfo::exists(nextLog));
    EXPECT_TRUE(StillAlive(program.scriptedPids(), 0).isEmpty());
}

// Rows cleared meanwhile (possible once a batch started inside this one has ended) end the
// loop; nothing is done in the name of a row that is gone, and the batch ends as usual. The
// second row's encoder, started ahead while the first output was read back, is ended unseen
// and leaves nothing behind.
TEST_F(BatchTest, RowsClearedMeanwhileEndTheLoop)
{
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(goodRun());
    addRow(QStringLiteral("one.avi"));
    addRow(QStringLiteral("two.avi"));
    view.shutdownOption = true;
    view.onStatus = [&](int row, const QString& status) {
        if (row == 0 && status == QStringLiteral("Converted"))
            view.rows.clear();
    };
    convert();
    EXPECT_EQ(view.statuses.count(1), 0u);
    EXPECT_EQ(view.rowStarts.size(), 1u);
    EXPECT_LE(program.scriptedPids().size(), 2);
    EXPECT_TRUE(StillAlive(program.scriptedPids(), 0).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(outputOf(QStringLiteral("one.avi"))));
    EXPECT_FALSE(QFileInfo::exists(outputOf(QStringLiteral("two.avi"))));
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
    EXPECT_EQ(shutdownCalls.size(), 1u);
    EXPECT_TRUE(view.idleButtons());
}

// Failures found before the encoder would start: it is never started, nothing is written.
TEST_F(BatchTest, FailuresFoundBeforeTheEncoderStarts)
{
    struct Case {
        const char* name;
        std::function<QString(BatchTest&)> makeSource;  // returns the source's file name
        QString status;
    };
    const std::vector<Case> cases = {
        {"a source with sound only",
         [](BatchTest& t) {
             TestSupport::ClipSpec spec;
             spec.seconds = 0.5;
             spec.video = false;
             TestSupport::MakeClip(t.m_files + QStringLiteral("/song.mkv"), spec);
             t.view.rows << t.m_files + QStringLiteral("/song.mkv");
             return QStringLiteral("song.mkv");
         },
         QStringLiteral("Error: This file holds no video")},
        {"the output folder gone after the batch started",
         [](BatchTest& t) {
             t.addRow(QStringLiteral("clip.avi"));
             t.view.onStatus = [&t](int, const QString& status) {
                 if (status == QStringLiteral("Converting..."))
                     QDir(t.view.outputFolder).removeRecursively();
             };
             return QStringLiteral("clip.avi");
         },
         QStringLiteral("Error: No such file or directory")},
        {"a named pipe: the encoder would wait on it, then find it changed",
         [](BatchTest& t) {
             const QString path = t.m_files + QStringLiteral("/pipe.mkv");
             EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
             t.view.rows << path;
             return QStringLiteral("pipe.mkv");
         },
         QStringLiteral("Error: Only ordinary files can be converted; this is a pipe, a device or "
                        "a socket")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCase();
        const ProgramFolder program = ProgramFolder::scripted();
        program.setScenario(goodRun());
        m_files = TestSupport::NewFolder(QStringLiteral("files"));
        const QString name = c.makeSource(*this);
        convert();
        EXPECT_EQ(view.lastStatus(0), c.status);
        EXPECT_TRUE(program.scriptedPids().isEmpty()) << "no encoder was started";
        EXPECT_EQ(QDir(view.outputFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
        EXPECT_TRUE(view.idleButtons());
    }
}

// What the view hears of the whole batch: its start, each row's start and end with the file
// published, the batch's progress, and the summary.
TEST_F(BatchTest, TheViewFollowsTheWholeBatch)
{
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(goodRun());
    program.setScenario(QStringLiteral("exit 1\n"), QStringLiteral("bad.avi"));
    program.setScenario(Duration + Progress + QStringLiteral("hang\n"), QStringLiteral("stopped.avi"));
    program.addSoundFile();
    addRow(QStringLiteral("one.avi"));
    addRow(QStringLiteral("bad.avi"));
    addRow(QStringLiteral("stopped.avi"));
    addRow(QStringLiteral("unreached.avi"));
    view.shutdownOption = view.soundOption = true;
    view.allowPowerOff = false;
    view.onPosition = [&](int row, int position) {
        if (row == 2 && position > 0)
            StopBatch(view);
    };
    convert();

    EXPECT_EQ(view.batchStarts, std::vector<int>{4});
    EXPECT_EQ(view.rowStarts, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}}));
    ASSERT_EQ(view.rowEnds.size(), 3u);
    EXPECT_EQ(view.rowEnds[0], std::make_tuple(0, QStringLiteral("Converted"), outputOf(QStringLiteral("one.avi"))));
    EXPECT_EQ(view.rowEnds[1], std::make_tuple(1, QStringLiteral("Error: Cannot convert this file"), QString()));
    EXPECT_EQ(view.rowEnds[2], std::make_tuple(2, QStringLiteral("Stopped"), QString()));
    ASSERT_EQ(view.batchEnds.size(), 1u);
    EXPECT_EQ(view.batchEnds[0].converted, 1);
    EXPECT_EQ(view.batchEnds[0].failed, 1);
    EXPECT_EQ(view.batchEnds[0].stopped, 2);
    EXPECT_EQ(view.batchEnds[0].outputFolder, QDir::cleanPath(view.outputFolder));

    // These stand-in files have no length a look can find: the batch claims no share of its
    // work and no time left (it once showed a full bar from the first second).
    ASSERT_FALSE(view.batchProgress.empty());
    for (const BatchProgress& p : view.batchProgress) {
        EXPECT_EQ(p.fileNumber, p.row + 1);
        EXPECT_EQ(p.fileCount, 4);
        EXPECT_FALSE(p.fractionKnown);
        EXPECT_EQ(p.fraction, 0.0);
        EXPECT_FALSE(p.secondsLeft.has_value());
    }

    EXPECT_EQ(view.powerOffQuestions, 0) << "a stopped batch never asks";
    EXPECT_TRUE(shutdownCalls.empty());
    EXPECT_TRUE(soundsPlayed.isEmpty());
}

// The second file's look comes back while the first converts and finds it twenty times as
// long as the first: until then no share of the batch is claimed (a guess would have weighed
// the two alike and shown a quarter or more), and from then on the first file weighs as the
// small part it is. The bar never goes back.
TEST_F(BatchTest, NoShareIsClaimedUntilTheFilesToComeHaveBeenLookedAt)
{
    SetProbeHelperPath(TestSupport::TestToolPath(QStringLiteral("probe_standin")));
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(goodRun());
    QString slowFirst = Duration;
    for (int second = 1; second <= 4; ++second) {
        slowFirst += QStringLiteral("print frame=%1 fps=0.0 q=28.0 size=     256kB "
                                    "time=00:00:0%2.00 bitrate=1671.2kbits/s\\r\nsleep 800\n")
                         .arg(second * 25)
                         .arg(second);
    }
    program.setScenario(slowFirst + QStringLiteral("copy ") + GoodClip() + QStringLiteral("\n"),
                        QStringLiteral("4s-first.avi"));
    addRow(QStringLiteral("4s-first.avi"));
    addRow(QStringLiteral("80s-late.avi"));
    convert();
    SetProbeHelperPath(QString());

    EXPECT_EQ(view.rowEnds.size(), 2u);
    ASSERT_FALSE(view.batchProgress.empty());
    double last = 0;
    for (const BatchProgress& p : view.batchProgress) {
        EXPECT_GE(p.fraction, last) << "file " << p.fileNumber;
        last = p.fraction;
        if (!p.fractionKnown) {
            EXPECT_FALSE(p.secondsLeft.has_value()) << "no time left without the lengths";
        }
        if (p.fileNumber == 1) {
            EXPECT_LT(p.fraction, 0.1) << "4 s of 84 s, never a guessed half";
        }
    }
}

// Stop while the first source is looked at ends the batch before any row starts.
TEST_F(BatchTest, StopWhileTheSourcesAreLookedAt)
{
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(goodRun());
    for (int i = 0; i < 12; ++i)
        addRow(QStringLiteral("clip%1.avi").arg(i));
    QTimer::singleShot(0, [this] { StopBatch(view); });
    convert();
    EXPECT_TRUE(view.statuses.empty());
    ASSERT_EQ(view.batchEnds.size(), 1u);
    EXPECT_EQ(view.batchEnds[0].stopped, 12);
    EXPECT_TRUE(program.scriptedPids().isEmpty());
    EXPECT_TRUE(view.idleButtons());
}

// Stop and Convert handled in one dispatch: the new batch waits until the stopped one has
// ended its row, so there is never a second encoder; the Stop is not lost, and the power-off
// and the sound come once, at the very end.
TEST_F(BatchTest, ConvertWhileAStoppedBatchEndsWaitsForIt)
{
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(Duration + QStringLiteral("sleep 1500\n") + Progress + QStringLiteral("copy ") + GoodClip()
                        + QStringLiteral("\n"));
    program.addSoundFile();
    addRow(QStringLiteral("one.avi"));
    addRow(QStringLiteral("two.avi"));
    view.shutdownOption = view.soundOption = true;
    bool pressed = false;
    int encodersAtNestedConvert = -1;
    std::map<BatchButton, bool> buttonsAfterConvert;
    view.onMaximum = [&](int row, int maximum) {
        if (row != 0 || maximum <= 0 || pressed)
            return;
        pressed = true;
        StopBatch(view);
        convert();  // returns at once: the batch runs once this one has ended
        encodersAtNestedConvert = int(program.scriptedPids().size());
        buttonsAfterConvert = view.buttons;
    };
    // Whenever a row starts or ends, no encoder but the row's own may run (the next row's
    // may have been started ahead of it, once this row's encoder had ended).
    view.onStatus = [&](int, const QString&) {
        EXPECT_LE(StillAlive(program.scriptedPids(), 0).size(), 1);
    };
    convert();

    EXPECT_EQ(encodersAtNestedConvert, 1);
    EXPECT_FALSE(buttonsAfterConvert[BatchButton::Convert]);
    EXPECT_TRUE(buttonsAfterConvert[BatchButton::Stop]);
    EXPECT_EQ(view.statuses[0], (QStringList{QStringLiteral("Converting..."), QStringLiteral("Stopped"),
                                             QStringLiteral("Converting..."), QStringLiteral("Converted")}));
    EXPECT_EQ(view.statuses[1], (QStringList{QStringLiteral("Converting..."), QStringLiteral("Converted")}));
    EXPECT_EQ(program.scriptedPids().size(), 3) << "one encoder for each row that ran";
    EXPECT_EQ(view.batchStarts.size(), 2u);
    EXPECT_EQ(shutdownCalls.size(), 1u);
    EXPECT_EQ(soundsPlayed.size(), 1);
    EXPECT_TRUE(view.idleButtons());
    EXPECT_FALSE(BatchRunning());
    EXPECT_EQ(EncoderWritten(outputOf(QStringLiteral("one.avi"))), FileContent(GoodClip()));
    EXPECT_EQ(EncoderWritten(outputOf(QStringLiteral("two.avi"))), FileContent(GoodClip()));
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
    KillLeftovers(program.scriptedPids());
}

// A relative output folder is made absolute against the program's working folder once, and
// that folder gets the output: not the encoder's folder, where a file of the output's name
// stays untouched.
TEST_F(BatchTest, RelativeOutputFolderIsTheProgramsOwn)
{
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(goodRun());
    addRow(QStringLiteral("clip.avi"));
    const QString work = TestSupport::NewFolder(QStringLiteral("work"));
    QDir().mkpath(work + QStringLiteral("/rel"));
    QDir().mkpath(EncoderFolder() + QStringLiteral("rel"));
    const QString decoy = EncoderFolder() + QStringLiteral("rel/Converted-clip.mp4");
    WriteFile(decoy, "not ours");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work));
    view.outputFolder = QStringLiteral("rel");
    convert();
    QDir::setCurrent(previous);

    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
    EXPECT_EQ(EncoderWritten(work + QStringLiteral("/rel/Converted-clip.mp4")),
              FileContent(GoodClip()));
    EXPECT_EQ(FileContent(decoy), QByteArray("not ours"));
    ASSERT_EQ(view.rowEnds.size(), 1u);
    EXPECT_EQ(std::get<2>(view.rowEnds[0]), QDir(work).canonicalPath() + QStringLiteral("/rel/Converted-clip.mp4"));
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
