// The free-space check before a row's encoder starts: a stated duration is believed only when
// it fits the file's size, so a short recording that claims ten hours is not refused.
#include <sys/statvfs.h>

#include <QFile>

#include <gtest/gtest.h>

#include "freespace.h"
#include "presets.h"
#include "testsupport.h"

namespace {

MediaInfo looked(double containerSeconds, double videoSeconds = -1)
{
    MediaInfo info;
    info.probed = true;
    info.durationSeconds = containerSeconds;
    MediaStream video;
    video.index = 0;
    video.kind = QStringLiteral("video");
    video.durationSeconds = videoSeconds;
    info.streams << video;
    return info;
}

TEST(FreeSpace, OnlyABelievableDurationIsWeighedAgainstTheFreeSpace)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("space"));
    struct statvfs fs;
    ASSERT_EQ(::statvfs(QFile::encodeName(folder).constData(), &fs), 0);
    const double freeBytes = double(fs.f_bavail) * double(fs.f_frsize);
    const Preset& preset = PresetAt(0);
    const double bytesPerSecond = (double(preset.videoBitRate + preset.audioBitRate)) / 8;
    // A duration whose output would need twice the free space.
    const double tooLong = 2 * freeBytes / bytesPerSecond;

    const struct {
        const char* what;
        MediaInfo info;
        qint64 sourceBytes;
        double believed;  // -1: not believed
        bool enough;
    } cases[] = {
        {"four seconds that say so", looked(4), 2'000'000, 4, true},
        {"four seconds of a joined recording claiming ten hours", looked(36000), 2'000'000, -1,
         true},
        {"a claim that would overflow the disk, in a few megabytes", looked(tooLong), 3'000'000, -1,
         true},
        {"a long recording whose size fits its duration", looked(tooLong),
         qint64(tooLong * 250'000), tooLong, false},
        {"the video's own shorter duration", looked(tooLong, 4), 2'000'000, 4, true},
        {"no stated duration", looked(-1), 2'000'000, -1, true},
        {"not looked at", MediaInfo(), 2'000'000, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(PlausibleDurationSeconds(c.info, c.sourceBytes), c.believed);
        EXPECT_EQ(EnoughSpaceFor(folder, 0, c.info, c.sourceBytes), c.enough);
    }
}

}  // namespace
