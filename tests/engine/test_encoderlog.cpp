// Tests of reading the encoder's log: duration, position and failure, on real FFmpeg 5.1 logs
// (tests/fixtures/README.md says how each was made) and on small texts.
#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "encoderlog.h"
#include "testsupport.h"
#include "text.h"

namespace {

using TestSupport::FixturePath;

// Where the fixtures' runs found their files.
const QString kVideos = QStringLiteral("/home/user/Videos/");

QString fixture(const char* name)
{
    const QString text = ReadWholeFile(FixturePath(QString::fromLatin1(name)));
    EXPECT_FALSE(text.isEmpty()) << name;
    return text;
}

// The positions a poll once a second could have seen while the encoder wrote `log`: the log
// read after every line break, as ReadWholeFile would have returned it.
QList<int> positionsWhileWriting(const QString& log)
{
    QList<int> seen;
    for (qsizetype i = 0; i < log.size(); ++i) {
        if (log.at(i) != QLatin1Char('\r') && log.at(i) != QLatin1Char('\n'))
            continue;
        if (const std::optional<int> position = ProgressPositionFromLog(log.left(i + 1)))
            seen.append(*position);
    }
    return seen;
}

} // namespace

TEST(EncoderLog, RealLogsGiveDurationFailureAndProgress)
{
    struct Case {
        const char* fixture;
        QString durationText;
        std::optional<int> durationSeconds;
        QString error;
        std::optional<int> lastPosition;  // the last a poll saw while the run went on
    };
    const Case cases[] = {
        // A 3-second clip converts: a duration, no error, progress up to the clip's length.
        {"ffmpeg-5.1-good.log", QStringLiteral("00:00:03"), 3, QString(), 3},
        {"ffmpeg-5.1-missing-source.log", QString(), std::nullopt,
         QStringLiteral("No such file or directory"), std::nullopt},
        {"ffmpeg-5.1-audio-only.log", QStringLiteral("00:00:03"), 3,
         QStringLiteral("Stream map '0:1' matches no streams"), std::nullopt},
        {"ffmpeg-5.1-text-as-avi.log", QString(), std::nullopt,
         QStringLiteral("Invalid data found when processing input"), std::nullopt},
        {"ffmpeg-5.1-duration-unknown.log", QStringLiteral("N/A"), std::nullopt,
         QStringLiteral("Stream map '0:1' matches no streams"), std::nullopt},
        {"ffmpeg-5.1-missing-output-folder.log", QStringLiteral("00:00:03"), 3,
         QStringLiteral("No such file or directory"), std::nullopt},
    };
    for (const Case& c : cases) {
        const QString log = fixture(c.fixture);
        EXPECT_EQ(DurationTextFromLog(log), c.durationText) << c.fixture;
        EXPECT_EQ(DurationSecondsFromLog(log), c.durationSeconds) << c.fixture;
        EXPECT_EQ(ErrorFromLog(log), c.error) << c.fixture;
        const QList<int> positions = positionsWhileWriting(log);
        EXPECT_EQ(positions.isEmpty() ? std::nullopt : std::optional<int>(positions.last()),
                  c.lastPosition) << c.fixture;
        EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << c.fixture;
    }
}

