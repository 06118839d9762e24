// Where the remuxer puts each copied packet: a table of packet runs, as a source gives them,
// against the times the output must carry.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "remuxtimestamps.h"

namespace {

using namespace RemuxTimestamps;

constexpr int64_t None = AV_NOPTS_VALUE;

StreamShape video(AVRational base, int delay = 0)
{
    StreamShape shape;
    shape.inBase = shape.outBase = base;
    shape.videoDelay = delay;
    shape.frameRate = {25, 1};
    return shape;
}

StreamShape audio(AVRational inBase)
{
    StreamShape shape;
    shape.inBase = inBase;
    shape.outBase = {1, 48000};
    shape.audio = true;
    shape.sampleRate = 48000;
    shape.frameSize = 1024;
    return shape;
}

const StreamShape Milliseconds = video({1, 1000}, 2);  // two B-frames
const StreamShape Ticks = video({1, 90000});           // a transport stream's clock
const StreamShape Samples = audio({1, 48000});
const StreamShape CoarseSound = audio({1, 1000});  // Matroska's milliseconds

// One packet in and what must come out of it.
struct Step {
    int stream;
    int64_t pts, dts, duration;
    bool key;
    bool write;
    int64_t outPts, outDts;
    bool raised = false;  // moved past the previous packet in decoding order
    int samples = 0;
};

struct Case {
    const char* name;
    std::vector<StreamShape> streams;
    int64_t inputStart;  // microseconds
    bool mayJump;
    std::vector<Step> steps;
};

const Case kCases[] = {
    // Packets without a decoding time: the first is decoded the two frames ahead of its showing
    // that the B-frames take, each next one a frame later.
    {"BFrameDelayPutsDecodingAhead",
     {Milliseconds},
     0,
     false,
     {{0, 0, None, 40, true, true, 0, -80},
      {0, 120, None, 40, false, true, 120, -40},
      {0, 40, None, 40, false, true, 40, 0}}},
    {"NothingBeforeTheFirstKeyFrame",
     {Ticks},
     0,
     false,
     {{0, 0, 0, 3600, false, false, 0, 0},
      {0, 3600, 3600, 3600, true, true, 3600, 3600},
      {0, 7200, 7200, 3600, false, true, 7200, 7200}}},
    {"LateStartBeginsAtZero",
     {Ticks},
     1400000,
     false,
     {{0, 126000, 126000, 3600, true, true, 0, 0},
      {0, 129600, 129600, 3600, false, true, 3600, 3600}}},
    {"NegativeStartBeginsAtZero",
     {Ticks},
     -500000,
     false,
     {{0, -45000, -45000, 3600, true, true, 0, 0},
      {0, -41400, -41400, 3600, false, true, 3600, 3600}}},
    // Sound that starts 0.2 s after the picture stays 0.2 s after it.
    {"OffsetStreamsKeepTheirDistance",
     {Ticks, Samples},
     1000000,
     false,
     {{0, 90000, 90000, 3600, true, true, 0, 0},
      {1, 57600, 57600, 1024, true, true, 9600, 9600, false, 1024},
      {0, 93600, 93600, 3600, false, true, 3600, 3600},
      {1, 58624, 58624, 1024, true, true, 10624, 10624, false, 1024}}},
    // Frames of 1024 samples at 48 kHz are 21.33 ms: stamped in whole milliseconds, they land
    // back on the sample grid.
    {"CoarseSoundLandsOnTheSampleGrid",
     {CoarseSound},
     0,
     false,
     {{0, 0, 0, 21, true, true, 0, 0, false, 1024},
      {0, 21, 21, 21, true, true, 1024, 1024, false, 1024},
      {0, 43, 43, 21, true, true, 2048, 2048, false, 1024},
      {0, 64, 64, 21, true, true, 3072, 3072, false, 1024}}},
    {"SoundWithoutTimesFollowsItsFrames",
     {Samples},
     0,
     false,
     {{0, 0, 0, 1024, true, true, 0, 0, false, 1024},
      {0, None, None, 1024, true, true, None, 1024, false, 1024}}},
    // Joined recordings: the next one starts 20 s on; it continues where the last one ended.
    {"JumpInATransportStreamContinuesWhereDue",
     {Ticks},
     0,
     true,
     {{0, 0, 0, 3600, true, true, 0, 0},
      {0, 3600, 3600, 3600, false, true, 3600, 3600},
      {0, 1800000, 1800000, 3600, false, true, 7200, 7200},
      {0, 1803600, 1803600, 3600, false, true, 10800, 10800}}},
    // The 33-bit clock of a transport stream passes 2^33 and starts again at 0.
    {"WrappedClockContinuesWhereDue",
     {Ticks},
     95443637689,
     true,
     {{0, 8589927392, 8589927392, 3600, true, true, 0, 0},
      {0, 8589930992, 8589930992, 3600, false, true, 3600, 3600},
      {0, 0, 0, 3600, false, true, 7200, 7200},
      {0, 3600, 3600, 3600, false, true, 10800, 10800}}},
    // Back by more than a tenth of a second, though well within the jump limit.
    {"StepBackInATransportStreamIsSmoothed",
     {Ticks},
     0,
     true,
     {{0, 45000, 45000, 3600, true, true, 45000, 45000},
      {0, 48600, 48600, 3600, false, true, 48600, 48600},
      {0, 0, 0, 3600, false, true, 52200, 52200}}},
    // The same step in a format whose times may not jump is only kept in order.
    {"StepBackElsewhereIsRaisedPastThePrevious",
     {Ticks},
     0,
     false,
     {{0, 45000, 45000, 3600, true, true, 45000, 45000},
      {0, 48600, 48600, 3600, false, true, 48600, 48600},
      {0, 0, 0, 3600, false, true, 48601, 48601, true}}},
};

class PlacedPackets : public ::testing::TestWithParam<Case> { };

TEST_P(PlacedPackets, ComeOutAsTheCopyOfFfmpegPlacesThem)
{
    const Case& c = GetParam();
    InputClock input = StartInput(c.inputStart, c.mayJump);
    std::vector<StreamClock> clocks(c.streams.size());
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        SCOPED_TRACE("packet " + std::to_string(i));
        PacketTimes packet;
        packet.pts = step.pts;
        packet.dts = step.dts;
        packet.duration = step.duration;
        packet.key = step.key;
        packet.samples = step.samples;
        const std::size_t stream = std::size_t(step.stream);
        const Placement placed = Place(c.streams[stream], clocks[stream], input, packet);
        ASSERT_EQ(placed.write, step.write);
        if (!step.write)
            continue;
        EXPECT_EQ(placed.times.pts, step.outPts);
        EXPECT_EQ(placed.times.dts, step.outDts);
        EXPECT_EQ(placed.raisedFrom != None, step.raised);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, PlacedPackets, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
