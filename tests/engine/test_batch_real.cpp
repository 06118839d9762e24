// Whole batches with the real encoder front and FFmpeg on small clips made for the test:
// outcomes, playable outputs, Stop and a close in the middle of a conversion, file names
// that look like log text or commands, and no encoder outliving the batch or the program.
#include <signal.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include "enginetesting.h"
#include "processes.h"

using namespace EngineTesting;

namespace {

class RealBatchTest : public EngineTest {
protected:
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
        return view.outputFolder + QStringLiteral("/Converted-") + QFileInfo(sourcePath).completeBaseName()
            + QStringLiteral(".mp4");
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
    EXPECT_FALSE(QFileInfo::exists(outputOf(text)));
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
    EXPECT_FALSE(QFileInfo::exists(outputOf(view.rows.at(1))));
    EXPECT_FALSE(QFileInfo::exists(outputOf(view.rows.at(2))));
    EXPECT_EQ(view.position(), 0);
    EXPECT_TRUE(view.idleButtons());
    EXPECT_EQ(shutdownCalls, std::vector<unsigned>{EWX_POWEROFF | EWX_FORCE});
    EXPECT_EQ(soundsPlayed, QStringList{SoundFilePath()});

    EXPECT_GE(encoders.size(), 2) << "the encoder front and its FFmpeg were running";
    EXPECT_TRUE(StillAlive(encoders).isEmpty());
    KillLeftovers(encoders);
}

// The window closes during a conversion and the application quits: the loop ends, the
// encoder goes, the end-of-batch actions still run (the sound file is absent here).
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
    EXPECT_EQ(shutdownCalls, std::vector<unsigned>{EWX_POWEROFF | EWX_FORCE});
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
    runner.setProcessChannelMode(QProcess::MergedChannels);
    runner.start(TestSupport::TestToolPath(QStringLiteral("batch_runner")),
                 {program.folder(), view.outputFolder, clip});
    ASSERT_TRUE(runner.waitForStarted(10000));

    // Wait until the encoder front has its FFmpeg running.
    QList<qint64> encoders;
    TestSupport::WaitUntil([&] {
        const QList<qint64> fronts = TestSupport::ProcessesWithImage(program.encoderPath());
        encoders = fronts;
        for (qint64 pid : DescendantProcesses())
            if (pid != runner.processId() && !encoders.contains(pid))
                encoders << pid;
        return !fronts.isEmpty() && encoders.size() >= 2;
    }, 60000);
    ASSERT_GE(encoders.size(), 2) << runner.readAll().toStdString();
    QThread::msleep(300);

    ::kill(pid_t(runner.processId()), SIGKILL);
    runner.waitForFinished(10000);
    EXPECT_TRUE(StillAlive(encoders).isEmpty());
    EXPECT_TRUE(TestSupport::ProcessesWithImage(program.encoderPath()).isEmpty());
    KillLeftovers(encoders);
}

} // namespace
