// Tests of the text helpers that read and cut up the encoder's log.
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include "errors.h"
#include "testsupport.h"
#include "text.h"

namespace {

using TestSupport::NewFolder;

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

TEST(ReadWholeFile, GivesTheBytesDecodedOrNothingWhenThereIsNoFile)
{
    const QString folder = NewFolder();
    struct Case {
        const char* name;
        QByteArray bytes;  // empty with `create` false: no file at all
        bool create;
        QString expected;
    };
    const Case cases[] = {
        {"empty.txt", "", true, QString()},
        {"missing.txt", "", false, QString()},
        // Line ends and the encoder's progress CRs come through untouched; non-ASCII bytes are
        // decoded in the locale's encoding (UTF-8 here).
        {"log.txt", "Duration: 00:00:03.00\r\nframe=1 time=00:00:01.00\rend\n", true,
         QStringLiteral("Duration: 00:00:03.00\r\nframe=1 time=00:00:01.00\rend\n")},
        {"name.txt", "Input #0, avi, from '/v/\xc3\xa9t\xc3\xa9.avi':", true,
         QStringLiteral("Input #0, avi, from '/v/\u00e9t\u00e9.avi':")},
    };
    for (const Case& c : cases) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(c.name);
        if (c.create)
            writeBytes(path, c.bytes);
        EXPECT_EQ(ReadWholeFile(path), c.expected) << c.name;
    }
    // A path through a missing folder, or through a file, is as missing as a missing file.
    EXPECT_EQ(ReadWholeFile(folder + QStringLiteral("/no-folder/log.txt")), QString());
    EXPECT_EQ(ReadWholeFile(folder + QStringLiteral("/log.txt/inner")), QString());
    EXPECT_EQ(ReadWholeFile(QString()), QString());
}

TEST(ReadWholeFile, ReadsWhatHasBeenWrittenWhileAnotherHandleStillWrites)
{
    const QString path = NewFolder() + QStringLiteral("/conversion.log");
    QFile writer(path);
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly));

    EXPECT_EQ(ReadWholeFile(path), QString());  // created, nothing written yet

    writer.write("  Duration: 00:00:03.00, start: 0.000000\n");
    writer.flush();
    EXPECT_EQ(ReadWholeFile(path), QStringLiteral("  Duration: 00:00:03.00, start: 0.000000\n"));

    writer.write("frame=   49 time=00:00:01.98 bitrate=   0.2kbits/s\r");
    writer.flush();
    EXPECT_EQ(ReadWholeFile(path),
              QStringLiteral("  Duration: 00:00:03.00, start: 0.000000\n"
                             "frame=   49 time=00:00:01.98 bitrate=   0.2kbits/s\r"));
    EXPECT_TRUE(writer.isOpen());
}

TEST(ReadWholeFile, RaisesTheSystemsErrorForAFolderInTheFilesPlace)
{
    const QString folder = NewFolder();
    try {
        ReadWholeFile(folder);
        FAIL() << "no error for a folder";
    } catch (const OSError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Is a directory")))
            << error.message().toStdString();
    }
}

TEST(ReadWholeFile, RaisesTheSystemsErrorForAFileItMayNotRead)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their mode";
    const QString locked = NewFolder() + QStringLiteral("/locked.log");
    writeBytes(locked, "secret");
    ASSERT_EQ(chmod(QFile::encodeName(locked).constData(), 0), 0);
    try {
        ReadWholeFile(locked);
        FAIL() << "no error for a file without read permission";
    } catch (const OSError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Permission denied")))
            << error.message().toStdString();
    }
}

