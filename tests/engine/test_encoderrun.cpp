// One supervised encoder run against the scripted encoder: what the run records, how it
// ended, what the progress bar shows, and that nothing it started outlives it.
#include <algorithm>

#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "encodercommand.h"
#include "encoderlog.h"
#include "enginetesting.h"
#include "fileops.h"
#include "plantesting.h"
#include "processes.h"
#include "text.h"

using namespace EngineTesting;

// Beside FailureCause's own namespace, where GoogleTest finds it for failure messages.
void PrintTo(const FailureCause& failure, std::ostream* out)
{
    *out << "failure " << int(failure.reason) << " (" << failure.detail << ")";
}

namespace {

const QString DurationLine =
    QStringLiteral("print   Duration: 00:02:00.50, start: 0.000000, bitrate: 1500 kb/s\\n\n");

QString progressSteps(const QString& lineEnd)
{
    return QStringLiteral(
               "print frame=  750 fps=250 q=28.0 size=    2048kB time=00:00:30.00 bitrate=1671.2kbits/s speed=10x%1\n"
               "sleep 250\n"
               "print frame= 1500 fps=250 q=28.0 size=    4096kB time=00:01:00.04 bitrate=1671.2kbits/s speed=10x%1\n")
        .arg(lineEnd);
}

// The failure a run records when its log holds `phrase` of the error table.
FailureCause logPhrase(const QString& phrase)
{
    const std::optional<int> index = ErrorPhraseInLog(phrase);
    EXPECT_TRUE(index.has_value()) << phrase.toStdString();
    return {RowFailure::LogPhrase, index.value_or(-1)};
}

struct RunCase {
    const char* name;
    QString scenario;
    FailureCause error;  // the failure the run recorded
    EncoderEnd end;
    int maximum;        // -1: never set
    int position;       // -1: never set
    QString duration;   // DurationText afterwards
    int logWaitMs = 0;  // the start-up limit, when the case is about it
    int silenceMs = 0;  // the limit of the encoder's silence before a duration, likewise
    int stallMs = 0;    // the limit of a standing position, likewise
};

class EncoderRunTest : public EngineTest {
protected:
    struct Outcome {
        EncoderRunResult result;
        RecordingView view;
    };

    // Runs the encoder once for a source in a fresh folder; the source holds a few bytes.
    Outcome run(const QString& sourceName = QStringLiteral("clip.avi"),
                const QString& destName = QStringLiteral("Converted-clip.mp4"),
                const RunTimings& timings = QuickTimings())
    {
        const QString folder = TestSupport::NewFolder(QStringLiteral("files"));
        m_source = folder + QLatin1Char('/') + sourceName;
        m_dest = folder + QLatin1Char('/') + destName;
        WriteFile(m_source, "source");
        Outcome outcome;
        const EncoderCommand command = BuildEncoderCommand(3, m_source, m_dest);
        outcome.result = RunEncoder(command, outcome.view, m_source, m_dest, timings);
        return outcome;
    }

