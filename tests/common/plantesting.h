// Shortcuts the tests use to reach a preset's arguments without building a plan by hand.
#pragma once

#include <QString>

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

// A preset's frame as "WxH".
inline QString FrameSizeText(const Preset& preset)
{
    return QStringLiteral("%1x%2").arg(preset.width).arg(preset.height);
}