TEST(EncoderLog, ProgressPositionComesFromTheNewestOfTheLastThreeLines)
{
    struct Case {
        const char* what;
        QString log;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"a progress line ended by CR",
         QStringLiteral("frame= 250 fps= 50 q=28.0 size= 2048kB time=00:00:10.04 bitrate=1671.2kbits/s\r"),
         10},
        {"the newest of several",
         QStringLiteral("  Duration: 00:02:00.50, start\nframe=1 time=00:00:59.00 bitrate=1\r"
                        "frame=2 time=00:01:00.00 bitrate=1\r"),
         60},
        {"older lines after it do not count",
         QStringLiteral("frame=2 time=00:01:00.00 bitrate=1\r\nvideo:748kB\r\n[aac] Qavg: 381\n"), 60},
        {"four lines back is too old",
         QStringLiteral("frame=2 time=00:01:00.00 bitrate=1\rone\rtwo\rthree\r"), std::nullopt},
        {"no progress yet", QStringLiteral("  Duration: 00:00:03.00, start: 0.000000\n"), std::nullopt},
        {"an empty log", QString(), std::nullopt},
        {"hours count", QStringLiteral("frame=9 time=01:02:03.99 bitrate=5\r"), 3723},
        {"no bitrate after the time", QStringLiteral("frame=9 time=00:00:09.00\r"), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressPositionFromLog(c.log), c.expected) << c.what;
}

TEST(EncoderLog, DurationIsCutFromBetweenDurationAndTheNextCommaBlank)
{
    struct Case {
        QString log, text;
        std::optional<int> seconds;
    };
    const Case cases[] = {
        {QStringLiteral("  Duration: 01:02:03.99, start: 0.000000, bitrate: 1500 kb/s"),
         QStringLiteral("01:02:03"), 3723},
        {QStringLiteral("  Duration: N/A, start: 0.000000, bitrate: N/A"), QStringLiteral("N/A"),
         std::nullopt},
        {QStringLiteral("  Duration: 00:00:05, start: 0"), QStringLiteral("00:00:05"), 5},
        // The first one counts (an input's duration comes before anything else).
        {QStringLiteral("Duration: 00:00:05.00, x\nDuration: 00:09:00.00, y"),
         QStringLiteral("00:00:05"), 5},
        {QStringLiteral("Duration:00:00:05.00, start"), QString(), std::nullopt},
        {QStringLiteral("Duration: 00:00:05.00 start"), QString(), std::nullopt},
        {QString(), QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DurationTextFromLog(c.log), c.text) << c.log.toStdString();
        EXPECT_EQ(DurationSecondsFromLog(c.log), c.seconds) << c.log.toStdString();
    }
}

TEST(EncoderLog, NoErrorPhraseHidesALaterOne)
{
    // A phrase that holds an earlier one could never be reported: the earlier would win.
    const QStringList phrases = ErrorPhrases();
    for (qsizetype i = 0; i < phrases.size(); ++i) {
        for (qsizetype earlier = 0; earlier < i; ++earlier)
            EXPECT_FALSE(phrases[i].contains(phrases[earlier])) << phrases[i].toStdString();
        const QString message = ErrorFromLog(phrases[i]);
        EXPECT_FALSE(message.isEmpty()) << phrases[i].toStdString();
        EXPECT_EQ(ErrorFromLog(QStringLiteral("line one\n/v/x.avi") + phrases[i] + QStringLiteral(".\nend\n")),
                  message);
    }
}

