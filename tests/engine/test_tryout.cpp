// The window a try converts and the command that converts it: where the window lies in the
// file, and that every input is read from its start while the plan's own arguments stay.
#include <QFile>

#include <gtest/gtest.h>

#include "encoder.h"
#include "medialook.h"
#include "paths.h"
#include "planarguments.h"
#include "streamplan.h"
#include "testsupport.h"
#include "tryout.h"

namespace {

TEST(TryWindow, LiesAroundTheMiddleOfTheFile)
{
    struct Case {
        double duration;
        double start;
    };
    const Case cases[] = {
        {3600, 1790},                         // a film: its middle
        {36, 8},      {20.5, 0.25}, {20, 0},  // no longer than a try: all of it
        {8, 0},       {-1, 0},                // length unknown: its first seconds
    };
    for (const Case& c : cases) {
        const TryWindow window = TryWindowFor(c.duration);
        EXPECT_DOUBLE_EQ(window.startSeconds, c.start) << c.duration;
        EXPECT_DOUBLE_EQ(window.lengthSeconds, TrySeconds) << c.duration;
    }
}

// The arguments before each "-i", and what follows the last input.
struct InputsSeen {
    QList<QStringList> before;
    QStringList after;
};

InputsSeen splitAtInputs(const QStringList& arguments)
{
    InputsSeen seen;
    QStringList current;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("-i") && i + 1 < arguments.size()) {
            seen.before << current;
            current.clear();
            ++i;
            continue;
        }
        current << arguments.at(i);
    }
    seen.after = current;
    return seen;
}

class TryCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = TestSupport::NewFolder(QStringLiteral("try")) + QLatin1Char('/');
        SetAppFolder(TestSupport::BuildBinFolder());
    }
    void TearDown() override { SetAppFolder(QString()); }
    QString folder;
};

TEST_F(TryCommandTest, ReadsEveryInputFromTheWindowAndKeepsThePlan)
{
    const QString source = folder + QStringLiteral("film.mkv");
    TestSupport::ClipSpec spec;
    spec.seconds = 30;
    spec.rate = 5;
    TestSupport::MakeClip(source, spec);
    QFile subtitles(folder + QStringLiteral("film.en.srt"));
    ASSERT_TRUE(subtitles.open(QIODevice::WriteOnly));
    subtitles.write("1\n00:00:01,000 --> 00:00:29,000\nHello\n\n");
    subtitles.close();
    const MediaInfo info = ProbeMedia(source);
    ASSERT_TRUE(info.probed) << qPrintable(info.error);
    const StreamPlan plan = PlanForSource(3, source, info, true);
    ASSERT_EQ(plan.files.size(), 1) << "the subtitle file beside the film is an input";

    const TryWindow window = TryWindowFor(30);
    const EncoderCommand command =
        TryCommand(plan, source, folder + QStringLiteral("sample.mp4"), window);
    EXPECT_EQ(command.program, EncoderPath());
    ASSERT_FALSE(command.arguments.isEmpty());
    EXPECT_EQ(command.arguments.first(), EncoderContract::EngineArgumentsMark);

    const InputsSeen seen = splitAtInputs(command.arguments);
    ASSERT_EQ(seen.before.size(), 2);
    for (qsizetype i = 0; i < seen.before.size(); ++i) {
        const QStringList& options = seen.before.at(i);
        const qsizetype at = options.lastIndexOf(QStringLiteral("-ss"));
        ASSERT_GE(at, 0) << "input " << i;
        ASSERT_LT(at + 1, options.size());
        EXPECT_DOUBLE_EQ(options.at(at + 1).toDouble(), 5.0) << "input " << i;
    }
    const qsizetype length = seen.after.indexOf(QStringLiteral("-t"));
    ASSERT_GE(length, 0);
    EXPECT_DOUBLE_EQ(seen.after.at(length + 1).toDouble(), TrySeconds);

    // Apart from the window, the arguments are the batch's own.
    QStringList plain = command.arguments;
    for (const QString& option :
         {QStringLiteral("-ss"), QStringLiteral("-ss"), QStringLiteral("-t")}) {
        const qsizetype at = plain.indexOf(option);
        ASSERT_GE(at, 0);
        plain.remove(at, 2);
    }
    EXPECT_EQ(plain,
              BuildEncoderCommand(plan, source, folder + QStringLiteral("sample.mp4")).arguments);
}

TEST_F(TryCommandTest, AFileFromItsStartIsNotSeekedAndACopyGoesThroughTheEncoder)
{
    const QString source = folder + QStringLiteral("short.mp4");
    TestSupport::ClipSpec spec;
    spec.seconds = 4;
    TestSupport::MakeClip(source, spec);
    const MediaInfo info = ProbeMedia(source);
    ASSERT_TRUE(info.probed) << qPrintable(info.error);
    const StreamPlan plan = PlanStreams(3, info, {}, true);
    const EncoderCommand command =
        TryCommand(plan, source, folder + QStringLiteral("sample.mp4"), TryWindowFor(4));
    EXPECT_FALSE(command.arguments.contains(QStringLiteral("-ss")));
    EXPECT_TRUE(command.arguments.contains(QStringLiteral("-t")));
    // The remuxer takes whole files only: a plan that copies every stream is cut by FFmpeg.
    EXPECT_EQ(command.program, EncoderPath()) << "copies only: " << PlanCopiesOnly(plan);
}

}  // namespace
