// The output's estimate and the free-space check before a row's encoder starts: a stated
// duration is believed only when it fits the file's size, so a short recording that claims
// ten hours is not refused; copied streams count at their own rate, every planned audio
// track counts.
#include <sys/statvfs.h>

#include <QFile>

#include <gtest/gtest.h>

#include "freespace.h"
#include "presets.h"
#include "streamplan.h"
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

// A plan converting the source's video at the preset's rate, without audio.
StreamPlan convertingVideo(const MediaInfo& source)
{
    StreamPlan plan;
    plan.looked = source.probed;
    plan.source = source;
    plan.video.kind = QStringLiteral("video");
    plan.video.index = 0;
    plan.video.action = StreamAction::Convert;
    plan.videoBitRate = PresetAt(0).videoBitRate;
    plan.audioBitRate = PresetAt(0).audioBitRate;
    return plan;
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
        EXPECT_EQ(EnoughSpaceFor(folder, convertingVideo(c.info), c.sourceBytes), c.enough);
    }
}

TEST(FreeSpace, TheEstimateFollowsThePlan)
{
    const double presetAudio = double(PresetAt(0).audioBitRate);
    // Ten seconds: a source of 1 Mbit/s video and two audio tracks, 192 and 96 kbit/s.
    MediaInfo source = looked(10);
    source.streams[0].bitRate = 1'000'000;
    for (int i = 1; i <= 2; ++i) {
        MediaStream audio;
        audio.index = i;
        audio.kind = QStringLiteral("audio");
        audio.bitRate = i == 1 ? 192'000 : 96'000;
        source.streams << audio;
    }
    const qint64 sourceBytes = 2'000'000;
    PlannedStream surround;
    surround.kind = QStringLiteral("audio");
    surround.index = 1;
    surround.action = StreamAction::Convert;
    surround.surround = true;
    surround.bitRate = 640'000;
    // Each track as the plan writes it: copied at the source's rate, converted at the preset's.
    auto track = [&](int index, StreamAction action) {
        PlannedStream stream;
        stream.kind = QStringLiteral("audio");
        stream.index = index;
        stream.action = action;
        stream.bitRate =
            action == StreamAction::Copy ? source.streams[index].bitRate : PresetAt(0).audioBitRate;
        return stream;
    };
    const struct {
        const char* what;
        StreamAction video;
        qint64 videoBitRate;
        QList<PlannedStream> audio;
        double bitsPerSecond;  // what the output is expected to hold over its ten seconds
    } cases[] = {
        {"video converted at the plan's ceiling, no audio",
         StreamAction::Convert,
         700'000,
         {},
         700'000},
        {"video copied at its own rate", StreamAction::Copy, 1'000'000, {}, 1'000'000},
        {"every audio track counts, converted at the preset's rate",
         StreamAction::Convert,
         700'000,
         {track(1, StreamAction::Convert), track(2, StreamAction::Convert)},
         700'000 + 2 * presetAudio},
        {"copied audio at its own rate, a track left out counts nothing",
         StreamAction::Copy,
         1'000'000,
         {track(1, StreamAction::Copy), track(2, StreamAction::LeaveOut)},
         1'000'000 + 192'000},
        {"a copied video of unstated rate takes what the file's size leaves",
         StreamAction::Copy,
         -1,
         {track(1, StreamAction::Copy)},
         1'600'000},
        {"a surround track beside its stereo one counts as well",
         StreamAction::Convert,
         700'000,
         {track(1, StreamAction::Convert), surround},
         700'000 + presetAudio + 640'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StreamPlan plan = convertingVideo(source);
        plan.video.action = c.video;
        plan.videoBitRate = c.videoBitRate;
        plan.audio = c.audio;
        const double expected = c.bitsPerSecond / 8 * 10;
        const qint64 estimate = EstimatedOutputBytes(plan, sourceBytes);
        // The margin for the container and the encoder's swings, no more.
        EXPECT_GE(double(estimate), expected);
        EXPECT_LE(double(estimate), expected * 1.2);
    }
    StreamPlan unlooked = convertingVideo(source);
    unlooked.looked = false;
    EXPECT_EQ(EstimatedOutputBytes(unlooked, sourceBytes), -1);
    // No video rate known at all: no estimate, rather than one that counts no picture.
    StreamPlan unknownRate = convertingVideo(source);
    unknownRate.videoBitRate = 0;
    EXPECT_EQ(EstimatedOutputBytes(unknownRate, sourceBytes), -1);
}

}  // namespace
