// The remuxer's timestamps: where each copied packet falls in the output, reckoned as FFmpeg's
// stream copy reckons it, so both make the same file. Plain values in, plain values out: the
// copier gives each packet's times with what it knows of the packet's stream, and writes what
// comes back.
#pragma once

#include <cstdint>

extern "C" {
#include <libavutil/avutil.h>
#include <libavutil/rational.h>
}

namespace RemuxTimestamps {

// The largest step of a timestamp taken as it stands in a format whose timestamps may jump
// (FFmpeg's dts_delta_threshold).
inline constexpr int64_t JumpSeconds = 10;

// What the reckoning needs of one copied stream.
struct StreamShape {
    AVRational inBase{1, AV_TIME_BASE};   // the source's time base
    AVRational outBase{1, AV_TIME_BASE};  // the muxer's, once its header is written
    bool audio = false;
    int videoDelay = 0;          // frames decoding runs ahead of showing (B-frames)
    AVRational frameRate{0, 1};  // the average; 0/1 when not known
    int sampleRate = 0;
    int frameSize = 0;  // samples in every audio frame; 0 when they vary
};

// What is followed of one stream from packet to packet, in microseconds with the input's start
// taken off.
struct StreamClock {
    bool sawFirst = false;
    int64_t dts = AV_NOPTS_VALUE;
    int64_t nextDts = AV_NOPTS_VALUE;      // where the next packet is due
    int64_t rescaleLast = AV_NOPTS_VALUE;  // av_rescale_delta's memory for audio
    int64_t lastMuxDts = AV_NOPTS_VALUE;   // the last one written, in the output's base
    bool writing = false;                  // a key frame has been placed
};

// What is followed of the whole input.
struct InputClock {
    bool mayJump = false;              // the format allows jumps (AVFMT_TS_DISCONT)
    int64_t offset = 0;                // microseconds added to every timestamp
    int64_t lastDts = AV_NOPTS_VALUE;  // microseconds: the last packet's, any stream
};

struct PacketTimes {
    int64_t pts = AV_NOPTS_VALUE;
    int64_t dts = AV_NOPTS_VALUE;
    int64_t duration = 0;
    bool key = false;
    int samples = 0;  // audio: the samples the packet's bytes hold; 0 when they cannot tell
};

struct Placement {
    bool write = false;   // false: nothing before a stream's first key frame is written
    PacketTimes times;    // in the output's time base
    bool jumped = false;  // the input was moved by `jump` microseconds before this packet
    int64_t jump = 0;
    // Set when the packet would have gone back in decoding order: the previous packet's and
    // this one's decoding time before it was raised to the previous one's plus one.
    int64_t previousDts = AV_NOPTS_VALUE;
    int64_t raisedFrom = AV_NOPTS_VALUE;
};

// The input's clock for an input that starts at `inputStart` microseconds (AV_NOPTS_VALUE when
// not known): the output starts at 0 from there.
InputClock StartInput(int64_t inputStart, bool mayJump);

// A jump in a format whose timestamps may jump (joined transport streams start again where
// the next recording started; a counter may wrap): when the packet's time is more than
// JumpSeconds from where its stream was due, or goes back by more than a tenth of a second,
// the whole input is moved so that it continues where it was due. A stream's first packet is
// measured against the input's last time. True, with the packet moved, when it jumped.
bool SmoothJump(const StreamShape& shape, const StreamClock& clock, InputClock& input,
                PacketTimes& packet, int64_t& delta);

// The stream's clock moved on past `packet` (source base, offset applied).
void Advance(const StreamShape& shape, StreamClock& clock, const PacketTimes& packet);

// The packet's times in the output's base; sound on the sample grid where the source's base
// is coarser than a sample.
PacketTimes ToOutputBase(const StreamShape& shape, StreamClock& clock, const PacketTimes& packet);

// Decoding order never goes back and no frame is shown before it is decoded; fills in the
// placement's previousDts and raisedFrom when the packet had to be moved.
void KeepInOrder(StreamClock& clock, Placement& placed);

// All of the above for one packet as the source gives it.
Placement Place(const StreamShape& shape, StreamClock& clock, InputClock& input,
                PacketTimes packet);

}  // namespace RemuxTimestamps
