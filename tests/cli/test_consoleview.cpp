// The command line's view of a batch: the events the batch tells through its view hooks;
// plain output without control characters; nothing powered off or played unless asked; the exit
// status.
#include <cstdio>
#include <csignal>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "batch.h"
#include "capturedoutput.h"
#include "consoleview.h"
#include "paths.h"
#include "presets.h"
#include "runstate.h"
#include "shutdown.h"
#include "sound.h"
#include "testsupport.h"

namespace {

// Splits the output at each newline, skips empty pieces and parses every other piece as one JSON
// object. A piece that does not parse is reported as a test failure but still appended, as the
// empty object of an invalid document, so a count check on the list also sees it.
QList<QJsonObject> Events(const QByteArray& text)
{
    QList<QJsonObject> events;
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.constData();
        events << document.object();
    }
    return events;
}

// Builds options for two sources under a fresh folder: one.mkv and two.avi under "in", preset 3,
// the given style. The source files are never created. An empty file is created at the output path
// of the first source.
ConsoleOptions TwoFiles(ConsoleStyle style)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("view"));
    ConsoleOptions options;
    options.files = {folder + "/in/one.mkv", folder + "/in/two.avi"};
    options.outputFolder = folder;
    options.preset = 3;
    options.style = style;
    // OutputPathForRow gives the same path that TwoRowBatch later reports for the first row, so
    // that output path exists as a file.
    QFile converted(OutputPathForRow(folder, options.files.at(0)));
    EXPECT_TRUE(converted.open(QIODevice::WriteOnly));
    return options;
}

// A converted ending has an empty failure part and carries the output path.
RowEnd convertedInto(const QString& output)
{
    return {RowEndKind::Converted, {}, RowStatus::Converted, output};
}
// A failed ending carries failure data {LogPhrase, 4} and a status of the error prefix plus the
// phrase, with no output path. The plain test shows the prefix printed as "Error: ".
RowEnd invalidData()
{
    return {RowEndKind::Failed,
            {RowFailure::LogPhrase, 4},
            RowStatus::ErrorPrefix + QStringLiteral("Invalid data found when processing input"),
            QString()};
}

// A batch of two rows: the first converted, the second failed.
void TwoRowBatch(ConsoleView& view, const ConsoleOptions& options)
{
    view.batchStarted(2);
    view.rowStarted(0, 1, 2);
    view.setRowStatus(0, RowStatus::Converting);
    view.setProgressPosition(0);
    view.setProgressMaximum(0);
    view.setProgressMaximum(10);
    view.setProgressPosition(5);
    view.batchProgressChanged({0, 1, 2, 0.25, std::nullopt});
    view.rowEnded(0, convertedInto(OutputPathForRow(options.outputFolder, options.files.at(0))));
    view.setProgressPosition(0);
    // Arguments are the row index, the number shown and the total: row 1 is told as file 2 of 2.
    view.rowStarted(1, 2, 2);
    view.setRowStatus(1, RowStatus::Converting);
    view.rowEnded(1, invalidData());
    view.setProgressPosition(0);
    // The summary counts in order: 1 converted, 1 failed, 0 stopped.
    view.batchEnded({1, 1, 0, options.outputFolder});
    view.finish();
}

TEST(ConsoleViewTest, JsonEventsFollowTheBatch)
{
    const ConsoleOptions options = TwoFiles(ConsoleStyle::Json);
    Captured out, err;
    ConsoleView view(options, out.file(), err.file());
    TwoRowBatch(view, options);
    // Exit status 1 comes from one failed row, even though the other row converted.
    EXPECT_EQ(view.exitStatus(), 1) << "a file failed";
    EXPECT_TRUE(err.text().isEmpty());

    const QList<QJsonObject> events = Events(out.text());
    // The expected kinds hold no batch_started entry and only one progress entry. A stray extra
    // event shows up as a wrong count here before any kind is compared.
    ASSERT_EQ(events.size(), 6) << out.text().constData();
    const QStringList kinds{"file_started", "progress",   "file_ended",
                            "file_started", "file_ended", "batch_ended"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(events[i]["event"].toString(), kinds[i]) << "event " << i;
    EXPECT_EQ(events[1]["file_fraction"].toDouble(), 0.5);
    EXPECT_EQ(events[1]["batch_fraction"].toDouble(), 0.25);
    EXPECT_EQ(events[2]["status"].toString(), QStringLiteral("Converted"));
    EXPECT_EQ(events[2]["result"].toString(), QStringLiteral("converted"));
    EXPECT_EQ(events[2]["output"].toString(),
              OutputPathForRow(options.outputFolder, options.files.at(0)));
    EXPECT_EQ(events[3]["file"].toInt(), 2);
    EXPECT_EQ(events[4]["result"].toString(), QStringLiteral("failed"));
    // The failed row's empty output path is written as JSON null, not as an empty string.
    EXPECT_TRUE(events[4]["output"].isNull());
    EXPECT_EQ(events[5]["converted"].toInt(), 1);
    EXPECT_EQ(events[5]["failed"].toInt(), 1);
    EXPECT_EQ(events[5]["stopped"].toInt(), 0);
}

TEST(ConsoleViewTest, JsonProgressAtMostOnceASecond)
{
    const ConsoleOptions options = TwoFiles(ConsoleStyle::Json);
    Captured out, err;
    ConsoleView view(options, out.file(), err.file());
    view.batchStarted(2);
    view.rowStarted(0, 1, 2);
    view.setProgressMaximum(100);
    // A burst of polls, much faster than once a second: one event stands for all of them.
    for (int i = 1; i <= 50; ++i) {
        view.setProgressPosition(i);
        view.batchProgressChanged({0, 1, 2, i / 200.0, std::nullopt});
    }
    int progressEvents = 0;
    for (const QJsonObject& event : Events(out.text()))
        progressEvents += event["event"].toString() == u"progress" ? 1 : 0;
    EXPECT_EQ(progressEvents, 1);
}

TEST(ConsoleViewTest, PlainLinesNameEveryFileAndNoControlCharacters)
{
    ConsoleOptions options = TwoFiles(ConsoleStyle::Plain);
    // The second name embeds ESC, a BEL byte and a newline.
    options.files[1] = options.outputFolder + QStringLiteral("/in/evil\x1b]0;title\x07\nname.avi");
    Captured out, err;
    ConsoleView view(options, out.file(), err.file());
    TwoRowBatch(view, options);
    const QByteArray text = out.text();
    // The byte is cast to unsigned so that UTF-8 bytes of 0x80 and above pass. Only bytes below
    // 0x20 other than the newline fail.
    for (char c : text)
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << "control character " << int(c);
    const QList<QByteArray> lines = text.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3) << text.constData();
    EXPECT_EQ(lines[0], QByteArray("[1/2] ") + QFile::encodeName(options.files[0]) + ": Converted -> "
                            + QFile::encodeName(OutputPathForRow(options.outputFolder, options.files[0])));
    EXPECT_TRUE(lines[1].startsWith("[2/2] ")) << lines[1].constData();
    EXPECT_TRUE(lines[1].endsWith("/in/evil?]0;title??name.avi: Error: Invalid data found when processing input"))
        << lines[1].constData();
    EXPECT_EQ(lines[2], QByteArray("1 converted, 1 failed, 0 stopped"));
}

