// How the HEVC encoder (x265) is set up for one output picture, and what an HEVC level holds.
// Kept apart from the plan of a file, and from the H.264 encoder's options, so that each can
// be chosen by measurement alone.
#pragma once

#include <QString>
#include <QStringList>

#include "mediaprobe.h"

// What a level (times ten: 31, 40, 41, 50, 51) of HEVC's Main tier allows: luma samples a
// picture and a second, and its highest bit rate. A level not listed gets the limits of the
// highest listed level below it.
qint64 HevcLevelPictureSamples(int level);
qint64 HevcLevelSampleRate(int level);
qint64 HevcLevelMaxBitRate(int level);
// The lowest listed level that holds `width` x `height` at `rate` frames a second; 0 when
// none up to 5.1 does.
int HevcLevelFor(int width, int height, double rate);

// What one encoded HEVC picture is made for.
struct HevcTarget {
    int width = 0;  // the output picture, after fitting
    int height = 0;
    double frameRate = 30;      // output frames a second
    qint64 bitRateCeiling = 0;  // bits a second the output averages at most
    int level = 41;             // the level the output declares, times ten
    // HDR kept: Main10 with the source's transfer and primaries, and the HDR10 metadata the
    // source states. Otherwise Main, 8 bits, BT.709.
    bool hdr = false;
    QString transfer;   // "smpte2084" (PQ) or "arib-std-b67" (HLG)
    QString primaries;  // "bt2020", ...
    QString matrix;     // "bt2020nc", ...
    MasteringDisplay mastering;
    int maxContentLight = 0;
    int maxFrameAverageLight = 0;
    // Two passes: pass 1 looks at the whole picture and writes what it learned into
    // `statsPath`, pass 2 spends the bit rate by it. 0: one pass.
    int pass = 0;
    QString statsPath;
};

// FFmpeg's options for the encoder: codec, profile, pixel format, the "hvc1" tag, the rate
// control within the level, and x265's own parameters (level, colour description, HDR10
// metadata). Not the filters or the frame rate, which the plan of the file sets.
QStringList HevcEncoderOptions(const HevcTarget& target);

// `value` written so that FFmpeg hands it to x265 as one parameter's value whatever it holds
// (its ':' separators and quotes escaped).
QString X265ParameterValue(const QString& value);

// x265's "master-display" text for `mastering` ("G(x,y)B(x,y)R(x,y)WP(x,y)L(max,min)",
// chromaticities in 0.00002 and luminance in 0.0001 cd/m2); empty when it is not stated or
// out of range.
QString MasterDisplayText(const MasteringDisplay& mastering);
