// Several files at once with the real encoder front and FFmpeg: each running row has its own
// encoder group, temporary file and name; Stop, a pause and stop after this file act on every
// running row; a row that fails leaves the one beside it alone.
#include <unistd.h>

#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include "batchpause.h"
#include "enginetesting.h"
#include "filesatonce.h"
#include "medialook.h"
#include "processes.h"
#include "streamplan.h"

using namespace EngineTesting;

namespace {

class AtOnceView : public RecordingView {
public:
    std::vector<bool> pauses;
    std::map<int, double> rowShares;  // the last share each row told of its own file
    std::function<void(int row, double fraction)> onRowProgress;

    void batchPaused(bool paused) override { pauses.push_back(paused); }
    void rowProgressChanged(int row, double fraction) override
    {
        rowShares[row] = fraction;
        if (onRowProgress)
            onRowProgress(row, fraction);
    }
};

class AtOnceBatchTest : public EngineTest {
public:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_files = TestSupport::NewFolder(QStringLiteral("files"));
        view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
        view.filesAtOnceChoice = 2;
    }
    void TearDown() override
    {
        SetBatchPaused(false);
        EngineTest::TearDown();
    }

    // A clip in `folder` (under the test's files), with real motion so that a fast machine
    // still shows the file's middle.
    QString addClip(const QString& name, double seconds, const QString& folder = QString())
    {
        const QString dir = folder.isEmpty() ? m_files : m_files + QLatin1Char('/') + folder;
        QDir().mkpath(dir);
        const QString path = dir + QLatin1Char('/') + name;
        TestSupport::ClipSpec spec;
        spec.seconds = seconds;
        spec.motion = true;
        spec.size = QStringLiteral("320x240");
        TestSupport::MakeClip(path, spec);
        view.rows << path;
        return path;
    }
    QString output(const QString& name) const
    {
        return view.outputFolder + QLatin1Char('/') + name;
    }
    // The encoder fronts alive now (each the leader of its own group), and the FFmpeg each runs.
    static QList<qint64> fronts(const ProgramFolder& program)
    {
        return TestSupport::ProcessesWithImage(program.encoderPath());
    }
    static QList<qint64> frontsAndChildren(const ProgramFolder& program)
    {
        QList<qint64> found = fronts(program);
        for (qint64 front : QList<qint64>(found))
            found << TestSupport::ChildrenOf(front);
        return found;
    }
    // The process groups of the live fronts.
    static QSet<qint64> groupsOf(const QList<qint64>& pids)
    {
        QSet<qint64> groups;
        for (qint64 pid : pids) {
            const pid_t group = ::getpgid(pid_t(pid));
            if (group > 0)
                groups.insert(group);
        }
        return groups;
    }

    AtOnceView view;
    QString m_files;
};

RunTimings Often()
{
    RunTimings timings = QuickTimings();
    timings.pollMs = 100;
    return timings;
}

