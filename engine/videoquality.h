// How hard the H.264 encoder works and how it spends its bits, for one output picture, and
// what each preset promises its tablet: the profile, the constant quality and the ceiling of
// the bit rate. Kept apart from the plan of a file so that the options can be chosen by
// measurement alone.
#pragma once

#include <QString>
#include <QStringList>

// What one encoded picture is made for.
struct VideoTarget {
    int width = 0;               // the output picture, after fitting
    int height = 0;
    double frameRate = 25;       // output frames a second
    qint64 bitRateCeiling = 0;   // bits a second the output may average at most: the
                                 // preset's rate, whatever the picture's size
    int level = 31;              // the H.264 level the output declares, times ten (31, 40)
    bool highProfile = false;    // High instead of Main: 8x8 transforms
    int quality = 22;            // x264's constant rate factor: lower is better and larger
    int processors = 0;          // the processors the encoder may use; 0: this machine's
};

// The encoder's options for that picture, in today's FFmpeg option names: x264's preset and
// tuning, the rate control (the constant quality, held under the ceiling by a rate and a
// buffer within the level), B-frames and reference frames within the level's limits, the
// keyframe spacing. Not the codec name, profile, level, pixel format, filters or frame rate,
// which the plan of the file sets.
QStringList VideoEncoderOptions(const VideoTarget& target);

// What a preset promises beyond its text: High profile where every tablet it names plays it,
// and the constant quality its pictures are encoded at.
struct PresetQuality {
    bool highProfile = false;
    int quality = 22;
};
// An index outside the presets gets the first preset's, as PresetAt does.
PresetQuality QualityOfPreset(int presetIndex);

// The most bits a stream of `seconds` may hold under `ceiling` at `level`: the ceiling's
// bits plus one coded picture buffer of the level, which an encoder may spend ahead of the
// rate. A file above it was not encoded under its ceiling.
qint64 MostBitsUnderCeiling(qint64 ceiling, int level, double seconds);

// What an H.264 level allows a Main-profile stream, with `level` times ten: the frames of
// `width` x `height` its decoded picture buffer holds (1 to 16), its highest bit rate (bits a
// second) and its coded picture buffer (bits).
int DecodedPictureBufferFrames(int width, int height, int level);
qint64 LevelMaxBitRate(int level);
qint64 LevelMaxBuffer(int level);
