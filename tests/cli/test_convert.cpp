// `quelmora convert` as a user runs it: the built program, with no display and no platform
// plugin chosen, the real encoder front and FFmpeg on small clips. Outcomes and exit
// statuses, errors found before anything starts, JSON events read back, a stop by signal
// mid-file, and output fit for a pipe.
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include "../shell/desktopbustesting.h"
#include "paths.h"
#include "presets.h"
#include "settingsfile.h"
#include "settingstable.h"
#include "testsupport.h"
#include "registryvalues.h"
#include "videofiles.h"

namespace {

// What a `--json` run printed until its first progress event (the encoder at work), its end,
// or two minutes.
QByteArray OutputUntilProgress(QProcess& process)
{
    QByteArray seen;
    QElapsedTimer clock;
    clock.start();
    while (!seen.contains("\"event\":\"progress\"") && clock.elapsed() < 120000
           && process.state() == QProcess::Running) {
        process.waitForReadyRead(1000);
        seen += process.readAllStandardOutput();
    }
    return seen;
}

QString Program()
{
    return TestSupport::BuildBinFolder() + QStringLiteral("/quelmora");
}

struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// `outputFile`: standard output goes there instead of to the test.
Result RunQuelmora(const QStringList& arguments, const QString& outputFile = QString())
{
    QProcess process;
    process.setProcessEnvironment(TestSupport::HeadlessEnvironment());
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(Program(), arguments);
    Result result;
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "quelmora did not end: " << qPrintable(arguments.join(u' '));
        return result;
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Every file under `folder`, hidden ones included, relative to it.
QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

void ExpectNoControlCharacters(const QByteArray& text)
{
    for (char c : text)
        ASSERT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20)
            << "control character " << int(c) << " in:\n" << text.constData();
}

class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(Program()).isExecutable()) << qPrintable(Program());
        files = TestSupport::NewFolder(QStringLiteral("videos"));
        out = TestSupport::NewFolder(QStringLiteral("out"));
    }
    QString clip(const QString& relative, double seconds = 1.0)
    {
        const QString path = files + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).path());
        TestSupport::ClipSpec spec;
        spec.seconds = seconds;
        TestSupport::MakeClip(path, spec);
        return path;
    }
    QString junk(const QString& relative)
    {
        const QString path = files + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is not a video, only text with a video's name\n");
        return path;
    }
    QString files;
    QString out;
};

TEST_F(ConvertTest, NestedFolderWithAFailingFileThroughAPipe)
{
    const QString a = clip(QStringLiteral("a/clip10.mkv"));
    const QString b = clip(QStringLiteral("a/clip2.avi"));
    const QString c = clip(QStringLiteral("a/deeper/still/c.mp4"));
    const QString bad = junk(QStringLiteral("b/broken.avi"));
    junk(QStringLiteral("a/readme.txt"));  // not a video: not listed

    // One file at a time: the lines then come in the order the search found the files.
    const Result result = RunQuelmora({QStringLiteral("convert"), QStringLiteral("--jobs=1"),
                                       QStringLiteral("--preset"), QStringLiteral("3"),
                                       QStringLiteral("--output"), out, files});
    EXPECT_EQ(result.exitCode, 1) << "a file failed\n" << result.out.constData() << result.err.constData();
    ExpectNoControlCharacters(result.out);
    ExpectNoControlCharacters(result.err);

    const QList<QByteArray> lines = result.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 6) << result.out.constData();
    EXPECT_TRUE(lines[0].startsWith("Converting 4 files into " + QFile::encodeName(out))) << lines[0].constData();
    const auto fileLine = [&](int n, const QString& source, const QByteArray& status) {
        QByteArray expected = QStringLiteral("[%1/4] %2: ").arg(n).arg(source).toLocal8Bit() + status;
        if (status == "Converted")
            expected += " -> " + QFile::encodeName(out + "/Converted-" + QFileInfo(source).completeBaseName() + ".mp4");
        return expected;
    };
    // Natural order, folder by folder.
    EXPECT_EQ(lines[1], fileLine(1, b, "Converted"));
    EXPECT_EQ(lines[2], fileLine(2, a, "Converted"));
    EXPECT_EQ(lines[3], fileLine(3, c, "Converted"));
    EXPECT_EQ(lines[4], fileLine(4, bad, "Error: Invalid data found when processing input"));
    EXPECT_EQ(lines[5], QByteArray("3 converted, 1 failed, 0 stopped"));

    EXPECT_EQ(FilesUnder(out), QStringList({"Converted-c.mp4", "Converted-clip10.mp4", "Converted-clip2.mp4"}))
        << "the failed file leaves nothing behind";
    for (const QString& name : FilesUnder(out)) {
        const QJsonObject probe = TestSupport::Probe(out + QLatin1Char('/') + name);
        EXPECT_EQ(probe[QStringLiteral("format")].toObject()[QStringLiteral("format_name")].toString().left(3),
                  QStringLiteral("mov"))
            << qPrintable(name);
    }
}