// Two sources of the same name in two folders, and a third file: two encoders run at the
// same moment, each in its own group; the names come out in list order, never shared.
TEST_F(AtOnceBatchTest, TwoRowsConvertTogetherUnderNamesOfTheirOwn)
{
    const ProgramFolder program = ProgramFolder::real();
    addClip(QStringLiteral("clip.mkv"), 6.0, QStringLiteral("a"));
    addClip(QStringLiteral("clip.mkv"), 6.0, QStringLiteral("b"));
    addClip(QStringLiteral("other.mkv"), 1.0);
    // Looked for all along, not only when a row tells its progress: on a loaded machine a
    // row's first share may come when the other has already ended.
    QSet<qint64> groupsTogether;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QSet<qint64> groups = groupsOf(fronts(program));
        if (groups.size() > groupsTogether.size())
            groupsTogether = groups;
    });
    watch.start(10);

    ConvertBatch(view, Often());
    watch.stop();

    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(view.lastStatus(row), QStringLiteral("Converted")) << row;
    EXPECT_EQ(groupsTogether.size(), 2) << "two encoder groups alive at the same moment";
    EXPECT_EQ(view.ends[0].outputPath, output(QStringLiteral("Converted-clip.mp4")));
    EXPECT_EQ(view.ends[1].outputPath, output(QStringLiteral("Converted-clip (2).mp4")));
    EXPECT_EQ(view.ends[2].outputPath, output(QStringLiteral("Converted-other.mp4")));
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(QFileInfo(view.ends[row].outputPath).size() > 0) << row;
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
    ASSERT_EQ(view.batchEnds.size(), 1u);
    EXPECT_EQ(view.batchEnds[0].converted, 3);
    // Every row started once, numbered in list order, and ended once.
    EXPECT_EQ(view.rowStarts, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}}));
    EXPECT_EQ(view.rowEnds.size(), 3u);
    for (const BatchProgress& p : view.batchProgress) {
        EXPECT_GE(p.fraction, 0.0);
        EXPECT_LE(p.fraction, 1.0);
    }
    for (size_t i = 1; i < view.batchProgress.size(); ++i)
        EXPECT_GE(view.batchProgress[i].fraction, view.batchProgress[i - 1].fraction)
            << "the whole batch's bar never goes back";
    EXPECT_TRUE(fronts(program).isEmpty());
}

// Stop, and stop after this file, with two rows running. Stop ends both encoders and leaves
// no output; stop after this file publishes both and starts no third.
TEST_F(AtOnceBatchTest, StopAndStopAfterThisFileActOnEveryRunningRow)
{
    const ProgramFolder program = ProgramFolder::real();
    addClip(QStringLiteral("one.mkv"), 8.0);
    addClip(QStringLiteral("two.mkv"), 8.0);
    addClip(QStringLiteral("three.mkv"), 1.0);
    struct Case {
        const char* name;
        bool stopAfter;
    };
    for (const Case c : {Case{"Stop", false}, Case{"stop after this file", true}}) {
        SCOPED_TRACE(c.name);
        ResetRunState();
        view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
        view.statuses.clear();
        view.ends.clear();
        view.batchEnds.clear();
        view.rowShares.clear();
        QList<qint64> encoders;
        view.onRowProgress = [&](int, double fraction) {
            if (!encoders.isEmpty() || fraction <= 0 || view.rowShares.size() < 2)
                return;
            encoders = frontsAndChildren(program);
            if (c.stopAfter)
                StopAfterCurrentFile(view);
            else
                StopBatch(view);
        };

        ConvertBatch(view, Often());

        ASSERT_EQ(view.batchEnds.size(), 1u);
        EXPECT_GE(encoders.size(), 4) << "two fronts, each with its FFmpeg";
        EXPECT_TRUE(StillAlive(encoders).isEmpty()) << "no encoder outlives the batch";
        KillLeftovers(encoders);
        EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
        EXPECT_EQ(view.lastStatus(2), QString()) << "the third row never starts";
        EXPECT_EQ(view.batchEnds[0].notStarted, 1);
        if (c.stopAfter) {
            EXPECT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
            EXPECT_EQ(view.lastStatus(1), QStringLiteral("Converted"));
            EXPECT_TRUE(QFileInfo::exists(output(QStringLiteral("Converted-one.mp4"))));
            EXPECT_TRUE(QFileInfo::exists(output(QStringLiteral("Converted-two.mp4"))));
        } else {
            EXPECT_EQ(view.lastStatus(0), QStringLiteral("Stopped"));
            EXPECT_EQ(view.lastStatus(1), QStringLiteral("Stopped"));
            EXPECT_EQ(QDir(view.outputFolder).entryList(QDir::Files | QDir::Hidden), QStringList())
                << "no output, no temporary file";
        }
        view.onRowProgress = nullptr;
    }
}