TEST(EncoderLog, TheHigherPhraseWinsWhereverEachStands)
{
    // A real log (or none) with a second failure line as FFmpeg prints it, put before the log
    // and after it: the phrase higher in the table names the failure either way.
    struct Case {
        const char* fixture;  // nullptr: the added line alone
        QString line;
        QString expected;
    };
    const Case cases[] = {
        {"ffmpeg-5.1-missing-source.log",
         QStringLiteral("[aac @ 0x55d0] Unknown encoder 'libvo_aacenc'"),
         QStringLiteral("No such file or directory")},
        {"ffmpeg-5.1-audio-only.log",
         QStringLiteral("[aac @ 0x55d0] Unknown encoder 'libvo_aacenc'"),
         QStringLiteral("Unknown encoder")},
        {"ffmpeg-5.1-text-as-avi.log",
         QStringLiteral(
             "Error while opening encoder for output stream #0:0 - maybe incorrect parameters"),
         QStringLiteral("Invalid data found when processing input")},
        {"ffmpeg-5.1-missing-output-folder.log", QStringLiteral("/v/clip.avi: Invalid argument"),
         QStringLiteral("No such file or directory")},
        {"ffmpeg-5.1-good.log",
         QStringLiteral("Could not write header for output file #0 (incorrect codec parameters ?): "
                        "Invalid argument"),
         QStringLiteral("Invalid argument")},
        {nullptr, QStringLiteral("[aac] Unknown encoder 'libvo_aacenc'\nx: Invalid argument"),
         QStringLiteral("Invalid argument")},
        // Past the encoder's memory limit, whatever failed after it.
        {"ffmpeg-5.1-good.log",
         QStringLiteral("x264 [error]: malloc of size 12116928 failed\nError initializing output "
                        "stream 0:0 -- Error while opening encoder for output stream #0:0 - maybe "
                        "incorrect parameters such as bit_rate, rate, width or height"),
         QStringLiteral("This file needs more memory than a conversion may take")},
        {"ffmpeg-5.1-text-as-avi.log",
         QStringLiteral("Error while decoding stream #0:0: Cannot allocate memory"),
         QStringLiteral("This file needs more memory than a conversion may take")},
        // A list of files named like a video, refused unopened: said as a file that is no video.
        {nullptr,
         QStringLiteral("[hls @ 0x55d0] Format not on whitelist 'mov,matroska'\n/v/x.avi: Invalid "
                        "argument"),
         QStringLiteral("Invalid data found when processing input")},
    };
    for (const Case& c : cases) {
        const QString log = c.fixture ? fixture(c.fixture) : QString();
        const QString line = c.line + QLatin1Char('\n');
        EXPECT_EQ(ErrorFromLog(line + log), c.expected) << (c.fixture ? c.fixture : "") << " line first";
        EXPECT_EQ(ErrorFromLog(log + line), c.expected) << (c.fixture ? c.fixture : "") << " line last";
    }
}

TEST(EncoderLog, ErrorPhrasesMatchExactly)
{
    const QString noError[] = {
        QString(),
        QStringLiteral("x: no such file or directory"),     // letter case counts
        QStringLiteral("No such file or directory"),        // without the colon before it
        QStringLiteral("x:No such file or directory"),
        QStringLiteral("Stream map '0:0' matches no streams"),
        QStringLiteral("unknown encoder 'x'"),
        QStringLiteral("Please use -q:a or -q:v, -qscale is ambiguous"),
    };
    for (const QString& log : noError)
        EXPECT_EQ(ErrorFromLog(log), QString()) << log.toStdString();
}

TEST(EncoderLog, NormalizingDropsColonBlanksAndCapitalisesAnAsciiLetter)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral(": audio conversion failed"), QStringLiteral("Audio conversion failed")},
        // A colon not followed by a blank stays.
        {QStringLiteral("Stream map '0:1' matches no streams"), QStringLiteral("Stream map '0:1' matches no streams")},
        {QStringLiteral("a: b: c"), QStringLiteral("Abc")},
        {QStringLiteral(":: x"), QStringLiteral(":x")},
        {QStringLiteral("été"), QStringLiteral("été")},
        {QStringLiteral("1st"), QStringLiteral("1st")},
        {QStringLiteral(": "), QString()},
        {QString(), QString()},
    };
    for (const auto& [phrase, expected] : cases)
        EXPECT_EQ(NormalizeErrorPhrase(phrase), expected) << phrase.toStdString();
}