TEST_F(ConvertTest, EveryFileConvertedIsExitZeroAndJsonEventsTellTheBatch)
{
    const QString one = clip(QStringLiteral("one.mkv"), 2.5);
    const QString two = clip(QStringLiteral("two.mov"));

    // One file at a time: each progress event is then the last started file's.
    const Result result = RunQuelmora({QStringLiteral("convert"), QStringLiteral("--json"),
                                       QStringLiteral("--jobs=1"), QStringLiteral("--preset=3"),
                                       QStringLiteral("--output"), out, two, one, two});
    EXPECT_EQ(result.exitCode, 0) << result.out.constData() << result.err.constData();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.constData();

    QList<QJsonObject> events;
    for (const QByteArray& line : result.out.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line.constData();
        ASSERT_TRUE(document.isObject()) << line.constData();
        events << document.object();
    }
    ASSERT_GE(events.size(), 6);
    EXPECT_EQ(events.first()["event"].toString(), QStringLiteral("batch_started"));
    EXPECT_EQ(events.first()["files"].toInt(), 2) << "a file named twice is converted once";
    EXPECT_EQ(events.first()["preset"].toInt(), 3);
    EXPECT_EQ(events.first()["preset_name"].toString(), PresetAt(3).displayText);

    QStringList started, ended;
    for (const QJsonObject& event : events) {
        const QString kind = event["event"].toString();
        if (kind == u"file_started") {
            started << event["path"].toString();
        } else if (kind == u"progress") {
            EXPECT_GE(event["file_fraction"].toDouble(), 0.0);
            EXPECT_LE(event["batch_fraction"].toDouble(), 1.0);
            EXPECT_EQ(event["path"].toString(), started.last());
        } else if (kind == u"file_ended") {
            ended << event["path"].toString();
            EXPECT_EQ(event["status"].toString(), QStringLiteral("Converted"));
            EXPECT_EQ(event["result"].toString(), QStringLiteral("converted"));
            const QString output = event["output"].toString();
            EXPECT_EQ(output, out + "/Converted-" + QFileInfo(ended.last()).completeBaseName() + ".mp4");
            EXPECT_TRUE(QFileInfo(output).size() > 5000) << qPrintable(output);
        }
    }
    EXPECT_EQ(started, QStringList({two, one})) << "in the order named";
    EXPECT_EQ(ended, started);
    const QJsonObject last = events.last();
    EXPECT_EQ(last["event"].toString(), QStringLiteral("batch_ended"));
    EXPECT_EQ(last["converted"].toInt(), 2);
    EXPECT_EQ(last["failed"].toInt(), 0);
    EXPECT_EQ(last["stopped"].toInt(), 0);
}

// Two files at once: each running file tells its own progress, the names stay apart, and
// every file starts and ends once; the batch's share never goes back.
TEST_F(ConvertTest, JobsTwoConvertsTwoFilesAtOnceWithProgressForEach)
{
    const QString first = clip(QStringLiteral("a/clip.mkv"), 4.0);
    const QString second = clip(QStringLiteral("b/clip.mkv"), 4.0);
    const Result result =
        RunQuelmora({QStringLiteral("convert"), QStringLiteral("--json"), QStringLiteral("--jobs"),
                     QStringLiteral("2"), QStringLiteral("--output"), out, first, second});
    EXPECT_EQ(result.exitCode, 0) << result.out.constData() << result.err.constData();

    QStringList started;
    QMap<QString, QString> outputs;
    QSet<QString> progressPaths;
    double batchFraction = 0;
    bool bothRunning = false;
    for (const QByteArray& line : result.out.split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject event = QJsonDocument::fromJson(line).object();
        const QString kind = event["event"].toString();
        if (kind == u"file_started") {
            started << event["path"].toString();
            bothRunning = bothRunning || (started.size() == 2 && outputs.isEmpty());
        } else if (kind == u"progress") {
            EXPECT_TRUE(started.contains(event["path"].toString())) << line.constData();
            EXPECT_FALSE(outputs.contains(event["path"].toString())) << "no progress after its end";
            progressPaths.insert(event["path"].toString());
            if (event.contains("batch_fraction")) {
                EXPECT_GE(event["batch_fraction"].toDouble(), batchFraction) << line.constData();
                batchFraction = event["batch_fraction"].toDouble();
            }
        } else if (kind == u"file_ended") {
            EXPECT_EQ(event["status"].toString(), QStringLiteral("Converted"));
            outputs.insert(event["path"].toString(), event["output"].toString());
        }
    }
    EXPECT_EQ(started, QStringList({first, second})) << "started in the order named";
    EXPECT_TRUE(bothRunning) << "the second started before the first ended";
    EXPECT_EQ(progressPaths, QSet<QString>({first, second}));
    EXPECT_EQ(outputs.value(first), out + QStringLiteral("/Converted-clip.mp4"));
    EXPECT_EQ(outputs.value(second), out + QStringLiteral("/Converted-clip (2).mp4"));
    EXPECT_EQ(FilesUnder(out), QStringList({QStringLiteral("Converted-clip (2).mp4"),
                                            QStringLiteral("Converted-clip.mp4")}));
}

struct UsageCase {
    const char* what;
    QStringList arguments;  // "OUT" and "CLIP" are replaced
    QByteArray errorPart;
};