// A pause with two rows running stops both groups whole: nothing moves while paused, and both
// files come out after the resume.
TEST_F(AtOnceBatchTest, PauseStopsEveryRunningGroup)
{
    const ProgramFolder program = ProgramFolder::real();
    addClip(QStringLiteral("one.mkv"), 8.0);
    addClip(QStringLiteral("two.mkv"), 8.0);
    bool paused = false;
    QList<qint64> encoders;
    std::vector<char> states;
    std::vector<qint64> ticksEarly;
    std::vector<qint64> ticksLate;
    size_t sharesAtPause = 0;
    size_t sharesAtResume = 0;
    size_t shareCalls = 0;
    view.onRowProgress = [&](int, double fraction) {
        ++shareCalls;
        // Both rows under way now: a row that told a share may have ended already.
        if (paused || fraction <= 0 || view.rowShares.size() < 2 || fronts(program).size() < 2)
            return;
        paused = true;
        PauseBatch(view);
        QTimer::singleShot(1000, [&] {
            encoders = frontsAndChildren(program);
            for (qint64 pid : encoders)
                ticksEarly.push_back(TestSupport::ProcessorTicks(pid));
            sharesAtPause = shareCalls;
        });
        QTimer::singleShot(3500, [&] {
            for (qint64 pid : encoders) {
                states.push_back(TestSupport::ProcessState(pid));
                ticksLate.push_back(TestSupport::ProcessorTicks(pid));
            }
            sharesAtResume = shareCalls;
            ResumeBatch(view);
        });
    };

    ConvertBatch(view, Often());

    EXPECT_EQ(view.pauses, (std::vector<bool>{true, false}));
    EXPECT_GE(encoders.size(), 4) << "two fronts, each with its FFmpeg";
    for (const char state : states)
        EXPECT_EQ(state, 'T') << "every process of every running group is stopped";
    EXPECT_EQ(ticksEarly, ticksLate) << "no processor time while paused";
    EXPECT_EQ(sharesAtResume, sharesAtPause) << "no progress told while paused";
    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
    EXPECT_EQ(view.lastStatus(1), QStringLiteral("Converted"));
    for (const QString& name :
         {QStringLiteral("Converted-one.mp4"), QStringLiteral("Converted-two.mp4")}) {
        const QJsonObject format =
            TestSupport::Probe(output(name)).value(QStringLiteral("format")).toObject();
        EXPECT_NEAR(format.value(QStringLiteral("duration")).toString().toDouble(), 8.0, 0.5)
            << name.toStdString();
    }
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
}

// A row that fails beside one that converts: the failure is the failing row's alone.
TEST_F(AtOnceBatchTest, AFailingRowLeavesTheOneBesideItAlone)
{
    const ProgramFolder program = ProgramFolder::real();
    addClip(QStringLiteral("good.mkv"), 3.0);
    // Video that stops being video a little way in: the encoder starts, then fails.
    const QString bad = m_files + QStringLiteral("/bad.mkv");
    {
        TestSupport::ClipSpec spec;
        spec.seconds = 3.0;
        TestSupport::MakeClip(bad, spec);
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        file.seek(size / 3);
        file.write(QByteArray(int(size - size / 3), '\xff'));
    }
    view.rows.insert(0, bad);
    const QString garbage = m_files + QStringLiteral("/garbage.mkv");
    WriteFile(garbage, QByteArray(4096, 'x'));
    view.rows << garbage;

    ConvertBatch(view, Often());

    EXPECT_EQ(view.lastStatus(1), QStringLiteral("Converted"));
    EXPECT_TRUE(QFileInfo::exists(output(QStringLiteral("Converted-good.mp4"))));
    for (int row : {0, 2}) {
        EXPECT_EQ(view.ends[row].kind, RowEndKind::Failed) << row;
        EXPECT_FALSE(QFileInfo::exists(output(QStringLiteral("Converted-")
                                              + QFileInfo(view.rows[row]).completeBaseName()
                                              + QStringLiteral(".mp4"))));
    }
    ASSERT_EQ(view.batchEnds.size(), 1u);
    EXPECT_EQ(view.batchEnds[0].converted, 1);
    EXPECT_EQ(view.batchEnds[0].failed, 2);
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
    EXPECT_TRUE(fronts(program).isEmpty());
}

}  // namespace
