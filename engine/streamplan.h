// The plan of one file: for each stream of the source (and each subtitle file beside it),
// whether it is copied, converted, burned into the picture or left out, and why; the output
// picture's size, frame rate, bit rate and level; the chapters and tags kept. Decided in one
// pure function from a look at the source and the preset; the encoder's arguments are built
// from the plan.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include "encoderarguments.h"
#include "mediaprobe.h"
#include "subtitlefiles.h"

enum class StreamAction {
    Copy,     // taken as it is
    Convert,  // encoded with the preset's settings (subtitles: to MP4 text)
    BurnIn,   // drawn into the picture (a forced bitmap subtitle)
    LeaveOut,
};

struct PlannedStream {
    QString kind;    // "video", "audio" or "subtitle"
    int input = 0;   // 0 the source; 1, 2, ... the subtitle files beside it, in order
    int index = -1;  // the stream's number in its input
    StreamAction action = StreamAction::Convert;
    QString reason;    // why it is not copied, or left out ("bit rate 17 Mbit/s above ...")
    QString language;  // ISO 639-2 code as the source gives it; "" when unknown
    QString title;
    bool isDefault = false;
    bool forced = false;
    QString label;  // how people are told about it: "English", "French (Commentary)"
};

struct StreamPlan {
    int presetIndex = 0;
    // False without a look at the source: the arguments then fit any source (the first video
    // that is not a cover picture, every audio stream, no subtitles; the picture fitted into
    // the frame without enlarging it, at most 30 frames a second).
    bool looked = false;
    PlannedStream video;
    QList<PlannedStream> audio;      // every audio stream, in the source's order
    QList<PlannedStream> subtitles;  // the source's subtitle streams, then the files beside it
    QList<SubtitleFile> files;       // the files beside it, inputs 1, 2, ... (taken ones only)
    QList<SubtitleFile> filesLeftOut;

    // The output picture when the video is converted (its shown size when copied).
    int width = 0;
    int height = 0;
    FrameRate frameRate;       // unknown when the source's own timing is kept
    bool keepsTiming = false;  // frames keep the source's timestamps (constant up to 30, variable)
    qint64 videoBitRate = 0;   // the ceiling: the preset's for any picture size
    int level = 31;            // H.264 level times ten
    bool deinterlace = false;
    bool toneMap = false;
    const MediaStream* burnIn() const;  // the subtitle burned in, if any (into `source`)

    int chapters = 0;             // kept from the source
    QMap<QString, QString> tags;  // the output's tags: title, date, description, show, ...
    MediaInfo source;             // what the plan was made from

    int audioCount() const;     // audio tracks the output holds
    int subtitleCount() const;  // MP4 text tracks the output holds

    // "Video copied · Audio: English (default), French · audio converted: ... · Subtitles:
    // English, French forced (burned in) · 12 chapters · left out: ..."
    QString summary() const;
};

// The plan for `source` with the preset, and the subtitle files found beside it. `copyAllowed`
// is the setting that lets streams that already play be copied. Pure.
StreamPlan PlanStreams(int presetIndex, const MediaInfo& source, const QList<SubtitleFile>& files,
                       bool copyAllowed);

// The plan for the file at `sourcePath`: its subtitle files are looked for beside it.
StreamPlan PlanForSource(int presetIndex, const QString& sourcePath, const MediaInfo& source,
                         bool copyAllowed);

// What a finished file holds, in the words of StreamPlan::summary: "Audio: English
// (default), French · Subtitles: English, French forced · 12 chapters".
QString ContentsSummary(const MediaInfo& output);

// The encoder's arguments for the plan, writing `destPath`. The file's tags go where players
// read them (the MP4 muxer's own atoms: title as "©nam", date "©day", description "desc",
// show "tvsh", season "tvsn", episode "tves"); each audio and subtitle track's title is its
// handler name as well, which readers show as the track's name.
EncoderArguments PlanArguments(const StreamPlan& plan, const QString& sourcePath,
                               const QString& destPath);

// True when the output is the source's own streams, every one copied: the video and each
// audio stream copied, no subtitle taken. Such a file is made by our remuxer, not by FFmpeg.
bool PlanCopiesOnly(const StreamPlan& plan);

// The remuxer's arguments for a plan that copies only, writing `destPath`: the same streams,
// tags, track titles, dispositions and chapters as PlanArguments gives FFmpeg.
QStringList RemuxArguments(const StreamPlan& plan, const QString& sourcePath,
                           const QString& destPath);

// How a file holding `output` compares with the plan: empty when it holds exactly the planned
// picture, audio and subtitle tracks and the chapters (an audio track fewer is taken for an
// empty one the MP4 writer left out); else what differs.
QString CompareWithPlan(const StreamPlan& plan, const MediaInfo& output);
