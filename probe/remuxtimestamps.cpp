// The remuxer's timestamps, as FFmpeg's stream copy reckons them.
#include "remuxtimestamps.h"

#include <algorithm>

extern "C" {
#include <libavutil/mathematics.h>
}

namespace RemuxTimestamps {
namespace {

// Rounds to the nearest microsecond (av_rescale_q's default rounding).
int64_t toMicroseconds(int64_t time, AVRational base)
{
    return av_rescale_q(time, base, AV_TIME_BASE_Q);
}

}  // namespace

InputClock StartInput(int64_t inputStart, bool mayJump)
{
    InputClock input;
    input.mayJump = mayJump;
    // The offset is the start negated, so an input starting at 1,400,000 µs starts the output at
    // 0. An unknown start moves nothing.
    input.offset = inputStart == AV_NOPTS_VALUE ? 0 : -inputStart;
    return input;
}

bool SmoothJump(const StreamShape& shape, const StreamClock& clock, InputClock& input,
                PacketTimes& packet, int64_t& delta)
{
    if (packet.dts == AV_NOPTS_VALUE)
        return false;
    // PASS_MINMAX lets INT64_MIN and INT64_MAX through unchanged instead of scaling them.
    const int64_t dts = av_rescale_q_rnd(packet.dts, shape.inBase, AV_TIME_BASE_Q,
                                         AVRounding(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
    const int64_t limit = JumpSeconds * AV_TIME_BASE;
    // With no due time yet, the stream has had no packet, so it is measured against the last dts
    // of any stream. With no packet at all before it, there is nothing to measure.
    if (clock.nextDts == AV_NOPTS_VALUE) {
        if (input.lastDts == AV_NOPTS_VALUE)
            return false;
        delta = dts - input.lastDts;
        if (delta >= -limit && delta <= limit)
            return false;
    } else {
        delta = dts - clock.nextDts;
        // Example: nextDts 5,000,000 and dts 25,000,000 give a delta of 20,000,000, which is past
        // the 10,000,000 limit, so the packet is moved back to 5 s. A small step still counts when
        // dts lags the stream's dts by more than 100,000 µs.
        if (delta >= -limit && delta <= limit && dts + AV_TIME_BASE / 10 >= clock.dts)
            return false;
    }
    // The offset belongs to the whole input, so Place shifts later packets of every stream by the
    // same amount.
    input.offset -= delta;
    const int64_t step = av_rescale_q(delta, AV_TIME_BASE_Q, shape.inBase);
    packet.dts -= step;
    if (packet.pts != AV_NOPTS_VALUE)
        packet.pts -= step;
    return true;
}

void Advance(const StreamShape& shape, StreamClock& clock, const PacketTimes& packet)
{
    if (!clock.sawFirst) {
        // The first packet is due where it is shown, less the frames decoding runs ahead.
        clock.dts = 0;
        // Example: videoDelay 2 at 25/1 gives -80,000 µs, before the first pts is added.
        if (shape.frameRate.num)
            clock.dts = -int64_t(double(shape.videoDelay) * AV_TIME_BASE / av_q2d(shape.frameRate));
        if (packet.pts != AV_NOPTS_VALUE)
            clock.dts += toMicroseconds(packet.pts, shape.inBase);
        clock.sawFirst = true;
    }
    if (clock.nextDts == AV_NOPTS_VALUE)
        clock.nextDts = clock.dts;
    if (packet.dts != AV_NOPTS_VALUE)
        clock.nextDts = clock.dts = toMicroseconds(packet.dts, shape.inBase);
    // dts becomes the time the packet was due, and nextDts then moves on by one packet's length.
    clock.dts = clock.nextDts;
    if (shape.audio) {
        // Example: 1024 samples at 48000 Hz gives 21,333 µs, with the integer division dropping
        // the rest. A frameSize of 0 adds nothing.
        if (shape.sampleRate)
            clock.nextDts += int64_t(AV_TIME_BASE) * shape.frameSize / shape.sampleRate;
        else
            clock.nextDts += toMicroseconds(packet.duration, shape.inBase);
    } else if (packet.duration) {
        clock.nextDts += toMicroseconds(packet.duration, shape.inBase);
    } else if (shape.frameRate.num) {
        // Video with no duration moves on by one frame at the average rate, for example 40,000 µs
        // at 25/1.
        clock.nextDts += av_rescale_q(1, av_inv_q(shape.frameRate), AV_TIME_BASE_Q);
    }
}

PacketTimes ToOutputBase(const StreamShape& shape, StreamClock& clock, const PacketTimes& packet)
{
    PacketTimes out = packet;
    out.pts = packet.pts == AV_NOPTS_VALUE ? AV_NOPTS_VALUE
                                           : av_rescale_q(packet.pts, shape.inBase, shape.outBase);
    if (packet.dts == AV_NOPTS_VALUE) {
        // Without a source dts, the dts the clock reckoned stands in.
        out.dts = av_rescale_q(clock.dts, AV_TIME_BASE_Q, shape.outBase);
    } else if (shape.audio) {
        const int samples = packet.samples ? packet.samples : shape.frameSize;
        // av_rescale_delta keeps its position in rescaleLast, so sound stays on the sample grid
        // from packet to packet. pts is then set equal to dts.
        out.dts = av_rescale_delta(shape.inBase, packet.dts, AVRational{1, shape.sampleRate},
                                   samples, &clock.rescaleLast, shape.outBase);
        out.pts = out.dts;
    } else {
        out.dts = av_rescale_q(packet.dts, shape.inBase, shape.outBase);
    }
    out.duration = av_rescale_q(packet.duration, shape.inBase, shape.outBase);
    return out;
}

void KeepInOrder(StreamClock& clock, Placement& placed)
{
    PacketTimes& times = placed.times;
    if (times.dts != AV_NOPTS_VALUE && times.pts != AV_NOPTS_VALUE && times.dts > times.pts) {
        // Shown before decoded: both become the middle one of the two and the least allowed.
        const int64_t next = clock.lastMuxDts + 1;
        // This is the sum less the least and the greatest: pts 10, dts 12 and next 11 give 10 + 12
        // + 11 - 10 - 12 = 11.
        times.pts = times.dts = times.pts + times.dts + next
                                - std::min({times.pts, times.dts, next})
                                - std::max({times.pts, times.dts, next});
    }
    if (times.dts != AV_NOPTS_VALUE && clock.lastMuxDts != AV_NOPTS_VALUE) {
        const int64_t least = clock.lastMuxDts + 1;
        // Example: lastMuxDts 100 and dts 99 give dts 101. pts is raised only when it was not
        // already below dts.
        if (times.dts < least) {
            placed.previousDts = clock.lastMuxDts;
            placed.raisedFrom = times.dts;
            if (times.pts >= times.dts)
                times.pts = std::max(times.pts, least);
            times.dts = least;
        }
    }
    clock.lastMuxDts = times.dts;
}

Placement Place(const StreamShape& shape, StreamClock& clock, InputClock& input, PacketTimes packet)
{
    Placement placed;
    // The offset is turned into the source base once, before any check, so SmoothJump sees the
    // already shifted times.
    const int64_t shift = av_rescale_q(input.offset, AV_TIME_BASE_Q, shape.inBase);
    if (packet.dts != AV_NOPTS_VALUE)
        packet.dts += shift;
    if (packet.pts != AV_NOPTS_VALUE)
        packet.pts += shift;
    if (input.mayJump)
        placed.jumped = SmoothJump(shape, clock, input, packet, placed.jump);
    // Recorded after any jump, so the next stream's first packet is measured against the moved
    // time.
    if (packet.dts != AV_NOPTS_VALUE)
        input.lastDts = toMicroseconds(packet.dts, shape.inBase);
    // The clock moves on even for packets skipped before the first key frame, so the first written
    // one finds the clock where it was due.
    Advance(shape, clock, packet);
    if (!clock.writing && !packet.key)
        return placed;
    placed.times = ToOutputBase(shape, clock, packet);
    KeepInOrder(clock, placed);
    clock.writing = true;
    placed.write = true;
    return placed;
}

}  // namespace RemuxTimestamps