TEST(EncoderLog, FileNamesCannotSetTheDurationOrTheError)
{
    // The real logs with their files renamed to names that hold log texts.
    struct Case {
        const char* what;
        const char* fixture;
        QString fixtureSource, fixtureOutput;
        QString source, output;
        QString duration, error;  // of the log with the paths taken out
    };
    const QString goodSource = kVideos + QStringLiteral("clip.avi");
    const QString goodOutput = kVideos + QStringLiteral("Converted-clip.mp4");
    const Case cases[] = {
        {"a duration in the source name", "ffmpeg-5.1-good.log", goodSource, goodOutput,
         kVideos + QStringLiteral("clip Duration: 99:99:99.99, x.avi"),
         kVideos + QStringLiteral("Converted-clip Duration: 99:99:99.99, x.mp4"),
         QStringLiteral("00:00:03"), QString()},
        {"an error phrase in the names", "ffmpeg-5.1-good.log", goodSource, goodOutput,
         kVideos + QStringLiteral("holiday: Invalid argument.avi"),
         QStringLiteral("/out/Unknown encoder/Converted-holiday: Invalid argument.mp4"),
         QStringLiteral("00:00:03"), QString()},
        {"a missing source keeps its error", "ffmpeg-5.1-missing-source.log",
         kVideos + QStringLiteral("missing.avi"), kVideos + QStringLiteral("Converted-missing.mp4"),
         kVideos + QStringLiteral("Duration: 00:00:01.00, : Invalid argument.avi"),
         kVideos + QStringLiteral("Converted-Duration: 00:00:01.mp4"),
         QString(), QStringLiteral("No such file or directory")},
        {"a missing output folder keeps its error", "ffmpeg-5.1-missing-output-folder.log",
         goodSource, kVideos + QStringLiteral("no-such-folder/Converted-clip.mp4"),
         goodSource, QStringLiteral("/out/x: Operation not permitted/Converted-clip.mp4"),
         QStringLiteral("00:00:03"), QStringLiteral("No such file or directory")},
        {"the real error wins over a phrase in the name", "ffmpeg-5.1-text-as-avi.log",
         kVideos + QStringLiteral("notes.avi"), kVideos + QStringLiteral("Converted-notes.mp4"),
         kVideos + QStringLiteral("notes: No such file or directory.avi"),
         kVideos + QStringLiteral("Converted-notes: No such file or directory.mp4"),
         QString(), QStringLiteral("Invalid data found when processing input")},
        // A folder named after the output file plus a phrase holds the source: the whole
        // source goes, not just the output's part of it.
        {"one path inside the other", "ffmpeg-5.1-good.log", goodSource, goodOutput,
         QStringLiteral("/out/Converted-clip.mp4: Invalid argument/clip.avi"),
         QStringLiteral("/out/Converted-clip.mp4"), QStringLiteral("00:00:03"), QString()},
    };
    for (const Case& c : cases) {
        QString log = fixture(c.fixture);
        ASSERT_TRUE(log.contains(c.fixtureSource) || log.contains(c.fixtureOutput)) << c.what;
        log.replace(c.fixtureSource, c.source).replace(c.fixtureOutput, c.output);
        const QString clean = LogWithoutPaths(log, c.source, c.output);
        EXPECT_FALSE(clean.contains(c.source)) << c.what;
        EXPECT_FALSE(clean.contains(c.output)) << c.what;
        EXPECT_EQ(DurationTextFromLog(clean), c.duration) << c.what;
        EXPECT_EQ(ErrorFromLog(clean), c.error) << c.what;
    }

    // The fault the removal guards against, seen on the first case's raw log.
    QString raw = fixture("ffmpeg-5.1-good.log");
    raw.replace(goodSource, cases[0].source);
    EXPECT_EQ(DurationTextFromLog(raw), QStringLiteral("99:99:99"));

    // Everything else stays as it was, and empty paths take nothing out.
    const QString good = fixture("ffmpeg-5.1-good.log");
    EXPECT_EQ(LogWithoutPaths(good, QString(), QString()), good);
    QString expected = good;
    expected.remove(goodSource).remove(goodOutput);
    EXPECT_EQ(LogWithoutPaths(good, goodSource, goodOutput), expected);
    EXPECT_TRUE(LogWithoutPaths(good, goodSource, goodOutput).contains(QStringLiteral("Input #0, avi, from '':")));
}