TEST(LastLines, TakesUpToCountLinesNewestFirstEachEndedByCrLf)
{
    struct Case {
        QString text;
        int count;
        QString expected;
    };
    const Case cases[] = {
        {QString(), 3, QString()},
        {QStringLiteral("one"), 3, QStringLiteral("one\r\n")},
        // A break at the very end adds no empty line, whichever kind it is.
        {QStringLiteral("one\n"), 3, QStringLiteral("one\r\n")},
        {QStringLiteral("one\r"), 3, QStringLiteral("one\r\n")},
        {QStringLiteral("one\r\n"), 3, QStringLiteral("one\r\n")},
        // CR LF, CR alone and LF alone all end a line.
        {QStringLiteral("a\r\nb\rc\nd"), 3, QStringLiteral("d\r\nc\r\nb\r\n")},
        {QStringLiteral("a\r\nb\rc\nd"), 10, QStringLiteral("d\r\nc\r\nb\r\na\r\n")},
        // Two breaks in a row leave an empty line between them; LF CR is two breaks.
        {QStringLiteral("a\n\nb"), 3, QStringLiteral("b\r\n\r\na\r\n")},
        {QStringLiteral("a\n\rb"), 3, QStringLiteral("b\r\n\r\na\r\n")},
        {QStringLiteral("a\r\r\n"), 3, QStringLiteral("\r\na\r\n")},
        {QStringLiteral("\n"), 3, QStringLiteral("\r\n")},
        // The encoder's progress lines end in CR alone.
        {QStringLiteral("Output #0\nframe=1 time=00:00:00.04 bitrate=9\rframe=49 time=00:00:01.98 "
                        "bitrate=0.2\rframe=75 time=00:00:03.00 bitrate=2208\n"
                        "video:748kB audio:59kB\n"),
         3,
         QStringLiteral("video:748kB audio:59kB\r\nframe=75 time=00:00:03.00 bitrate=2208\r\n"
                        "frame=49 time=00:00:01.98 bitrate=0.2\r\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LastLines(c.text, c.count), c.expected) << c.text.toStdString();
}

TEST(TextBetween, CutsFromTheFirstStartMarkerToTheFirstEndMarkerAfterIt)
{
    struct Case {
        QString text, start, end, expected;
    };
    const Case cases[] = {
        {QStringLiteral("  Duration: 00:00:03.00, start: 0.0, bitrate: 966 kb/s"),
         QStringLiteral("Duration: "), QStringLiteral(", "), QStringLiteral("00:00:03.00")},
        // The first start marker counts, and the first end marker after it.
        {QStringLiteral("time=1 bitrate=a time=2 bitrate=b"), QStringLiteral("time="),
         QStringLiteral(" bitrate="), QStringLiteral("1")},
        // An end marker that stands only before the start marker is not found.
        {QStringLiteral(", Duration: 00:00:03"), QStringLiteral("Duration: "), QStringLiteral(", "),
         QString()},
        // Missing start marker: nothing, even though the end marker is there.
        {QStringLiteral("time 00:00:01 bitrate=5"), QStringLiteral("time="),
         QStringLiteral(" bitrate="), QString()},
        {QStringLiteral("time=00:00:01"), QStringLiteral("time="), QStringLiteral(" bitrate="),
         QString()},
        // The end marker is searched only after the whole start marker.
        {QStringLiteral("x===y="), QStringLiteral("=="), QStringLiteral("="), QString()},
        {QStringLiteral("a=b=c"), QStringLiteral("a="), QStringLiteral("="), QStringLiteral("b")},
        // Case-sensitive.
        {QStringLiteral("TIME=00:00:01 BITRATE=5"), QStringLiteral("time="),
         QStringLiteral(" bitrate="), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextBetween(c.text, c.start, c.end), c.expected) << c.text.toStdString();
}

TEST(TimeToSeconds, ReadsHoursMinutesAndWholeSeconds)
{
    struct Case {
        QString text;
        int expected;
    };
    const Case cases[] = {
        {QString(), 0},
        {QStringLiteral("00:00:59"), 59},
        {QStringLiteral("10:00:00"), 36000},
        {QStringLiteral("01:02:03"), 3723},
        {QStringLiteral("99:59:59"), 359999},
        // Fields beyond the third are ignored.
        {QStringLiteral("1:2:3:4"), 3723},
        // A line break or blank ends a field; what follows is a further field.
        {QStringLiteral("00:00:1\r\nwords"), 1},
        {QStringLiteral("0:0:1 frame=2"), 1},
        // Blanks and control characters before the first field, around ":" and between fields.
        {QStringLiteral("  \t01:02:03"), 3723},
        {QStringLiteral("1 : 2 :\t3"), 3723},
        {QStringLiteral("1 2 3"), 3723},
        // Seconds are a number, truncated to whole seconds.
        {QStringLiteral("00:00:07.9"), 7},
        // Anything else gives 0: too few fields, an empty field, a field that is no number.
        {QStringLiteral("59"), 0},
        {QStringLiteral("01:02"), 0},
        {QStringLiteral("01::03"), 0},
        {QStringLiteral("01:02:"), 0},
        {QStringLiteral("N/A"), 0},
        {QStringLiteral("aa:bb:cc"), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeToSeconds(c.text), c.expected) << c.text.toStdString();
}
