// The end-of-batch sound never holds the batch up, before or after the application's end,
// whether or not there is something it can play.
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include "runstate.h"
#include "sound.h"
#include "testsupport.h"

namespace {

TEST(SoundTest, ReturnsWhenNothingCanBePlayed)
{
    SetSoundPlayer({});
    ResetRunState();
    const QString folder = TestSupport::NewFolder(QStringLiteral("sound"));
    const QString garbage = folder + QStringLiteral("/garbage.wav");
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF this is no wave data at all");
    file.close();

    // A real, short sound: heard where there is a device, silent where there is none.
    const QString tone = folder + QStringLiteral("/tone.wav");
    ASSERT_EQ(TestSupport::RunProgram(TestSupport::SystemFfmpeg(),
                                      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                                       QStringLiteral("lavfi"), QStringLiteral("-i"),
                                       QStringLiteral("sine=frequency=440:duration=0.2"), tone}),
              0);

    // After a close the sound is still played, with the event loop no longer waiting.
    for (const bool terminated : {false, true}) {
        for (const QString& path : {folder + QStringLiteral("/missing.wav"), garbage, folder, tone}) {
            SCOPED_TRACE(path.toStdString() + (terminated ? " after the application's end" : ""));
            ResetRunState();
            ApplicationTerminated = terminated;
            QElapsedTimer clock;
            clock.start();
            PlaySoundFile(path);
            EXPECT_LT(clock.elapsed(), 30000);
        }
    }
    ResetRunState();
}

TEST(SoundTest, ReplacedPlayerGetsThePath)
{
    QStringList played;
    SetSoundPlayer([&](const QString& path) { played << path; });
    PlaySoundFile(QStringLiteral("/some/where.wav"));
    SetSoundPlayer({});
    EXPECT_EQ(played, QStringList{QStringLiteral("/some/where.wav")});
}

} // namespace