TEST_F(ConvertTest, ProblemsFoundBeforeAnythingStartsAreExitTwo)
{
    const QString source = clip(QStringLiteral("fine.mkv"));
    const QString missingOut = out + QStringLiteral("/not/there");
    const QString emptyFolder = TestSupport::NewFolder(QStringLiteral("empty"));
    const std::vector<UsageCase> cases{
        {"missing output folder",
         {"convert", "--output", missingOut, source},
         "the output folder " + QFile::encodeName(missingOut) + " does not exist"},
        {"output is a file", {"convert", "--output", source, source}, "is not a folder"},
        {"unknown preset",
         {"convert", "--preset", "8", "--output", out, source},
         "unknown preset '8'"},
        {"unknown option",
         {"convert", "--fast", "--output", out, source},
         "unknown option '--fast'"},
        {"no paths", {"convert", "--output", out}, "at least one file or folder"},
        {"path not found",
         {"convert", "--output", out, source, files + "/nope.mkv"},
         "nope.mkv: no such file or folder"},
        {"no videos in folder", {"convert", "--output", out, emptyFolder}, "no video files found"},
        {"unknown command", {"konvert", source}, "unknown command 'konvert'"},
    };
    for (const UsageCase& c : cases) {
        const Result result = RunQuelmora(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.what;
        EXPECT_TRUE(result.err.contains(c.errorPart)) << c.what << ": " << result.err.constData();
        EXPECT_TRUE(result.out.isEmpty()) << c.what << ": " << result.out.constData();
    }
    EXPECT_FALSE(QFileInfo::exists(missingOut)) << "the missing folder is not created";
    EXPECT_EQ(FilesUnder(out), QStringList()) << "nothing converted";
}

TEST_F(ConvertTest, ListPresetsHelpAndVersion)
{
    const Result presets = RunQuelmora({QStringLiteral("--list-presets")});
    EXPECT_EQ(presets.exitCode, 0);
    QByteArray expected;
    for (int i = 0; i < PresetCount; ++i)
        expected += QByteArray::number(i) + "  " + PresetAt(i).displayText.toUtf8() + '\n';
    EXPECT_EQ(presets.out, expected);

    const Result version = RunQuelmora({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QByteArray("quelmora " QUELMORA_TEST_VERSION "\n"));

    const Result help = RunQuelmora({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* part :
         {"quelmora convert", "--preset", "--output", "--json", "--power-off", "--sound",
          "--list-presets", "Exit status", "Converted-<name> (2).mp4"})
        EXPECT_TRUE(help.out.contains(part)) << part;
    // Every kind the folder search takes is named.
    const QString helpText = QString::fromUtf8(help.out);
    for (const QString& extension : VideoFileExtensions())
        EXPECT_TRUE(
            helpText.contains(QRegularExpression(QStringLiteral("\\s%1(\\s|$)").arg(extension))))
            << qPrintable(extension);
    ExpectNoControlCharacters(help.out);
}

TEST_F(ConvertTest, WithoutOutputTheWindowsFolderElseTheVideoFolder)
{
    const QString source = clip(QStringLiteral("default.mkv"));
    const QString videos = QDir::homePath() + QStringLiteral("/Videos");
    const QStringList arguments{QStringLiteral("convert"), QStringLiteral("--preset"), QStringLiteral("3"), source};
    QFile::remove(SettingsFilePath());
    QDir(videos).removeRecursively();

    // No stored folder and no video folder: said before anything starts; nothing is created,
    // not even the settings file.
    Result result = RunQuelmora(arguments);
    EXPECT_EQ(result.exitCode, 2) << result.err.constData();
    EXPECT_TRUE(result.err.contains("the output folder " + QFile::encodeName(videos) + " does not exist"))
        << result.err.constData();
    EXPECT_FALSE(QFileInfo::exists(videos));
    EXPECT_FALSE(QFileInfo::exists(SettingsFilePath()));

    // The video folder.
    ASSERT_TRUE(QDir().mkpath(videos));
    result = RunQuelmora(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.out.constData() << result.err.constData();
    EXPECT_EQ(FilesUnder(videos), QStringList({"Converted-default.mp4"}));

    // The folder the window stores wins; the window's sound option does not apply (there is
    // no sound device here either way, so only the output shows it: no error, exit 0).
    RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder, out + QLatin1Char('/'));
    RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PlaySound, true);
    result = RunQuelmora(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.out.constData() << result.err.constData();
    EXPECT_EQ(FilesUnder(out), QStringList({"Converted-default.mp4"}));

    // A stored folder that is gone: the video folder again.
    RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder, out + QStringLiteral("/gone/"));
    QFile::remove(videos + QStringLiteral("/Converted-default.mp4"));
    result = RunQuelmora(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_EQ(FilesUnder(videos), QStringList({"Converted-default.mp4"}));
    QFile::remove(SettingsFilePath());
    QDir(videos).removeRecursively();
}

struct SignalCase {
    int signal;
    int exitCode;
};

TEST_F(ConvertTest, SignalMidFileStopsLikeStopAndLeavesNothing)
{
    // Long enough at 1080p that the signal lands while the first file converts.
    const QString longClip = clip(QStringLiteral("long.mkv"), 60);
    const QString next = clip(QStringLiteral("next.mkv"));
    for (const SignalCase c : {SignalCase{SIGINT, 130}, SignalCase{SIGTERM, 1}}) {
        const QString target = TestSupport::NewFolder(QStringLiteral("signalled"));
        QProcess process;
        process.setProcessEnvironment(TestSupport::HeadlessEnvironment());
        // One file at a time: the next one must not have started when the signal comes.
        process.start(Program(),
                      {QStringLiteral("convert"), QStringLiteral("--json"),
                       QStringLiteral("--jobs=1"), QStringLiteral("--preset"), QStringLiteral("0"),
                       QStringLiteral("--output"), target, longClip, next});
        ASSERT_TRUE(process.waitForStarted());

        // Wait for the encoder to be working on the first file: a progress event.
        QByteArray seen = OutputUntilProgress(process);
        ASSERT_TRUE(seen.contains("\"event\":\"progress\"")) << seen.constData();
        // The encoder and everything it started, to check on afterwards.
        QList<qint64> encoders = TestSupport::ChildrenOf(process.processId());
        for (qsizetype i = 0; i < encoders.size(); ++i)
            encoders << TestSupport::ChildrenOf(encoders.at(i));
        ASSERT_FALSE(encoders.isEmpty());

        ::kill(pid_t(process.processId()), c.signal);
        ASSERT_TRUE(process.waitForFinished(60000));
        seen += process.readAllStandardOutput();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "the signal is handled, not fatal";
        EXPECT_EQ(process.exitCode(), c.exitCode) << c.signal;
        EXPECT_TRUE(seen.contains("\"result\":\"stopped\"")) << seen.constData();
        EXPECT_TRUE(seen.contains("\"converted\":0,\"event\":\"batch_ended\",\"failed\":0")) << seen.constData();
        EXPECT_FALSE(seen.contains(QFile::encodeName(next) + "\"}")) << "the next file is not started";

        for (qint64 pid : encoders)
            EXPECT_TRUE(TestSupport::EndsWithin(pid, 10000)) << "encoder process " << pid << " left running";
        EXPECT_EQ(FilesUnder(target), QStringList()) << "no partial output, no temporary file";
    }
}

// What a `--json` run printed until `event` was told, its end, or a minute.
QByteArray OutputUntilEvent(QProcess& process, const QByteArray& event, QByteArray seen = {})
{
    const QByteArray wanted = "\"event\":\"" + event + '"';
    QElapsedTimer clock;
    clock.start();
    while (!seen.contains(wanted) && clock.elapsed() < 60000
           && process.state() == QProcess::Running) {
        process.waitForReadyRead(500);
        seen += process.readAllStandardOutput();
    }
    return seen;
}

// `quelmora convert --json` started as a shell starts a job: in a process group of its own,
// so that the terminal's stop signal may stop it (the system ignores SIGTSTP for a group no
// shell looks after).
void StartJob(QProcess& process, const QStringList& arguments)
{
    process.setProcessEnvironment(TestSupport::HeadlessEnvironment());
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start(Program(),
                  QStringList{QStringLiteral("convert"), QStringLiteral("--json")} + arguments);
}

// The processes of the job `job` but its media helpers: the encoder front and its FFmpeg.
QList<qint64> EncodersOf(qint64 job)
{
    QList<qint64> found;
    for (qint64 pid : TestSupport::DescendantsOf(job)) {
        const QString image = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        if (!image.endsWith(QStringLiteral("/quelmora-probe")))
            found << pid;
    }
    return found;
}

// Ctrl-Z (SIGTSTP) during a file: the batch says "paused", the encoder's whole group and the
// program itself stop and use no processor time; fg (SIGCONT) resumes and the file converts.
// A SIGTERM while so stopped (a shell's `kill %1` then continues the job) ends it like Stop.
TEST_F(ConvertTest, CtrlZPausesTheEncoderAndFgResumesIt)
{
    // Real motion at a size that takes a while: a still pattern encodes before any progress.
    const QString longClip = files + QStringLiteral("/long.mkv");
    TestSupport::ClipSpec spec;
    spec.seconds = 20;
    spec.size = QStringLiteral("640x480");
    spec.motion = true;
    TestSupport::MakeClip(longClip, spec);
    struct Case {
        const char* name;
        bool terminate;  // SIGTERM, then SIGCONT, while stopped
    };
    for (const Case c : {Case{"fg", false}, Case{"kill while stopped", true}}) {
        SCOPED_TRACE(c.name);
        const QString target = TestSupport::NewFolder(QStringLiteral("paused"));
        QProcess process;
        StartJob(process,
                 {QStringLiteral("--preset"), QStringLiteral("0"),
                  QStringLiteral("--always-encode"), QStringLiteral("--output"), target, longClip});
        ASSERT_TRUE(process.waitForStarted());
        const pid_t job = pid_t(process.processId());
        QByteArray seen = OutputUntilProgress(process);
        ASSERT_TRUE(seen.contains("\"event\":\"progress\"")) << seen.constData();
        const QList<qint64> encoders = EncodersOf(job);
        ASSERT_GE(encoders.size(), 2) << "the encoder front and its FFmpeg";

        ::kill(job, SIGTSTP);
        seen = OutputUntilEvent(process, "paused", seen);
        ASSERT_TRUE(seen.contains("\"event\":\"paused\"")) << seen.constData();
        EXPECT_TRUE(
            TestSupport::WaitUntil([&] { return TestSupport::ProcessState(job) == 'T'; }, 10000))
            << "the program stops itself as Ctrl-Z expects";
        // The media helpers too: they may sleep, but take no processor time.
        const QList<qint64> everything = TestSupport::DescendantsOf(job) << job;
        std::vector<qint64> before;
        for (qint64 pid : encoders)
            EXPECT_EQ(TestSupport::ProcessState(pid), 'T') << pid;
        for (qint64 pid : everything)
            before.push_back(TestSupport::ProcessorTicks(pid));
        QThread::msleep(1500);
        std::vector<qint64> after;
        for (qint64 pid : everything)
            after.push_back(TestSupport::ProcessorTicks(pid));
        EXPECT_EQ(before, after) << "no processor time while paused";

        if (c.terminate)
            ::kill(job, SIGTERM);
        ::kill(job, SIGCONT);
        ASSERT_TRUE(process.waitForFinished(120000));
        seen += process.readAllStandardOutput();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        for (qint64 pid : encoders)
            EXPECT_TRUE(TestSupport::EndsWithin(pid, 10000))
                << "encoder process " << pid << " left";
        if (c.terminate) {
            EXPECT_EQ(process.exitCode(), 1);
            EXPECT_TRUE(seen.contains("\"result\":\"stopped\"")) << seen.constData();
            EXPECT_EQ(FilesUnder(target), QStringList()) << "no partial output, no temporary file";
        } else {
            EXPECT_EQ(process.exitCode(), 0) << seen.constData();
            EXPECT_TRUE(seen.contains("\"event\":\"resumed\"")) << seen.constData();
            EXPECT_EQ(FilesUnder(target), QStringList{QStringLiteral("Converted-long.mp4")});
        }
    }
}

// SIGUSR1 during the first of two files: that file is published, the second never starts,
// and the batch ends as stopped.
TEST_F(ConvertTest, Sigusr1StopsAfterTheCurrentFile)
{
    const QString first = clip(QStringLiteral("first.mkv"), 20);
    const QString second = clip(QStringLiteral("second.mkv"));
    const QString target = TestSupport::NewFolder(QStringLiteral("stopafter"));
    QProcess process;
    // One file at a time: the second one must not have started when the signal comes.
    StartJob(process, {QStringLiteral("--jobs=1"), QStringLiteral("--preset"), QStringLiteral("0"),
                       QStringLiteral("--output"), target, first, second});
    ASSERT_TRUE(process.waitForStarted());
    QByteArray seen = OutputUntilProgress(process);
    ASSERT_TRUE(seen.contains("\"event\":\"progress\"")) << seen.constData();

    ::kill(pid_t(process.processId()), SIGUSR1);
    ASSERT_TRUE(process.waitForFinished(120000));
    seen += process.readAllStandardOutput();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1) << "a file was left unconverted";
    EXPECT_TRUE(seen.contains("\"result\":\"converted\"")) << seen.constData();
    EXPECT_TRUE(seen.contains("\"converted\":1,\"event\":\"batch_ended\",\"failed\":0"))
        << seen.constData();
    EXPECT_TRUE(seen.contains("\"stopped\":1")) << seen.constData();
    EXPECT_FALSE(seen.contains(QFile::encodeName(second) + "\"}"))
        << "the second file is not started";
    EXPECT_EQ(FilesUnder(target), QStringList{QStringLiteral("Converted-first.mp4")});
}

// Ctrl-C or SIGTERM ends `quelmora convert --power-off --sound`; it never powers the computer
// off. The system bus the program would ask logind on is a private one here, with a stand-in
// that records every call it gets.
TEST_F(ConvertTest, SignalNeverPowersOff)
{
    BusTest::PrivateSessionBus bus;
    ASSERT_TRUE(bus.running());
    BusTest::RecordingService logind;
    QThread serviceThread;
    serviceThread.start();
    logind.moveToThread(&serviceThread);
    const QString connectionName = QStringLiteral("test-logind");
    {
        QDBusConnection connection = bus.connect(connectionName);
        ASSERT_TRUE(
            connection.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), &logind));
        ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.login1")));
    }
    QProcessEnvironment environment = TestSupport::HeadlessEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus.address());

    const QString longClip = clip(QStringLiteral("long.mkv"), 60);
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
        const QString target = TestSupport::NewFolder(QStringLiteral("signalled"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(Program(), {QStringLiteral("convert"), QStringLiteral("--json"),
                                  QStringLiteral("--power-off"), QStringLiteral("--sound"),
                                  QStringLiteral("--output"), target, longClip});
        ASSERT_TRUE(process.waitForStarted());
        QByteArray seen = OutputUntilProgress(process);
        ASSERT_TRUE(seen.contains("\"event\":\"progress\"")) << seen.constData();

        ::kill(pid_t(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(60000));
        seen += process.readAllStandardOutput();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_TRUE(seen.contains("\"result\":\"stopped\"")) << seen.constData();
        EXPECT_TRUE(logind.callsOf(QStringLiteral("PowerOff")).isEmpty())
            << "a signal powered the machine off";
        EXPECT_EQ(FilesUnder(target), QStringList());
    }
    QDBusConnection::disconnectFromBus(connectionName);
    serviceThread.quit();
    serviceThread.wait();
}

// A logind that refuses to power off, as it does for a session without the right: every call
// recorded, each answered with the refusal it sends.
class RefusingLogind : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        calls.fetch_add(1);
        connection.send(message.createErrorReply(
            QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"),
            QStringLiteral("Interactive authentication required.")));
        return true;
    }
    std::atomic<int> calls{0};
};

