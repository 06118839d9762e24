// The read-back check of a finished output: does the file hold what the plan said it would?
#pragma once

#include <optional>

#include "mediaprobe.h"
#include "streamplan.h"

// The read-back check of a finished output.
enum class OutputCheck {
    NotChecked,  // the run had failed already, so the output was not looked at
    Good,
    Incomplete,
};

// An MP4 with exactly one H.264 video stream, exactly the planned audio tracks and MP4 text
// subtitle tracks and the source's chapters (without a look at the source: any audio), and a
// duration within one second of what the encoder reported converting. A copied picture is
// checked like an encoded one. The duration the source's container states is not compared:
// MPEG program streams and joined DVD files often state it wrongly.
OutputCheck CheckOutput(const MediaInfo& output, const StreamPlan& plan,
                        std::optional<double> lastProgressSeconds);

// The same against the plan a preset would make for `source` with copying allowed and no
// subtitle files beside it.
OutputCheck CheckOutput(const MediaInfo& output, const MediaInfo& source,
                        std::optional<double> lastProgressSeconds);
