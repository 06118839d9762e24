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
    SourceCutShort,  // complete for what the source held, but the source holds less than it
                     // states: a file cut short (a download or a copy that ended early)
};

// How a file holding `output` compares with the plan: empty when it holds exactly the planned
// picture, audio and subtitle tracks and the chapters (an audio track fewer is taken for an
// empty one the MP4 writer left out); else what differs.
QString CompareWithPlan(const StreamPlan& plan, const MediaInfo& output);

// How the output's picture's coding differs from the plan's: H.264 under the H.264 presets,
// HEVC tagged "hvc1" when the HEVC presets encode it, the source's when it is copied; empty
// when it is as planned.
QString VideoCodingText(const StreamPlan& plan, const MediaStream& video);

// An MP4 with exactly one video stream of the planned coding (VideoCodingText), exactly the planned
// audio tracks (one the MP4 writer left out for receiving no sound at all, as a source's declared
// but empty track gives, is no fault) and MP4 text subtitle tracks and the source's chapters
// (without a look at the source: any audio); picture and sound (OutputSeconds) lasting within one
// second of what the encoder reported converting; a picture whose frames fit its length at its
// frame rate; an encoded picture whose bits stay within its ceiling and one buffer of its level
// (MostBitsUnderCeiling); and, from a source whose container states its length
// (StatedSourceSeconds), picture
// and sound as long as it states (SourceCutShort otherwise). A copied picture is checked like
// an encoded one.
OutputCheck CheckOutput(const MediaInfo& output, const StreamPlan& plan,
                        std::optional<double> lastProgressSeconds);

// How long a file's picture and sound last: the longest of its video and audio tracks'
// own durations. Subtitles and chapters, which may run past the picture, do not count; the
// container's duration stands in only when no track states one. -1 when nothing says.
double OutputSeconds(const MediaInfo& file);

// The length the plan's source states, when its container keeps an index that makes the
// length a promise (MP4 and QuickTime, Matroska and WebM, AVI, ASF): the kept picture's own
// duration, else the container's.
// -1 when the source states none, or only an estimate: MPEG program and transport streams
// and joined DVD files guess theirs from the bit rate.
double StatedSourceSeconds(const StreamPlan& plan);

// A length in seconds as the row shows it: "10 s", "2:05", "1:02:03".
QString LengthText(double seconds);
