// Which tracks a source's audio stream becomes, and how its loudness is evened out. A stream
// of more than two channels gives the AAC stereo track every tablet plays and, beside it, a
// surround track for a home cinema (AC-3, copied when it already is one the tablets pass on);
// the stereo track stays the only default one, as Apple's players expect. Pure.
#pragma once

#include <QString>

#include "mediaprobe.h"

// What the user chose for the sound of every file.
struct AudioChoices {
    bool keepSurround = true;   // a surround source keeps a second, surround track
    bool evenLoudness = false;  // every track is measured first, then brought to the target
    bool operator==(const AudioChoices&) const = default;
};

// Where evened-out sound lands. -16 LUFS is what mobile players and streaming services play
// at: a film brought to broadcast's -23 would sound far quieter than everything else on a
// tablet's small speakers. The true peak is kept 1.5 dB under full scale so the AAC and AC-3
// encoders' own overshoot does not clip.
namespace LoudnessTarget {
constexpr double Integrated = -16.0;  // LUFS
constexpr double TruePeak = -1.5;     // dBTP
constexpr double Range = 11.0;        // LU, held to only when the gain alone would clip
}  // namespace LoudnessTarget

// One track's measures from the first pass (its integrated loudness, loudness range,
// relative gating threshold and true peak).
struct Loudness {
    bool known = false;
    double integrated = 0;  // LUFS
    double range = 0;       // LU
    double threshold = 0;   // LUFS
    double truePeak = 0;    // dBTP
};

// The surround track made of an audio stream.
struct SurroundTrack {
    bool kept = false;    // false: the stream gives its stereo track only
    bool copied = false;  // the source's AC-3 or E-AC-3 as it is; else encoded as AC-3
    QString reason;       // why it is encoded rather than copied
    int channels = 0;     // the track's channels: the source's, 5.1 at most
    // The layout the encoder is held to when the source's is folded (7.1, 6.1); empty when
    // the source's layout is kept.
    QString foldedLayout;
};

// The surround track of `audio` under `choices`. Sources of one or two channels get none.
SurroundTrack DecideSurround(const MediaStream& audio, const AudioChoices& choices);

// How the track's channels are named after its language: "5.1", "7.1" folded is "5.1", a
// layout without such a name "4 channels".
QString ChannelsName(const MediaStream& audio, const SurroundTrack& track);

// The AC-3 bit rate of an encoded surround track, and the largest a copied one may have.
constexpr qint64 SurroundBitRate = 640000;
// A copied E-AC-3 track may be larger: the tablets and the receivers they feed take it up to
// this rate.
constexpr qint64 SurroundCopyLimitEac3 = 1024000;

// The filter that brings a track measured as `measured` to the target in one linear gain
// (the encoder falls back to its gentle limiter only where that gain would clip), then back
// to 48 kHz. Empty when there is nothing to even out: silence, or no measures.
QString LoudnessFilter(const Loudness& measured);