// `quelmora convert --power-off` whose power-off is refused says so, with logind's reason, on
// the error stream and as a JSON event; without logind on the bus it says that.
TEST_F(ConvertTest, RefusedPowerOffIsSaid)
{
    BusTest::PrivateSessionBus bus;
    ASSERT_TRUE(bus.running());
    RefusingLogind logind;
    QThread serviceThread;
    serviceThread.start();
    logind.moveToThread(&serviceThread);
    const QString connectionName = QStringLiteral("test-refusing-logind");
    QDBusConnection connection = bus.connect(connectionName);
    const QString source = junk(QStringLiteral("not-a-video.mkv"));  // fails at once

    struct Case {
        const char* what;
        bool logindThere;
        QByteArray reason;
    };
    const Case cases[] = {
        {"refused", true, "the login manager refused (Interactive authentication required)"},
        {"no logind", false, "no login manager answers on the system bus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.logindThere) {
            ASSERT_TRUE(connection.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"),
                                                         &logind));
            ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.login1")));
        } else {
            connection.unregisterService(QStringLiteral("org.freedesktop.login1"));
            connection.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
        }
        const int before = logind.calls.load();
        QProcess process;
        QProcessEnvironment environment = TestSupport::HeadlessEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus.address());
        process.setProcessEnvironment(environment);
        process.start(Program(),
                      {QStringLiteral("convert"), QStringLiteral("--json"),
                       QStringLiteral("--power-off"), QStringLiteral("--output"), out, source});
        ASSERT_TRUE(process.waitForFinished(120000));
        const QByteArray stdoutText = process.readAllStandardOutput();
        const QByteArray stderrText = process.readAllStandardError();
        EXPECT_EQ(logind.calls.load() - before, c.logindThere ? 1 : 0);
        EXPECT_TRUE(
            stderrText.contains("quelmora: the computer was not powered off: " + c.reason + "\n"))
            << stderrText.constData();
        QJsonObject event;
        for (const QByteArray& line : stdoutText.split('\n')) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            if (object.value(QStringLiteral("event")) == QStringLiteral("power_off_failed"))
                event = object;
        }
        EXPECT_EQ(event.value(QStringLiteral("reason")).toString(), QString::fromUtf8(c.reason))
            << stdoutText.constData();
        EXPECT_TRUE(stdoutText.indexOf("batch_ended") < stdoutText.indexOf("power_off_failed"));
        EXPECT_EQ(FilesUnder(out), QStringList());
    }
    QDBusConnection::disconnectFromBus(connectionName);
    serviceThread.quit();
    serviceThread.wait();
}

