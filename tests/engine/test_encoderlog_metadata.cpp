// The encoder echoes the files' tags into its log; text inside a source must not decide what
// the log says. A real FFmpeg 5.1 log with tags put into its metadata blocks as FFmpeg prints
// them (key padded to 16, a line break in a value continued under an empty key).
#include <gtest/gtest.h>

#include "encoderlog.h"
#include "testsupport.h"
#include "text.h"

namespace {

QString goodLog()
{
    const QString text = ReadWholeFile(TestSupport::FixturePath(QStringLiteral("ffmpeg-5.1-good.log")));
    EXPECT_FALSE(text.isEmpty());
    return text;
}

// `tags` put under the input's "  Metadata:" heading, as FFmpeg prints them at that depth.
QString withInputTags(const QString& log, const QStringList& tags)
{
    const QString heading = QStringLiteral("  Metadata:\n");
    QString lines;
    for (const QString& tag : tags)
        lines += QStringLiteral("    ") + tag + QLatin1Char('\n');
    QString result = log;
    const qsizetype at = result.indexOf(heading);
    EXPECT_GE(at, 0);
    result.insert(at + heading.size(), lines);
    return result;
}

TEST(EncoderLogMetadata, TagsCannotSetTheDurationOrTheError)
{
    struct Case {
        const char* name;
        QStringList tags;
    };
    const std::vector<Case> cases = {
        {"a title holding a duration of N/A", {QStringLiteral("title           : Duration: N/A, a film")}},
        {"a comment holding an error phrase",
         {QStringLiteral("comment         : rescued copy: No such file or directory")}},
        {"a phrase on a continued line of a tag",
         {QStringLiteral("comment         : first line"),
          QStringLiteral("                : Duration: 00:00:01.00, x: Invalid argument")}},
        {"a fake progress line", {QStringLiteral("title           : time=09:09:09.00 bitrate=1")}},
    };
    const QString clean = goodLog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString log = withInputTags(clean, c.tags);
        // The fault: read as it is, the tag decides.
        EXPECT_NE(DurationTextFromLog(log) + ErrorFromLog(log) + ProgressTimeFromLog(log),
                  DurationTextFromLog(clean) + ErrorFromLog(clean) + ProgressTimeFromLog(clean));
        const QString stripped = LogWithoutMetadata(log);
        EXPECT_EQ(DurationTextFromLog(stripped), QStringLiteral("00:00:03"));
        EXPECT_EQ(ErrorFromLog(stripped), QString());
        EXPECT_EQ(ProgressTimeFromLog(stripped), ProgressTimeFromLog(clean));
        EXPECT_EQ(LogWithoutMetadata(clean), LogWithoutMetadata(log));
    }
}

TEST(EncoderLogMetadata, OnlyTheLinesUnderAMetadataHeadingGo)
{
    const QString log = QStringLiteral(
        "Input #0, matroska,webm, from '':\n"
        "  Metadata:\n"
        "    title           : x: Invalid argument\n"
        "  Duration: 00:00:05.00, start: 0.000000, bitrate: 5 kb/s\n"
        "  Chapters:\n"
        "    Chapter #0:0: start 0.000000, end 5.000000\n"
        "      Metadata:\n"
        "        title           : Unknown encoder\n"
        "  Stream #0:0: Video: h264, yuv420p, 160x120, 25 fps\n"
        "    Metadata:\n"
        "      handler_name    : Stream map '0:1' matches no streams\n"
        "Metadata:\n"
        "[aac @ 0x1] x: Invalid argument\n"
        "frame=   75 time=00:00:05.00 bitrate=1.0kbits/s\r");
    const QString expected = QStringLiteral(
        "Input #0, matroska,webm, from '':\n"
        "  Metadata:\n"
        "  Duration: 00:00:05.00, start: 0.000000, bitrate: 5 kb/s\n"
        "  Chapters:\n"
        "    Chapter #0:0: start 0.000000, end 5.000000\n"
        "      Metadata:\n"
        "  Stream #0:0: Video: h264, yuv420p, 160x120, 25 fps\n"
        "    Metadata:\n"
        "Metadata:\n"
        "[aac @ 0x1] x: Invalid argument\n"
        "frame=   75 time=00:00:05.00 bitrate=1.0kbits/s\r");
    EXPECT_EQ(LogWithoutMetadata(log).toStdString(), expected.toStdString());
    // The encoder's own failure after the blocks still counts.
    EXPECT_EQ(ErrorFromLog(LogWithoutMetadata(log)), QStringLiteral("Invalid argument"));
    // A real log without tags of its own loses only its metadata lines.
    const QString good = goodLog();
    EXPECT_EQ(LogWithoutMetadata(good).count(QLatin1Char('\n')),
              good.count(QLatin1Char('\n')) - good.count(QStringLiteral(" : Lav")));
    EXPECT_EQ(LogWithoutMetadata(QString()), QString());
}

} // namespace