    QString m_source;
    QString m_dest;
};

TEST_F(EncoderRunTest, OutcomeFollowsWhatTheEncoderDoes)
{
    const QString hang = QStringLiteral("hang\n");
    const std::vector<RunCase> cases = {
        {"progress lines ending in LF",
         DurationLine + progressSteps(QStringLiteral("\\n")),
         {},
         EncoderEnd::Finished,
         120,
         60,
         QStringLiteral("00:02:00")},
        {"progress lines ending in CR",
         DurationLine + progressSteps(QStringLiteral("\\r")),
         {},
         EncoderEnd::Finished,
         120,
         60,
         QStringLiteral("00:02:00")},
        {"progress lines ending in CR LF",
         DurationLine + progressSteps(QStringLiteral("\\r\\n")),
         {},
         EncoderEnd::Finished,
         120,
         60,
         QStringLiteral("00:02:00")},
        {"duration told on standard output",
         QStringLiteral("out   Duration: 00:00:05.00, start: 0.000000, bitrate: 5 kb/s\\n\n"),
         {},
         EncoderEnd::Finished,
         5,
         -1,
         QStringLiteral("00:00:05")},
        // A read between the encoder's writes of one line sees the marker without its value.
        {"duration line written in pieces",
         QStringLiteral("print   Duration: \nsleep 300\n"
                        "print 00:00:05.00, start: 0.000000, bitrate: 5 kb/s\\n\n"),
         {},
         EncoderEnd::Finished,
         5,
         -1,
         QStringLiteral("00:00:05")},
        {"duration N/A",
         QStringLiteral("print   Duration: N/A, start: 0.000000, bitrate: N/A\\n\n") + hang,
         {RowFailure::DurationUnknown},
         EncoderEnd::KilledByUs,
         -1,
         -1,
         QStringLiteral("N/A")},
        {"error phrase before the duration",
         QStringLiteral("print clip.avi: Invalid data found when processing input\\n\n") + hang,
         logPhrase(QStringLiteral(": Invalid data found when processing input")),
         EncoderEnd::KilledByUs, -1, -1, QString()},
        {"nothing written within the start-up limit",
         QStringLiteral("sleep 4000\n") + DurationLine + hang,
         {RowFailure::CannotStart},
         EncoderEnd::KilledByUs,
         -1,
         -1,
         QString(),
         1500},
        {"ended without a duration", QStringLiteral("print something else\\n\nexit 0\n"),
         FailureCause{RowFailure::DurationEmpty}, EncoderEnd::Finished, -1, -1, QString()},
        {"ended silently", QStringLiteral("exit 0\n"), FailureCause{RowFailure::DurationEmpty},
         EncoderEnd::Finished, -1, -1, QString()},
        {"ended without a duration, naming its failure",
         QStringLiteral("print Unknown encoder 'libvo_aacenc'\\n\nexit 1\n"),
         logPhrase(QStringLiteral("Unknown encoder")), EncoderEnd::Failed, -1, -1, QString()},
        {"ended after a pause without a duration",
         QStringLiteral("print starting\\n\nsleep 600\nexit 0\n"),
         FailureCause{RowFailure::DurationEmpty}, EncoderEnd::Finished, -1, -1, QString()},
        // A source that never yields data (a pipe no one writes into) keeps the encoder
        // silent after its first words.
        {"silent while the duration is awaited", QStringLiteral("print starting\\n\n") + hang,
         FailureCause{RowFailure::DurationEmpty}, EncoderEnd::KilledByUs, -1, -1, QString(), 0,
         1500},
        {"talking, but no duration, within the silence limit",
         QStringLiteral(
             "print starting\\n\nsleep 900\nprint still\\n\nsleep 900\nprint still\\n\nexit 0\n"),
         FailureCause{RowFailure::DurationEmpty}, EncoderEnd::Finished, -1, -1, QString(), 0, 1500},
        {"crash after the duration",
         DurationLine + QStringLiteral("sleep 100\nabort\n"),
         {RowFailure::CannotConvert},
         EncoderEnd::Failed,
         120,
         -1,
         QStringLiteral("00:02:00")},
        {"failure status with a large output and no phrase",
         DurationLine + QStringLiteral("output 2000000\nexit 1\n"),
         {RowFailure::CannotConvert},
         EncoderEnd::Failed,
         120,
         -1,
         QStringLiteral("00:02:00")},
        {"failure status after naming its cause mid-run",
         DurationLine + progressSteps(QStringLiteral("\\r"))
             + QStringLiteral(
                 "print Error while opening encoder for output stream #0:0\\n\nexit 1\n"),
         logPhrase(QStringLiteral("Error while opening encoder for output stream")),
         EncoderEnd::Failed, 120, 60, QStringLiteral("00:02:00")},
        // A source padded with zeros: the encoder reads on without a frame, for ever.
        {"position standing still",
         DurationLine + progressSteps(QStringLiteral("\\r")) + hang,
         {RowFailure::NoProgress, 1},
         EncoderEnd::KilledByUs,
         120,
         60,
         QStringLiteral("00:02:00"),
         0,
         0,
         1500},
        {"position moving slower than the poll, never standing still for the limit",
         DurationLine
             + QStringLiteral("print frame= 1 size= 1kB time=00:00:01.00 bitrate=1\\r\nsleep 500\n"
                              "print frame= 2 size= 1kB time=00:00:02.00 bitrate=1\\r\nsleep 500\n"
                              "print frame= 3 size= 2kB time=00:00:03.00 bitrate=1\\r\nsleep 500\n"
                              "print frame= 4 size= 2kB time=00:00:04.00 bitrate=1\\r\n"),
         {},
         EncoderEnd::Finished,
         120,
         4,
         QStringLiteral("00:02:00"),
         0,
         0,
         1500},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRunState();
        const ProgramFolder program = ProgramFolder::scripted();
        program.setScenario(c.scenario);
        RunTimings timings = QuickTimings();
        if (c.logWaitMs > 0)
            timings.logWaitMs = c.logWaitMs;
        if (c.silenceMs > 0)
            timings.durationSilenceMs = c.silenceMs;
        if (c.stallMs > 0)
            timings.stallMs = c.stallMs;
        const Outcome outcome = run(QStringLiteral("clip.avi"), QStringLiteral("Converted-clip.mp4"), timings);
        EXPECT_EQ(outcome.result.failure, c.error);
        // An encoder that names its failure and exits at once can be killed for that failure
        // a moment before its own exit, on a slow machine: either end is right, and the
        // failure the row gets is the same.
        const bool namesItsFailure =
            c.end == EncoderEnd::Failed && c.error.reason == RowFailure::LogPhrase;
        if (!(namesItsFailure && outcome.result.end == EncoderEnd::KilledByUs)) {
            EXPECT_EQ(outcome.result.end, c.end);
        }
        EXPECT_FALSE(outcome.result.interrupted);
        EXPECT_EQ(DurationText, c.duration);
        const bool maximumSet = std::any_of(outcome.view.progress.begin(), outcome.view.progress.end(),
                                            [](const auto& call) { return call.maximum; });
        EXPECT_EQ(maximumSet ? outcome.view.maximum() : -1, c.maximum);
        const bool positionSet = std::any_of(outcome.view.progress.begin(), outcome.view.progress.end(),
                                             [](const auto& call) { return !call.maximum; });
        EXPECT_EQ(positionSet ? outcome.view.position() : -1, c.position);
        const QList<qint64> pids = program.scriptedPids();
        EXPECT_FALSE(pids.isEmpty());
        EXPECT_TRUE(StillAlive(pids).isEmpty());
        KillLeftovers(pids);
    }
}

TEST_F(EncoderRunTest, EncoderStartsWithItsArgumentsInItsFolderWithoutInput)
{
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(QStringLiteral("record\n") + DurationLine);
    // Characters a command interpreter would act on reach the encoder untouched.
    const Outcome outcome = run(QStringLiteral("it's \"a\" $(clip) & more.avi"),
                                QStringLiteral("Converted-it's \"a\" $(clip) & more.mp4"));
    EXPECT_EQ(outcome.result.end, EncoderEnd::Finished);

    QStringList expected;
    expected << QStringLiteral("cwd=") + QDir(EncoderFolder()).canonicalPath();
    for (const QString& argument : BuildEncoderCommand(3, m_source, m_dest).arguments)
        expected << QStringLiteral("arg=") + argument;
    expected << QStringLiteral("stdin=/dev/null") << QStringLiteral("own_group=yes");
    EXPECT_EQ(program.record().split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
}

TEST_F(EncoderRunTest, EncoderThatCannotStartIsRecorded)
{
    struct Case {
        const char* name;
        std::function<void(const ProgramFolder&)> spoil;
    };
    const std::vector<Case> cases = {
        {"missing", [](const ProgramFolder& p) { QFile::remove(p.encoderPath()); }},
        {"not executable",
         [](const ProgramFolder& p) {
             QFile::setPermissions(p.encoderPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
         }},
        {"encoder folder missing",
         [](const ProgramFolder& p) { QDir(p.folder() + QStringLiteral("/ffmpeg")).removeRecursively(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRunState();
        const ProgramFolder program = ProgramFolder::scripted();
        c.spoil(program);
        const Outcome outcome = run();
        EXPECT_EQ(outcome.result.end, EncoderEnd::CouldNotStart);
        EXPECT_EQ(outcome.result.failure, FailureCause{RowFailure::CannotStart});
    }
}

// Stop, a close and the application's end, in each phase of a run: the encoder and what it
// started are gone, and none of them is taken for a failure of the file. The encoder's child
// would outlive it, so only a kill of the encoder's whole process group ends both.
TEST_F(EncoderRunTest, InterruptionEndsEverythingTheEncoderStarted)
{
    // How far the encoder has come when the interruption arrives.
    enum class Phase { FirstOutput, Duration, Converting };
    struct Case {
        const char* name;
        QString scenario;
        std::function<void()> interrupt;
        Phase phase;
        QString duration;
    };
    const auto stop = [] { StopRequested = true; };
    const auto close = [] { Closing = true; };
    const auto quit = [] { ApplicationTerminated = true; };
    const QString running = QStringLiteral("spawn-orphan\n") + DurationLine + QStringLiteral("hang\n");
    const QString noDuration = QStringLiteral("spawn-orphan\nprint starting\\n\nhang\n");
    const QString silent = QStringLiteral("spawn-orphan\nhang\n");
    const std::vector<Case> cases = {
        {"Stop while converting", running, stop, Phase::Converting, QStringLiteral("00:02:00")},
        {"close while converting", running, close, Phase::Converting, QStringLiteral("00:02:00")},
        {"application ends while converting", running, quit, Phase::Converting, QStringLiteral("00:02:00")},
        {"Stop while waiting for the duration", noDuration, stop, Phase::Duration, QString()},
        {"close while waiting for the duration", noDuration, close, Phase::Duration, QString()},
        {"Stop while waiting for the first output", silent, stop, Phase::FirstOutput, QString()},
        {"application ends while waiting for the first output", silent, quit, Phase::FirstOutput, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRunState();
        const ProgramFolder program = ProgramFolder::scripted();
        program.setScenario(c.scenario);
        RunTimings timings = QuickTimings();
        timings.logWaitMs = 30000;  // the interruption, not the limit, must end the wait
        const QString folder = TestSupport::NewFolder(QStringLiteral("files"));
        const QString source = folder + QStringLiteral("/clip.avi");
        const QString dest = folder + QStringLiteral("/out.mp4");
        WriteFile(source, "source");
        const EncoderCommand command = BuildEncoderCommand(3, source, dest);
        RecordingView view;

        // The interruption comes once the encoder has started its child and reached the
        // case's phase, however slowly the machine runs it.
        QTimer interruption;
        QObject::connect(&interruption, &QTimer::timeout, [&] {
            if (program.scriptedPids().size() < 2)
                return;
            if (c.phase == Phase::Duration && !ReadWholeFile(command.logPath).contains(QStringLiteral("starting")))
                return;
            if (c.phase == Phase::Converting && view.maximum() <= 0)
                return;
            interruption.stop();
            c.interrupt();
        });
        interruption.start(20);
        const EncoderRunResult result = RunEncoder(command, view, source, dest, timings);
        EXPECT_EQ(result.end, EncoderEnd::KilledByUs);
        EXPECT_TRUE(result.interrupted);
        EXPECT_EQ(result.failure, FailureCause{});
        EXPECT_EQ(DurationText, c.duration);
        const QList<qint64> pids = program.scriptedPids();
        EXPECT_EQ(pids.size(), 2) << "the encoder and the child it started";
        EXPECT_TRUE(StillAlive(pids).isEmpty());
        EXPECT_TRUE(TestSupport::ProcessesWithImage(program.encoderPath()).isEmpty());
        KillLeftovers(pids);
    }
}

// A file name can hold text that looks like the encoder's own words; the log is read
// without the row's paths.
TEST_F(EncoderRunTest, FileNamesCannotChangeWhatTheLogSays)
{
    struct Case {
        const char* name;
        QString source;
        QString dest;
    };
    const std::vector<Case> cases = {
        {"a duration in the source name", QStringLiteral("clip Duration: 99:99:99.99, x.avi"),
         QStringLiteral("Converted-clip Duration: 99:99:99.99, x.mp4")},
        {"an error phrase in the source name", QStringLiteral("holiday: Invalid argument.avi"),
         QStringLiteral("Converted-holiday: Invalid argument.mp4")},
        {"N/A duration in the output name", QStringLiteral("a.avi"),
         QStringLiteral("Duration: N/A, .mp4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRunState();
        const ProgramFolder program = ProgramFolder::scripted();
        program.setScenario(QStringLiteral(
            "print Input #0, avi, from '{source}':\\n\n"
            "print   Duration: 00:00:07.00, start: 0.000000, bitrate: 5 kb/s\\n\n"
            "print Output #0, mp4, to '{dest}':\\n\n"
            "print frame=  175 fps=0.0 q=-1.0 Lsize=     300kB time=00:00:07.00 bitrate= 351.1kbits/s speed=20x\\n\n"));
        const Outcome outcome = run(c.source, c.dest);
        EXPECT_EQ(outcome.result.failure, FailureCause{});
        EXPECT_EQ(outcome.view.maximum(), 7);
        EXPECT_EQ(outcome.view.position(), 7);
    }
}

} // namespace