// A run killed outright leaves its log in the private folder; the next start removes it, and
// leaves the log of a copy that still runs (here one named after this test, which runs). A
// run that ends normally leaves no log.
TEST_F(ConvertTest, LogsOfAKilledRunGoAtTheNextStart)
{
    const QString logs = TempFolderPath();
    const auto logsOf = [&logs](qint64 pid) {
        return QDir(logs).entryList({QStringLiteral("conversion_output1-%1*").arg(pid)},
                                    QDir::Files | QDir::Hidden);
    };
    const QString longClip = clip(QStringLiteral("long.mkv"), 60);
    const QString target = TestSupport::NewFolder(QStringLiteral("killed"));
    QProcess killed;
    killed.setProcessEnvironment(TestSupport::HeadlessEnvironment());
    killed.start(Program(), {QStringLiteral("convert"), QStringLiteral("--json"),
                             QStringLiteral("--output"), target, longClip});
    ASSERT_TRUE(killed.waitForStarted());
    const qint64 killedPid = killed.processId();
    const QByteArray seen = OutputUntilProgress(killed);
    ASSERT_TRUE(seen.contains("\"event\":\"progress\"")) << seen.constData();
    const QList<qint64> encoders = TestSupport::SandboxEncoders();
    ::kill(pid_t(killedPid), SIGKILL);
    ASSERT_TRUE(killed.waitForFinished(20000));
    for (qint64 pid : encoders)
        EXPECT_TRUE(TestSupport::EndsWithin(pid, 20000)) << pid;
    ASSERT_FALSE(logsOf(killedPid).isEmpty()) << "the killed run left no log to remove";

    const QString live = logs + QStringLiteral("conversion_output1-%1-99.txt").arg(getpid());
    {
        QFile file(live);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a running copy's log\n");
    }
    QProcess next;
    next.setProcessEnvironment(TestSupport::HeadlessEnvironment());
    next.start(Program(), {QStringLiteral("convert"), QStringLiteral("--output"), out,
                           junk(QStringLiteral("not-a-video.mkv"))});
    ASSERT_TRUE(next.waitForStarted());
    const qint64 nextPid = next.processId();
    ASSERT_TRUE(next.waitForFinished(120000));
    EXPECT_EQ(next.exitCode(), 1);
    EXPECT_EQ(logsOf(killedPid), QStringList()) << "the killed run's log is still there";
    EXPECT_TRUE(QFileInfo::exists(live)) << "a running copy's log was removed";
    EXPECT_EQ(logsOf(nextPid), QStringList()) << "a normal end left its log";
    QFile::remove(live);
}

