// The media helper's client: looks share one long-lived helper per priority; a helper that
// crashes or hangs on a file fails that look alone and is started afresh; helpers die with
// the program. Stand-in helpers crash and hang on purpose; the real one answers the rest.
#include <cerrno>
#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "medialook.h"
#include "mediaprobe.h"
#include "probeservice.h"
#include "testsupport.h"

namespace {

using TestSupport::BuildBinFolder;
using TestSupport::ChildrenOf;
using TestSupport::ClipSpec;
using TestSupport::EndsWithin;
using TestSupport::ImageOf;
using TestSupport::MakeClip;
using TestSupport::NewFolder;
using TestSupport::ProcessAlive;
using TestSupport::TestToolPath;
using TestSupport::WaitUntil;

qint64 helperOf(MediaLook::Priority priority)
{
    return ProbeService::forPriority(priority).helperProcessId();
}

int niceOf(qint64 pid)
{
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, id_t(pid));
    return errno == 0 ? nice : -100;
}

QString touch(const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("any bytes: the stand-in goes by the name\n");
    return path;
}

class StandInHelper : public ::testing::Test {
protected:
    void SetUp() override { SetProbeHelperPath(TestToolPath(QStringLiteral("probe_standin"))); }
    void TearDown() override { SetProbeHelperPath(QString()); }
};

}  // namespace

// The look that crashed or hung the helper fails with a plain reason; the helper does not
// stay behind, and the next look gets an answer from a fresh one.
TEST_F(StandInHelper, ACrashOrHangFailsOnlyThatLook)
{
    const QString folder = NewFolder(QStringLiteral("standin"));
    const QString good = touch(folder, QStringLiteral("good.mkv"));
    struct Case {
        const char* name;
        int timeoutMs;
        const char* error;
    };
    const Case cases[] = {
        {"crash.mkv", 20000, "the media helper crashed while reading this file"},
        {"hang.mkv", 700, "the look took too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ProbeMedia(good).probed);
        const qint64 helper = helperOf(MediaLook::Priority::Normal);
        ASSERT_GT(helper, 0);

        const MediaInfo bad = ProbeMedia(touch(folder, QString::fromLatin1(c.name)), c.timeoutMs);
        EXPECT_FALSE(bad.probed);
        EXPECT_EQ(bad.error, QString::fromLatin1(c.error));
        EXPECT_TRUE(EndsWithin(helper, 5000)) << "the helper that failed is gone";

        const MediaInfo after = ProbeMedia(good);
        EXPECT_TRUE(after.probed) << after.error.toStdString();
        EXPECT_EQ(after.formatName, QStringLiteral("standin"));
        EXPECT_NE(helperOf(MediaLook::Priority::Normal), helper);
    }
}

// Looks asked while another crashes the helper are answered by the next one.
TEST_F(StandInHelper, LooksQueuedBehindACrashAreAnswered)
{
    const QString folder = NewFolder(QStringLiteral("queued"));
    MediaLook first(touch(folder, QStringLiteral("one.mkv")));
    MediaLook crashing(touch(folder, QStringLiteral("crash.mkv")));
    MediaLook last(touch(folder, QStringLiteral("two.mkv")));
    EXPECT_TRUE(last.wait().probed) << last.wait().error.toStdString();
    EXPECT_TRUE(first.wait().probed);
    EXPECT_EQ(crashing.wait().error,
              QStringLiteral("the media helper crashed while reading this file"));
}

// Many looks, one helper for each priority: the looks ahead run at the lowest processor
// priority, the looks the batch waits for at the program's own; no ffprobe is started.
TEST(ProbeService, OneHelperServesEveryLookOfItsPriority)
{
    const QString folder = NewFolder(QStringLiteral("shared"));
    const QString clip = folder + QStringLiteral("/clip.mp4");
    ClipSpec spec;
    spec.seconds = 1;
    MakeClip(clip, spec);

    QList<qint64> helpers;
    for (int i = 0; i < 3; ++i) {
        const MediaInfo info = ProbeMedia(clip);
        EXPECT_TRUE(info.probed) << info.error.toStdString();
        EXPECT_NEAR(info.durationSeconds, 1.0, 0.1);
        helpers << helperOf(MediaLook::Priority::Normal);
    }
    EXPECT_GT(helpers.first(), 0);
    EXPECT_EQ(helpers, QList<qint64>(3, helpers.first()));
    EXPECT_EQ(niceOf(helpers.first()), niceOf(::getpid()));

    MediaLook ahead(clip, MediaLook::Priority::Background);
    EXPECT_TRUE(ahead.wait().probed) << ahead.wait().error.toStdString();
    const qint64 background = helperOf(MediaLook::Priority::Background);
    EXPECT_GT(background, 0);
    EXPECT_NE(background, helpers.first());
    EXPECT_EQ(niceOf(background), 19);

    for (const qint64 child : ChildrenOf(::getpid()))
        EXPECT_NE(QFileInfo(ImageOf(child)).fileName(), QStringLiteral("ffprobe"));
}

// A killed program leaves no helper behind (they would otherwise run on, parented to init).
TEST(ProbeService, HelpersDieWithAKilledProgram)
{
    const QString folder = NewFolder(QStringLiteral("killed"));
    ClipSpec longer;
    longer.seconds = 30;
    const QString first = folder + QStringLiteral("/first.mkv");
    const QString second = folder + QStringLiteral("/second.mkv");
    MakeClip(first, longer);
    MakeClip(second);
    const QString out = NewFolder(QStringLiteral("killed-out"));

    QProcess program;
    program.setProcessEnvironment(TestSupport::HeadlessEnvironment());
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setStandardErrorFile(QProcess::nullDevice());
    program.start(BuildBinFolder() + QStringLiteral("/quelmora"),
                  {QStringLiteral("convert"), QStringLiteral("--output"), out, first, second});
    ASSERT_TRUE(program.waitForStarted(10000));
    const qint64 pid = program.processId();
    const QString helperImage =
        QFileInfo(BuildBinFolder() + QStringLiteral("/quelmora-probe")).canonicalFilePath();

    // The look at the first file and the look ahead at the second: one helper each.
    QList<qint64> helpers;
    const bool both = WaitUntil([&] {
        helpers.clear();
        for (const qint64 child : ChildrenOf(pid))
            if (ImageOf(child) == helperImage)
                helpers << child;
        return helpers.size() == 2;
    });
    ::kill(pid_t(pid), SIGKILL);
    program.waitForFinished(10000);
    ASSERT_TRUE(both) << "helpers seen: " << helpers.size();
    for (const qint64 helper : helpers) {
        EXPECT_TRUE(EndsWithin(helper, 5000)) << helper;
        if (ProcessAlive(helper))
            ::kill(pid_t(helper), SIGKILL);
    }
}