TEST(ConsoleViewTest, TerminalRedrawsOneLineAndEndsItBeforeEachFileLine)
{
    ConsoleOptions options = TwoFiles(ConsoleStyle::Terminal);
    options.columns = 60;
    Captured out, err;
    ConsoleView view(options, out.file(), err.file());
    TwoRowBatch(view, options);
    const QByteArray text = out.text();
    // The redrawn line shows only the file's base name. Here the bar is ten cells, five of them
    // filled for 5 of 10.
    EXPECT_TRUE(text.contains("\r[1/2] one.mkv [#####.....]  50%")) << text.constData();
    // Every printed line starts on a cleared line, so no bar is left half over it.
    EXPECT_TRUE(text.contains("\r\x1b[K[1/2] ")) << text.constData();
    EXPECT_TRUE(text.endsWith("1 converted, 1 failed, 0 stopped\n")) << text.constData();
    // Splitting at carriage returns gives each redraw. None may exceed 200 bytes.
    for (const QByteArray& piece : text.split('\r'))
        EXPECT_LE(piece.size(), 200);
}

class EndOfBatchTest : public ::testing::Test {
protected:
    // Run state is reset before the handlers are replaced. The shutdown handler records its flags
    // and returns false, and the sound player records the path it is given.
    void SetUp() override
    {
        ResetRunState();
        SetAppFolder(TestSupport::BuildBinFolder());  // the real sound file is there
        SetShutdownHandler([this](unsigned flags) {
            powerOffs << flags;
            return false;
        });
        SetSoundPlayer([this](const QString& path) { sounds << path; });
    }
    void TearDown() override
    {
        // The handlers are reset to null before the run state is reset.
        SetShutdownHandler(nullptr);
        SetSoundPlayer(nullptr);
        SetAppFolder(QString());
        ResetRunState();
    }
    QList<unsigned> powerOffs;
    QStringList sounds;
};

TEST_F(EndOfBatchTest, NothingPoweredOffOrPlayedUnlessAsked)
{
    // The sound file must exist, so a zero sound count cannot come from a missing file.
    ASSERT_TRUE(QFile::exists(SoundFilePath()));
    struct Case {
        bool powerOff, sound;
    };
    // All four combinations of power-off and sound are checked. The power-off handler and the
    // sound player must each be called exactly once when asked, and never otherwise.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        powerOffs.clear();
        sounds.clear();
        ConsoleOptions options;
        const QString folder = TestSupport::NewFolder(QStringLiteral("end"));
        options.files = {folder + "/gone.mkv"};  // fails at once: no encoder needed
        options.outputFolder = folder;
        options.powerOff = c.powerOff;
        options.sound = c.sound;
        Captured out, err;
        ConsoleView view(options, out.file(), err.file());
        ConvertBatch(view);
        view.finish();
        EXPECT_EQ(view.exitStatus(), 1);
        EXPECT_EQ(powerOffs.size(), c.powerOff ? 1 : 0) << c.powerOff << c.sound;
        EXPECT_EQ(sounds.size(), c.sound ? 1 : 0) << c.powerOff << c.sound;
        // The empty folder check covers hidden files too. These options are built by hand, so no
        // pre-made output file exists here.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 0) << "nothing written";
    }
}

TEST_F(EndOfBatchTest, ASignalBeforeTheFirstFileStillStopsTheBatch)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("early"));
    ConsoleOptions options;
    options.files = {folder + "/a.mkv", folder + "/b.mkv"};
    options.outputFolder = folder;
    options.style = ConsoleStyle::Json;
    Captured out, err;
    ConsoleView view(options, out.file(), err.file());
    view.noteSignal(SIGINT);
    ConvertBatch(view);  // clears Stop as it starts; the signal still counts
    view.finish();
    // 130 is 128 plus SIGINT's number, 2. Both files are counted as stopped, and none as converted
    // or failed.
    EXPECT_EQ(view.exitStatus(), 130);
    EXPECT_EQ(view.summary().converted, 0);
    EXPECT_EQ(view.summary().failed, 0);
    EXPECT_EQ(view.summary().stopped, 2);
}

} // namespace
