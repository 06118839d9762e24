// The plan made into the arguments of the program that writes the file: FFmpeg's for a
// conversion, our remuxer's for a file whose streams are all copied. Both are built here from
// the same pieces (track languages and titles, defaults, chapters, the file's tags), so a
// change to what a file carries reaches both writers.
#pragma once

#include <QString>
#include <QStringList>

#include "encoderarguments.h"
#include "streamplan.h"

// The encoder's arguments for the plan, writing `destPath`. The file's tags go where players
// read them (the MP4 muxer's own atoms: title as "©nam", date "©day", description "desc",
// show "tvsh", season "tvsn", episode "tves"); each audio and subtitle track's title is its
// handler name as well, which readers show as the track's name.
EncoderArguments PlanArguments(const StreamPlan& plan, const QString& sourcePath,
                               const QString& destPath);

// An input read as the one file it is, by a reader that opens no other file (a playlist named
// like a video fails instead of bringing in what it lists).
EncoderInput SourceInput(const QString& path);

// The filters of one converted audio track: kept in step with the picture, shaped to the
// track's channels (the stereo downmix, a fold into 5.1) and, with loudness evened out, brought
// to the target with the track's measures. AudioTrackShaping is the shaping alone, which the
// loudness measure runs before it measures.
QString AudioTrackFilter(const PlannedStream& audio);
QString AudioTrackShaping(const PlannedStream& audio);

// True when the picture is encoded in two passes: an HEVC picture, whose one pass misses the
// bit rate it aims at on short or uneven films (well over it, or far under it with a worse
// picture than the rate allows).
bool NeedsVideoPasses(const StreamPlan& plan);

// The first pass's arguments: the picture only, through the encode's filters, analysed by the
// encoder into the plan's videoPassStats; nothing is written but that analysis.
EncoderArguments VideoAnalysisArguments(const StreamPlan& plan, const QString& sourcePath);

// True when the output is the source's own streams, every one copied: the video and each
// audio stream copied, no subtitle taken. Such a file is made by our remuxer, not by FFmpeg.
bool PlanCopiesOnly(const StreamPlan& plan);

// The remuxer's arguments for a plan that copies only, writing `destPath`: the same streams,
// tags, track titles, dispositions and chapters as PlanArguments gives FFmpeg.
QStringList RemuxArguments(const StreamPlan& plan, const QString& sourcePath,
                           const QString& destPath);
