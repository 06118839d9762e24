// Shortcuts the tests use to reach a preset's arguments and command without building a plan
// by hand.
#pragma once

#include <QString>

#include "encodercommand.h"
#include "mediaprobe.h"
#include "planarguments.h"
#include "presets.h"
#include "streamplan.h"

// The encoder's arguments for a preset and a source as one line of text: the file's plan
// (PlanForSource) made into arguments. Without a look at the source the arguments fit any
// source. The first preset's text keeps the two blanks before the output path that its
// command line has always had, so it compares with the texts the tests keep.
inline QString BuildEncoderArguments(int presetIndex, const QString& sourcePath,
                                     const QString& destPath, const MediaInfo& source = {},
                                     bool copyAllowed = true)
{
    const StreamPlan plan = PlanForSource(presetIndex, sourcePath, source, copyAllowed);
    EncoderArguments arguments = PlanArguments(plan, sourcePath, destPath);
    arguments.twoBlanksBeforeOutput = &PresetAt(presetIndex) == &PresetAt(0);
    return arguments.text();
}

// The command for a preset and a look at the source: the plan made with PlanForSource, the
// copying of streams that already play allowed. Without a look (probed == false) the
// arguments fit any source.
inline EncoderCommand BuildEncoderCommand(int presetIndex, const QString& sourcePath,
                                          const QString& destPath, const MediaInfo& source = {})
{
    return BuildEncoderCommand(PlanForSource(presetIndex, sourcePath, source, true), sourcePath,
                               destPath);
}

// A preset's frame as "WxH".
inline QString FrameSizeText(const Preset& preset)
{
    return QStringLiteral("%1x%2").arg(preset.width).arg(preset.height);
}

// A progressive, square-pixel 8-bit 4:2:0 video stream in BT.709, as a look reports it: the
// base of the streams the plan tests vary.
inline MediaStream ProgressiveVideo(const char* codec, const char* profile, int level, int width,
                                    int height, int frameRate, qint64 bitRate)
{
    MediaStream s;
    s.index = 0;
    s.kind = QStringLiteral("video");
    s.codec = QLatin1String(codec);
    s.profile = QLatin1String(profile);
    s.level = level;
    s.width = width;
    s.height = height;
    s.pixelFormat = QStringLiteral("yuv420p");
    s.bitDepth = 8;
    s.fieldOrder = QStringLiteral("progressive");
    s.colorTransfer = QStringLiteral("bt709");
    s.averageFrameRate = {frameRate, 1};
    s.baseFrameRate = {frameRate, 1};
    s.bitRate = bitRate;
    return s;
}
