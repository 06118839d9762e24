// The end-of-batch sound never holds the batch up when there is nothing it can play.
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

    for (const QString& path : {folder + QStringLiteral("/missing.wav"), garbage, folder}) {
        SCOPED_TRACE(path.toStdString());
        QElapsedTimer clock;
        clock.start();
        PlaySoundFile(path);
        EXPECT_LT(clock.elapsed(), 30000);
    }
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