// A file named in another encoding than UTF-8, given by name, is taken by its bytes: one that
// exists is told as the folder search tells such names (it cannot be converted; rename it),
// not as missing; one that does not exist is missing, its name shown escaped.
TEST_F(ConvertTest, ANameThatIsNotUtf8IsTakenByItsBytes)
{
    const QByteArray latin1 = QFile::encodeName(files) + "/caf\xe9.mkv";
    {
        QFile file(QString::fromLocal8Bit(QFile::encodeName(files) + "/placeholder"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a video\n");
    }
    ASSERT_EQ(::rename((QFile::encodeName(files) + "/placeholder").constData(), latin1.constData()),
              0);
    const QString escaped = files + QStringLiteral("/caf\\xE9.mkv");

    struct Case {
        const char* what;
        QByteArray name;
        int exitCode;
        QString said;
    };
    const Case cases[] = {
        {"it exists", latin1, 1,
         QStringLiteral("quelmora: %1: the name is not valid UTF-8 text; it cannot be converted")
             .arg(escaped)},
        {"it does not", QFile::encodeName(files) + "/gon\xe9.mkv", 2,
         QStringLiteral("quelmora: %1/gon\\xE9.mkv: no such file or folder").arg(files)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The name's bytes pass through a shell: QProcess would encode them as text.
        const QString script = QStringLiteral(
            "exec \"$0\" convert --output \"$1\" \"$(printf '%s' \"$2\" | base64 -d)\"");
        QProcess process;
        process.setProcessEnvironment(TestSupport::HeadlessEnvironment());
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, Program(), out,
                                                  QString::fromLatin1(c.name.toBase64())});
        ASSERT_TRUE(process.waitForFinished(120000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), c.exitCode) << err.toStdString();
        EXPECT_TRUE(err.contains(c.said)) << err.toStdString();
        if (c.exitCode == 1) {
            EXPECT_FALSE(err.contains(QStringLiteral("no such file"))) << err.toStdString();
        }
        EXPECT_EQ(FilesUnder(out), QStringList());
    }
    // The test's folders are removed by name, which this one cannot be.
    ::unlink(latin1.constData());
}

// Output that cannot be written (a full device) is an error, though the files are converted;
// a reader that goes away ends the run as Stop does and leaves nothing half done.
TEST_F(ConvertTest, OutputThatCannotBeWrittenIsAnError)
{
    const QString one = clip(QStringLiteral("one.mkv"));
    const Result full = RunQuelmora({QStringLiteral("convert"), QStringLiteral("--preset"),
                                     QStringLiteral("3"), QStringLiteral("--output"), out, one},
                                    QStringLiteral("/dev/full"));
    EXPECT_EQ(full.exitCode, 1) << full.err.constData();
    EXPECT_TRUE(full.err.contains("cannot write the output: No space left on device"))
        << full.err.constData();
    EXPECT_EQ(full.err.count("cannot write"), 1) << "said once";
    EXPECT_EQ(FilesUnder(out), QStringList{QStringLiteral("Converted-one.mp4")});
    for (const char* option : {"--version", "--help", "--list-presets"})
        EXPECT_EQ(RunQuelmora({QLatin1String(option)}, QStringLiteral("/dev/full")).exitCode, 1)
            << option;

    // The reader of a pipe goes away while the first of two files converts: it takes three
    // lines (the batch, the file, the first progress) and leaves.
    const QString longClip = clip(QStringLiteral("long.mkv"), 60);
    const QString target = TestSupport::NewFolder(QStringLiteral("piped"));
    QProcess reader;
    QProcess process;
    process.setStandardOutputProcess(&reader);
    reader.setStandardOutputFile(QProcess::nullDevice());
    reader.start(QStringLiteral("head"), {QStringLiteral("-n"), QStringLiteral("3")});
    process.setProcessEnvironment(TestSupport::HeadlessEnvironment());
    process.start(Program(),
                  {QStringLiteral("convert"), QStringLiteral("--json"), QStringLiteral("--preset"),
                   QStringLiteral("0"), QStringLiteral("--output"), target, longClip, one});
    ASSERT_TRUE(process.waitForStarted());
    QList<qint64> encoders;
    QElapsedTimer clock;
    clock.start();
    while (encoders.isEmpty() && clock.elapsed() < 60000 && process.state() == QProcess::Running) {
        encoders = TestSupport::ChildrenOf(process.processId());
        QThread::msleep(50);
    }
    for (qsizetype i = 0; i < encoders.size(); ++i)
        encoders << TestSupport::ChildrenOf(encoders.at(i));
    ASSERT_TRUE(process.waitForFinished(120000));
    reader.waitForFinished(10000);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "not killed by the signal";
    EXPECT_EQ(process.exitCode(), 1);
    const QByteArray err = process.readAllStandardError();
    EXPECT_TRUE(err.contains("cannot write the output: Broken pipe")) << err.constData();
    EXPECT_FALSE(encoders.isEmpty());
    for (qint64 pid : encoders)
        EXPECT_TRUE(TestSupport::EndsWithin(pid, 10000))
            << "encoder process " << pid << " left running";
    EXPECT_EQ(FilesUnder(target), QStringList())
        << "stopped: no partial output, the next file not started";
}

// A folder converted into itself, run after run: the outputs are not converted again, and
// each run replaces its own outputs rather than adding "(2)".
TEST_F(ConvertTest, AFolderConvertedIntoItselfConvertsOnlyItsVideos)
{
    clip(QStringLiteral("a.mkv"));
    clip(QStringLiteral("sub/b.avi"));
    for (int run = 1; run <= 2; ++run) {
        const Result result =
            RunQuelmora({QStringLiteral("convert"), QStringLiteral("--preset"), QStringLiteral("3"),
                         QStringLiteral("--output"), files, files});
        EXPECT_EQ(result.exitCode, 0) << run << result.out.constData() << result.err.constData();
        EXPECT_TRUE(result.out.contains("2 converted, 0 failed")) << run << result.out.constData();
    }
    EXPECT_EQ(FilesUnder(files),
              (QStringList{QStringLiteral("Converted-a.mp4"), QStringLiteral("Converted-b.mp4"),
                           QStringLiteral("a.mkv"), QStringLiteral("sub/b.avi")}));
}

// A camera's card: AVCHD clips named as cameras name them are found by the folder search and
// converted; a folder with nothing to convert says what it passed over.
TEST_F(ConvertTest, CameraClipsInAFolderAreFoundAndAFolderWithoutVideosSaysWhatItHeld)
{
    clip(QStringLiteral("card/PRIVATE/AVCHD/BDMV/STREAM/00001.MTS"));
    junk(QStringLiteral("card/DCIM/IMG_0001.JPG"));
    const Result card =
        RunQuelmora({QStringLiteral("convert"), QStringLiteral("--preset"), QStringLiteral("3"),
                     QStringLiteral("--output"), out, files + QStringLiteral("/card")});
    EXPECT_EQ(card.exitCode, 0) << card.out.constData() << card.err.constData();
    EXPECT_TRUE(card.out.contains("1 converted, 0 failed")) << card.out.constData();
    EXPECT_EQ(FilesUnder(out), QStringList{QStringLiteral("Converted-00001.mp4")});

    const QString photos = files + QStringLiteral("/photos");
    junk(QStringLiteral("photos/IMG_0002.JPG"));
    junk(QStringLiteral("photos/notes.txt"));
    const Result none =
        RunQuelmora({QStringLiteral("convert"), QStringLiteral("--output"), out, photos});
    EXPECT_EQ(none.exitCode, 2);
    for (const char* part :
         {"no video files found in", "2 other files passed over", ".jpg", ".txt", "mts m2ts"})
        EXPECT_TRUE(none.err.contains(part)) << part << ": " << none.err.constData();
    EXPECT_EQ(FilesUnder(out), QStringList{QStringLiteral("Converted-00001.mp4")})
        << "nothing else written";
}

// A name that is not UTF-8 is said plainly, with its bytes escaped, and the run is an error;
// the other files are converted.
TEST_F(ConvertTest, ANameThatIsNotUtf8IsSaidAndIsAnError)
{
    clip(QStringLiteral("good.mkv"));
    const QByteArray latin1 = QFile::encodeName(files) + "/caf\xe9.avi";
    ASSERT_EQ(::rename(QFile::encodeName(clip(QStringLiteral("cafe.avi"))).constData(),
                       latin1.constData()),
              0);
    const Result result =
        RunQuelmora({QStringLiteral("convert"), QStringLiteral("--preset"), QStringLiteral("3"),
                     QStringLiteral("--output"), out, files});
    EXPECT_EQ(result.exitCode, 1) << result.out.constData() << result.err.constData();
    EXPECT_TRUE(result.err.contains(QFile::encodeName(files)
                                    + "/caf\\xE9.avi: the name is not valid UTF-8 text"))
        << result.err.constData();
    EXPECT_EQ(FilesUnder(out), QStringList{QStringLiteral("Converted-good.mp4")});
    ::unlink(latin1.constData());  // a name Qt cannot spell is removed by its bytes
}

} // namespace
